/*
 * Shows the dates that an import would have to leave out and asks whether to go on without them.
 * The constructor does all the work: it turns each stored date into the open diary's date format
 * and fills the list. The answer is the plain dialog result, which frmImport reads from exec().
 */
#include "ui/exchange/frmTooLong.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/common/date.h"
#include "core/common/text.h"
#include "core/exchange/messages.h"
#include "core/storage/diary_file.h"
#include "platform/qt_pdf/locale_date_names.h"
#include "platform/qtcore/qstring_convert.h"
#include "ui/common/dialog_support.h"
#include "ui/common/ui_context.h"

namespace ui {

namespace text = core::exchange_text;

frmTooLong::frmTooLong(UiContext& ctx, const std::vector<std::string>& dates, QWidget* parent)
    : QDialog(parent), ctx_(ctx) {
    setObjectName("frmTooLong");
    setWindowTitle(platform::ToQString(std::string(text::kTooLongTitle)));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    lblTooLong = new QLabel(platform::ToQString(std::string(text::kTooLongLabel)), this);
    lblTooLong->setObjectName("lblTooLong");
    lblCantImprt = new QLabel(platform::ToQString(std::string(text::kTooLongExplained)), this);
    lblCantImprt->setObjectName("lblCantImprt");
    lblCantImprt->setWordWrap(true);
    lblCantImprt->setMinimumWidth(320);
    lstTooLong2 = new QListWidget(this);
    lstTooLong2->setObjectName("lstTooLong2");
    cmdTooLongOK = new QPushButton(platform::ToQString(std::string(text::kContinueButton)), this);
    cmdTooLongOK->setObjectName("cmdTooLongOK");
    cmdTooLongCancel = new QPushButton(platform::ToQString(std::string(text::kCancelButton)), this);
    cmdTooLongCancel->setObjectName("cmdTooLongCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdTooLongOK);
    buttons->addWidget(cmdTooLongCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTooLong);
    layout->addWidget(lstTooLong2);
    layout->addWidget(lblCantImprt);
    layout->addLayout(buttons);
    connect(cmdTooLongOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdTooLongCancel, &QPushButton::clicked, this, &QDialog::reject);

    // DiaryHeader works on a string it is given, so it gets a local copy and the session's header
    // is left alone.
    std::string header = ctx_.session.Open().header;
    const std::string format = core::Trim(core::DiaryHeader(header).Raw(core::field::DateFormat));
    for (const std::string& stored : dates) {
        // A blank date would give an empty row.
        if (core::Trim(stored).empty()) continue;
        // The stored form takes ten characters, as in 03-15-2001, and anything after them is not
        // parsed. Text that is no valid date is still listed as stored, so the user does not miss
        // an entry that will be left out.
        auto date = core::Date::Parse(core::Mid(stored, 1, 10));
        lstTooLong2->addItem(
            platform::ToQString(date ? core::Trim(date->Format(format, platform::LocaleDateNames()))
                                     : core::Trim(stored)));
    }
    // With an empty list there is no row 0 to select.
    if (lstTooLong2->count() > 0) lstTooLong2->setCurrentRow(0);
    PrepareDialog(this, ctx_.state().ProgramDir);
}

// Hides the window before the base class ends the dialog, for Continue and Cancel alike.
void frmTooLong::done(int result) {
    hide();
    QDialog::done(result);
}

}  // namespace ui
