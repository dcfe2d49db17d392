/*
 * Takes the user from choosing what to print to the finished run. Print gathers the choices into a
 * job, gets a page surface from the printer and calls core::PrintEntries, passing the dialog
 * itself as the progress receiver. The run blocks this thread; Step lets events through, so that
 * the panel's Cancel can set cancelRequested_ for the run to query. printing_ marks this stretch
 * and keeps handlers reached through Step from starting or closing anything. With a hit list the
 * choosing is skipped: a waiting panel covers the controls and the first showEvent schedules
 * Print.
 */
#include "ui/printing/frmPrint.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "core/common/date.h"
#include "core/printing/messages.h"
#include "core/printing/page_layout.h"
#include "core/printing/print_run.h"
#include "core/storage/diary_ref.h"
#include "platform/printer.h"
#include "platform/qtcore/qstring_convert.h"
#include "ui/common/dialog_support.h"
#include "ui/common/ui_context.h"
#include "ui/windows/frmCalendar.h"
#include "ui/windows/locale_names.h"

namespace ui {

namespace {

namespace text = core::print_text;

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

constexpr int kDateLength = 20;

QLineEdit* DateBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(kDateLength);
    // The colours are set for every palette group, so a disabled box looks the same as an enabled
    // one, whatever the desktop theme.
    QPalette p = box->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    box->setPalette(p);
    return box;
}

// A check or option box whose caption is the label beside it.
template <class Box>
Box* BareBox(QWidget* parent, const QString& name) {
    auto* box = new Box(parent);
    box->setObjectName(name);
    return box;
}

QLabel* Caption(QWidget* parent, const char* name, std::string_view caption) {
    auto* label = new QLabel(Q(caption), parent);
    label->setObjectName(name);
    return label;
}

// Where the trimmed text of a box ends, and where it starts.
int TrimmedEnd(const QString& t) {
    // Only spaces are trimmed. "  1 May " has 8 characters and ends at 7. Text of blanks alone
    // ends at 0.
    int end = static_cast<int>(t.size());
    while (end > 0 && t.at(end - 1) == QLatin1Char(' ')) --end;
    return end;
}
int TrimmedStart(const QString& t) {
    // "  1 May " starts at 2. For three blanks the start is 3 while TrimmedEnd gives 0, so a
    // caller must not take end minus start as a length unchecked.
    int start = 0;
    while (start < t.size() && t.at(start) == QLatin1Char(' ')) ++start;
    return start;
}

}  // namespace

