/*
 * Drives the import of an exported entries file into the open diary as one run of checks, a
 * measuring pass, a rebuild and an adoption step. Import() resolves the source path, reads its
 * header and, for a protected file, tests the password, all before the controls are locked. From
 * then on Busy() holds the lock, the wait cursor and the progress panel, and Failed() is the
 * shared exit for measuring and rebuilding errors. MeasureImport has to come first because its
 * result, with the dates that grow too long, feeds both the question to the user and
 * RebuildWithImport. The session takes over the rebuilt file last.
 */
#include "ui/exchange/frmImport.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/common/text.h"
#include "core/exchange/export_entries.h"
#include "core/exchange/import_entries.h"
#include "core/exchange/messages.h"
#include "core/exchange/seal_diary.h"
#include "core/shell/messages.h"
#include "core/storage/diary_file.h"
#include "core/storage/diary_ref.h"
#include "platform/qtcore/qstring_convert.h"
#include "ui/common/busy_dialog.h"
#include "ui/common/commands.h"
#include "ui/common/dialog_support.h"
#include "ui/common/shell_texts.h"
#include "ui/common/ui_context.h"
#include "ui/exchange/exchange_widgets.h"
#include "ui/exchange/frmTooLong.h"

namespace ui {

namespace text = core::exchange_text;
using platform::ToQString;

namespace {
QString Q(std::string_view s) { return ToQString(std::string(s)); }
}  // namespace

// Builds the controls first and the progress panel last, then connects the signals. Each of the
// two actions has a text button and a picture button wired to the same slot, so a change to one
// connection must be made to its twin too.
frmImport::frmImport(UiContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("frmImport");
    setWindowTitle(Q(text::kImportTitle));
    // CustomizeWindowHint with just a title hint leaves out the system menu and the close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    lblImport = new QLabel(Q(text::kImportFromLabel), this);
    lblImport->setObjectName("lblImport");
    lblImportFrom = PathLabel(this, "lblImportFrom");
    lblImportFrom->setMinimumWidth(260);
    cmdImportFrom = new QPushButton(Q(text::kBrowseButton), this);
    cmdImportFrom->setObjectName("cmdImportFrom");
    cmdImportFrom->setFixedWidth(30);
    // Index 0 is the encrypt option and index 1 the merge option; Import() reads them by these
    // positions, and both start checked.
    for (std::size_t i = 0; i < chkImportOptions.size(); ++i) {
        chkImportOptions[i] = new QCheckBox(this);
        chkImportOptions[i]->setObjectName(QString("chkImportOptions(%1)").arg(i));
        chkImportOptions[i]->setChecked(true);
    }
    // The check boxes carry no text of their own. Their captions are separate labels whose clicks
    // are connected to toggle the box beside them.
    lblImportEncrypted = new ClickLabel(Q(text::kImportEncrypted), this);
    lblImportEncrypted->setObjectName("lblImportEncrypted");
    lblMergeDup = new ClickLabel(Q(text::kMergeDuplicates), this);
    lblMergeDup->setObjectName("lblMergeDup");
    lstTooLong = new QListWidget(this);
    lstTooLong->setObjectName("lstTooLong");
    lstTooLong->hide();
    cmdImportOK = new QPushButton(Q(text::kImportButton), this);
    cmdImportOK->setObjectName("cmdImportOK");
    cmdImportCancel = new QPushButton(Q(text::kCancelButton), this);
    cmdImportCancel->setObjectName("cmdImportCancel");
    // Push buttons in a dialog are auto-default unless told otherwise, and Return would then press
    // one of them, perhaps starting an import.
    for (QPushButton* b : {cmdImportFrom, cmdImportOK, cmdImportCancel}) b->setAutoDefault(false);
    picImportOK = MakePictureButton(this, "picImportOK", QStyle::SP_DialogOpenButton);
    picImportCancel = MakePictureButton(this, "picImportCancel", QStyle::SP_DialogCancelButton);

    auto* grid = new QGridLayout;
    grid->addWidget(lblImport, 0, 0, 1, 3);
    grid->addWidget(lblImportFrom, 1, 0, 1, 2);
    grid->addWidget(cmdImportFrom, 1, 2, Qt::AlignTop);
    grid->addWidget(chkImportOptions[0], 2, 0);
    grid->addWidget(lblImportEncrypted, 2, 1);
    grid->addWidget(chkImportOptions[1], 3, 0);
    grid->addWidget(lblMergeDup, 3, 1);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(PictureButtonRow(picImportOK, cmdImportOK, picImportCancel, cmdImportCancel));

    // The panel is in no layout, so showing it moves no other control. Created after its siblings,
    // it is stacked above them, and its filled background covers what lies beneath.
    pnlImporting = new QFrame(this);
    pnlImporting->setObjectName("pnlImporting");
    pnlImporting->setFrameShape(QFrame::Panel);
    pnlImporting->setFrameShadow(QFrame::Raised);
    pnlImporting->setAutoFillBackground(true);
    lblImporting = new QLabel(Q(text::kImportingLabel), pnlImporting);
    lblImporting->setObjectName("lblImporting");
    lblImporting->setWordWrap(true);
    lblImporting->setAlignment(Qt::AlignCenter);
    prgImporting = new QProgressBar(pnlImporting);
    prgImporting->setObjectName("prgImporting");
    auto* panel = new QVBoxLayout(pnlImporting);
    panel->addStretch();
    panel->addWidget(lblImporting);
    panel->addWidget(prgImporting);
    panel->addStretch();
    pnlImporting->hide();
    // PanelProgress gets the panel and the bar as pointers, so both must exist by now.
    progress_ = std::make_unique<PanelProgress>(pnlImporting, prgImporting);

    connect(cmdImportFrom, &QPushButton::clicked, this, &frmImport::ChooseSource);
    connect(lblImportEncrypted, &ClickLabel::clicked, chkImportOptions[0], &QCheckBox::toggle);
    connect(lblMergeDup, &ClickLabel::clicked, chkImportOptions[1], &QCheckBox::toggle);
    connect(cmdImportOK, &QPushButton::clicked, this, &frmImport::Import);
    connect(picImportOK, &QToolButton::clicked, this, &frmImport::Import);
    connect(cmdImportCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(picImportCancel, &QToolButton::clicked, this, &QDialog::reject);

    lblImportFrom->setText(Q(text::kFloppyDrive) + "\\" + Q(text::kDefaultExportName));
    PrepareDialog(this, ctx_.state().ProgramDir);
}

// Defined here and not in the header, because unique_ptr needs the complete PanelProgress type to
// delete it and the header just declares the name.
frmImport::~frmImport() = default;

// Proposes a file and takes over the user's choice. A proposal whose drive cannot be resolved
// gives way to the default export name in the storage directory. The two are joined with nothing
// between them, so StorageDir must end in its own separator.
void frmImport::ChooseSource() {
    const std::string proposed = ProposedExchangeFile(ctx_);
    std::string where;
    if (core::ResolveDrivePath(ctx_.platform.drives, proposed, where) != platform::FileError::None)
        where = ctx_.state().StorageDir + std::string(text::kDefaultExportName);
    const QString chosen =
        AskFileName(this, false, std::string(text::kExportFilter), 2, ToQString(where));
    // An empty answer means the file dialog was cancelled, and the path shown before stays.
    if (!chosen.isEmpty()) lblImportFrom->setText(chosen);
}

// Locks or unlocks the dialog. Qt keeps override cursors on a stack, so each Busy(true) needs
// exactly one Busy(false); a missing one would leave the wait cursor on the whole application.
void frmImport::Busy(bool on) {
    cmdImportOK->setEnabled(!on);
    cmdImportCancel->setEnabled(!on);
    cmdImportFrom->setEnabled(!on);
    if (on) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
    } else {
        QApplication::restoreOverrideCursor();
        progress_->Finish();
    }
}

// Ends a run that failed after Busy(true). Unlocking comes before the message so that the box
// appears under the normal cursor, and because a disabled Cancel button could not take the focus.
// With closes false the dialog stays open for another source.
void frmImport::Failed(const platform::Message& message, bool closes) {
    Busy(false);
    ctx_.platform.messages.Show(message);
    if (closes) {
        reject();
    } else {
        cmdImportCancel->setFocus();
    }
}

// Runs the whole import. Returns above Busy(true) leave the controls as they are; each return
// below it must go through Busy(false), directly or by way of Failed().
void frmImport::Import() {
    platform::MessageBoxes& boxes = ctx_.platform.messages;
    core::SessionState& s = ctx_.state();
    std::string typed, source;
    if (!TypedText(ctx_, lblImportFrom->text(), typed)) return;
    const platform::FileError drive =
        core::ResolveDrivePath(ctx_.platform.drives, core::Trim(typed), source);
    if (drive != platform::FileError::None) {
        boxes.Show(core::ImportFailureMessage(drive));
        cmdImportCancel->setFocus();
        return;
    }
    // The same table is used to read the export's header and, later, to rebuild the diary.
    const std::string table = core::HeaderTable(ctx_.platform.settings);
    auto info = core::ReadExportHeader(ctx_.platform.files, source, table);
    if (!info.Ok()) {
        boxes.Show(info.status().message);
        if (core::ImportFailureClosesDialog(info.status())) {
            reject();
            return;
        }
        cmdImportCancel->setFocus();
        return;
    }
    // The password is asked for while the dialog is still unlocked. The answer goes to the check
    // even when it is nullopt, and a failed check without a message returns silently with the
    // dialog still open.
    if (info->Protected()) {
        const std::optional<std::string> answer =
            AskPassword(ctx_, core::PasswordFor::ExportedFile, this);
        core::Status password = core::CheckImportPassword(*info, answer);
        if (!password.Ok()) {
            if (password.HasMessage()) boxes.Show(password.message);
            cmdImportCancel->setFocus();
            return;
        }
    }

    core::ImportOptions options;
    options.encrypt = chkImportOptions[0]->isChecked();
    options.merge = chkImportOptions[1]->isChecked();
    const core::DiaryRef diary = core::DiaryRefOf(ctx_.session);
    Busy(true);
    // A local object, so its destructor ends the busy state on every return path below.
    const BusyDialog busy(this, pnlImporting);
    // The bar runs from 0 to the diary's last record number.
    progress_->Start(0, static_cast<int>(diary.lastRecord), 0);
    auto measure = core::MeasureImport(ctx_.platform.files, diary, source, *info, options);
    if (!measure.Ok()) {
        Failed(measure.status().message, core::ImportFailureClosesDialog(measure.status()));
        return;
    }
    lstTooLong->clear();
    for (const std::string& date : measure->tooLong) lstTooLong->addItem(ToQString(date));
    if (!measure->tooLong.empty()) {
        // The question needs a normal pointer, so the wait cursor is taken off the stack and put
        // back afterwards. Putting it back keeps the count right for the Busy(false) that follows
        // on either answer.
        QApplication::restoreOverrideCursor();
        frmTooLong tooLong(ctx_, measure->tooLong, this);
        const bool carryOn = tooLong.exec() == QDialog::Accepted;
        QApplication::setOverrideCursor(Qt::BusyCursor);
        // Cancel leaves before RebuildWithImport is called, so the dialog closes as rejected.
        if (!carryOn) {
            Busy(false);
            boxes.Show(text::Box(text::kImportCanceled));
            reject();
            return;
        }
    }
    // Takes the measuring result along, so the options and source must be the ones that were
    // measured. On failure the session is not asked to adopt anything.
    auto done =
        core::RebuildWithImport(ctx_.platform.files, diary, ctx_.session.Open().header, table,
                                s.StorageDir, source, *info, options, *measure, *progress_);
    if (!done.Ok()) {
        Failed(done.status().message, core::ImportFailureClosesDialog(done.status()));
        return;
    }
    // A sealed diary seals what was imported before the dialog closes, so
    // that no imported entry waits in the file in a form anyone can read.
    const bool sealed = s.Seal != nullptr;
    // A failed adoption still closes the dialog as accepted, unlike the failures before it, so the
    // caller treats the diary as changed; the message, if there is one, tells the user what went
    // wrong.
    if (core::Status adopted = core::AdoptImportedDiary(ctx_.session, *done, *progress_);
        !adopted.Ok()) {
        Busy(false);
        core::ShowIfAny(boxes, adopted);
        accept();
        return;
    }
    Busy(false);
    // The note about entries stored plain is skipped for a diary that was sealed before the
    // adoption.
    if (!sealed) ShowStoredPlain(boxes, done->storedPlain, done->plainCharacters);
    boxes.Show(text::Box(text::kImportDone));
    accept();
}

// QDialog's accept() and reject() both end here, so the window is hidden and what lay behind it
// repainted before the base class finishes the dialog, whichever way it closes.
void frmImport::done(int result) {
    HideAndRepaint(this, ctx_);
    QDialog::done(result);
}

}  // namespace ui
