/*
 * Lets the user pick one catalogued diary and settles whether it may be opened before the dialog
 * closes. The constructor fills the list from the sorted catalogue, each item carrying its slot
 * number, and creates one password prompt that is used again for each attempt. Button, picture,
 * double click and Enter all lead to Open, which returns to the list on a refusal and otherwise
 * stores the slot, and any seal keys, before accepting. Both ways out pass through done, which
 * also closes the prompt.
 */
#include "ui/shell/frmOpenDiary.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/common/text.h"
#include "core/shell/messages.h"
#include "core/shell/open_diary.h"
#include "core/shell/shell_rules.h"
#include "core/storage/diary_file.h"
#include "core/storage/seal_store.h"
#include "platform/qt/twips.h"
#include "platform/qtcore/qstring_convert.h"
#include "ui/common/dialog_support.h"
#include "ui/common/shell_texts.h"
#include "ui/common/ui_context.h"
#include "ui/shell/frmPassword.h"

namespace ui {

namespace {
// The whole item is kept as data; the list shows only the name, as the old
// list box did with the rest beyond its right edge.
constexpr int kSlotRole = Qt::UserRole;
}  // namespace

frmOpenDiary::frmOpenDiary(UiContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("frmOpenDiary");
    setWindowTitle(texts::kOpenTitle);

    lblOpenDiary = new QLabel(texts::kOpenLabel, this);
    lblOpenDiary->setObjectName("lblOpenDiary");
    lstOpenDiary = new QListWidget(this);
    lstOpenDiary->setObjectName("lstOpenDiary");
    lstOpenDiary->setMinimumSize(platform::TwipsToPixelsX(3600), platform::TwipsToPixelsY(2000));
    // The list sees key presses first, so the filter is what lets Enter open the selected diary.
    lstOpenDiary->installEventFilter(this);

    cmdOpen = new QPushButton(texts::kOpenButton, this);
    cmdOpen->setObjectName("cmdOpen");
    cmdCancel = new QPushButton(texts::kCancelButton, this);
    cmdCancel->setObjectName("cmdCancel");
    imgOpen = MakePictureButton(this, "imgOpen", QStyle::SP_DialogOpenButton);
    imgCancel = MakePictureButton(this, "imgCancel", QStyle::SP_DialogCancelButton);

    auto* buttons = new QVBoxLayout;
    auto* openRow = new QHBoxLayout;
    openRow->addWidget(imgOpen);
    openRow->addWidget(cmdOpen);
    auto* cancelRow = new QHBoxLayout;
    cancelRow->addWidget(imgCancel);
    cancelRow->addWidget(cmdCancel);
    buttons->addLayout(openRow);
    buttons->addLayout(cancelRow);
    buttons->addStretch();

    auto* body = new QHBoxLayout;
    // The stretch of 1 gives spare width to the list, while the buttons keep their own.
    body->addWidget(lstOpenDiary, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblOpenDiary);
    layout->addLayout(body);

    connect(cmdOpen, &QPushButton::clicked, this, &frmOpenDiary::Open);
    connect(imgOpen, &QToolButton::clicked, this, &frmOpenDiary::Open);
    connect(lstOpenDiary, &QListWidget::itemDoubleClicked, this, &frmOpenDiary::Open);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOpenDiary::Cancel);
    connect(imgCancel, &QToolButton::clicked, this, &frmOpenDiary::Cancel);

