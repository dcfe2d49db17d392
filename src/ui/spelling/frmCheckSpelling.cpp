/*
 * Drives a spell check over one text: the session holds the working text and decides where to
 * stop, while the widgets show its state and pass on the button presses. The first show queues
 * Start, which begins the session; ScanOn runs it to its next stop, and ShowStop turns that into
 * an unknown word or the finished state. Ignore, Change, Learn and Recheck tell the session first
 * and then scan on. Highlights use the session's positions, so the text box must hold exactly its
 * working text. Done fills the result, and word list failures close the dialog through a queued
 * reject.
 */
#include "ui/spelling/frmCheckSpelling.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QTextBlock>
#include <QVBoxLayout>

#include "core/spelling/messages.h"
#include "platform/os/directories.h"
#include "platform/qt/twips.h"
#include "platform/qtcore/qstring_convert.h"
#include "ui/common/dialog_support.h"
#include "ui/common/ui_context.h"
#include "ui/spelling/frmSelect.h"

namespace ui {

namespace text = core::spelling_text;

namespace {
QString Q(std::string_view s) { return platform::ToQString(std::string(s)); }
// The text box's own text: its line breaks are single characters, as the
// scan's positions count them.
QString Shown(const std::string& lf) { return platform::ToQString(lf); }
}  // namespace

// Builds the widgets, enters the checking state and loads the word lists; no scanning happens
// here. When loading fails lists_ stays empty, and showEvent closes the dialog on finding it so.
frmCheckSpelling::frmCheckSpelling(UiContext& ctx, const std::string& entryText, QWidget* parent)
    : QDialog(parent), ctx_(ctx), session_(entryText) {
    setObjectName("frmCheckSpelling");
    setWindowTitle(Q(text::kCheckTitle));
    // No control box and no maximise button; minimising stays possible.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint);
    setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView));

    txtWord = new QLineEdit(this);
    txtWord->setObjectName("txtWord");
    txtWord->setEnabled(false);
    fraWait = new QFrame(this);
    fraWait->setObjectName("fraWait");
    fraWait->setFrameShape(QFrame::StyledPanel);
    // The frame covers the word field: nothing of the word may show through.
    fraWait->setAutoFillBackground(true);
    lblWait = new QLabel(Q(text::kChecking), fraWait);
    lblWait->setObjectName("lblWait");
    cmdCheckCancel = new QPushButton(QStringLiteral("Cancel"), fraWait);
    cmdCheckCancel->setObjectName("cmdCheckCancel");
    auto* wait = new QHBoxLayout(fraWait);
    wait->setContentsMargins(6, 0, 6, 0);
    wait->addWidget(lblWait, 1);
    wait->addWidget(cmdCheckCancel);
    // The frame lies over the word field while the check runs.
    auto* wordArea = new QStackedLayout;
    // StackAll keeps both widgets visible in one place, so what is seen depends on the stacking
    // order: EnterChecking and FinishedCheck raise the frame, and StopAt hides it to uncover the
    // word.
    wordArea->setStackingMode(QStackedLayout::StackAll);
    wordArea->addWidget(fraWait);
    wordArea->addWidget(txtWord);

    txtStringDisplay = new QPlainTextEdit(this);
    txtStringDisplay->setObjectName("txtStringDisplay");
    txtStringDisplay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtStringDisplay->setReadOnly(true);
    txtStringDisplay->setAcceptDrops(false);
    txtStringDisplay->setContextMenuPolicy(Qt::NoContextMenu);
    txtStringDisplay->setTabChangesFocus(true);
    txtStringDisplay->setMinimumSize(platform::TwipsToPixelsX(4800),
                                     platform::TwipsToPixelsY(2600));
    // Keys arrive at the text box itself and mouse presses at its viewport, so eventFilter has to
    // watch both.
    txtStringDisplay->installEventFilter(this);
    txtStringDisplay->viewport()->installEventFilter(this);

    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a dialog are auto-default unless told otherwise; left so, Enter in the
        // word field could press one of them besides running Change.
        b->setAutoDefault(false);
        return b;
    };
    cmdChange = button("cmdChange", "Change");
    cmdContinue = button("cmdContinue", "Ignore");
    cmdLearn = button("cmdLearn", "Learn");
    cmdIgnoreAll = button("cmdIgnoreAll", "Ignore All");
    cmdLookUp = button("cmdLookUp", "Look Up");
    cmdRecheck = button("cmdRecheck", "Recheck");
    cmdDone = button("cmdDone", "Done");
    cmdCheckCancel->setAutoDefault(false);

    // Filled by IgnoreAll and emptied by Start. It mirrors what the session reports as added; the
    // scan goes by the session, not by this list.
    lstIgnoreAll = new QListWidget(this);
    lstIgnoreAll->setObjectName("lstIgnoreAll");
    lstIgnoreAll->setSortingEnabled(true);
    lstIgnoreAll->hide();

    auto* left = new QVBoxLayout;
    left->addLayout(wordArea);
    left->addWidget(txtStringDisplay, 1);
    auto* right = new QVBoxLayout;
    for (QPushButton* b : {cmdChange, cmdContinue, cmdLearn, cmdIgnoreAll, cmdLookUp, cmdRecheck}) {
        right->addWidget(b);
    }
    right->addStretch();
    right->addWidget(cmdDone);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    connect(cmdContinue, &QPushButton::clicked, this, &frmCheckSpelling::Ignore);
    connect(cmdIgnoreAll, &QPushButton::clicked, this, &frmCheckSpelling::IgnoreAll);
    connect(cmdChange, &QPushButton::clicked, this, &frmCheckSpelling::Change);
    connect(txtWord, &QLineEdit::returnPressed, this, &frmCheckSpelling::Change);
    connect(cmdLearn, &QPushButton::clicked, this, &frmCheckSpelling::Learn);
    connect(cmdLookUp, &QPushButton::clicked, this, &frmCheckSpelling::LookUp);
    connect(cmdRecheck, &QPushButton::clicked, this, &frmCheckSpelling::Recheck);
    connect(cmdCheckCancel, &QPushButton::clicked, this, &frmCheckSpelling::CancelCheck);
    connect(cmdDone, &QPushButton::clicked, this, &frmCheckSpelling::Done);

    // The buttons that act on a stopped word are off from the beginning, so none of them can be
    // pressed before the first scan has stopped.
    EnterChecking();
    PrepareDialog(this, ctx_.state().ProgramDir);

    // Learned words stay with the user, not with a storage directory that may
    // change: the program directory, else beside the default storage directory.
    core::spelling::LoadOutcome loaded = core::spelling::LoadWordLists(
        ctx_.platform.files, ctx_.state().ProgramDir,
        platform::LearnedWordsDirectory(ctx_.state().ProgramDir), ctx_.state().StorageDir);
    // Reports and lists are handled separately: a load can have something to report and still
    // leave lists to check with.
    for (const core::Status& report : loaded.reports) ctx_.platform.messages.Show(report.message);
    if (loaded.lists) {
        lists_ = std::make_unique<core::spelling::WordListFiles>(ctx_.platform.files,
                                                                 std::move(*loaded.lists));
    }
}

