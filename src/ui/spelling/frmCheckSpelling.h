#pragma once

#include <QDialog>
#include <memory>
#include <optional>
#include <string>

#include "core/spelling/spell_session.h"

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace ui {

struct UiContext;

// The check dialog: walks the text word by word and stops at every word
// neither list nor the ignore list knows. The text is corrected here; Done
// hands it back when it changed. The check itself is the core's
// SpellSession: the dialog hands it the button presses and shows what it
// returns.
class frmCheckSpelling : public QDialog {
    Q_OBJECT
  public:
    // `text` is the entry's text (Windows-1252, CR LF). Loads the word lists;
    // their failures are shown at once and the dialog then does not run.
    frmCheckSpelling(UiContext& ctx, const std::string& text, QWidget* parent = nullptr);

    QPlainTextEdit* txtStringDisplay;
    QLineEdit* txtWord;
    QFrame* fraWait;
    QLabel* lblWait;
    QPushButton* cmdCheckCancel;
    QPushButton* cmdChange;
    QPushButton* cmdContinue;
    QPushButton* cmdLearn;
    QPushButton* cmdIgnoreAll;
    QPushButton* cmdLookUp;
    QPushButton* cmdRecheck;
    QPushButton* cmdDone;
    QListWidget* lstIgnoreAll;  // hidden

    bool LoadFailed() const { return lists_ == nullptr; }
    // After Done: the corrected text when it is not empty and differs from
    // the text given; nothing otherwise (and after any other way out).
    const std::optional<std::string>& Result() const { return result_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Start();
    void EnterChecking();
    // The checking state, then the session's scan, then what it stopped at.
    void ScanOn();
    void ShowStop(const core::spelling::CheckStop& stop);
    void StopAt(const core::spelling::UnknownWord& unknown);
    void FinishedCheck();
    void Ignore();
    void IgnoreAll();
    void Change();
    void Learn();
    void LookUp();
    void Recheck();
    void CancelCheck();
    void Done();
    // A failure of the word lists: shown, and the dialog closes without Done.
    void ListsFailed(const core::Status& status);
    void ShowWorkingText();
    void Highlight(std::size_t start, std::size_t length);
    void RestoreText();

    UiContext& ctx_;
    // Empty when the lists could not be loaded.
    std::unique_ptr<core::spelling::WordListFiles> lists_;
    core::spelling::SpellSession session_;
    bool started_ = false;
    std::optional<std::string> result_;
};

}  // namespace ui
