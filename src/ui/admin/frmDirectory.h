#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

namespace ui {

struct UiContext;

// The storage directory: shows it and lets the user choose another, which
// takes effect at the next start. Saving a change may move every diary
// file, writes the setting and asks for the program to end.
class frmDirectory : public QDialog {
    Q_OBJECT
  public:
    explicit frmDirectory(UiContext& ctx, QWidget* parent = nullptr);

    // How the dialog ended.
    enum class Outcome {
        Unchanged,    // cancelled, or nothing was changed
        KeepRunning,  // the disk filled while moving: nothing changed, the diary closed
        EndProgram    // the setting was written, or a fatal failure: the program ends
    };
    Outcome Result() const { return outcome_; }

    // Shows the dialog until the change is saved or given up, and says how.
    Outcome Run();

    // The chosen directory (native path ending in "/").
    std::string ChosenDirectory() const;
    void SetChosenDirectory(const std::string& dir);

    QLabel* lblDirectoryCaption;
    QLabel* lblDirectory;
    QPushButton* cmdDirectory;
    QLabel* lblNote;
    QPushButton* cmdDirectoriesOK;
    QPushButton* cmdDirectoriesCancel;

  private:
    void Browse();
    void Save();
    // Moving the files and writing the setting, with the dialog hidden;
    // false when the user is to see the dialog again.
    bool CompleteSave();
    void Cancel();
    void Finish(Outcome outcome);

    UiContext& ctx_;
    std::string old_;
    Outcome outcome_ = Outcome::Unchanged;
    std::string chosen_;
    bool saving_ = false;
};

}  // namespace ui