void frmCheckSpelling::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The close is queued because this runs while the dialog is still being shown; reject takes
    // effect once the event loop turns.
    if (LoadFailed()) {
        QMetaObject::invokeMethod(
            this, [this] { reject(); }, Qt::QueuedConnection);
        return;
    }
    // Show events come again when the dialog is restored, and a second Start would begin the
    // session anew in the middle of the user's corrections. A dialog that first appears minimised
    // waits for a later show event.
    if (started_ || isMinimized()) return;
    // Started from the event loop, so that the dialog is up while it scans.
    started_ = true;
    QMetaObject::invokeMethod(
        this, [this] { Start(); }, Qt::QueuedConnection);
}

// The session has to start first, because ShowWorkingText and ScanOn both work on the text it
// holds.
void frmCheckSpelling::Start() {
    session_.Start();
    lstIgnoreAll->clear();
    ShowWorkingText();
    ScanOn();
}

// Replacing the whole text drops the selection and puts the caret at the start, so a highlight has
// to be set again afterwards.
void frmCheckSpelling::ShowWorkingText() {
    txtStringDisplay->setPlainText(Shown(session_.WorkingText()));
}

// Done stays enabled, so the dialog can be left during a scan. The label and the Cancel button are
// set again each time because FinishedCheck changes both on the shared frame.
void frmCheckSpelling::EnterChecking() {
    for (QPushButton* b : {cmdChange, cmdContinue, cmdLearn, cmdIgnoreAll, cmdLookUp, cmdRecheck}) {
        b->setEnabled(false);
    }
    txtWord->setEnabled(false);
    lblWait->setText(Q(text::kChecking));
    cmdCheckCancel->show();
    fraWait->show();
    fraWait->raise();
}

