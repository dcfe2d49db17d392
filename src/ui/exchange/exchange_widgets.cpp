/*
 * Holds the widgets and questions shared by the import, export and conversion dialogs: a clickable
 * label, a path label, a progress panel and the file and folder dialogs. PanelProgress lets a long
 * operation run on the interface's own thread, by handling pending events at Start and after each
 * Step. The two Ask functions block until the user answers and return an empty string on cancel.
 */
#include "ui/exchange/exchange_widgets.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressBar>
#include <QStringList>

#include "core/exchange/messages.h"
#include "platform/qtcore/qstring_convert.h"
#include "ui/common/ui_context.h"

namespace ui {

// A count of zero or less shows nothing, so callers need no test of their own.
void ShowStoredPlain(platform::MessageBoxes& boxes, long count, const std::string& characters) {
    if (count <= 0) return;
    boxes.Show(core::exchange_text::StoredPlainNotice(static_cast<std::size_t>(count), characters));
}

// The signal is sent on the press, whichever mouse button it is, after QLabel has handled the
// event.
void ClickLabel::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    emit clicked();
}

QLabel* PathLabel(QWidget* parent, const QString& objectName) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setAutoFillBackground(true);
    label->setFrameShape(QFrame::Box);
    label->setStyleSheet("background-color: white; color: black;");
    // Room for two lines of text, so that a wrapped path fits: a font height of 16 gives 38
    // pixels.
    label->setMinimumHeight(label->fontMetrics().height() * 2 + 6);
    return label;
}

// The panel takes the parent's size as it is now, since the dialog may have been resized since the
// last run. Running events here paints the panel before the work begins, but also delivers clicks,
// so the owner must disable whatever may not be pressed meanwhile.
void PanelProgress::Start(int minimum, int maximum, int value) {
    cancel_ = false;
    bar_->setRange(minimum, std::max(minimum, maximum));
    bar_->setValue(value);
    panel_->setGeometry(panel_->parentWidget()->rect());
    panel_->raise();
    panel_->show();
    QApplication::processEvents();
}

void PanelProgress::Step(int value) {
    bar_->setValue(value);
    QApplication::processEvents();
}

// The cancel flag stays as it is until the next Start clears it.
void PanelProgress::Finish() { panel_->hide(); }

QString AskFileName(QWidget* parent, bool save, const std::string& filters, int selected,
                    const QString& proposed) {
    QStringList parts = platform::ToQString(filters).split('|');
    QStringList names;
    // Keeps the names and drops the patterns: "A|*.a|B|*.b" gives A and B. Qt takes the patterns
    // from the parentheses within a name.
    for (int i = 0; i + 1 < parts.size(); i += 2) names << parts[i];
    QFileDialog dialog(parent);
    dialog.setObjectName("CommonDialog1");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Whether a file that is there may be replaced is the program's own
    // question, asked when the export runs.
    if (save) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(names);
    if (selected >= 1 && selected <= names.size()) dialog.selectNameFilter(names[selected - 1]);
    const int cut = proposed.lastIndexOf('/');
    // "/a/b.qmx" opens "/a/" with "b.qmx" filled in; without a slash, cut is -1 and the whole text
    // is the file name.
    if (cut >= 0) dialog.setDirectory(proposed.left(cut + 1));
    dialog.selectFile(proposed.mid(cut + 1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

QString AskFolderName(QWidget* parent, const QString& proposed) {
    QFileDialog dialog(parent);
    dialog.setObjectName("CommonDialog1");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QString path = proposed;
    while (path.size() > 1 && path.endsWith('/')) path.chop(1);
    // A folder that exists is opened itself. Otherwise "/a/new" opens "/a/" with "new" filled in,
    // which is why trailing slashes were removed above.
    if (QFileInfo(path).isDir()) {
        dialog.setDirectory(path);
    } else {
        const int cut = path.lastIndexOf('/');
        if (cut >= 0) dialog.setDirectory(path.left(cut + 1));
        dialog.selectFile(path.mid(cut + 1));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

std::string ProposedExchangeFile(UiContext& ctx) {
    namespace text = core::exchange_text;
    std::string dir;
    // The drive must have a directory and that directory must list something; if either fails, the
    // storage directory is used.
    if (ctx.platform.drives.Directory(std::string(text::kFloppyDrive), dir) ==
            platform::FileError::None &&
        !ctx.platform.files.List(dir, "").empty()) {
        return std::string(text::kFloppyDrive) + "\\" + std::string(text::kDefaultExportName);
    }
    return ctx.state().StorageDir + std::string(text::kDefaultExportName);
}

}  // namespace ui
