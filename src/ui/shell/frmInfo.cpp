#include "ui/shell/frmInfo.h"

#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "core/shell/catalogue.h"
#include "platform/qt/twips.h"
#include "platform/qtcore/qstring_convert.h"
#include "ui/common/dialog_support.h"
#include "ui/common/shell_texts.h"
#include "ui/common/ui_context.h"

namespace ui {

namespace {

// The classic heading's blanks were counted for a proportional face; in the
// fixed-pitch list each word goes over the start of its column instead: the
// file name (12 characters), the entries (5) and the owner, the fields
// joined by "   -   ".
QString HeadingOverColumns(const QString& heading) {
    const QStringList words = heading.split(' ', Qt::SkipEmptyParts);
    const int separator = 7;
    const int starts[] = {0, 12 + separator, 12 + separator + 5 + separator};
    QString out;
    for (int i = 0; i < words.size(); ++i) {
        if (i < 3)
            out = out.leftJustified(starts[i], ' ');
        else
            out += ' ';
        out += words[i];
    }
    return out;
}

}  // namespace

frmInfo::frmInfo(UiContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("frmInfo");
    setWindowTitle(texts::kInfoTitle);

    auto* label = new QLabel(texts::kInfoLabel, this);
    label->setObjectName("lblInfo");
    auto* heading = new QLabel(HeadingOverColumns(texts::kInfoHeading), this);
    heading->setObjectName("lblHeading");
    // The columns are counted in characters: heading and list must share a
    // fixed-pitch face whatever the desktop's fixed font turns out to be.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setFamilies(
        {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono"), fixed.family()});
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    heading->setFont(fixed);
    lstUsers = new QListWidget(this);
    lstUsers->setObjectName("lstUsers");
    lstUsers->setFont(fixed);
    // The heading starts where the items' text starts: past the list's frame
    // and the item's own margin.
    heading->setIndent(
        lstUsers->frameWidth() +
        lstUsers->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lstUsers) + 1);
    lstUsers->setMinimumSize(platform::TwipsToPixelsX(6000), platform::TwipsToPixelsY(2000));
    auto* dirLabel = new QLabel(texts::kInfoDirectoryLabel, this);
    dirLabel->setObjectName("lblDirectoryCaption");
    lblDirectory = new QLabel(this);
    lblDirectory->setObjectName("lblDirectory");
    lblDirectory->setFrameStyle(QFrame::Box | QFrame::Plain);
    cmdOK = new QPushButton(texts::kOkButton, this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(heading);
    layout->addWidget(lstUsers);
    layout->addWidget(dirLabel);
    layout->addWidget(lblDirectory);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    layout->addLayout(buttons);

    // On loading.
    lblDirectory->setText(platform::ToQString(ctx_.state().StorageDir));
    const core::DiaryCatalog& catalog = ctx_.session.catalog;
    for (int slot = 1; slot <= catalog.count; ++slot) {
        const std::string item = core::DiaryListItem(catalog, slot);
        if (!item.empty()) lstUsers->addItem(platform::ToQString(item));
    }
    if (lstUsers->count() > 0) lstUsers->setCurrentRow(0);
    // Every item is shown whole: the longest names make the list wider.
    int widest = 0;
    for (int row = 0; row < lstUsers->count(); ++row)
        widest = std::max(widest,
                          lstUsers->fontMetrics().horizontalAdvance(lstUsers->item(row)->text()));
    const int chrome =
        2 * lstUsers->frameWidth() + 8 + lstUsers->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Never wider than the screen allows; beyond that the list scrolls.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int most = screen != nullptr ? screen->availableGeometry().width() - 80 : 800;
    lstUsers->setMinimumWidth(std::max(lstUsers->minimumWidth(), std::min(widest + chrome, most)));

    connect(cmdOK, &QPushButton::clicked, this, [this] {
        HideAndRepaint(this, ctx_);
        accept();
    });
    PrepareDialog(this, ctx_.state().ProgramDir);
}

}  // namespace ui