// Needs loaded lists, which showEvent makes sure of before it queues Start. Scan calls back into
// the event loop, so the handlers of Cancel, Done and Escape can run and change the session while
// this call still waits for its result.
void frmCheckSpelling::ScanOn() {
    EnterChecking();
    // Lets Cancel and Done through while a long text is checked.
    core::Result<core::spelling::CheckStop> stop =
        session_.Scan(*lists_, [] { QApplication::processEvents(); });
    if (!stop.Ok()) {
        ListsFailed(stop.status());
        return;
    }
    ShowStop(*stop);
}

// Takes the scan's result as well as Cancel's. The two parts are tested apart, so a stop with
// neither set leaves the display as it is.
void frmCheckSpelling::ShowStop(const core::spelling::CheckStop& stop) {
    if (stop.unknown) StopAt(*stop.unknown);
    if (stop.finished) FinishedCheck();
}

// Leaves the word field visible but disabled: the first Change opens it for typing, the second
// puts the word in. Focus goes to the text box, whose filter answers stray keys with a message.
void frmCheckSpelling::StopAt(const core::spelling::UnknownWord& unknown) {
    fraWait->hide();
    for (QPushButton* b : {cmdRecheck, cmdChange, cmdLearn, cmdLookUp, cmdContinue, cmdIgnoreAll}) {
        b->setEnabled(true);
    }
    // The start counts one character per line break, as the document does: in "ab", a break and
    // "cd", the c stands at 3.
    Highlight(unknown.start, unknown.length);
    txtWord->setText(Shown(unknown.written));
    txtWord->setEnabled(false);
    txtStringDisplay->setFocus();
}

// The first setPosition drops the old selection and sets the anchor, the second moves the end:
// start 4 and length 3 select from position 4 to 7. Length 0 leaves a bare caret. The range must
// lie inside the shown text, since Qt does not move a cursor past the end.
void frmCheckSpelling::Highlight(std::size_t start, std::size_t length) {
    QTextCursor cursor(txtStringDisplay->document());
    cursor.setPosition(static_cast<int>(start));
    cursor.setPosition(static_cast<int>(start + length), QTextCursor::KeepAnchor);
    txtStringDisplay->setTextCursor(cursor);
}

// The frame that covered the word during the scan now carries the finished message, without its
// Cancel button. Whether Recheck is offered is the session's decision. With the focus on Done,
// Space ends the dialog.
void frmCheckSpelling::FinishedCheck() {
    for (QPushButton* b : {cmdChange, cmdContinue, cmdLearn, cmdIgnoreAll, cmdLookUp}) {
        b->setEnabled(false);
    }
    txtWord->setEnabled(false);
    cmdRecheck->setEnabled(session_.CanRecheck());
    lblWait->setText(Q(text::kFinished));
    cmdCheckCancel->hide();
    fraWait->show();
    fraWait->raise();
    Highlight(session_.HighlightStart(), session_.HighlightLength());
    cmdDone->setFocus();
}

void frmCheckSpelling::Ignore() {
    session_.Ignore();
    ScanOn();
}

void frmCheckSpelling::IgnoreAll() {
    // An empty answer means that no word was added; the hidden list is then left alone and the
    // scan goes on all the same.
    if (std::optional<std::string> added = session_.IgnoreAll()) lstIgnoreAll->addItem(Q(*added));
    ScanOn();
}

// Works in two presses, told apart by whether the word field is enabled. The first opens the field
// and turns Learn off; the second, or Enter in the field, hands the typed word to the session and
// scans on.
void frmCheckSpelling::Change() {
    if (!txtWord->isEnabled()) {
        cmdLearn->setEnabled(false);
        txtWord->setEnabled(true);
        txtWord->end(false);
        txtWord->setFocus();
        return;
    }
    std::string replacement;
    // When the typed text is refused, the field stays open with what was typed, and the session is
    // not touched.
    if (!TypedText(ctx_, txtWord->text(), replacement)) return;
    const core::spelling::ChangeOutcome changed = session_.Change(replacement);
    // The text box is refilled before the scan, because the next stop's position is counted in the
    // changed text.
    if (changed.replaced) {
        ShowWorkingText();
        txtWord->clear();
    }
    if (changed.message) ctx_.platform.messages.Show(*changed.message);
    txtWord->setEnabled(false);
    ScanOn();
}

// Takes the word from the field even while that is disabled. The scan goes on after a word was
// learned; a message or a refusal leaves the dialog at the same stop and just moves the focus.
void frmCheckSpelling::Learn() {
    std::string word;
    if (!TypedText(ctx_, txtWord->text(), word)) return;
    core::Result<core::spelling::LearnOutcome> learned = session_.Learn(*lists_, word);
    if (!learned.Ok()) {
        // The word field opened for the learning, and stays open behind the
        // message.
        txtWord->setEnabled(true);
        ListsFailed(learned.status());
        return;
    }
    if (learned->message) {
        ctx_.platform.messages.Show(*learned->message);
        txtStringDisplay->setFocus();
        return;
    }
    if (!learned->learned) {
        cmdContinue->setFocus();
        return;
    }
    ScanOn();
}

