#pragma once

#include <QDialog>
#include <string>

#include "core/spelling/word_lists.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace ui {

struct UiContext;

// The look-up list: 21 records of the main word list around where a word
// would stand. Returns the chosen word on OK and the check dialog's
// highlighted text (no change) any other way.
class frmSelect : public QDialog {
    Q_OBJECT
  public:
    // What the check dialog hands over: its current word (small letters),
    // whether its check has finished, its highlighted text and the main
    // list's search position its check left.
    struct Question {
        std::string currentWord;
        bool finished = false;
        std::string highlighted;
        long searchPosition = 0;
    };

    frmSelect(UiContext& ctx, const core::spelling::WordLists& lists, Question question,
              QWidget* parent = nullptr);

    QLabel* lblCantFind;
    QLabel* lblCant;
    QLineEdit* txtSelection;
    QPushButton* cmdLookUp;
    QListWidget* lstSelectFromList;
    QPushButton* cmdSelectOK;
    QPushButton* cmdSelectCancel;
    QLabel* lblHint;

    const std::string& Result() const { return result_; }
    // Set when reading the word list failed: the check dialog closes too.
    bool ListsFailed() const { return listsFailed_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildList(long position);
    // The search position of `word`, or nothing after a reported failure.
    std::optional<long> PositionOf(const std::string& word);
    void LookUp();
    void Refresh(QListWidgetItem* item);
    void Ok();
    void Cancel();
    void Fail(const core::Status& status);

    UiContext& ctx_;
    const core::spelling::WordLists& lists_;
    Question question_;
    long position_ = 0;
    int matched_ = -1;
    bool shown_ = false;
    bool listsFailed_ = false;
    std::string result_;
};

}  // namespace ui
