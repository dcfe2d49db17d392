#pragma once

#include <QDialog>
#include <array>

#include "core/prefs/preferences.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace ui {

struct UiContext;

// The preferences dialog: the open diary's switches, colours, fonts, date
// format, margin graphic, name and password. Nothing reaches the header
// before Save.
class frmPreferences : public QDialog {
    Q_OBJECT
  public:
    explicit frmPreferences(UiContext& ctx, QWidget* parent = nullptr);

    QTabWidget* tabPreferences;
    QPushButton* cmdSavePrefs;
    QPushButton* cmdCancelPrefs;
    QPushButton* cmdDefaults;
    QToolButton* imgSavePrefs;
    QToolButton* imgCancelPrefs;

    std::array<QCheckBox*, 8> chkSettings{};

    std::array<QRadioButton*, 4> optcolors{};
    std::array<QFrame*, 2> shpColorBox{};
    std::array<QPushButton*, 2> cmdChange{};
    QLabel* pnlSample;

    std::array<QRadioButton*, 3> optFont{};
    QLabel* lblFont;
    QPushButton* cmdFontChange;
    QLabel* lblFontSize;
    QLabel* lblFontBold;
    QLabel* lblFontItalic;
    QLabel* pnlFontSample;

    QLabel* lblName;
    QPushButton* cmdChangeName;
    QLabel* lblPassword;
    QComboBox* cboDate;
    QLabel* picSelectGraphic;
    QPushButton* cmdSelectGraphic;

    // True when Save wrote the header.
    bool Saved() const { return saved_; }
    // What the dialog holds now (switches and date format from the controls).
    core::Preferences Values() const;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void BuildColoursTab(QWidget* tab);
    void BuildFontsTab(QWidget* tab);
    void BuildSettingsTab(QWidget* tab);
    void BuildDiaryTab(QWidget* tab);

    void ShowValues();
    void ChooseColourItem(int item);
    void ChangeColour(int which);
    void ChooseFontItem(int item);
    void ChangeFont();
    void ChangeName();
    void SelectGraphic();
    void RestoreDefaults();
    void ShowGraphic();
    void Save();
    void done(int result) override;

    UiContext& ctx_;
    core::Preferences prefs_;
    int colourItem_ = 0;
    int fontItem_ = 0;
    bool saved_ = false;
};

}  // namespace ui
