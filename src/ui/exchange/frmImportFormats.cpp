/*
 * Lets the user pick a foreign format, a source file or folder and two options, then hands all of
 * it to core::ImportIntoOpenDiary in a single call. The row of the format box is the link between
 * the parts: FormatAt() turns it into a format, which decides whether ChooseSource() asks for a
 * file or a folder and whether FormatChanged() may keep the path already chosen. Import() shows
 * the busy panel around the core call and takes it down before any message appears. A failure
 * leaves the dialog open for another try, while success closes it as accepted.
 */
#include "ui/exchange/frmImportFormats.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/formats/messages.h"
#include "core/formats/open_exchange.h"
#include "platform/qtcore/qstring_convert.h"
#include "ui/common/busy_dialog.h"
#include "ui/common/dialog_support.h"
#include "ui/common/ui_context.h"
#include "ui/exchange/exchange_widgets.h"

namespace ui {

namespace text = core::formats_text;
using platform::ToQString;

namespace {

QString Q(std::string_view s) { return ToQString(std::string(s)); }

// Maps a row of the format box to its format. A combo box reports -1 when no row is current, and
// the clamp turns that into row 0. There is no upper check, so the index must come from the box
// filled from this same list.
core::OpenFormat FormatAt(int index) {
    return core::ImportChoices()[static_cast<std::size_t>(std::max(0, index))];
}

}  // namespace

// Fills the format box, builds the busy panel on top of the other controls and connects the
// signals last.
frmImportFormats::frmImportFormats(UiContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("frmImportFormats");
    setWindowTitle(Q(text::kImportTitle));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    lblImportFormat = new QLabel(Q(text::kFormatLabel), this);
    lblImportFormat->setObjectName("lblImportFormat");
    cboImportFormat = new QComboBox(this);
    cboImportFormat->setObjectName("cboImportFormat");
    // Rows are added in the order of ImportChoices(), which FormatAt() relies on: sorting or
    // filtering the box here would make it return the wrong format.
    for (core::OpenFormat f : core::ImportChoices())
        cboImportFormat->addItem(Q(core::CaptionOf(f)));
    lblImportFormat->setBuddy(cboImportFormat);
    lblImportSourceCaption = new QLabel(Q(text::kImportFromLabel), this);
    lblImportSourceCaption->setObjectName("lblImportSourceCaption");
    lblImportSource = PathLabel(this, "lblImportSource");
    lblImportSource->setMinimumWidth(320);
    cmdImportSource = new QPushButton(Q(text::kBrowseButton), this);
    cmdImportSource->setObjectName("cmdImportSource");
    cmdImportSource->setFixedWidth(30);
    chkImportEncrypted = new QCheckBox(Q(text::kEncryptedLabel), this);
    chkImportEncrypted->setObjectName("chkImportEncrypted");
    // Checked before the box may be disabled below. In a sealed diary the user cannot clear it, so
    // Import() passes Enciphered.
    chkImportEncrypted->setChecked(true);
    // A sealed diary seals every entry it holds: there is no choice to make.
    chkImportEncrypted->setEnabled(ctx_.state().Seal == nullptr);
    chkImportMerge = new QCheckBox(Q(text::kMergeLabel), this);
    chkImportMerge->setObjectName("chkImportMerge");
    chkImportMerge->setChecked(true);
    cmdImportFormatsOK = new QPushButton(Q(text::kOkButton), this);
    cmdImportFormatsOK->setObjectName("cmdImportFormatsOK");
    cmdImportFormatsCancel = new QPushButton(Q(text::kCancelButton), this);
    cmdImportFormatsCancel->setObjectName("cmdImportFormatsCancel");
    for (QPushButton* b : {cmdImportSource, cmdImportFormatsOK, cmdImportFormatsCancel})
        b->setAutoDefault(false);
    // With auto-default turned off for the three buttons, OK remains the one that Return presses,
    // even when the focus is on the browse button.
    cmdImportFormatsOK->setDefault(true);

    auto* grid = new QGridLayout;
    grid->addWidget(lblImportFormat, 0, 0);
    grid->addWidget(cboImportFormat, 0, 1, 1, 2);
    grid->addWidget(lblImportSourceCaption, 1, 0, Qt::AlignTop);
    grid->addWidget(lblImportSource, 1, 1);
    grid->addWidget(cmdImportSource, 1, 2, Qt::AlignTop);
    grid->addWidget(chkImportEncrypted, 2, 1, 1, 2);
    grid->addWidget(chkImportMerge, 3, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdImportFormatsOK);
    buttons->addWidget(cmdImportFormatsCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Left out of the layout and created last, so it lies above the other controls and covers them
    // when shown.
    pnlImportingFormats = new QFrame(this);
    pnlImportingFormats->setObjectName("pnlImportingFormats");
    pnlImportingFormats->setFrameShape(QFrame::Panel);
    pnlImportingFormats->setFrameShadow(QFrame::Raised);
    pnlImportingFormats->setAutoFillBackground(true);
    lblImportingFormats = new QLabel(Q(text::kImportingLabel), pnlImportingFormats);
    lblImportingFormats->setObjectName("lblImportingFormats");
    lblImportingFormats->setAlignment(Qt::AlignCenter);
    prgImportingFormats = new QProgressBar(pnlImportingFormats);
    prgImportingFormats->setObjectName("prgImportingFormats");
    auto* panel = new QVBoxLayout(pnlImportingFormats);
    panel->addStretch();
    panel->addWidget(lblImportingFormats);
    panel->addWidget(prgImportingFormats);
    panel->addStretch();
    pnlImportingFormats->hide();
    progress_ = std::make_unique<PanelProgress>(pnlImportingFormats, prgImportingFormats);

    // Connected after the box is filled. The first addItem() moves the current row from -1 to 0
    // and signals it, and at that moment lblImportSource has not been created yet.
    connect(cboImportFormat, &QComboBox::currentIndexChanged, this,
            &frmImportFormats::FormatChanged);
    connect(cmdImportSource, &QPushButton::clicked, this, &frmImportFormats::ChooseSource);
    connect(cmdImportFormatsOK, &QPushButton::clicked, this, &frmImportFormats::Import);
    connect(cmdImportFormatsCancel, &QPushButton::clicked, this, &QDialog::reject);

    PrepareDialog(this, ctx_.state().ProgramDir);
    cboImportFormat->setFocus();
}

// Stands here because deleting progress_ needs the complete PanelProgress type, which the header
// just declares.
frmImportFormats::~frmImportFormats() = default;

// Clears the source when the change crosses between file and folder formats. Going from one file
// format to another keeps the path; going from a file format to a folder format empties it.
// lastFormat_ starts at 0, the row the box starts on, and must be updated after the comparison, or
// the old and new format would be the same.
void frmImportFormats::FormatChanged(int index) {
    // A file chosen for a file format is no folder, and the other way round.
    if (core::IsFolderFormat(FormatAt(index)) != core::IsFolderFormat(FormatAt(lastFormat_)))
        lblImportSource->clear();
    lastFormat_ = index;
}

// Starts from the path already shown, or from the home folder when there is none. Cancel gives an
// empty string and keeps the old path; the focus moves to OK in both cases.
void frmImportFormats::ChooseSource() {
    const core::OpenFormat format = FormatAt(cboImportFormat->currentIndex());
    QString proposed = lblImportSource->text().trimmed();
    if (proposed.isEmpty()) proposed = QDir::homePath() + "/";
    const QString chosen =
        core::IsFolderFormat(format)
            ? AskFolderName(this, proposed)
            : AskFileName(this, false, std::string(core::FilterOf(format)), 1, proposed);
    if (!chosen.isEmpty()) lblImportSource->setText(chosen);
    cmdImportFormatsOK->setFocus();
}

// Checks the source, runs the import under the busy panel and reports the result. The source is
// handed over as UTF-8, which is what toStdString() produces.
void frmImportFormats::Import() {
    platform::MessageBoxes& boxes = ctx_.platform.messages;
    const std::string source = lblImportSource->text().trimmed().toStdString();
    // Tested before the cursor and the panel are set, so this return has nothing to undo.
    if (source.empty()) {
        boxes.Show(text::NoSource());
        cmdImportSource->setFocus();
        return;
    }
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // Held in an optional so that it can be ended before the messages below, not just when the
    // function returns.
    std::optional<BusyDialog> busy(std::in_place, this, pnlImportingFormats);
    const core::ImportCipher cipher = chkImportEncrypted->isChecked()
                                          ? core::ImportCipher::Enciphered
                                          : core::ImportCipher::Plain;
    auto done = core::ImportIntoOpenDiary(ctx_.session, FormatAt(cboImportFormat->currentIndex()),
                                          source, chkImportMerge->isChecked(), cipher, *progress_);
    // The panel, the cursor and the progress are all put back before the result is looked at, so
    // success and failure share one clean-up and the boxes appear over a usable dialog.
    busy.reset();
    QApplication::restoreOverrideCursor();
    progress_->Finish();
    // A failure may carry no message, and then nothing is shown. The dialog stays open with its
    // settings, so another source or format can be tried.
    if (!done.Ok()) {
        if (done.status().HasMessage()) boxes.Show(core::ForWindow(done.status().message));
        cmdImportFormatsCancel->setFocus();
        return;
    }
    // A sealed diary holds every entry sealed: none is stored plain.
    if (ctx_.state().Seal == nullptr)
        ShowStoredPlain(boxes, done->import.storedPlain, done->import.plainCharacters);
    boxes.Show(text::ImportedBox());
    // A second box follows the success box when the result lists kept notations.
    if (!done->kept.empty()) boxes.Show(text::KeptBox(core::KeptNotations(done->kept)));
    accept();
}

// Reached from both accept() and reject(), so the window is hidden before the base class ends the
// dialog on either way out.
void frmImportFormats::done(int result) {
    HideAndRepaint(this, ctx_);
    QDialog::done(result);
}

}  // namespace ui
