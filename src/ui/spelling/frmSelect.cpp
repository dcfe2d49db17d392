/*
 * Shows a stretch of the main word list around a position and lets the user look up or pick a
 * word. LookUp and Refresh both turn a word into a position through PositionOf and hand it to
 * BuildList, which reads the records, fills the list and leaves the matching row in matched_. The
 * result starts as the highlighted text and changes just on OK, so other ways out mean no change.
 * A failed read goes through Fail, which sets listsFailed_ for the opener and queues the close;
 * callers must stop after it.
 */
#include "ui/spelling/frmSelect.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/common/text.h"
#include "core/spelling/messages.h"
#include "platform/qt/twips.h"
#include "platform/qtcore/qstring_convert.h"
#include "ui/common/dialog_support.h"
#include "ui/common/ui_context.h"

namespace ui {

namespace text = core::spelling_text;

namespace {
constexpr long kAround = 10;  // records shown on each side of the position
// The lowest centre that still has ten records before it: if the first group record were 3, this
// would be 13.
constexpr long kLowestPosition = core::spelling::kFirstGroupRecord + kAround;
// Row of the centre record in a full list of 21: rows 0 to 9 stand before it and 11 to 20 after
// it.
constexpr int kMiddleItem = 10;
// Offset from the centred place, so the check dialog's word stays in view.
constexpr int kRightTwips = 1850;
// Twips are 1440 to the inch, so at 96 dots per inch the two offsets come to about 123 and 75
// pixels.
constexpr int kDownTwips = 1120;

QString Q(std::string_view s) { return platform::ToQString(std::string(s)); }
}  // namespace

// Keeps a reference to the lists, so they must outlive the dialog. The question is moved into
// question_, and the body reads it from there.
frmSelect::frmSelect(UiContext& ctx, const core::spelling::WordLists& lists, Question question,
                     QWidget* parent)
    : QDialog(parent), ctx_(ctx), lists_(lists), question_(std::move(question)) {
    setObjectName("frmSelect");
    setWindowTitle(Q(text::kSelectTitle));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    lblCantFind = new QLabel(Q(text::kCantFind), this);
    lblCantFind->setObjectName("lblCantFind");
    lblCant = new QLabel(this);
    lblCant->setObjectName("lblCant");
    lblCant->setMinimumWidth(platform::TwipsToPixelsX(2400));
    txtSelection = new QLineEdit(this);
    txtSelection->setObjectName("txtSelection");
    cmdLookUp = new QPushButton(QStringLiteral("&Look Up"), this);
    cmdLookUp->setObjectName("cmdLookUp");
    lstSelectFromList = new QListWidget(this);
    lstSelectFromList->setObjectName("lstSelectFromList");
    // Rows follow the sorted text, not the order of insertion, so a row number holds just until
    // the list is next filled.
    lstSelectFromList->setSortingEnabled(true);
    lstSelectFromList->setMinimumHeight(lstSelectFromList->fontMetrics().height() * 12);
    cmdSelectOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdSelectOK->setObjectName("cmdSelectOK");
    cmdSelectCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdSelectCancel->setObjectName("cmdSelectCancel");
    lblHint = new QLabel(Q(text::kSelectHint), this);
    lblHint->setObjectName("lblHint");
    lblHint->setWordWrap(true);
    // Enter in the look-up field looks up; no button takes it.
    for (QPushButton* b : {cmdLookUp, cmdSelectOK, cmdSelectCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* cant = new QHBoxLayout;
    cant->addWidget(lblCantFind);
    cant->addWidget(lblCant, 1);
    auto* field = new QHBoxLayout;
    field->addWidget(txtSelection, 1);
    field->addWidget(cmdLookUp);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdSelectOK);
    buttons->addWidget(cmdSelectCancel);
    buttons->addStretch();
    auto* list = new QHBoxLayout;
    list->addWidget(lstSelectFromList, 1);
    list->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(cant);
    layout->addLayout(field);
    layout->addLayout(list);
    layout->addWidget(lblHint);

    connect(cmdLookUp, &QPushButton::clicked, this, &frmSelect::LookUp);
    connect(txtSelection, &QLineEdit::returnPressed, this, &frmSelect::LookUp);
    // A double click recentres the list on the word and puts it in the field; taking it still
    // needs OK.
    connect(lstSelectFromList, &QListWidget::itemDoubleClicked, this, &frmSelect::Refresh);
    connect(cmdSelectOK, &QPushButton::clicked, this, &frmSelect::Ok);
    connect(cmdSelectCancel, &QPushButton::clicked, this, &frmSelect::Cancel);

    // Set before anything can close the dialog, so a way out that runs no handler of its own still
    // returns the unchanged text.
    result_ = question_.highlighted;
    lblCant->setText(!question_.currentWord.empty() && !question_.finished
                         ? Q(question_.currentWord)
                         : Q(text::kNoWordInQuestion));
    position_ = question_.searchPosition;
    setMinimumWidth(platform::TwipsToPixelsX(4800));
    PrepareDialog(this, ctx_.state().ProgramDir);
}

void frmSelect::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    move(pos() +
         QPoint(platform::TwipsToPixelsX(kRightTwips), platform::TwipsToPixelsY(kDownTwips)));
    if (shown_) return;
    shown_ = true;
    // Position 0 lies below the list's range; BuildList raises it to the lowest centre, so a
    // finished check opens at the start of the list.
    if (question_.finished) position_ = 0;
    BuildList(position_);
    if (listsFailed_) return;
    // A shorter list has no row 10, and the field then stays empty.
    if (lstSelectFromList->count() > kMiddleItem) {
        txtSelection->setText(lstSelectFromList->item(kMiddleItem)->text());
    }
    txtSelection->selectAll();
    txtSelection->setFocus();
}

// The caller is still running when this returns, so the close is queued, and callers test
// listsFailed_ or the empty position before going on.
void frmSelect::Fail(const core::Status& status) {
    ctx_.platform.messages.Show(status.message);
    listsFailed_ = true;
    result_ = question_.highlighted;
    QMetaObject::invokeMethod(
        this, [this] { reject(); }, Qt::QueuedConnection);
}

// Fills the list around the position and selects a row: the one equal to the field's text, else
// the middle one. The field must therefore hold the wanted word before the call.
void frmSelect::BuildList(long position) {
    lstSelectFromList->clear();
    const long last = lists_.mainIndex[core::spelling::kCountRecord];
    // Keeps the window full at both ends. With records 3 to 1000, position 0 becomes 13 and reads
    // 3 to 23, and position 998 becomes 990 and reads 980 to 1000.
    position = std::min(std::max(position, kLowestPosition), last - kAround);
    // Matters for a list too short for a full window: with records 3 to 15 the centre falls to 5,
    // and both bounds are cut back, to 3 and 15.
    const long first = std::max(position - kAround, core::spelling::kFirstGroupRecord);
    core::Result<std::vector<std::string>> records = core::spelling::ReadMainRecords(
        ctx_.platform.files, lists_, first, std::min(position + kAround, last));
    if (!records.Ok()) {
        Fail(records.status());
        return;
    }
    for (const std::string& r : *records) lstSelectFromList->addItem(Q(r));
    position_ = position;
    const QString wanted = txtSelection->text().toLower();
    matched_ = -1;
    for (int i = 0; i < lstSelectFromList->count(); ++i) {
        if (lstSelectFromList->item(i)->text() == wanted) {
            matched_ = i;
            break;
        }
    }
    // Without a match a list of five rows selects row 4, its last; an empty list gives -1, which
    // the test below skips.
    const int selected =
        matched_ >= 0 ? matched_ : std::min(kMiddleItem, lstSelectFromList->count() - 1);
    if (selected >= 0) {
        lstSelectFromList->setCurrentRow(selected);
        lstSelectFromList->scrollToItem(lstSelectFromList->item(selected),
                                        QAbstractItemView::PositionAtCenter);
    }
    txtSelection->selectAll();
}

std::optional<long> frmSelect::PositionOf(const std::string& word) {
    core::Result<long> position = core::spelling::PositionOf(ctx_.platform.files, lists_, word);
    if (!position.Ok()) {
        Fail(position.status());
        return std::nullopt;
    }
    return *position;
}

void frmSelect::LookUp() {
    const QString typed = txtSelection->text().trimmed();
    auto word = platform::FromQString(typed);
    // Text that cannot be converted is searched for as an empty word.
    std::optional<long> position = PositionOf(word ? *word : std::string());
    if (!position) return;
    BuildList(*position);
    // After a failed read the list is empty while matched_ may still hold the previous build's
    // row, so the lines below must not run.
    if (listsFailed_) return;
    const bool exists =
        matched_ >= 0 && typed.toLower() == lstSelectFromList->item(matched_)->text();
    lblCant->setText(exists ? Q(text::kNoWordInQuestion) : txtSelection->text());
    txtSelection->setFocus();
}

void frmSelect::Refresh(QListWidgetItem* item) {
    if (item == nullptr) return;
    // Copied first, because BuildList clears the list and deletes the item with it.
    const QString chosen = item->text();
    txtSelection->setText(chosen);
    std::optional<long> position = PositionOf(platform::FromQString(chosen).value_or(""));
    if (!position) return;
    BuildList(*position);
    txtSelection->selectAll();
}

// Returns the trimmed text of the field, whether or not the list holds it; the check dialog tests
// it before use. Text that cannot be converted counts as no change.
void frmSelect::Ok() {
    std::optional<std::string> chosen = platform::FromQString(txtSelection->text());
    result_ = chosen ? core::Trim(*chosen) : question_.highlighted;
    HideAndRepaint(this, ctx_);
    accept();
}

void frmSelect::Cancel() {
    result_ = question_.highlighted;
    HideAndRepaint(this, ctx_);
    reject();
}

// Closing by the title bar passes neither Ok nor Cancel, so the unchanged text is set here too.
void frmSelect::closeEvent(QCloseEvent* event) {
    result_ = question_.highlighted;
    QDialog::closeEvent(event);
}

}  // namespace ui
