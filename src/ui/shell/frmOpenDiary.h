#pragma once

#include <QDialog>
#include <memory>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace core::seal {
struct SealKeys;
}

namespace ui {

struct UiContext;
class frmPassword;

// The list of diaries to open: its answer is the chosen slot, after the
// password check where the diary has one; nothing after Cancel.
class frmOpenDiary : public QDialog {
    Q_OBJECT
  public:
    explicit frmOpenDiary(UiContext& ctx, QWidget* parent = nullptr);
    ~frmOpenDiary() override;

    QLabel* lblOpenDiary;
    QListWidget* lstOpenDiary;
    QPushButton* cmdOpen;
    QPushButton* cmdCancel;
    QToolButton* imgOpen;
    QToolButton* imgCancel;

    std::optional<int> ChosenSlot() const { return chosen_; }
    // The seal's keys of the chosen diary when it is sealed, else empty.
    std::shared_ptr<const core::seal::SealKeys> Keys() const { return keys_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

  private:
    void Open();
    void Cancel();
    void BackToList();

    UiContext& ctx_;
    frmPassword* password_;
    std::optional<int> chosen_;
    std::shared_ptr<const core::seal::SealKeys> keys_;
};

}  // namespace ui
