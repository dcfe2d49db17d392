#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "core/search/find.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;

namespace ui {

struct UiContext;

// The entries a search found, one at a time, read-only, the found text
// selected; a scroll bar browses the hits. Reads each entry by itself, so
// the entry window's entry, date and cipher flag stay as they were.
class frmMatchesFound : public QDialog {
    Q_OBJECT
  public:
    // `typed` is the find text as typed (Windows-1252); `matchCase` and
    // `keywordSearch` the find dialog's switches.
    frmMatchesFound(UiContext& ctx, std::vector<core::SearchHit> hits, std::string typed,
                    bool matchCase, bool keywordSearch, QWidget* parent = nullptr);

    QPlainTextEdit* txtFoundEntry;
    QFrame* pnlFoundControls;
    QLabel* lblFoundDate;
    QScrollBar* scrDates;
    QPushButton* cmdSearchPrint;
    QPushButton* cmdDone;
    QFrame* pnlDate;
    QLabel* lblDragDate;

    // The index of the hit on show.
    int Shown() const { return shown_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void ApplyLook();
    void ShowHit(int index);
    void ThumbDragged(int index);
    void TextChanged();
    void SetText(const QString& text);
    void Layout();

    UiContext& ctx_;
    std::vector<core::SearchHit> hits_;
    std::string typed_;
    bool matchCase_;
    bool keywordSearch_;
    QString shownText_;
    bool loading_ = false;
    int shown_ = -1;
};

}  // namespace ui
