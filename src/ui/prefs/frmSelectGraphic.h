#pragma once

#include <QDialog>
#include <QPixmap>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace ui {

struct UiContext;

// The entry graphic dialog: the pictures of the program directory with a
// preview, and "None".
class frmSelectGraphic : public QDialog {
    Q_OBJECT
  public:
    // `current` is the graphic the dialog opens on (trimmed; empty for none).
    frmSelectGraphic(UiContext& ctx, const std::string& current, QWidget* parent = nullptr);

    QLabel* lblSelectGraphic;
    QListWidget* lstGraphicList;
    QLabel* picPreview;
    QPushButton* cmdGraphicOK;
    QPushButton* cmdGraphicCancel;
    QToolButton* imgGraphicOK;
    QToolButton* imgGraphicCancel;

    // After OK: the chosen file name (empty for "None") and its picture.
    // Nothing after Cancel.
    const std::optional<std::string>& Chosen() const { return chosen_; }
    const QPixmap& ChosenPicture() const { return chosenPicture_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Select(int row);
    void Ok();
    void done(int result) override;

    UiContext& ctx_;
    std::vector<std::string> choices_;
    int chosenIndex_ = 0;
    QPixmap preview_;
    std::optional<std::string> chosen_;
    QPixmap chosenPicture_;
};

}  // namespace ui
