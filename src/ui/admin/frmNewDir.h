#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QListView;
class QPushButton;
class QTreeView;

namespace ui {

struct UiContext;

// The folder browser: a drive list, the directory tree of the chosen drive
// and, for orientation, the files of the selected directory. Change hands
// back the selected directory ending in "/".
class frmNewDir : public QDialog {
    Q_OBJECT
  public:
    // `start`: the directory shown when the browser opens.
    frmNewDir(UiContext& ctx, const std::string& start, QWidget* parent = nullptr);

    const std::optional<std::string>& Chosen() const { return chosen_; }
    // The directory selected in the tree, as a native path.
    QString TreePath() const;
    // Selects `dir` in the tree and shows its files.
    void ShowDirectory(const QString& dir);

    QComboBox* drvSelectDir;
    QTreeView* dirSelectDir;
    QListView* filSelectDir;
    QLabel* lblSelectDir;
    QPushButton* cmdSelectDirOK;
    QPushButton* cmdSelectDirCancel;

  private:
    // A drive: the root of the file system, the home folder, or a floppy
    // drive of the drives layer (its directory found when it is chosen).
    struct Drive {
        QString name;
        QString root;  // empty for a floppy drive
        QString current;
    };
    void DriveChanged(int index);
    // The root of drive `index`; empty when it cannot be read.
    QString RootOf(int index) const;
    int DriveOf(const QString& dir) const;
    void SetDriveRoot(const QString& root);

    UiContext& ctx_;
    std::vector<Drive> drives_;
    int drive_ = 0;
    QFileSystemModel* dirModel_;
    QFileSystemModel* fileModel_;
    QString current_;  // the tree's directory: the selected one, else the drive's root
    std::optional<std::string> chosen_;
};

}  // namespace ui