    // On loading: the prompt is made ready but not shown.
    password_ = new frmPassword(ctx_, this);
    const std::vector<core::OpenListRow> rows = core::SortedOpenList(ctx_.session.catalog);
    for (const core::OpenListRow& row : rows) {
        auto* item = new QListWidgetItem(platform::ToQString(row.owner));
        // The rows are sorted, so a row number says nothing about the slot; the slot travels with
        // the item and Open reads it back.
        item->setData(kSlotRole, row.slot);
        lstOpenDiary->addItem(item);
    }
    // The names are shown whole, up to the longest a diary can have.
    int widest = 0;
    for (int row = 0; row < lstOpenDiary->count(); ++row)
        widest = std::max(
            widest, lstOpenDiary->fontMetrics().horizontalAdvance(lstOpenDiary->item(row)->text()));
    // Room beside the text: the frame on both sides, 8 pixels to spare and a vertical scroll bar,
    // so that the bar does not cover the end of a name.
    const int chrome = 2 * lstOpenDiary->frameWidth() + 8 +
                       lstOpenDiary->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Never wider than the screen allows beside the buttons; beyond that the
    // list scrolls.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int most = screen != nullptr ? screen->availableGeometry().width() - 240 : 800;
    // On a screen 1280 pixels wide the cap is 1040: a need of 500 gives 500, a need of 1200 gives
    // 1040. The minimum set earlier wins over both when it is larger.
    lstOpenDiary->setMinimumWidth(
        std::max(lstOpenDiary->minimumWidth(), std::min(widest + chrome, most)));
    const int preselected = core::PreselectedRow(rows);
    // A negative result means there is no row to preselect.
    if (preselected >= 0) lstOpenDiary->setCurrentRow(preselected);
    lstOpenDiary->setFocus();
    PrepareDialog(this, ctx_.state().ProgramDir);
}

frmOpenDiary::~frmOpenDiary() = default;

bool frmOpenDiary::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstOpenDiary && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Key_Return is the main key and Key_Enter the keypad's. Returning true ends the event
        // here, so neither the list nor the dialog's default button acts on the same press.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Open();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmOpenDiary::BackToList() { lstOpenDiary->setFocus(); }

void frmOpenDiary::Open() {
    QListWidgetItem* current = lstOpenDiary->currentItem();
    if (current == nullptr) return;
    const int slot = current->data(kSlotRole).toInt();
    // Slots count from 1, and toInt gives 0 for an item without a number, so this also turns away
    // missing data.
    if (slot < 1 || slot > ctx_.session.catalog.count) return;

    switch (core::ChooseOpen(ctx_.session.catalog, ctx_.state().OpenSlot, slot)) {
        case core::OpenChoice::AlreadyOpen:
            ctx_.platform.messages.Show(core::shellmsg::Box(core::shellmsg::kAlreadyOpen));
            BackToList();
            return;
        case core::OpenChoice::NeedsPassword: {
            // The subject and slot must be set before exec, because the prompt builds its caption
            // from them as it is shown.
            password_->AskFor(core::PasswordFor::Diary, slot);
            password_->exec();
            // This refers to the prompt's own answer, which the next showing empties, so it is
            // used up before this method returns.
            const std::optional<std::string>& typed = password_->Answer();
            if (!typed) {
                BackToList();
                return;
            }
            // A sealed diary's password opens its seal; the keys go with
            // the choice to the open flow. The key's derivation takes about
            // a second: the cursor says the program is at work.
            const bool sealed = core::IsSealedHeader(ctx_.session.catalog.Slot(slot).header);
            if (sealed) QGuiApplication::setOverrideCursor(Qt::BusyCursor);
            auto unlocked = core::UnlockDiary(ctx_.session, slot, *typed);
            // The cursor is restored under the same condition that set it, and before the message
            // box below, which would otherwise appear under the busy cursor.
            if (sealed) QGuiApplication::restoreOverrideCursor();
            if (!unlocked.Ok()) {
                ctx_.platform.messages.Show(unlocked.status().message);
                BackToList();
                return;
            }
            keys_ = *unlocked;
            break;
        }
        case core::OpenChoice::Open:
            break;
    }
    // Every refusal has returned by now, so the slot is recorded only for a diary that may be
    // opened.
    chosen_ = slot;
    accept();
}

void frmOpenDiary::Cancel() {
    chosen_.reset();
    keys_.reset();
    reject();
}

// QDialog's accept and reject both end here, so hiding the dialog and closing the prompt need no
// copy in Open or Cancel.
void frmOpenDiary::done(int result) {
    HideAndRepaint(this, ctx_);
    password_->close();
    QDialog::done(result);
}

}  // namespace ui
