/*
 * Lets the user export a date range of the open diary to an exchange or plain text file. The
 * constructor builds and connects the widgets, then fills in the dates from core::ProposeExport,
 * the switches and a default target. Export reads these back from the widgets, checks the dates,
 * packs them into a core::ExportRequest and hands it to core::RunExport while a busy panel is up.
 * The progress_ object joins the run to that panel's cancel button, so it has to exist before a
 * run begins. The result decides whether the dialog closes or stays open for another try.
 */
#include "ui/exchange/frmExport.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/common/date.h"
#include "core/common/text.h"
#include "core/exchange/export_entries.h"
#include "core/exchange/messages.h"
#include "core/storage/diary_file.h"
#include "core/storage/diary_ref.h"
#include "platform/qtcore/qstring_convert.h"
#include "ui/common/busy_dialog.h"
#include "ui/common/dialog_support.h"
#include "ui/common/ui_context.h"
#include "ui/exchange/exchange_widgets.h"
#include "ui/windows/frmCalendar.h"

namespace ui {

namespace text = core::exchange_text;
using platform::ToQString;

namespace {

QString Q(std::string_view s) { return ToQString(std::string(s)); }

QPushButton* Button(QWidget* parent, std::string_view caption, const char* name) {
    auto* b = new QPushButton(Q(caption), parent);
    b->setObjectName(name);
    // Enter in a box moves the focus; it never presses a button.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

}  // namespace

// The context is kept by reference and used until the dialog is done, so it must outlive the
// dialog.
frmExport::frmExport(UiContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("frmExport");
    setWindowTitle(Q(text::kExportTitle));
    // With CustomizeWindowHint only the listed decorations are asked for. The title is kept and no
    // close button is requested, so the dialog is left through its own buttons or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // The order here fixes the indexes: the grid below puts lblExport[1] beside the target,
    // lblExport[0] as a heading over the dates, and [2] and [3] in front of the two date boxes.
    const std::array<std::string_view, 4> captions{text::kEntriesLabel, text::kExportToLabel,
                                                   text::kFromLabel, text::kToLabel};
    for (std::size_t i = 0; i < lblExport.size(); ++i) {
        lblExport[i] = new QLabel(Q(captions[i]), this);
        lblExport[i]->setObjectName(QString("lblExport(%1)").arg(i));
    }
    lblExportTo = PathLabel(this, "lblExportTo");
    lblExportTo->setMinimumWidth(260);
    cmdExportTo = Button(this, text::kBrowseButton, "cmdExportTo");
    txtExportDateFrom = new QLineEdit(this);
    txtExportDateFrom->setObjectName("txtExportDateFrom");
    cmdExportDateFrom = Button(this, text::kBrowseButton, "cmdExportDateFrom");
    txtExportDateTo = new QLineEdit(this);
    txtExportDateTo->setObjectName("txtExportDateTo");
    cmdExportDateTo = Button(this, text::kBrowseButton, "cmdExportDateTo");
    for (QPushButton* b : {cmdExportTo, cmdExportDateFrom, cmdExportDateTo}) b->setFixedWidth(30);

    // Box and caption are separate widgets, so clicks on the caption must be forwarded by the
    // connections below. The label comes back through a reference to the pointer member, the box
    // as the return value.
    auto check = [this](const char* name, std::string_view caption, const char* labelName,
                        ClickLabel*& label) {
        auto* box = new QCheckBox(this);
        box->setObjectName(name);
        label = new ClickLabel(Q(caption), this);
        label->setObjectName(labelName);
        return box;
    };
    chkExportAsEncrypted = check("chkExportAsEncrypted", text::kExportEncrypted,
                                 "lblExportEncrypted", lblExportEncrypted);
    chkExportPassword =
        check("chkExportPassword", text::kPasswordProtect, "lblExportPassword", lblExportPassword);
    chkExportAsText =
        check("chkExportAsText", text::kExportAsText, "lblExportAsText", lblExportAsText);

    cmdExportOK = Button(this, text::kExportButton, "cmdExportOK");
    cmdExportCancel = Button(this, text::kCancelButton, "cmdExportCancel");
    picExportOK = MakePictureButton(this, "picExportOK", QStyle::SP_DialogSaveButton);
    picExportCancel = MakePictureButton(this, "picExportCancel", QStyle::SP_DialogCancelButton);

    auto* grid = new QGridLayout;
    grid->addWidget(lblExport[1], 0, 0);
    grid->addWidget(lblExportTo, 0, 1, 1, 3);
    grid->addWidget(cmdExportTo, 0, 4, Qt::AlignTop);
    grid->addWidget(lblExport[0], 1, 0);
    grid->addWidget(lblExport[2], 2, 0, Qt::AlignRight);
    grid->addWidget(txtExportDateFrom, 2, 1);
    grid->addWidget(cmdExportDateFrom, 2, 2);
    grid->addWidget(lblExport[3], 3, 0, Qt::AlignRight);
    grid->addWidget(txtExportDateTo, 3, 1);
    grid->addWidget(cmdExportDateTo, 3, 2);
    auto* switches = new QGridLayout;
    switches->addWidget(chkExportAsEncrypted, 0, 0);
    switches->addWidget(lblExportEncrypted, 0, 1);
    switches->addWidget(chkExportPassword, 1, 0);
    switches->addWidget(lblExportPassword, 1, 1);
    switches->addWidget(chkExportAsText, 2, 0);
    switches->addWidget(lblExportAsText, 2, 1);
    switches->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(switches);
    layout->addLayout(PictureButtonRow(picExportOK, cmdExportOK, picExportCancel, cmdExportCancel));

    // The panel is in no layout, so it takes no room in the dialog. Created after the other
    // children, it is stacked above them, and the filled background keeps them from showing
    // through.
    pnlExporting = new QFrame(this);
    pnlExporting->setObjectName("pnlExporting");
    pnlExporting->setFrameShape(QFrame::Panel);
    pnlExporting->setFrameShadow(QFrame::Raised);
    pnlExporting->setAutoFillBackground(true);
    lblExporting = new QLabel(Q(text::kExportingLabel), pnlExporting);
    lblExporting->setObjectName("lblExporting");
    lblExporting->setWordWrap(true);
    lblExporting->setAlignment(Qt::AlignCenter);
    prgExporting = new QProgressBar(pnlExporting);
    prgExporting->setObjectName("prgExporting");
    cmdExportingCancel = Button(pnlExporting, text::kExportingCancel, "cmdExportingCancel");
    auto* panel = new QVBoxLayout(pnlExporting);
    panel->addStretch();
    panel->addWidget(lblExporting);
    panel->addWidget(prgExporting);
    panel->addWidget(cmdExportingCancel, 0, Qt::AlignHCenter);
    panel->addStretch();
    pnlExporting->hide();
    // Members are destroyed before QDialog deletes its child widgets, so the panel and the bar
    // outlive the object that was given them.
    progress_ = std::make_unique<PanelProgress>(pnlExporting, prgExporting);

    connect(cmdExportTo, &QPushButton::clicked, this, &frmExport::ChooseTarget);
    connect(cmdExportDateFrom, &QPushButton::clicked, this,
            [this] { PickDate(txtExportDateFrom); });
    connect(cmdExportDateTo, &QPushButton::clicked, this, [this] { PickDate(txtExportDateTo); });
    // toggle() also changes a disabled box, so the caption has to test for itself what disables
    // the box. Without the test a click could tick encryption while plain text is chosen.
    connect(lblExportEncrypted, &ClickLabel::clicked, this, [this] {
        if (!chkExportAsText->isChecked()) chkExportAsEncrypted->toggle();
    });
    connect(lblExportPassword, &ClickLabel::clicked, this, [this] {
        if (DiaryHasPassword() && !chkExportAsText->isChecked()) chkExportPassword->toggle();
    });
    connect(lblExportAsText, &ClickLabel::clicked, chkExportAsText, &QCheckBox::toggle);
    connect(chkExportAsText, &QCheckBox::toggled, this, &frmExport::AsTextToggled);
    connect(cmdExportOK, &QPushButton::clicked, this, &frmExport::Export);
    connect(picExportOK, &QToolButton::clicked, this, &frmExport::Export);
    connect(cmdExportCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(picExportCancel, &QToolButton::clicked, this, &QDialog::reject);
    connect(cmdExportingCancel, &QPushButton::clicked, this,
            [this] { progress_->RequestCancel(); });
    txtExportDateFrom->installEventFilter(this);
    txtExportDateTo->installEventFilter(this);

    // Opening: the warning about entries exported before, the switches, the
    // default target and the proposed dates.
    core::SessionState& s = ctx_.state();
    auto proposal = core::ProposeExport(ctx_.platform.files, core::DiaryRefOf(ctx_.session),
                                        ctx_.session.Open().header);
    // A failed proposal does not stop the dialog: its message is shown and the date boxes stay
    // empty for the user to fill. The warning about an earlier export likewise leaves the proposed
    // dates in place.
    if (!proposal.Ok()) {
        Show(proposal.status().message);
    } else {
        if (proposal->alreadyExported) Show(text::Box(text::kAlreadyExported));
        txtExportDateFrom->setText(ToQString(proposal->from));
        txtExportDateTo->setText(ToQString(proposal->to));
    }
    chkExportAsEncrypted->setChecked(true);
    chkExportPassword->setChecked(false);
    chkExportPassword->setEnabled(DiaryHasPassword());
    // The new box is already unchecked, so this emits no toggled signal and AsTextToggled does not
    // run. If it ran here, it would clear the encryption tick set just above.
    chkExportAsText->setChecked(false);
    lblExportTo->setText(Q(text::kFloppyDrive) + "\\" + Q(text::kDefaultExportName));
    PrepareDialog(this, s.ProgramDir);
}

// Defined here and not in the header, because the unique_ptr members need the complete types of
// PanelProgress and frmCalendar to delete them.
frmExport::~frmExport() = default;

// Reads the header of the open session on each call instead of caching the answer. An empty
// password counts as none, and then the password box stays disabled.
bool frmExport::DiaryHasPassword() const {
    std::string header = ctx_.session.Open().header;
    return !core::DiaryHeader(header).Password().empty();
}

void frmExport::Show(const platform::Message& message) { ctx_.platform.messages.Show(message); }

// Watches the two date boxes. Enter on the main keys or the keypad moves from the first date to
// the second, and from there to the target button. Returning true swallows the key, so neither the
// box nor the dialog acts on it. The tests look at the watched box and not at the focus, so one
// key press moves one step.
bool frmExport::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == txtExportDateFrom) txtExportDateTo->setFocus();
            if (watched == txtExportDateTo) cmdExportTo->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Both ticks are cleared in either direction. With encryption on, ticking plain text and unticking
// it again leaves encryption enabled but off, and the user has to tick it anew.
void frmExport::AsTextToggled(bool on) {
    chkExportAsEncrypted->setChecked(false);
    chkExportPassword->setChecked(false);
    chkExportAsEncrypted->setEnabled(!on);
    chkExportPassword->setEnabled(!on && DiaryHasPassword());
}

void frmExport::ChooseTarget() {
    const std::string proposed = ProposedExchangeFile(ctx_);
    std::string where;
    // The proposal may name a drive that cannot be resolved. The file dialog then starts in the
    // storage directory; no separator is added, so StorageDir has to end with one.
    if (core::ResolveDrivePath(ctx_.platform.drives, proposed, where) != platform::FileError::None)
        where = ctx_.state().StorageDir + std::string(text::kDefaultExportName);
    const QString chosen =
        AskFileName(this, true, std::string(text::kExportFilter), 2, ToQString(where));
    // An empty answer means that no file was picked, and the former target stays.
    if (!chosen.isEmpty()) lblExportTo->setText(chosen);
    txtExportDateFrom->setFocus();
}

void frmExport::PickDate(QLineEdit* box) { PickDateInto(ctx_, ownCalendar_, box); }

void frmExport::Export() {
    std::string from, to, target;
    (void)TypedText(ctx_, txtExportDateFrom->text(), from);
    (void)TypedText(ctx_, txtExportDateTo->text(), to);
    // The results of TypedText are dropped above because the dates are judged here. InvalidTo
    // selects the second box; any other failure selects the first.
    core::Status dates = core::CheckExportDates(from, to);
    if (!dates.Ok()) {
        Show(dates.message);
        QLineEdit* box =
            dates.code == core::ExportCode::InvalidTo ? txtExportDateTo : txtExportDateFrom;
        box->selectAll();
        box->setFocus();
        return;
    }
    // Written back so that the boxes show the same strings that go into the request.
    txtExportDateFrom->setText(ToQString(from));
    txtExportDateTo->setText(ToQString(to));
    if (!TypedText(ctx_, lblExportTo->text(), target)) return;

    core::ExportRequest request;
    request.from = from;
    request.to = to;
    request.target = target;
    request.asText = chkExportAsText->isChecked();
    // Plain text overrules the other two switches here as well, so the request stays consistent
    // whatever state the boxes are in.
    request.encrypted = chkExportAsEncrypted->isChecked() && !request.asText;
    request.passwordProtect = chkExportPassword->isChecked() && !request.asText;

    QApplication::setOverrideCursor(Qt::BusyCursor);
    // Held in an optional so that it can be ended by reset() before the messages, not at the end
    // of the function. There is no return between here and the cursor being restored, since each
    // override needs its own restore.
    std::optional<BusyDialog> busy(std::in_place, this, pnlExporting);
    auto done =
        core::RunExport(ctx_.platform.files, ctx_.platform.drives, core::DiaryRefOf(ctx_.session),
                        ctx_.session.Open().header, core::HeaderTable(ctx_.platform.settings),
                        request, ctx_.platform.messages, *progress_);
    busy.reset();
    QApplication::restoreOverrideCursor();
    progress_->Finish();
    if (!done.Ok()) {
        const core::Status& s = done.status();
        using core::ExportCode;
        const core::StatusCode code = s.code;
        if (s.HasMessage()) Show(s.message);
        // A bad range goes back to the first date. Other failures either close the dialog, as the
        // core decides, or leave it open with the focus on Cancel.
        if (code == ExportCode::InvalidRange) {
            txtExportDateFrom->selectAll();
            txtExportDateFrom->setFocus();
        } else if (core::ExportFailureClosesDialog(s)) {
            reject();
        } else {
            cmdExportCancel->setFocus();
        }
        return;
    }
    ShowStoredPlain(ctx_.platform.messages, done->storedPlain, done->plainCharacters);
    switch (done->outcome) {
        case core::ExportOutcome::Exported: {
            // Only a finished export stores its date. If that fails, its message comes first and
            // the export is still reported as done, because the entries have been written.
            core::Status header = core::KeepLastExportDate(ctx_.session, done->lastExportDate);
            if (header.HasMessage()) Show(header.message);
            Show(text::Box(text::kExportDone));
            break;
        }
        case core::ExportOutcome::NothingExported:
            Show(text::Box(text::kNothingExported));
            break;
        case core::ExportOutcome::Cancelled:
            Show(text::Box(text::kExportCanceled));
            Show(text::Box(text::kNothingExported));
            break;
    }
    // All three outcomes close the dialog as accepted, a cancelled run included; reject is left to
    // the Cancel buttons, Escape and the failures above.
    accept();
}

// QDialog's accept and reject both end here, so this one override covers every way the code above
// closes the dialog.
void frmExport::done(int result) {
    HideAndRepaint(this, ctx_);
    QDialog::done(result);
}

}  // namespace ui