// The context and the printer are kept as references and must outlive the dialog. Whether
// searchHits holds a value, even an empty list, fixes the mode for the dialog's whole life.
frmPrint::frmPrint(UiContext& ctx, platform::Printer& printer,
                   std::optional<std::vector<long>> searchHits, QWidget* parent)
    : QDialog(parent), ctx_(ctx), printer_(printer), searchHits_(std::move(searchHits)) {
    setObjectName("frmPrint");
    setWindowTitle(Q(text::kDialogTitle));
    // No control box: the dialog is left through its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    for (int i = 0; i < 3; ++i) {
        optPrintEntries[i] =
            BareBox<QRadioButton>(this, QStringLiteral("optPrintEntries(%1)").arg(i));
    }
    lblPrintAll = Caption(this, "lblPrintAll", text::kPrintAll);
    lblPrintCurrent = Caption(this, "lblPrintCurrent", text::kPrintCurrent);
    lblPrintFromTo = Caption(this, "lblPrintFromTo", text::kPrintFromTo);
    lblPrintEntries[0] = Caption(this, "lblPrintEntries(0)", text::kFrom);
    lblPrintEntries[1] = Caption(this, "lblPrintEntries(1)", text::kTo);
    txtPrintFrom = DateBox(this, "txtPrintFrom");
    txtPrintTo = DateBox(this, "txtPrintTo");
    cmdPrintFrom = new QPushButton(Q(text::kPickDate), this);
    cmdPrintFrom->setObjectName("cmdPrintFrom");
    cmdPrintTo = new QPushButton(Q(text::kPickDate), this);
    cmdPrintTo->setObjectName("cmdPrintTo");
    // One and a half times the button's own height, in whole pixels: a height of 25 gives a width
    // of 37.
    for (QPushButton* b : {cmdPrintFrom, cmdPrintTo})
        b->setFixedWidth(b->sizeHint().height() * 3 / 2);
    chkPrintColor = BareBox<QCheckBox>(this, "chkPrintColor");
    lblPrintColors = Caption(this, "lblPrintColors", text::kUseColors);
    cmdSetup = new QPushButton(Q(text::kSetup), this);
    cmdSetup->setObjectName("cmdSetup");
    cmdPrintOK = new QPushButton(Q(text::kPrint), this);
    cmdPrintOK->setObjectName("cmdPrintOK");
    cmdPrintCancel = new QPushButton(Q(text::kCancel), this);
    cmdPrintCancel->setObjectName("cmdPrintCancel");
    picPrintOK = MakePictureButton(this, "picPrintOK", QStyle::SP_DialogOkButton);
    picPrintCancel = MakePictureButton(this, "picPrintCancel", QStyle::SP_DialogCancelButton);

    auto* choices = new QGridLayout;
    QLabel* captions[3] = {lblPrintAll, lblPrintCurrent, lblPrintFromTo};
    for (int i = 0; i < 3; ++i) {
        choices->addWidget(optPrintEntries[i], i, 0);
        // Captions span columns 1 to 3, which the two date rows below use for label, box and
        // button.
        choices->addWidget(captions[i], i, 1, 1, 3);
    }
    choices->addWidget(lblPrintEntries[0], 3, 1);
    choices->addWidget(txtPrintFrom, 3, 2);
    choices->addWidget(cmdPrintFrom, 3, 3);
    choices->addWidget(lblPrintEntries[1], 4, 1);
    choices->addWidget(txtPrintTo, 4, 2);
    choices->addWidget(cmdPrintTo, 4, 3);
    choices->addWidget(chkPrintColor, 5, 0);
    choices->addWidget(lblPrintColors, 5, 1, 1, 3);
    choices->setColumnStretch(2, 1);
    auto* setupRow = new QHBoxLayout;
    setupRow->addWidget(cmdSetup);
    setupRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(setupRow);
    layout->addLayout(PictureButtonRow(picPrintOK, cmdPrintOK, picPrintCancel, cmdPrintCancel));

    // The panel belongs to no layout, because it has to lie over the other controls. Its geometry
    // is therefore set by hand here, in resizeEvent and in Print.
    pnlPrintingWait = new QFrame(this);
    pnlPrintingWait->setObjectName("pnlPrintingWait");
    pnlPrintingWait->setFrameShape(QFrame::Panel);
    pnlPrintingWait->setFrameShadow(QFrame::Raised);
    pnlPrintingWait->setAutoFillBackground(true);
    lblPrintingWait = new QLabel(Q(text::kPleaseWait), pnlPrintingWait);
    lblPrintingWait->setObjectName("lblPrintingWait");
    lblPrintingWait->setAlignment(Qt::AlignCenter);
    cmdPrintingCancel = new QPushButton(Q(text::kPanelCancel), pnlPrintingWait);
    cmdPrintingCancel->setObjectName("cmdPrintingCancel");
    auto* panelLayout = new QVBoxLayout(pnlPrintingWait);
    panelLayout->addStretch();
    panelLayout->addWidget(lblPrintingWait);
    panelLayout->addWidget(cmdPrintingCancel, 0, Qt::AlignHCenter);
    panelLayout->addStretch();
    pnlPrintingWait->hide();

    // A QLabel has no clicked signal, and the boxes carry no text of their own, so eventFilter
    // turns a click on a caption into the choice.
    for (QLabel* l : {lblPrintAll, lblPrintCurrent, lblPrintFromTo, lblPrintColors}) {
        l->installEventFilter(this);
    }
    for (int i = 0; i < 3; ++i) {
        // clicked comes from the user and not from setChecked, so ChooseOption can check the
        // button without calling itself again.
        connect(optPrintEntries[i], &QRadioButton::clicked, this, [this, i] { ChooseOption(i); });
    }
    connect(cmdPrintFrom, &QPushButton::clicked, this, [this] { PickDate(txtPrintFrom); });
    connect(cmdPrintTo, &QPushButton::clicked, this, [this] { PickDate(txtPrintTo); });
    connect(cmdSetup, &QPushButton::clicked, this, [this] { printer_.Setup(); });
    connect(cmdPrintOK, &QPushButton::clicked, this, &frmPrint::Print);
    connect(picPrintOK, &QToolButton::clicked, this, &frmPrint::Print);
    connect(cmdPrintCancel, &QPushButton::clicked, this, &frmPrint::Close);
    connect(picPrintCancel, &QToolButton::clicked, this, &frmPrint::Close);
    connect(cmdPrintingCancel, &QPushButton::clicked, this, [this] { cancelRequested_ = true; });

    optPrintEntries[0]->setChecked(true);
    // Matches the first option, which was checked without going through ChooseOption.
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblPrintEntries[0], txtPrintFrom, cmdPrintFrom,
                                         lblPrintEntries[1], txtPrintTo, cmdPrintTo}) {
        w->setEnabled(false);
    }
    if (!SearchResultsMode() && ctx_.state().OpenSlot > 0) {
        // The dates as stored; an unreadable file leaves the boxes empty
        // and is reported when a run reads it.
        auto span = core::EntryDateSpan(ctx_.platform.files, core::DiaryRefOf(ctx_.session));
        if (span.Ok()) {
            txtPrintFrom->setText(platform::ToQString(span->first));
            txtPrintTo->setText(platform::ToQString(span->last));
        }
    }
    PrepareDialog(this, ctx_.state().ProgramDir);
    if (SearchResultsMode()) {
        pnlPrintingWait->setGeometry(rect());
        pnlPrintingWait->show();
        pnlPrintingWait->raise();
    }
}

