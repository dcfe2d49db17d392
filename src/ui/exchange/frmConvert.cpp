/*
 * A dialog that converts a diary file of an older format into a diary of this program. ChooseFile
 * puts the path into a label; Convert reads it back with the chosen type, has the core check both,
 * and then runs the core's conversion while progress_ drives a panel laid over the dialog. A
 * failed check or conversion leaves the dialog open for another try, and success ends in accept().
 * The open diary is closed by the attempt itself, even when the attempt fails.
 */
#include "ui/exchange/frmConvert.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/common/text.h"
#include "core/exchange/convert_diary.h"
#include "core/exchange/messages.h"
#include "platform/qtcore/qstring_convert.h"
#include "ui/common/dialog_support.h"
#include "ui/common/main_window.h"
#include "ui/common/ui_context.h"
#include "ui/exchange/exchange_widgets.h"
#include "ui/windows/frmTemplate.h"

namespace ui {

namespace text = core::exchange_text;
using platform::ToQString;

namespace {
// ToQString is given a std::string, so the core's string views are copied into one first.
QString Q(std::string_view s) { return ToQString(std::string(s)); }
}  // namespace

frmConvert::frmConvert(UiContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("frmConvert");
    setWindowTitle(Q(text::kConvertTitle));
    // CustomizeWindowHint with the title alone leaves out the system menu and the close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    const std::array<std::string_view, 3> captions{text::kFileToConvert, text::kSelectTypeLabel,
                                                   text::kClickToSelect};
    // The index also goes into the objectName, and it is not the order on screen: lblConvert(2)
    // stands beside the browse button, above lblConvert(1).
    for (std::size_t i = 0; i < lblConvert.size(); ++i) {
        lblConvert[i] = new QLabel(Q(captions[i]), this);
        lblConvert[i]->setObjectName(QString("lblConvert(%1)").arg(i));
    }
    lblConvertFile = PathLabel(this, "lblConvertFile");
    lblConvertFile->setMinimumWidth(280);
    cmdConvertFile = new QPushButton(Q(text::kBrowseButton), this);
    cmdConvertFile->setObjectName("cmdConvertFile");
    cmdConvertFile->setFixedWidth(30);
    cboConvertFormat = new QComboBox(this);
    cboConvertFormat->setObjectName("cboConvertFormat");
    // The user can type any text here, so the type is checked in Convert and not assumed to be the
    // listed one.
    cboConvertFormat->setEditable(true);
    cboConvertFormat->addItem(Q(text::kConvertType));
    cboConvertFormat->setEditText(Q(text::kConvertType));
    cmdConvertOK = new QPushButton(Q(text::kConvertButton), this);
    cmdConvertOK->setObjectName("cmdConvertOK");
    cmdConvertCancel = new QPushButton(Q(text::kCancelButton), this);
    cmdConvertCancel->setObjectName("cmdConvertCancel");
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the combo box
    // would then press one.
    for (QPushButton* b : {cmdConvertFile, cmdConvertOK, cmdConvertCancel})
        b->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(lblConvert[0], 0, 0, 1, 2);
    grid->addWidget(lblConvertFile, 1, 0, 1, 2);
    grid->addWidget(cmdConvertFile, 2, 0, Qt::AlignLeft);
    grid->addWidget(lblConvert[2], 2, 1, Qt::AlignLeft);
    grid->addWidget(lblConvert[1], 3, 0, 1, 2);
    grid->addWidget(cboConvertFormat, 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdConvertOK);
    buttons->addWidget(cmdConvertCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // The panel is a child of the dialog but in none of its layouts, so PanelProgress can stretch
    // it over the other controls.
    pnlConvert = new QFrame(this);
    pnlConvert->setObjectName("pnlConvert");
    pnlConvert->setFrameShape(QFrame::Panel);
    pnlConvert->setFrameShadow(QFrame::Raised);
    pnlConvert->setAutoFillBackground(true);
    lblConverting = new QLabel(Q(text::kConvertingLabel), pnlConvert);
    lblConverting->setObjectName("lblConverting");
    lblConverting->setAlignment(Qt::AlignCenter);
    prgConverting = new QProgressBar(pnlConvert);
    prgConverting->setObjectName("prgConverting");
    auto* panel = new QVBoxLayout(pnlConvert);
    panel->addStretch();
    panel->addWidget(lblConverting);
    panel->addWidget(prgConverting);
    panel->addStretch();
    pnlConvert->hide();
    // Holds plain pointers to the panel and bar, which the dialog owns as its children.
    progress_ = std::make_unique<PanelProgress>(pnlConvert, prgConverting);

    connect(cmdConvertFile, &QPushButton::clicked, this, &frmConvert::ChooseFile);
    connect(cmdConvertOK, &QPushButton::clicked, this, &frmConvert::Convert);
    connect(cmdConvertCancel, &QPushButton::clicked, this, &QDialog::reject);
    PrepareDialog(this, ctx_.state().ProgramDir);
}

frmConvert::~frmConvert() = default;

void frmConvert::ChooseFile() {
    // Filters count from 1, so the second one is preselected.
    const QString chosen = AskFileName(this, false, std::string(text::kConvertFilter), 2,
                                       ToQString(ctx_.state().StorageDir + "*.qmu"));
    // Cancelling also clears a path chosen earlier, and the focus then moves to Cancel instead of
    // Convert.
    lblConvertFile->setText(chosen);
    if (chosen.isEmpty()) {
        cmdConvertCancel->setFocus();
    } else {
        cmdConvertOK->setFocus();
    }
}

// Off while a conversion runs: the progress steps handle pending events, and a click on Convert
// would otherwise start a second conversion inside the first.
void frmConvert::Enable(bool on) {
    cmdConvertFile->setEnabled(on);
    cmdConvertOK->setEnabled(on);
    cmdConvertCancel->setEnabled(on);
}

void frmConvert::Convert() {
    platform::MessageBoxes& boxes = ctx_.platform.messages;
    // The open diary is closed first, whatever follows.
    if (ctx_.entry != nullptr) ctx_.entry->CloseDiary();
    if (ctx_.main != nullptr) ctx_.main->RepaintBars();

    std::string path, type;
    // If either text is refused, the attempt ends here, before the buttons are disabled or the
    // cursor is changed.
    if (!TypedText(ctx_, lblConvertFile->text(), path)) return;
    if (!TypedText(ctx_, cboConvertFormat->currentText(), type)) return;
    // The path is trimmed here and again for the conversion below; the type is passed on just as
    // typed.
    core::Status check = core::CheckConvertChoice(ctx_.platform.files, core::Trim(path), type,
                                                  ctx_.session.catalog.count);
    if (!check.Ok()) {
        boxes.Show(check.message);
        const core::StatusCode code = check.code;
        // The focus goes where the user can act: to the browse button when a file must be
        // selected, and to Cancel for other failures. For a missing type it stays where it is.
        if (code == core::ConvertCode::SelectFile) {
            cmdConvertFile->setFocus();
        } else if (code != core::ConvertCode::SelectType) {
            cmdConvertCancel->setFocus();
        }
        return;
    }

    Enable(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // Called back by the core in the middle of the conversion to ask for another name. Qt stacks
    // override cursors, so the busy cursor is popped while the box is open and pushed again
    // afterwards, leaving exactly one for the restore after the conversion.
    auto ask = [this](const std::string& name) -> std::optional<std::string> {
        QApplication::restoreOverrideCursor();
        QInputDialog box(this);
        box.setObjectName("InputBox");
        box.setWindowTitle(Q(text::kNameInUseTitle));
        box.setLabelText(ToQString(text::NameInUseQuestion(name)));
        box.setTextValue(QString());
        std::string answer;
        // A refused text is treated like a cancelled box. The optional returned always holds a
        // string, though it may be empty.
        if (box.exec() == QDialog::Accepted) (void)TypedText(ctx_, box.textValue(), answer);
        QApplication::setOverrideCursor(Qt::BusyCursor);
        return answer;  // empty when cancelled: the default name
    };
    // Without a main window the conversion gets a default placement.
    const core::Placement placement =
        ctx_.main != nullptr ? ctx_.main->CurrentPlacement() : core::Placement{};
    auto done = core::ConvertOldDiary(ctx_.session, core::Trim(path), placement, ask, *progress_);
    // The cursor and panel are put back before the result is looked at, so success and failure
    // both leave them restored before a message box opens.
    QApplication::restoreOverrideCursor();
    progress_->Finish();
    if (!done.Ok()) {
        // The buttons must be enabled before the focus is set, because a disabled widget cannot
        // take it.
        Enable(true);
        boxes.Show(done.status().message);
        cmdConvertCancel->setFocus();
        return;
    }
    // The dialog disappears before the closing messages, and the notice about entries stored
    // unenciphered, if there are any, comes before the one that reports success.
    hide();
    ShowStoredPlain(boxes, done->storedPlain, done->plainCharacters);
    boxes.Show(text::Box(text::kConverted));
    accept();
}

// QDialog's accept() and reject() both end in done(), so hiding and repainting here covers a
// finished conversion as well as Cancel.
void frmConvert::done(int result) {
    HideAndRepaint(this, ctx_);
    QDialog::done(result);
}

}  // namespace ui
