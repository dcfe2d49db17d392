#pragma once

#include <QFrame>
#include <QLabel>
#include <QString>
#include <functional>
#include <string>

#include "platform/messages.h"
#include "platform/progress.h"

class QFileDialog;
class QProgressBar;
class QWidget;

namespace ui {

struct UiContext;

// A label that says when it is clicked: the caption beside a check box,
// which toggles it.
class ClickLabel : public QLabel {
    Q_OBJECT
  public:
    ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}
  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The notice of entries stored unenciphered (characters the key cannot
// shift), when there were any.
void ShowStoredPlain(platform::MessageBoxes& boxes, long count, const std::string& characters);

// The white, bordered, word-wrapping label that shows a path.
QLabel* PathLabel(QWidget* parent, const QString& objectName);

// A long operation's panel over a dialog: the progress bar follows the
// core's steps, pending events run after each (so a Cancel button on the
// panel can be pressed), and the panel covers the dialog while it runs.
class PanelProgress final : public platform::Progress {
  public:
    PanelProgress(QFrame* panel, QProgressBar* bar) : panel_(panel), bar_(bar) {}
    void Start(int minimum, int maximum, int value) override;
    void Step(int value) override;
    bool CancelRequested() const override { return cancel_; }
    void Finish() override;
    void RequestCancel() { cancel_ = true; }

  private:
    QFrame* panel_;
    QProgressBar* bar_;
    bool cancel_ = false;
};

// The common file dialog, named CommonDialog1 as each dialog's own: the
// filter list ("name|pattern|name|pattern") with filter `selected` (from 1)
// chosen and `proposed` as the file. Empty when cancelled.
QString AskFileName(QWidget* parent, bool save, const std::string& filters, int selected,
                    const QString& proposed);

// The common folder dialog, also named CommonDialog1: the folder chosen,
// empty when cancelled. `proposed` is shown first (its parent when it is
// not there yet).
QString AskFolderName(QWidget* parent, const QString& proposed);

// "A:\Exported.qmx" when drive A: lists a file, else the storage
// directory's "Exported.qmx": the proposed name of the export and import.
std::string ProposedExchangeFile(UiContext& ctx);

}  // namespace ui
