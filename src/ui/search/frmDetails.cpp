/*
 * Fills a dialog from the detail lists of the entry on show, lets the user edit the bookmark and
 * keywords, and writes them back on Save. The constructor ends with Load, which sets failed_ when
 * editing must not start, and Run then returns false without showing anything. Keyword changes
 * stay in keys_ until Save passes them to StoreDetails, so Cancel leaves the lists as they were.
 * Save also switches the entry's encryption when the box differs from the entry's state.
 */
#include "ui/search/frmDetails.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/common/text.h"
#include "core/search/messages.h"
#include "platform/qt/twips.h"
#include "platform/qtcore/qstring_convert.h"
#include "ui/common/dialog_support.h"
#include "ui/common/ui_context.h"
#include "ui/windows/frmTemplate.h"

namespace ui {

namespace msg = core::search_messages;

namespace {

QString Q(std::string_view text) { return platform::ToQString(std::string(text)); }

// Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter.
bool IsEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

}  // namespace

frmDetails::frmDetails(UiContext& ctx, core::DetailLists& lists, QWidget* parent)
    : QDialog(parent), ctx_(ctx), lists_(lists) {
    setObjectName("frmDetails");
    setWindowTitle(Q(msg::kDetailsTitle));
    // CustomizeWindowHint drops the default title bar buttons and leaves the title alone, so the
    // dialog is ended by its own buttons or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* bookmarkLabel = new QLabel(Q(msg::kBookmarkLabel), this);
    txtBookmark = new QLineEdit(this);
    txtBookmark->setObjectName("txtBookmark");
    txtBookmark->setMaxLength(static_cast<int>(core::kMaxBookmarkChars));
    txtBookmark->setMinimumWidth(platform::TwipsToPixelsX(3600));
    txtBookmark->installEventFilter(this);

    auto* keywordLabel = new QLabel(Q(msg::kKeywordsLabel), this);
    txtKeyword = new QLineEdit(this);
    txtKeyword->setObjectName("txtKeyword");
    txtKeyword->setMaxLength(static_cast<int>(core::kMaxKeywordChars));
    // Typed keys are checked one by one; a pasted text would pass by them.
    txtKeyword->setContextMenuPolicy(Qt::NoContextMenu);
    txtKeyword->setAcceptDrops(false);
    txtKeyword->installEventFilter(this);
    cmdAddKeyword = new QPushButton(Q(msg::kAddCaption), this);
    cmdAddKeyword->setObjectName("cmdAddKeyword");

    lstKey = new QListWidget(this);
    lstKey->setObjectName("lstKey");
    lstKey->setMinimumHeight(lstKey->fontMetrics().height() * 6);
    auto* hint = new QLabel(Q(msg::kRemoveHint), this);
    hint->setWordWrap(true);

    // The box carries no text, as its caption is a separate label. It therefore needs an
    // accessible name for screen readers, and eventFilter has to pass clicks on the label to it.
    chkEncrypted = new QCheckBox(this);
    chkEncrypted->setObjectName("chkEncrypted");
    chkEncrypted->setAccessibleName(Q(msg::kEncryptedCheckCaption));
    lblEncrypted = new QLabel(Q(msg::kEncryptedLabel), this);
    lblEncrypted->setObjectName("lblEncrypted");
    lblEncrypted->setBuddy(chkEncrypted);
    lblEncrypted->installEventFilter(this);

    cmdDetailOK = new QPushButton(Q(msg::kSaveCaption), this);
    cmdDetailOK->setObjectName("cmdDetailOK");
    cmdDetailCancel = new QPushButton(Q(msg::kCancelCaption), this);
    cmdDetailCancel->setObjectName("cmdDetailCancel");
    picDetailOK = MakePictureButton(this, "picDetailOK", QStyle::SP_DialogSaveButton);
    picDetailCancel = MakePictureButton(this, "picDetailCancel", QStyle::SP_DialogCancelButton);
    // Enter presses the button that has the focus, and no other.
    for (QPushButton* b : {cmdAddKeyword, cmdDetailOK, cmdDetailCancel}) {
        // Push buttons in a QDialog are auto-default, so Enter elsewhere could press one of them.
        // With that off, the filter is what makes Enter work on the focused button.
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }

    auto* grid = new QGridLayout;
    grid->addWidget(bookmarkLabel, 0, 0);
    grid->addWidget(txtBookmark, 0, 1, 1, 2);
    grid->addWidget(keywordLabel, 1, 0);
    grid->addWidget(txtKeyword, 1, 1);
    grid->addWidget(cmdAddKeyword, 1, 2);
    grid->addWidget(lstKey, 2, 1, 1, 2);
    grid->addWidget(hint, 3, 1, 1, 2);
    auto* encrypted = new QHBoxLayout;
    encrypted->addWidget(chkEncrypted);
    encrypted->addWidget(lblEncrypted);
    encrypted->addStretch();
    grid->addLayout(encrypted, 4, 1, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(PictureButtonRow(picDetailOK, cmdDetailOK, picDetailCancel, cmdDetailCancel));

    connect(cmdAddKeyword, &QPushButton::clicked, this, [this] { AddKeyword(); });
    connect(lstKey, &QListWidget::itemDoubleClicked, this, [this] { RemoveKeyword(); });
    connect(cmdDetailOK, &QPushButton::clicked, this, [this] { Save(); });
    connect(picDetailOK, &QToolButton::clicked, this, [this] { Save(); });
    connect(cmdDetailCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(picDetailCancel, &QToolButton::clicked, this, &QDialog::reject);

    PrepareDialog(this, ctx_.state().ProgramDir);
    Load();
}

void frmDetails::Load() {
    const core::SessionState& s = ctx_.state();
    chkEncrypted->setChecked(s.Shown.EntryEnciphered);
    // Every entry of a sealed diary is sealed: the box says so and cannot
    // be changed.
    if (s.Seal) {
        // Overrides the entry's own flag set above. Save skips the cipher switch while the box is
        // disabled, so this forced tick never starts one.
        chkEncrypted->setChecked(true);
        chkEncrypted->setEnabled(false);
        lblEncrypted->setEnabled(false);
        const QString why = Q(msg::kEncryptedSealedTip);
        chkEncrypted->setToolTip(why);
        lblEncrypted->setToolTip(why);
    }
    // Damaged lists would be written back without what could not be read.
    if (lists_.damage) {
        ctx_.platform.messages.Show(*lists_.damage);
        failed_ = true;
        return;
    }
    core::Status created = core::CreateMissingDetailFiles(
        ctx_.platform.files, core::DetailFilesOf(s.StorageDir, ctx_.session.Open().fileName),
        s.Seal.get());
    if (!created.Ok()) {
        ctx_.platform.messages.Show(created.message);
        failed_ = true;
        return;
    }
    const core::EntryDetails details = core::DetailsOf(lists_, s.Shown.EntryDate);
    txtBookmark->setText(platform::ToQString(details.bookmark));
    // Stored keywords pass the same check as typed ones. The status is dropped, so one that is
    // refused, such as a duplicate, stays out of keys_ without a message.
    for (const std::string& k : details.keywords) (void)core::AddKeyword(keys_, k);
    FillKeywords();
}

bool frmDetails::Run() {
    if (failed_) {
        HideAndRepaint(this, ctx_);
        return false;
    }
    txtBookmark->selectAll();
    txtBookmark->setFocus();
    const bool saved = exec() == QDialog::Accepted;
    HideAndRepaint(this, ctx_);
    return saved;
}

// Rebuilds the list from keys_ in order, so that row n shows keys_[n]. RemoveKeyword relies on
// this, so call it after every change to keys_ and do not sort the widget.
void frmDetails::FillKeywords() {
    lstKey->clear();
    for (const std::string& k : keys_) lstKey->addItem(platform::ToQString(k));
}

// Sees the events of the watched widgets before they do; returning true ends the event there.
bool frmDetails::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblEncrypted && event->type() == QEvent::MouseButtonPress) {
        // toggle() would change even a disabled box, so this test is what keeps the tick of a
        // sealed diary in place.
        if (chkEncrypted->isEnabled()) chkEncrypted->toggle();
        return true;
    }
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (auto* button = qobject_cast<QPushButton*>(watched); button != nullptr && IsEnter(key)) {
        button->click();
        return true;
    }
    if (watched == txtBookmark && IsEnter(key)) {
        txtKeyword->setFocus();
        return true;
    }
    if (watched == txtKeyword) {
        if (IsEnter(key)) {
            cmdAddKeyword->setFocus();
            return true;
        }
        // Tab and Shift+Tab move the focus on, as in every other field;
        // keys that type nothing (arrows, Home, Delete) move the caret.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return QDialog::eventFilter(watched, event);
        // The text is empty for keys that type nothing, so those pass on and at(0) is read only
        // when there is a character. A refused character beeps and never reaches the field.
        const QString typed = key->text();
        if (!typed.isEmpty() && !core::IsKeywordKey(typed.at(0).unicode())) {
            QApplication::beep();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmDetails::AddKeyword() {
    const std::string typed = platform::FromQString(txtKeyword->text()).value_or(std::string());
    core::Status added = core::AddKeyword(keys_, typed);
    if (added.Ok()) {
        FillKeywords();
        txtKeyword->clear();
        txtKeyword->setFocus();
        return;
    }
    ctx_.platform.messages.Show(added.message);
    // The focus follows the reason. With ten keywords one must go first, so the list gets it; a
    // duplicate is selected to be typed over; an empty keyword leaves the focus where it is.
    if (const auto code = added.code.As<core::KeywordRefusal>()) switch (*code) {
            case core::KeywordRefusal::TenAlready:
                txtKeyword->clear();
                lstKey->setFocus();
                break;
            case core::KeywordRefusal::AlreadyListed:
                txtKeyword->selectAll();
                txtKeyword->setFocus();
                break;
            case core::KeywordRefusal::Empty:
                break;
        }
}

// Takes the keyword out of the list and puts it in the field, where it can be corrected and added
// again. Its text must be read before the erase, which moves the later ones up: with three
// keywords and row 1 chosen, keys_[1] goes to the field and the former keys_[2] becomes keys_[1].
void frmDetails::RemoveKeyword() {
    const int row = lstKey->currentRow();
    if (row < 0 || row >= static_cast<int>(keys_.size())) return;
    txtKeyword->setText(platform::ToQString(keys_[static_cast<std::size_t>(row)]));
    keys_.erase(keys_.begin() + row);
    FillKeywords();
    txtKeyword->selectAll();
    txtKeyword->setFocus();
}

void frmDetails::Save() {
    std::string bookmark;
    // A character the diary cannot hold is named to the user and nothing is saved.
    if (!TypedText(ctx_, txtBookmark->text(), bookmark)) {
        txtBookmark->setFocus();
        return;
    }
    // No return follows before the loop at the end that clears the pointer; one added in between
    // would leave the wait pointer on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    core::SessionState& s = ctx_.state();
    // The lists belong to the caller, so its copy is up to date from here on, before the files are
    // written.
    core::StoreDetails(lists_, s.Shown.EntryDate, bookmark, keys_);
    core::Status written = core::WriteDetailFiles(
        ctx_.platform.files, core::DetailFilesOf(s.StorageDir, ctx_.session.Open().fileName),
        lists_, s.Seal.get(), &ctx_.platform.settings);
    if (!written.Ok()) ctx_.platform.messages.Show(written.message);

    const bool wanted = chkEncrypted->isChecked();
    // The entry is stored again only for a real change: a ticked box on a plain entry starts a
    // switch, a ticked box on an enciphered one does nothing.
    if (chkEncrypted->isEnabled() && wanted != s.Shown.EntryEnciphered) {
        // Takes the progress calls when there is no entry window. The cast gives both branches the
        // same type, so the reference binds to this object, which lives until the switch is done.
        platform::NoProgress none;
        platform::Progress& progress = ctx_.entry != nullptr
                                           ? ctx_.entry->AdjustProgress()
                                           : static_cast<platform::Progress&>(none);
        core::Status switched =
            core::SwitchEntryCipher(ctx_.session, wanted, s.Shown.LoadedText, progress);
        if (!switched.Ok()) ctx_.platform.messages.Show(switched.message);
    }
    while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
    accept();
}

}  // namespace ui
