/*
 * Lets the user pick a picture from a list with a scaled preview, and keeps the picked name and
 * picture for the caller. The constructor fills choices_ and the list in the same order, so a list
 * row is also an index into choices_. A row change runs Select, which records the row in
 * chosenIndex_ and loads its picture into preview_. Ok turns these two into chosen_ and
 * chosenPicture_, to be read once the dialog has closed. Row 0 stands for "None" and loads
 * nothing.
 */
#include "ui/prefs/frmSelectGraphic.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/prefs/graphics.h"
#include "core/prefs/messages.h"
#include "core/shell/shell_rules.h"
#include "platform/qt/twips.h"
#include "platform/qtcore/qstring_convert.h"
#include "ui/common/dialog_support.h"
#include "ui/common/look.h"
#include "ui/common/main_window.h"
#include "ui/common/ui_context.h"

namespace ui {

namespace t = core::prefs_text;

namespace {

QString Q(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The names start-up listed; straight from the program directory when there
// is no main window (a dialog tried on its own).
std::vector<std::string> PictureNames(UiContext& ctx) {
    if (ctx.main != nullptr) return ctx.main->GraphicNames();
    return core::ListGraphics(ctx.platform.files, ctx.state().ProgramDir);
}

}  // namespace

frmSelectGraphic::frmSelectGraphic(UiContext& ctx, const std::string& current, QWidget* parent)
    : QDialog(parent), ctx_(ctx) {
    setObjectName("frmSelectGraphic");
    setWindowTitle(Q(t::kSelectGraphicTitle));
    // The title bar gets no close button, since only the title hint is asked for; Escape still
    // rejects through QDialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    lblSelectGraphic = new QLabel(Q(t::kSelectGraphicText), this);
    lblSelectGraphic->setObjectName("lblSelectGraphic");
    lblSelectGraphic->setWordWrap(true);

    lstGraphicList = new QListWidget(this);
    lstGraphicList->setObjectName("lstGraphicList");
    lstGraphicList->installEventFilter(this);
    lstGraphicList->setFixedWidth(platform::TwipsToPixelsX(1800));

    picPreview = new QLabel(this);
    picPreview->setObjectName("picPreview");
    picPreview->setFrameShape(QFrame::Panel);
    picPreview->setFrameShadow(QFrame::Sunken);
    picPreview->setAlignment(Qt::AlignCenter);
    picPreview->setFixedSize(platform::TwipsToPixelsX(1600), platform::TwipsToPixelsY(2100));

    cmdGraphicOK = new QPushButton(Q(t::kGraphicOK), this);
    cmdGraphicOK->setObjectName("cmdGraphicOK");
    QFont bold("Arial");
    bold.setBold(true);
    cmdGraphicOK->setFont(bold);
    cmdGraphicCancel = new QPushButton(Q(t::kCancel), this);
    cmdGraphicCancel->setObjectName("cmdGraphicCancel");
    imgGraphicOK = MakePictureButton(this, "imgGraphicOK", QStyle::SP_DialogOkButton);
    imgGraphicCancel = MakePictureButton(this, "imgGraphicCancel", QStyle::SP_DialogCancelButton);

    auto* middle = new QHBoxLayout;
    middle->addWidget(lstGraphicList);
    middle->addWidget(picPreview);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSelectGraphic);
    layout->addLayout(middle);
    layout->addLayout(
        PictureButtonRow(imgGraphicOK, cmdGraphicOK, imgGraphicCancel, cmdGraphicCancel));
    lblSelectGraphic->setFixedWidth(lstGraphicList->width() + picPreview->width() + 6);

    connect(cmdGraphicOK, &QPushButton::clicked, this, &frmSelectGraphic::Ok);
    connect(imgGraphicOK, &QToolButton::clicked, this, &frmSelectGraphic::Ok);
    connect(cmdGraphicCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(imgGraphicCancel, &QToolButton::clicked, this, &QDialog::reject);
    // Ok works from chosenIndex_, which the row change has set, so the clicked item itself is not
    // needed.
    connect(lstGraphicList, &QListWidget::itemDoubleClicked, this, [this] { Ok(); });
    connect(lstGraphicList, &QListWidget::currentRowChanged, this, &frmSelectGraphic::Select);

    choices_ = core::GraphicChoices(PictureNames(ctx_));
    {
        // Keeps Select from running while the list is only partly filled.
        const QSignalBlocker quiet(lstGraphicList);
        for (const std::string& name : choices_) lstGraphicList->addItem(platform::ToQString(name));
    }
    PrepareDialog(this, ctx_.state().ProgramDir);
    const int start = core::GraphicChoiceIndex(choices_, current);
    // For a row other than 0 this fires currentRowChanged, so the preview loads here. If the
    // current graphic can't be loaded, its message appears before the dialog does.
    lstGraphicList->setCurrentRow(start);
    if (start == 0) Select(0);  // no change signal for the row already current
    lstGraphicList->setFocus();
}

void frmSelectGraphic::Select(int row) {
    // Row -1 means that the list has no current item; the last choice then stays as it was.
    if (row < 0 || static_cast<std::size_t>(row) >= choices_.size()) return;
    chosenIndex_ = row;
    // The old picture is dropped before anything can return, so neither "None" nor a failed load
    // leaves it behind for Ok to hand out.
    preview_ = QPixmap();
    picPreview->clear();
    if (row == 0) return;
    preview_ = LoadProgramPicture(ctx_.platform.files, ctx_.state().ProgramDir,
                                  choices_[static_cast<std::size_t>(row)]);
    if (preview_.isNull()) {
        ctx_.platform.messages.Show(t::InvalidFile());
        // Gone from this opening's list only; the file and the main
        // window's list stay. No item is chosen until the user picks one.
        choices_.erase(choices_.begin() + row);
        chosenIndex_ = -1;
        // Taking the current item moves the current row to a neighbour, which would call Select
        // again from inside itself. Both lists must lose the same row: with None, a, b and a
        // failing at row 1, b becomes row 1 in each.
        const QSignalBlocker quiet(lstGraphicList);
        // takeItem passes ownership to the caller, hence the delete.
        delete lstGraphicList->takeItem(row);
        // With no current row, a later click on any remaining row counts as a change and reaches
        // Select.
        lstGraphicList->setCurrentRow(-1);
        lstGraphicList->clearSelection();
        return;
    }
    // Only the label gets the scaled copy; preview_ keeps its full size for Ok.
    picPreview->setPixmap(preview_.scaled(picPreview->contentsRect().size(), Qt::KeepAspectRatio,
                                          Qt::SmoothTransformation));
}

void frmSelectGraphic::Ok() {
    std::optional<std::string> name = core::ChosenGraphic(choices_, chosenIndex_);
    // With no item chosen (one was just removed) OK keeps what there was,
    // as Cancel does; nothing is loaded.
    if (name) {
        chosen_ = name;
        // preview_ was loaded for chosenIndex_, so the file isn't read a second time.
        chosenPicture_ = name->empty() ? QPixmap() : preview_;
    }
    // The result is Accepted even when no name was set, so a caller has to test Chosen() as well.
    accept();
}

bool frmSelectGraphic::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstGraphicList && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Returning true stops the key here, so it doesn't go on to the dialog's default button
        // and Ok runs once.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Ok();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// QDialog's accept and reject both end here, so OK, Cancel and Escape share the same hiding and
// repainting.
void frmSelectGraphic::done(int result) {
    HideAndRepaint(this, ctx_);
    QDialog::done(result);
}

}  // namespace ui
