#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "core/search/details.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace ui {

struct UiContext;

// The details of the entry on show: its bookmark, up to ten keywords and its
// "Encrypted" switch. Edits `lists` (the entry window's) and, on Save,
// writes both companion files and stores the entry again when the switch
// changed. The rules are the core's (core/search/details.h).
class frmDetails : public QDialog {
    Q_OBJECT
  public:
    frmDetails(UiContext& ctx, core::DetailLists& lists, QWidget* parent = nullptr);

    // Shows the dialog modally, unless the companion files could not be
    // created or are damaged (the message has been shown): then it closes
    // at once, changing nothing. True when saved.
    bool Run();

    QLineEdit* txtBookmark;
    QLineEdit* txtKeyword;
    QPushButton* cmdAddKeyword;
    QListWidget* lstKey;
    QCheckBox* chkEncrypted;
    QLabel* lblEncrypted;
    QPushButton* cmdDetailOK;
    QToolButton* picDetailOK;
    QPushButton* cmdDetailCancel;
    QToolButton* picDetailCancel;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Load();
    void FillKeywords();
    void AddKeyword();
    void RemoveKeyword();
    void Save();

    UiContext& ctx_;
    core::DetailLists& lists_;
    std::vector<std::string> keys_;
    bool failed_ = false;
};

}  // namespace ui
