#pragma once

#include <QDialog>
#include <optional>
#include <set>
#include <string>

#include "core/spelling/word_lists.h"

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
// hands it back when it changed.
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

    bool LoadFailed() const { return !lists_.has_value(); }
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
    void Scan();
    void StopAt(const std::string& word);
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
    void Highlight();
    void RestoreText();
    QString HighlightedText() const;

    UiContext& ctx_;
    std::string input_;    // as given, LF line breaks
    std::string working_;  // LF line breaks, so positions are the text box's
    std::optional<core::spelling::WordLists> lists_;
    std::set<std::string> ignored_;
    std::string currentWord_;
    std::size_t position_ = 0;
    std::size_t highlightStart_ = 0;
    std::size_t highlightLength_ = 0;
    long searchPosition_ = 0;
    bool finished_ = false;
    bool started_ = false;
    bool closing_ = false;
    std::optional<std::string> result_;
};

}  // namespace ui
