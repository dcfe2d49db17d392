#pragma once

#include <QProxyStyle>

namespace ui {

// The toolkit's style with one change: the toolbar's overflow arrow is drawn
// in code. The style's own arrow is a PNG file whose reading makes Qt load
// every image-format plugin it has (and the libraries behind them) at
// start, for a button that a toolbar wide enough never shows.
class ProgramStyle final : public QProxyStyle {
  public:
    ProgramStyle();
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace ui
