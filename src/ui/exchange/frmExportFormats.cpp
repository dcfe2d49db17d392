/*
 * Lets the user export the whole open diary or a range of dates to one of the formats in
 * core::ExportChoices. The constructor builds the widgets, connects them and only then sets the
 * starting state, because the slots use widgets created late. Changing the format adapts the
 * target, and changing the scope enables or disables the date widgets. Export validates the input,
 * asks its questions and passes the choices to core::ExportOpenDiary with progress_, the object
 * that the panel's cancel button also signals. Success and cancellation close the dialog, while
 * other failures leave it open.
 */
#include "ui/exchange/frmExportFormats.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/common/date.h"
#include "core/common/text.h"
#include "core/exchange/export_entries.h"
#include "core/exchange/messages.h"
#include "core/formats/messages.h"
#include "core/formats/open_exchange.h"
#include "core/storage/diary_ref.h"
#include "platform/qtcore/qstring_convert.h"
#include "ui/common/busy_dialog.h"
#include "ui/common/dialog_support.h"
#include "ui/common/ui_context.h"
#include "ui/exchange/exchange_widgets.h"
#include "ui/windows/frmCalendar.h"

namespace ui {

namespace text = core::formats_text;
using platform::ToQString;

namespace {

QString Q(std::string_view s) { return ToQString(std::string(s)); }

QPushButton* Button(QWidget* parent, std::string_view caption, const char* name) {
    auto* b = new QPushButton(Q(caption), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// The row in the box is the index into ExportChoices, because the constructor adds the captions in
// that order. Row 2 thus gives the third choice. With nothing selected currentIndex is -1, which
// is raised to 0 and gives the first choice, so the list must not be empty.
core::OpenFormat FormatAt(const QComboBox* box) {
    const int i = std::max(0, box->currentIndex());
    return core::ExportChoices()[static_cast<std::size_t>(i)];
}

// Where a proposed target lies when the user has chosen none: the home
// folder, where the user finds it again (the storage directory is the
// diaries' own).
std::string HomeFolder() { return QDir::homePath().toStdString() + "/"; }

}  // namespace

frmExportFormats::frmExportFormats(UiContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("frmExportFormats");
    setWindowTitle(Q(text::kExportTitle));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    lblExportFormat = new QLabel(Q(text::kFormatLabel), this);
    lblExportFormat->setObjectName("lblExportFormat");
    cboExportFormat = new QComboBox(this);
    cboExportFormat->setObjectName("cboExportFormat");
    // The first addItem moves the current index from -1 to 0 and emits currentIndexChanged. The
    // connection to FormatChanged must therefore come later, since lblExportTarget does not exist
    // yet.
    for (core::OpenFormat f : core::ExportChoices())
        cboExportFormat->addItem(Q(core::CaptionOf(f)));
    lblExportFormat->setBuddy(cboExportFormat);

    lblExportEntries = new QLabel(Q(text::kEntriesLabel), this);
    lblExportEntries->setObjectName("lblExportEntries");
    optExportAll = new QRadioButton(Q(text::kAllEntries), this);
    optExportAll->setObjectName("optExportAll");
    optExportRange = new QRadioButton(Q(text::kDateRange), this);
    optExportRange->setObjectName("optExportRange");
    lblExportFrom = new QLabel(Q(text::kFromLabel), this);
    lblExportFrom->setObjectName("lblExportFrom");
    txtExportFrom = new QLineEdit(this);
    txtExportFrom->setObjectName("txtExportFrom");
    cmdExportFrom = Button(this, text::kBrowseButton, "cmdExportFrom");
    lblExportUntil = new QLabel(Q(text::kToLabel), this);
    lblExportUntil->setObjectName("lblExportUntil");
    txtExportUntil = new QLineEdit(this);
    txtExportUntil->setObjectName("txtExportUntil");
    cmdExportUntil = Button(this, text::kBrowseButton, "cmdExportUntil");

    lblExportTargetCaption = new QLabel(Q(text::kExportToLabel), this);
    lblExportTargetCaption->setObjectName("lblExportTargetCaption");
    lblExportTarget = PathLabel(this, "lblExportTarget");
    lblExportTarget->setMinimumWidth(320);
    cmdExportTarget = Button(this, text::kBrowseButton, "cmdExportTarget");
    for (QPushButton* b : {cmdExportFrom, cmdExportUntil, cmdExportTarget}) b->setFixedWidth(30);

    cmdExportFormatsOK = Button(this, text::kOkButton, "cmdExportFormatsOK");
    // The other buttons are not auto-default, so Enter in a date box presses OK.
    cmdExportFormatsOK->setDefault(true);
    cmdExportFormatsCancel = Button(this, text::kCancelButton, "cmdExportFormatsCancel");

    auto* grid = new QGridLayout;
    grid->addWidget(lblExportFormat, 0, 0);
    grid->addWidget(cboExportFormat, 0, 1, 1, 5);
    grid->addWidget(lblExportEntries, 1, 0);
    grid->addWidget(optExportAll, 1, 1, 1, 5);
    grid->addWidget(optExportRange, 2, 1, 1, 5);
    grid->addWidget(lblExportFrom, 3, 1, Qt::AlignRight);
    grid->addWidget(txtExportFrom, 3, 2);
    grid->addWidget(cmdExportFrom, 3, 3);
    grid->addWidget(lblExportUntil, 4, 1, Qt::AlignRight);
    grid->addWidget(txtExportUntil, 4, 2);
    grid->addWidget(cmdExportUntil, 4, 3);
    grid->addWidget(lblExportTargetCaption, 5, 0, Qt::AlignTop);
    grid->addWidget(lblExportTarget, 5, 1, 1, 4);
    grid->addWidget(cmdExportTarget, 5, 5, Qt::AlignTop);
    grid->setColumnStretch(4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdExportFormatsOK);
    buttons->addWidget(cmdExportFormatsCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Kept out of the layouts and created after the other children, so it lies above them without
    // taking room. The filled background hides what is beneath.
    pnlExportingFormats = new QFrame(this);
    pnlExportingFormats->setObjectName("pnlExportingFormats");
    pnlExportingFormats->setFrameShape(QFrame::Panel);
    pnlExportingFormats->setFrameShadow(QFrame::Raised);
    pnlExportingFormats->setAutoFillBackground(true);
    lblExportingFormats = new QLabel(Q(text::kExportingLabel), pnlExportingFormats);
    lblExportingFormats->setObjectName("lblExportingFormats");
    lblExportingFormats->setAlignment(Qt::AlignCenter);
    prgExportingFormats = new QProgressBar(pnlExportingFormats);
    prgExportingFormats->setObjectName("prgExportingFormats");
    cmdExportingFormatsCancel =
        Button(pnlExportingFormats, text::kWorkingCancel, "cmdExportingFormatsCancel");
    auto* panel = new QVBoxLayout(pnlExportingFormats);
    panel->addStretch();
    panel->addWidget(lblExportingFormats);
    panel->addWidget(prgExportingFormats);
    panel->addWidget(cmdExportingFormatsCancel, 0, Qt::AlignHCenter);
    panel->addStretch();
    pnlExportingFormats->hide();
    // Must exist before the cancel button can be clicked, since that connection uses it without a
    // test.
    progress_ = std::make_unique<PanelProgress>(pnlExportingFormats, prgExportingFormats);

    connect(cboExportFormat, &QComboBox::currentIndexChanged, this,
            &frmExportFormats::FormatChanged);
    // One connection is enough for both radio buttons. They share a parent and exclude each other,
    // so optExportAll toggles whenever the user switches between them.
    connect(optExportAll, &QRadioButton::toggled, this, &frmExportFormats::RangeChanged);
    connect(cmdExportFrom, &QPushButton::clicked, this, [this] { PickDate(txtExportFrom); });
    connect(cmdExportUntil, &QPushButton::clicked, this, [this] { PickDate(txtExportUntil); });
    connect(cmdExportTarget, &QPushButton::clicked, this, &frmExportFormats::ChooseTarget);
    connect(cmdExportFormatsOK, &QPushButton::clicked, this, &frmExportFormats::Export);
    connect(cmdExportFormatsCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdExportingFormatsCancel, &QPushButton::clicked, this,
            [this] { progress_->RequestCancel(); });

    // The dates the exchange export proposes: from the first entry after the
    // last export to the newest.
    auto proposal = core::ProposeExport(ctx_.platform.files, core::DiaryRefOf(ctx_.session),
                                        ctx_.session.Open().header);
    // If no dates can be proposed, the boxes stay empty and the dialog still opens, because the
    // whole diary can be exported without them.
    if (proposal.Ok()) {
        txtExportFrom->setText(ToQString(proposal->from));
        txtExportUntil->setText(ToQString(proposal->to));
    } else if (proposal.status().HasMessage()) {
        Show(proposal.status().message);
    }
    optExportRange->setChecked(true);
    // Called by hand, because optExportAll was never checked: checking optExportRange does not
    // toggle it, and the connected signal is not emitted.
    RangeChanged();
    lblExportTarget->setText(QString::fromStdString(
        core::ProposedOpenTarget("", HomeFolder(), core::ExportChoices().front())));
    PrepareDialog(this, ctx_.state().ProgramDir);
    cboExportFormat->setFocus();
}

// Placed where PanelProgress and frmCalendar are complete types, which the unique_ptr members need
// for deleting them.
frmExportFormats::~frmExportFormats() = default;

void frmExportFormats::Show(const platform::Message& message) {
    ctx_.platform.messages.Show(message);
}

// Hands the present target to the core together with the new format and replaces the label with
// the answer. The home folder goes along for the case that the user has chosen no place.
void frmExportFormats::FormatChanged() {
    lblExportTarget->setText(QString::fromStdString(core::ProposedOpenTarget(
        lblExportTarget->text().toStdString(), HomeFolder(), FormatAt(cboExportFormat))));
}

// Asks optExportRange although optExportAll sends the signal. Qt has updated both buttons by the
// time it is emitted, so the answer is right in either direction. The typed dates are kept while
// disabled and return when the range is chosen again.
void frmExportFormats::RangeChanged() {
    const bool range = optExportRange->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblExportFrom, txtExportFrom, cmdExportFrom,
                                         lblExportUntil, txtExportUntil, cmdExportUntil})
        w->setEnabled(range);
}

void frmExportFormats::ChooseTarget() {
    const core::OpenFormat format = FormatAt(cboExportFormat);
    const QString proposed = lblExportTarget->text();
    // A folder format needs a directory and the others a file name with the filter of the format.
    // Either way an empty answer keeps the former target.
    const QString chosen =
        core::IsFolderFormat(format)
            ? AskFolderName(this, proposed)
            : AskFileName(this, true, std::string(core::FilterOf(format)), 1, proposed);
    if (!chosen.isEmpty()) lblExportTarget->setText(chosen);
    cmdExportFormatsOK->setFocus();
}

// Both date buttons share the one ownCalendar_; they differ only in the box that receives the
// date.
void frmExportFormats::PickDate(QLineEdit* box) { PickDateInto(ctx_, ownCalendar_, box); }

// Everything that can stop the export is settled first, in this order: dates, target, the question
// for a sealed diary, the overwrite question. The busy state begins after that, so no question
// appears under the busy cursor. Each early return leaves the dialog open with the choices as they
// were.
void frmExportFormats::Export() {
    // Stands unless the range button is checked; the contents of the disabled date boxes are then
    // not even read.
    core::OpenRange range = core::WholeDiary();
    if (optExportRange->isChecked()) {
        std::string from, to;
        if (!TypedText(ctx_, txtExportFrom->text(), from) ||
            !TypedText(ctx_, txtExportUntil->text(), to))
            return;
        // An InvalidTo result points at the second box, any other failure at the first. The text
        // is selected so that typing replaces it.
        auto typed = core::TypedRange(from, to);
        if (!typed.Ok()) {
            Show(typed.status().message);
            QLineEdit* box =
                typed.status().code == core::ExportCode::InvalidTo ? txtExportUntil : txtExportFrom;
            box->selectAll();
            box->setFocus();
            return;
        }
        txtExportFrom->setText(ToQString(from));
        txtExportUntil->setText(ToQString(to));
        range = *typed;
    }
    // Trimmed before the test, so a target of spaces counts as empty, and " notes.md " is written
    // as "notes.md".
    const std::string path = lblExportTarget->text().trimmed().toStdString();
    if (path.empty()) {
        Show(text::NoTarget());
        cmdExportTarget->setFocus();
        return;
    }
    const core::OpenFormat format = FormatAt(cboExportFormat);
    // The question is asked only when a seal is present, as the second operand is not evaluated
    // otherwise. Any answer but Yes stops the export.
    if (ctx_.state().Seal != nullptr &&
        ctx_.platform.messages.Show(text::SealedExportQuestion()) != platform::Answer::Yes) {
        cmdExportFormatsCancel->setFocus();
        return;
    }
    const QFileInfo there(lblExportTarget->text().trimmed());
    // Folder formats are not asked about, since for them an existing directory is a normal target.
    // For a file the question names just the last part: /tmp/a/notes.md is shown as notes.md.
    if (!core::IsFolderFormat(format) && there.exists()) {
        const platform::Message question =
            core::ForWindow(core::exchange_text::OverwriteQuestion(there.fileName().toStdString()));
        if (ctx_.platform.messages.Show(question) != platform::Answer::Yes) {
            cmdExportFormatsCancel->setFocus();
            return;
        }
    }

    QApplication::setOverrideCursor(Qt::BusyCursor);
    std::optional<BusyDialog> busy(std::in_place, this, pnlExportingFormats);
    // The core creates directories through the callback and so does not call Qt itself. mkpath
    // makes missing parents too and also returns true when the directory already exists.
    auto done = core::ExportOpenDiary(
        ctx_.session, format, range, path,
        [](const std::string& dir) { return QDir().mkpath(QString::fromStdString(dir)); },
        *progress_);
    // The busy state, the cursor and the progress are all ended before the result is examined, so
    // the messages on every path below appear with the normal cursor.
    busy.reset();
    QApplication::restoreOverrideCursor();
    progress_->Finish();
    if (!done.Ok()) {
        // Cancelling arrives as a failed status, so it is told apart before the general error
        // message. It closes the dialog as rejected; other errors keep it open, so that another
        // target or format can be tried.
        if (done.status().IsCancelled()) {
            Show(text::ExportCanceledBox());
            reject();
            return;
        }
        Show(core::ForWindow(done.status().message));
        cmdExportFormatsCancel->setFocus();
        return;
    }
    Show(text::ExportedBox(*done));
    accept();
}

// Reached from accept as well as reject, so the window is hidden and the rest repainted however
// the dialog ends.
void frmExportFormats::done(int result) {
    HideAndRepaint(this, ctx_);
    QDialog::done(result);
}

}  // namespace ui
