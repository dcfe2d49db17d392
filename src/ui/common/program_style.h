#pragma once

#include <QProxyStyle>

namespace ui {

// The toolkit's style, with the pictures it would read from image files
// made without an image-format plugin. Qt reads a file whose format it is not
// told by first asking every image-format plugin it has, which maps those
// plugins and the libraries behind them. The toolbar's overflow arrow (a PNG
// file in the style) is drawn in code, for a button that a toolbar wide
// enough never shows; the title bar's menu and maximise pictures, which
// every MDI child asks for when it is made (its system menu), are the
// style's own PNG files read as PNG.
class ProgramStyle final : public QProxyStyle {
  public:
    ProgramStyle();
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace ui
