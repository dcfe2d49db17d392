/*
 * Runs a modal folder picker whose drive box, directory tree and file list are kept in step
 * through current_, the directory on show. Choosing a drive finds its root, roots the tree there
 * and selects the directory last visited on it. A selection in the tree then updates current_, the
 * drive's remembered directory and the file list. Folders are read in the background, so a branch
 * is opened again as they arrive. OK turns current_ into the chosen path; Cancel leaves that
 * unset.
 */
#include "ui/admin/frmNewDir.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/admin/messages.h"
#include "core/admin/storage_dir.h"
#include "platform/qt/twips.h"
#include "ui/admin/admin_support.h"
#include "ui/common/dialog_support.h"
#include "ui/common/ui_context.h"

namespace ui {

namespace {

QString Clean(const QString& dir) { return QDir::cleanPath(dir); }

// The added slash keeps siblings out: with root "/data/a", "/data/ab" fails and "/data/a/b"
// passes. Root "/" is handled apart because adding a slash would give "//" and miss "/data".
bool Within(const QString& dir, const QString& root) {
    if (root == "/") return dir.startsWith('/');
    return dir == root || dir.startsWith(root + '/');
}

}  // namespace

frmNewDir::frmNewDir(UiContext& ctx, const std::string& start, QWidget* parent)
    : QDialog(parent), ctx_(ctx) {
    namespace msg = core::adminmsg;
    setObjectName("frmNewDir");
    setWindowTitle(Q(msg::kNewDirTitle));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // The order counts: an index into drives_ is also the row in drvSelectDir. "/" stands first
    // because DriveOf falls back to index 0.
    drives_.push_back({"/", "/", "/"});
    const QString home = Clean(QDir::homePath());
    if (home != "/") drives_.push_back({home, home, home});
    drives_.push_back({"A:", {}, {}});
    drives_.push_back({"B:", {}, {}});

    drvSelectDir = new QComboBox(this);
    drvSelectDir->setObjectName("drvSelectDir");
    for (const Drive& d : drives_) drvSelectDir->addItem(d.name);

    dirModel_ = new QFileSystemModel(this);
    dirModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    dirModel_->setReadOnly(true);
    dirSelectDir = new QTreeView(this);
    dirSelectDir->setObjectName("dirSelectDir");
    dirSelectDir->setModel(dirModel_);
    for (int column = 1; column < dirModel_->columnCount(); ++column)
        dirSelectDir->hideColumn(column);
    dirSelectDir->header()->hide();
    dirSelectDir->setMinimumSize(platform::TwipsToPixelsX(3000), platform::TwipsToPixelsY(3000));

    // A second model is needed because the filter belongs to the model: the tree shows directories
    // only, this list files only.
    fileModel_ = new QFileSystemModel(this);
    fileModel_->setFilter(QDir::Files | QDir::NoDotAndDotDot);
    fileModel_->setReadOnly(true);
    filSelectDir = new QListView(this);
    filSelectDir->setObjectName("filSelectDir");
    filSelectDir->setModel(fileModel_);
    filSelectDir->setSelectionMode(QAbstractItemView::NoSelection);
    filSelectDir->setMinimumSize(platform::TwipsToPixelsX(2400), platform::TwipsToPixelsY(3000));

    lblSelectDir = new QLabel(Q(msg::kNewDirLabel), this);
    lblSelectDir->setObjectName("lblSelectDir");
    cmdSelectDirOK = new QPushButton(Q(msg::kNewDirChangeButton), this);
    cmdSelectDirOK->setObjectName("cmdSelectDirOK");
    cmdSelectDirCancel = new QPushButton(Q(msg::kNewDirCancelButton), this);
    cmdSelectDirCancel->setObjectName("cmdSelectDirCancel");

    auto* left = new QVBoxLayout;
    left->addWidget(drvSelectDir);
    left->addWidget(dirSelectDir);
    auto* panes = new QHBoxLayout;
    panes->addLayout(left, 3);
    panes->addWidget(filSelectDir, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblSelectDir, 1);
    buttons->addWidget(cmdSelectDirOK);
    buttons->addWidget(cmdSelectDirCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panes);
    layout->addLayout(buttons);

    connect(drvSelectDir, &QComboBox::currentIndexChanged, this, &frmNewDir::DriveChanged);
    // setModel creates the tree's selection model, so this connection has to come after it.
    connect(dirSelectDir->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!current.isValid()) return;
                const QString dir = dirModel_->filePath(current);
                current_ = dir;
                drives_[static_cast<std::size_t>(drive_)].current = dir;
                // An index belongs to one model, so the file list takes the one that setRootPath
                // returns from fileModel_, not the tree's `current`.
                filSelectDir->setRootIndex(fileModel_->setRootPath(dir));
            });
    // The tree is read in the background: once the folders on the way to
    // the current one are there, it is opened up and brought into view.
    connect(dirModel_, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
        // With current_ "/home/x", the loads of "/", "/home" and "/home/x" pass and bring the
        // folder into view again; a load of "/usr" is passed over.
        if (!current_.startsWith(loaded)) return;
        const QModelIndex index = dirModel_->index(current_);
        if (!index.isValid()) return;
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
            dirSelectDir->expand(up);
        dirSelectDir->scrollTo(index, QAbstractItemView::PositionAtCenter);
    });
    connect(cmdSelectDirOK, &QPushButton::clicked, this, [this] {
        const QString path = TreePath();
        if (!path.isEmpty()) chosen_ = core::ChosenDirectory(NativePath(path));
        HideAndRepaint(this, ctx_);
        accept();
    });
    connect(cmdSelectDirCancel, &QPushButton::clicked, this, [this] {
        HideAndRepaint(this, ctx_);
        reject();
    });

    // Opening: the drive of the start directory, the tree and files there.
    // A start directory that cannot be shown leaves the browser at the root.
    const QString dir = Clean(PathText(start));
    const int startDrive = DriveOf(dir);
    // Set before ShowDirectory, whose selection in the tree writes the directory into
    // drives_[drive_].
    drive_ = startDrive;
    {
        // Without the blocker the new row would run DriveChanged, which shows the drive's
        // remembered directory instead of the start directory.
        const QSignalBlocker block(drvSelectDir);
        drvSelectDir->setCurrentIndex(startDrive);
    }
    const QString root = RootOf(startDrive);
    SetDriveRoot(root.isEmpty() ? QStringLiteral("/") : root);
    ShowDirectory(QFileInfo(dir).isDir() ? dir : (root.isEmpty() ? QStringLiteral("/") : root));

    PrepareDialog(this, ctx_.state().ProgramDir);
    dirSelectDir->setFocus();
}