bool frmPrint::eventFilter(QObject* watched, QEvent* event) {
    // Step can deliver clicks in the middle of a run, and these must not alter the choices. The
    // event is still passed on to the base class afterwards.
    if (event->type() == QEvent::MouseButtonRelease && !printing_) {
        if (watched == lblPrintAll) ChooseOption(0);
        if (watched == lblPrintCurrent) ChooseOption(1);
        if (watched == lblPrintFromTo) ChooseOption(2);
        if (watched == lblPrintColors) chkPrintColor->toggle();
    }
    return QDialog::eventFilter(watched, event);
}

void frmPrint::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog can be shown more than once; started_ limits the automatic run to the first time.
    // The zero timer lets the show event finish before Print blocks the thread.
    if (SearchResultsMode() && !started_) {
        started_ = true;
        QTimer::singleShot(0, this, &frmPrint::Print);
    }
}

void frmPrint::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    pnlPrintingWait->setGeometry(rect());
}

void frmPrint::ChooseOption(int index) {
    // Needed when the click came from a caption; for a click on the button itself it changes
    // nothing.
    optPrintEntries[static_cast<std::size_t>(index)]->setChecked(true);
    const bool fromTo = index == 2;
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblPrintEntries[0], txtPrintFrom, cmdPrintFrom,
                                         lblPrintEntries[1], txtPrintTo, cmdPrintTo}) {
        w->setEnabled(fromTo);
    }
    if (fromTo) {
        const QString t = txtPrintFrom->text();
        const int start = TrimmedStart(t);
        // Selects the date without its surrounding blanks, so typing replaces it: "  1 May "
        // selects 5 characters from position 2. For three blanks the difference is -3, and the
        // clamp makes that an empty selection.
        txtPrintFrom->setSelection(start, std::max(0, TrimmedEnd(t) - start));
        txtPrintFrom->setFocus();
    }
}

void frmPrint::PickDate(QLineEdit* box) {
    // Stays empty when the box holds no readable date, and the calendar is then called without a
    // starting date.
    std::string start;
    auto typed = platform::FromQString(box->text().trimmed());
    if (typed) {
        if (auto d = core::Date::Parse(*typed)) start = d->ToStored();
    }
    // Declared outside the call so that a calendar placed in it lives until Pick has returned.
    std::unique_ptr<frmCalendar> own;
    const std::optional<std::string> picked = CalendarFor(ctx_, own).Pick(start);
    // A cancelled pick or an invalid date leaves the typed text alone.
    if (picked && core::Date::IsValid(*picked)) box->setText(platform::ToQString(*picked));
}