void frmCheckSpelling::LookUp() {
    const std::string highlighted = session_.HighlightedText();
    frmSelect select(ctx_, lists_->Lists(),
                     frmSelect::Question{session_.CurrentWord(), session_.Finished(), highlighted,
                                         session_.SearchPosition()},
                     this);
    select.exec();
    // The look-up dialog has already shown the failure, so there is no second message here; the
    // session is abandoned and this dialog closes as well.
    if (select.ListsFailed()) {
        session_.Abandon();
        QMetaObject::invokeMethod(
            this, [this] { reject(); }, Qt::QueuedConnection);
        return;
    }
    if (session_.Finished()) return;
    const std::string& chosen = select.Result();
    // The result may also be the highlighted text handed back unchanged, or something typed, so
    // the session decides whether it counts as a choice.
    if (session_.IsChoice(chosen)) {
        txtWord->setText(Q(chosen));
        // Disabled on purpose before the call: Change then takes its first step and opens the
        // field with the chosen word. If the field had been left open, the word would go into the
        // text at once, without the user's confirming press.
        txtWord->setEnabled(false);
        Change();
    }
    if (txtWord->isEnabled()) {
        txtWord->setFocus();
    } else {
        txtStringDisplay->setFocus();
    }
}

void frmCheckSpelling::Recheck() {
    session_.Recheck();
    ScanOn();
}

// Can run inside Scan's callback. The display then follows Cancel's answer before the interrupted
// Scan returns to ScanOn.
void frmCheckSpelling::CancelCheck() { ShowStop(session_.Cancel()); }

void frmCheckSpelling::Done() {
    // The result is set just when the session hands back a text; otherwise it stays empty, and the
    // caller sees that nothing changed.
    if (std::optional<std::string> corrected = session_.Done()) result_ = std::move(corrected);
    HideAndRepaint(this, ctx_);
    accept();
}

// The reject is queued so that the calling handler finishes before the dialog closes. The result
// stays empty, so corrections made up to here are not handed back.
void frmCheckSpelling::ListsFailed(const core::Status& status) {
    ctx_.platform.messages.Show(status.message);
    QMetaObject::invokeMethod(
        this, [this] { reject(); }, Qt::QueuedConnection);
}

// The text is refilled just when it differs, which spares the caret and the scroll position. An
// open word field gets the focus back; otherwise the session's highlight is set again, since a key
// or click may have moved it.
void frmCheckSpelling::RestoreText() {
    if (txtStringDisplay->toPlainText() != Shown(session_.WorkingText())) ShowWorkingText();
    if (txtWord->isEnabled()) {
        txtWord->setFocus();
    } else {
        Highlight(session_.HighlightStart(), session_.HighlightLength());
        txtStringDisplay->setFocus();
    }
}

// Guards the displayed text: returning true swallows an event, false lets the text box have it.
// Events not named here, such as painting and the wheel, pass, so the text can still be scrolled.
bool frmCheckSpelling::eventFilter(QObject* watched, QEvent* event) {
    if (watched != txtStringDisplay && watched != txtStringDisplay->viewport()) {
        return QDialog::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Tab moves on; Escape belongs to the dialog.
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape) {
                return false;
            }
            ctx_.platform.messages.Show(
                text::Warning(text::kUseButtonsKey, text::kUseButtonsTitle));
            RestoreText();
            return true;
        }
        case QEvent::KeyRelease:
            RestoreText();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            ctx_.platform.messages.Show(
                text::Warning(text::kUseButtonsMouse, text::kUseButtonsTitle));
            RestoreText();
            return true;
        case QEvent::MouseButtonRelease:
        // Swallowed with the presses, so that dragging cannot move the highlight.
        case QEvent::MouseMove:
            return true;
        default:
            return false;
    }
}

// QDialog would answer Escape with reject, and the corrections would be lost; so the key is taken
// here and the others are passed on.
void frmCheckSpelling::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) {
        QDialog::keyPressEvent(event);
        return;
    }
    // While the check runs or a word is shown, Escape stops the check. Once
    // it has finished, Escape ends the dialog as Done does: a minimised
    // modal dialog without a taskbar entry could not be found again, and
    // the program would stay blocked with the entry unsaved.
    if (!session_.Finished()) {
        CancelCheck();
    } else {
        Done();
    }
}

}  // namespace ui