// A fixed root is returned only while its folder exists. A floppy drive is asked for its directory
// at each call, so a change of its state is noticed.
QString frmNewDir::RootOf(int index) const {
    const Drive& d = drives_[static_cast<std::size_t>(index)];
    if (!d.root.isEmpty()) return QFileInfo(d.root).isDir() ? d.root : QString();
    std::string dir;
    if (ctx_.platform.drives.Directory(d.name.toStdString(), dir) != platform::FileError::None)
        return {};
    return Clean(PathText(dir));
}

// The longest root that holds `dir` wins: for "/home/x/docs", "/" has length 1 and home "/home/x"
// has 7, so home is taken. Equal lengths keep the earlier drive, and no match gives 0.
int frmNewDir::DriveOf(const QString& dir) const {
    int best = 0;
    int bestLength = -1;
    for (int i = 0; i < static_cast<int>(drives_.size()); ++i) {
        const QString root = RootOf(i);
        if (root.isEmpty() || !Within(dir, root)) continue;
        if (root.size() > bestLength) {
            best = i;
            bestLength = static_cast<int>(root.size());
        }
    }
    return best;
}

void frmNewDir::SetDriveRoot(const QString& root) {
    dirModel_->setRootPath(root);
    dirSelectDir->setRootIndex(dirModel_->index(root));
    // Gives TreePath an answer before anything is selected in the tree.
    current_ = root;
}

void frmNewDir::ShowDirectory(const QString& dir) {
    const QModelIndex index = dirModel_->index(Clean(dir));
    if (!index.isValid()) return;
    // Set here as well as in the tree's handler, since currentChanged is not sent when the index
    // is already the current one. The file list below is set for the same reason.
    current_ = Clean(dir);
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) dirSelectDir->expand(up);
    dirSelectDir->setCurrentIndex(index);
    dirSelectDir->scrollTo(index);
    filSelectDir->setRootIndex(fileModel_->setRootPath(Clean(dir)));
}

QString frmNewDir::TreePath() const { return current_; }

void frmNewDir::DriveChanged(int index) {
    const QString root = RootOf(index);
    if (root.isEmpty()) {
        ctx_.platform.messages.Show(core::adminmsg::Box(core::adminmsg::kBrowserNotReady));
        // drive_ still holds the previous drive, so the box goes back to it; the blocker keeps
        // that step from calling this slot again.
        const QSignalBlocker block(drvSelectDir);
        drvSelectDir->setCurrentIndex(drive_);
        return;
    }
    // From here the tree's handler files its selections under the new drive, so this has to
    // precede ShowDirectory.
    drive_ = index;
    Drive& d = drives_[static_cast<std::size_t>(index)];
    // A drive's current directory, as long as it is still there.
    if (d.current.isEmpty() || !Within(d.current, root) || !QFileInfo(d.current).isDir())
        d.current = root;
    SetDriveRoot(root);
    ShowDirectory(d.current);
}

}  // namespace ui