// processEvents runs handlers while core::PrintEntries is still on the stack. Any handler that can
// be reached from here has to cope with that, as Print, reject and eventFilter do by testing
// printing_.
void frmPrint::Step(int) {
    // The one moment a click on the panel's Cancel can come through.
    QApplication::processEvents();
}

void frmPrint::Print() {
    if (printing_) return;
    // With the first option checked, none of the branches below sets the range, so the job keeps
    // its default one.
    core::PrintJob job;
    job.colors = chkPrintColor->isChecked();
    job.currentRecord = ctx_.state().Shown.ShownRecord;
    if (SearchResultsMode()) {
        job.range = core::PrintRange::SearchResults;
        job.hits = *searchHits_;
    } else if (optPrintEntries[1]->isChecked()) {
        job.range = core::PrintRange::Current;
    } else if (optPrintEntries[2]->isChecked()) {
        job.range = core::PrintRange::FromTo;
        auto from = platform::FromQString(txtPrintFrom->text());
        auto to = platform::FromQString(txtPrintTo->text());
        // Text that can't be converted becomes an empty string and goes through the same date
        // check as the rest.
        job.from = from.value_or(std::string());
        job.to = to.value_or(std::string());
        // Checked before StartJob, so wrong dates don't open a printer job. The dialog stays up
        // for another try.
        core::Status dates = core::CheckPrintDates(job.from, job.to);
        if (!dates.Ok()) {
            ctx_.platform.messages.Show(dates.message);
            txtPrintFrom->setCursorPosition(TrimmedEnd(txtPrintFrom->text()));
            txtPrintFrom->setFocus();
            return;
        }
    }

    bool declined = false;
    // No surface has two meanings: declined set means the job was called off and needs no message,
    // otherwise starting it failed.
    std::unique_ptr<core::PageSurface> surface = printer_.StartJob(declined);
    if (!surface) {
        if (!declined) ctx_.platform.messages.Show(text::CantPrint());
        // A declined ordinary dialog stays open for another choice. In search mode it must close
        // even then, because the panel covers the controls and started_ prevents a second
        // automatic run.
        if (!declined || SearchResultsMode()) Close();
        return;
    }

    // Set before PrintEntries can call Step, so that the first events let through already find the
    // run marked. A cancel left from before is cleared with it.
    printing_ = true;
    cancelRequested_ = false;
    // Override cursors stack up, so each one set needs its restoreOverrideCursor. A return added
    // between the two would leave the busy cursor on.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdPrintOK, cmdPrintCancel, cmdPrintFrom,
                                                      cmdPrintTo, picPrintOK, picPrintCancel}) {
        w->setEnabled(false);
    }
    pnlPrintingWait->setGeometry(rect());
    pnlPrintingWait->show();
    pnlPrintingWait->raise();
    // The other buttons listed above are disabled, so the keyboard goes to the one that can stop
    // the run.
    cmdPrintingCancel->setFocus();

    const core::PrintLooks looks =
        core::LooksFromHeader(ctx_.session.Open().header, LocaleDateNames());
    // Passing *this as platform::Progress works only inside the class, as the base is private. The
    // run reaches Step and CancelRequested through it.
    core::Status status = core::PrintEntries(ctx_.platform.files, core::DiaryRefOf(ctx_.session),
                                             looks, job, *surface, *this);
    // The surface is released before the message below, which would otherwise keep it alive until
    // the user answered.
    surface.reset();

    pnlPrintingWait->hide();
    QApplication::restoreOverrideCursor();
    printing_ = false;
    // The text decides, not Ok(), so a message that comes with a successful run is shown too. The
    // dialog closes in either case.
    if (!status.message.text.empty()) ctx_.platform.messages.Show(status.message);
    Close();
}

// Escape and the window system's close request both arrive here. During a run they are ignored,
// since closing would take the progress receiver's window away under PrintEntries.
void frmPrint::reject() {
    if (printing_) return;
    Close();
}

// The result is Accepted for Cancel, failure and success alike, so it doesn't tell a caller
// whether anything was printed.
void frmPrint::Close() {
    HideAndRepaint(this, ctx_);
    done(QDialog::Accepted);
}

}  // namespace ui
