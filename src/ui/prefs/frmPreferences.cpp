/*
 * Edits the open diary's preferences on a working copy, prefs_, and writes them to the diary
 * header when the user saves. Colours, fonts, name, password and graphic go into prefs_ as soon as
 * each is changed, while the check boxes and the date format stay in their controls until Values()
 * merges them in. ShowValues() goes the other way and fills the controls from prefs_. The colour
 * and font tabs each edit one item at a time, remembered in colourItem_ and fontItem_. Cancelling
 * drops the working copy without touching the header.
 */
#include "ui/prefs/frmPreferences.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/admin/name_password.h"
#include "core/common/text.h"
#include "core/prefs/messages.h"
#include "core/storage/diary_file.h"
#include "platform/qt/twips.h"
#include "platform/qtcore/qstring_convert.h"
#include "ui/common/commands.h"
#include "ui/common/dialog_support.h"
#include "ui/common/look.h"
#include "ui/common/ui_context.h"
#include "ui/prefs/frmSelectGraphic.h"

namespace ui {

namespace t = core::prefs_text;

namespace {

// Reads each byte as one Latin-1 character, so the texts passed in must be Latin-1 or plain ASCII;
// a UTF-8 letter of two bytes would come out as two characters.
QString Q(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* Panel(QWidget* parent, const char* name, const QString& caption) {
    auto* panel = new QLabel(caption, parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setLineWidth(2);
    panel->setAlignment(Qt::AlignCenter);
    panel->setAutoFillBackground(true);
    return panel;
}

// Sets both colours in the widget's own palette. Without the auto-fill a label or frame would let
// its parent's background show through, and the Window colour would not be seen.
void Paint(QWidget* w, const QColor& back, const QColor& text) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::WindowText, text);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

}  // namespace

// Builds the four tabs, then the buttons, then loads the values. ShowValues() touches controls on
// every tab, so it must come after all the Build calls.
frmPreferences::frmPreferences(UiContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("frmPreferences");
    setWindowTitle(Q(t::kPreferencesTitle));
    // No control box: the buttons are the only ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    tabPreferences = new QTabWidget(this);
    tabPreferences->setObjectName("tabPreferences");
    std::array<QWidget*, 4> tabs{};
    // The tab titles and the Build calls below share this order, so index 0 is colours, 1 fonts, 2
    // settings and 3 the diary.
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        tabs[i] = new QWidget(tabPreferences);
        tabPreferences->addTab(tabs[i], Q(t::kTabs[i]));
    }
    BuildColoursTab(tabs[0]);
    BuildFontsTab(tabs[1]);
    BuildSettingsTab(tabs[2]);
    BuildDiaryTab(tabs[3]);

    QFont arialBold("Arial");
    arialBold.setPointSizeF(9.75);
    arialBold.setBold(true);
    cmdSavePrefs = new QPushButton(Q(t::kSave), this);
    cmdSavePrefs->setObjectName("cmdSavePrefs");
    cmdSavePrefs->setFont(arialBold);
    cmdCancelPrefs = new QPushButton(Q(t::kCancel), this);
    cmdCancelPrefs->setObjectName("cmdCancelPrefs");
    cmdCancelPrefs->setFont(arialBold);
    cmdDefaults = new QPushButton(Q(t::kDefaults), this);
    cmdDefaults->setObjectName("cmdDefaults");
    imgSavePrefs = MakePictureButton(this, "imgSavePrefs", QStyle::SP_DialogSaveButton);
    imgCancelPrefs = MakePictureButton(this, "imgCancelPrefs", QStyle::SP_DialogCancelButton);

    auto* column = new QGridLayout;
    column->addWidget(imgSavePrefs, 0, 0);
    column->addWidget(cmdSavePrefs, 0, 1);
    column->addWidget(imgCancelPrefs, 1, 0);
    column->addWidget(cmdCancelPrefs, 1, 1);
    column->addWidget(cmdDefaults, 2, 0, 1, 2);
    column->setRowStretch(3, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(tabPreferences, 1);
    layout->addLayout(column);

    connect(cmdSavePrefs, &QPushButton::clicked, this, &frmPreferences::Save);
    connect(imgSavePrefs, &QToolButton::clicked, this, &frmPreferences::Save);
    connect(cmdCancelPrefs, &QPushButton::clicked, this, &QDialog::reject);
    connect(imgCancelPrefs, &QToolButton::clicked, this, &QDialog::reject);
    connect(cmdDefaults, &QPushButton::clicked, this, &frmPreferences::RestoreDefaults);

    // Loading: the dialog's own values from the header, then the controls.
    if (ctx_.state().OpenSlot > 0) {
        core::DiaryHeader header(ctx_.session.Open().header);
        prefs_ = core::LoadPreferences(header);
    } else {
        core::RestoreDefaults(prefs_);
    }
    ShowValues();
    tabPreferences->setCurrentIndex(t::kOpeningTab);
    // Sizes are given in twips, 1440 to the inch. At 96 dots per inch a pixel is 15 twips, so 7080
    // by 4230 becomes 472 by 282 pixels.
    setMinimumSize(platform::TwipsToPixelsX(7080), platform::TwipsToPixelsY(4230));
    PrepareDialog(this, ctx_.state().ProgramDir);
}

// Builds the item choices on the left and the two colour boxes with the sample on the right. No
// choice is checked here: the handler paints boxes and a sample that are created further down, so
// the first check is left to ShowValues().
void frmPreferences::BuildColoursTab(QWidget* tab) {
    auto* heading = new QLabel(Q(t::kChangableItems), tab);
    auto* frame = new QGroupBox(tab);
    frame->setObjectName("fraColors");
    auto* choices = new QVBoxLayout(frame);
    for (std::size_t i = 0; i < optcolors.size(); ++i) {
        optcolors[i] = new QRadioButton(Q(t::kColourChoices[i]), frame);
        optcolors[i]->setObjectName(QString("optcolors(%1)").arg(i));
        choices->addWidget(optcolors[i]);
        // Moving from one radio button to another signals both of them, one going off and one
        // going on. The test on the new state makes the handler run once, for the newly chosen
        // item.
        connect(optcolors[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) ChooseColourItem(static_cast<int>(i));
        });
    }
    auto* grid = new QGridLayout;
    const std::array<std::string_view, 2> captions = {t::kBackgroundColor, t::kTextColor};
    // Row 0 is the background and row 1 the text colour. ChangeColour() and ChooseColourItem()
    // depend on the same numbering.
    for (std::size_t i = 0; i < 2; ++i) {
        shpColorBox[i] = new QFrame(tab);
        shpColorBox[i]->setObjectName(QString("shpColorBox(%1)").arg(i));
        shpColorBox[i]->setFrameShape(QFrame::Box);
        shpColorBox[i]->setFixedSize(platform::TwipsToPixelsX(600), platform::TwipsToPixelsY(300));
        cmdChange[i] = new QPushButton(Q(t::kEllipsis), tab);
        cmdChange[i]->setObjectName(QString("cmdChange(%1)").arg(i));
        cmdChange[i]->setFixedWidth(platform::TwipsToPixelsX(400));
        grid->addWidget(new QLabel(Q(captions[i]), tab), static_cast<int>(i), 0);
        grid->addWidget(shpColorBox[i], static_cast<int>(i), 1);
        grid->addWidget(cmdChange[i], static_cast<int>(i), 2);
        connect(cmdChange[i], &QPushButton::clicked, this,
                [this, i] { ChangeColour(static_cast<int>(i)); });
    }
    pnlSample = Panel(tab, "pnlSample", Q(t::kSample));
    pnlSample->setMinimumHeight(platform::TwipsToPixelsY(500));
    grid->addWidget(pnlSample, 2, 0, 1, 3);
    grid->setRowStretch(3, 1);

    auto* layout = new QGridLayout(tab);
    layout->addWidget(heading, 0, 0);
    layout->addWidget(frame, 1, 0);
    layout->addLayout(grid, 1, 1);
}

// Builds the font choices, the read-only labels for name, size, bold and italic, and the sample.
// As on the colour tab, no item is checked yet, because ChooseFontItem() writes to labels created
// after the radio buttons.
void frmPreferences::BuildFontsTab(QWidget* tab) {
    auto* heading = new QLabel(Q(t::kChangableItems), tab);
    auto* frame = new QGroupBox(tab);
    frame->setObjectName("fraFonts");
    auto* choices = new QVBoxLayout(frame);
    for (std::size_t i = 0; i < optFont.size(); ++i) {
        optFont[i] = new QRadioButton(Q(t::kFontChoices[i]), frame);
        optFont[i]->setObjectName(QString("optFont(%1)").arg(i));
        choices->addWidget(optFont[i]);
        connect(optFont[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) ChooseFontItem(static_cast<int>(i));
        });
    }
    lblFont = new QLabel(tab);
    lblFont->setObjectName("lblFont");
    lblFont->setFrameShape(QFrame::Panel);
    lblFont->setFrameShadow(QFrame::Sunken);
    cmdFontChange = new QPushButton(Q(t::kEllipsis), tab);
    cmdFontChange->setObjectName("cmdFontChange");
    cmdFontChange->setFixedWidth(platform::TwipsToPixelsX(400));
    connect(cmdFontChange, &QPushButton::clicked, this, &frmPreferences::ChangeFont);

    auto* styles = new QFrame(tab);
    styles->setObjectName("pnlFontStyle");
    styles->setFrameShape(QFrame::Panel);
    styles->setFrameShadow(QFrame::Raised);
    auto* styleGrid = new QGridLayout(styles);
    lblFontSize = new QLabel(styles);
    lblFontSize->setObjectName("lblFontSize");
    lblFontBold = new QLabel(styles);
    lblFontBold->setObjectName("lblFontBold");
    lblFontItalic = new QLabel(styles);
    lblFontItalic->setObjectName("lblFontItalic");
    const std::array<std::string_view, 3> names = {t::kSizeLabel, t::kBoldLabel, t::kItalicLabel};
    // Kept in the same order as the captions above, so each value lands under its own heading.
    const std::array<QLabel*, 3> values = {lblFontSize, lblFontBold, lblFontItalic};
    for (int i = 0; i < 3; ++i) {
        styleGrid->addWidget(new QLabel(Q(names[static_cast<std::size_t>(i)]), styles), 0, i,
                             Qt::AlignCenter);
        values[static_cast<std::size_t>(i)]->setAlignment(Qt::AlignCenter);
        styleGrid->addWidget(values[static_cast<std::size_t>(i)], 1, i, Qt::AlignCenter);
    }
    pnlFontSample = Panel(tab, "pnlFontSample", Q(t::kSample));
    pnlFontSample->setMinimumHeight(platform::TwipsToPixelsY(600));

    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(new QLabel(Q(t::kFontLabel), tab));
    fontRow->addWidget(lblFont, 1);
    fontRow->addWidget(cmdFontChange);
    auto* right = new QVBoxLayout;
    right->addLayout(fontRow);
    right->addWidget(styles);
    right->addWidget(pnlFontSample);
    right->addStretch();

    auto* layout = new QGridLayout(tab);
    layout->addWidget(heading, 0, 0);
    layout->addWidget(frame, 1, 0, Qt::AlignTop);
    layout->addLayout(right, 1, 1);
}

// Lays the check boxes out in columns of four, filled from top to bottom: switch 3 is at row 3 of
// column 0, switch 4 at row 0 of column 1 and switch 5 at row 1 of column 1. The index is also the
// position in prefs_.switches.
void frmPreferences::BuildSettingsTab(QWidget* tab) {
    auto* layout = new QGridLayout(tab);
    for (std::size_t i = 0; i < chkSettings.size(); ++i) {
        chkSettings[i] = new QCheckBox(Q(t::kSwitchCaptions[i]), tab);
        chkSettings[i]->setObjectName(QString("chkSettings(%1)").arg(i));
        layout->addWidget(chkSettings[i], static_cast<int>(i % 4), static_cast<int>(i / 4));
    }
}

// Builds the name, password, date format and graphic rows. Name and password are labels, not edit
// fields, and change through the dialog behind the name button.
void frmPreferences::BuildDiaryTab(QWidget* tab) {
    auto* heading = new QLabel(Q(t::kPersonalInformation), tab);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);

    auto sunken = [tab](const char* name) {
        auto* label = new QLabel(tab);
        label->setObjectName(name);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        return label;
    };
    lblName = sunken("lblName");
    lblPassword = sunken("lblPassword");
    cmdChangeName = new QPushButton(Q(t::kEllipsis), tab);
    cmdChangeName->setObjectName("cmdChangeName");
    cmdChangeName->setFixedWidth(platform::TwipsToPixelsX(400));
    connect(cmdChangeName, &QPushButton::clicked, this, &frmPreferences::ChangeName);

    cboDate = new QComboBox(tab);
    cboDate->setObjectName("cboDate");
    // The row number itself is what prefs_.dateFormat holds, so the box must keep the order of
    // kDateFormats.
    for (const t::DateFormatChoice& choice : t::kDateFormats) cboDate->addItem(Q(choice.display));

    picSelectGraphic = new QLabel(tab);
    picSelectGraphic->setObjectName("picSelectGraphic");
    picSelectGraphic->setFrameShape(QFrame::Panel);
    picSelectGraphic->setFrameShadow(QFrame::Sunken);
    picSelectGraphic->setAlignment(Qt::AlignCenter);
    // The fixed size matters before the dialog is laid out: ShowGraphic() runs in the constructor
    // and scales the picture to this label's contents.
    picSelectGraphic->setFixedSize(platform::TwipsToPixelsX(800), platform::TwipsToPixelsY(1000));
    cmdSelectGraphic = new QPushButton(Q(t::kEllipsis), tab);
    cmdSelectGraphic->setObjectName("cmdSelectGraphic");
    cmdSelectGraphic->setFixedWidth(platform::TwipsToPixelsX(400));
    connect(cmdSelectGraphic, &QPushButton::clicked, this, &frmPreferences::SelectGraphic);

    auto* grid = new QGridLayout(tab);
    grid->addWidget(heading, 0, 0, 1, 3);
    grid->addWidget(new QLabel(Q(t::kNameLabel), tab), 1, 0);
    grid->addWidget(lblName, 1, 1);
    grid->addWidget(cmdChangeName, 1, 2);
    grid->addWidget(new QLabel(Q(t::kPasswordLabel), tab), 2, 0);
    grid->addWidget(lblPassword, 2, 1);
    grid->addWidget(new QLabel(Q(t::kDateFormatLabel), tab), 3, 0);
    grid->addWidget(cboDate, 3, 1);
    grid->addWidget(new QLabel(Q(t::kEntryGraphicLabel), tab), 4, 0, Qt::AlignTop);
    grid->addWidget(picSelectGraphic, 4, 1, Qt::AlignLeft);
    grid->addWidget(cmdSelectGraphic, 4, 2, Qt::AlignTop);
    grid->setColumnStretch(1, 1);
}

// Copies prefs_ into the controls, both on loading and after the defaults are restored. It
// overwrites check boxes and date format, so changes made there must be in prefs_ before the call.
void frmPreferences::ShowValues() {
    for (std::size_t i = 0; i < chkSettings.size(); ++i)
        chkSettings[i]->setChecked(prefs_.switches[i]);
    lblName->setText(platform::ToQString(prefs_.ownerName));
    // Shows one star for each byte of the password, so a password of five bytes appears as five
    // stars and its text is not put on screen.
    lblPassword->setText(QString(static_cast<qsizetype>(prefs_.password.size()), QLatin1Char('*')));
    cboDate->setCurrentIndex(prefs_.dateFormat);
    ShowGraphic();
    optcolors[0]->setChecked(true);
    optFont[0]->setChecked(true);
    // Called directly because checking a button that is already checked sends no signal. After
    // restoring defaults with item 0 selected, the boxes and the sample would otherwise keep the
    // old colours; the same holds for the font line below.
    ChooseColourItem(0);
    ChooseFontItem(0);
}

void frmPreferences::showEvent(QShowEvent* event) {
    // Each activation shows the first items and gives the pointer back.
    optcolors[0]->setChecked(true);
    optFont[0]->setChecked(true);
    // Repeated here for the same reason as in ShowValues(): the radio button may already be on,
    // and then no signal repaints the tab.
    ChooseColourItem(0);
    ChooseFontItem(0);
    // Takes one override cursor off Qt's stack, such as a wait cursor set before the dialog was
    // opened. The test keeps the call from being made when there is none.
    if (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
    QDialog::showEvent(event);
}

// Makes an item the current one and repaints both boxes and the sample from it. ChangeColour()
// calls it again for the same item to show a new colour.
void frmPreferences::ChooseColourItem(int item) {
    colourItem_ = item;
    // at() throws on an index outside the array, so item must be a valid position in
    // prefs_.colours.
    const core::ColourPair& pair = prefs_.colours.at(static_cast<std::size_t>(item));
    const auto which = static_cast<core::ColourItem>(item);
    const core::ColourPair fallback = core::DefaultColours(which);
    // Each half of the pair has its own fallback, so an item with a stored background and no
    // usable text colour shows the stored one beside the default one.
    const QColor back = FromWindowsColor(core::ColourOr(pair.back, fallback.back), palette());
    const QColor text = FromWindowsColor(core::ColourOr(pair.text, fallback.text), palette());
    // Both roles get the same colour because a plain frame draws its outline in the WindowText
    // colour; the box thus shows as one even patch.
    Paint(shpColorBox[0], back, back);
    Paint(shpColorBox[1], text, text);
    Paint(pnlSample, back, text);
}

// Lets the user pick the background (0) or the text colour (any other value) of the current item.
void frmPreferences::ChangeColour(int which) {
    core::ColourPair& pair = prefs_.colours.at(static_cast<std::size_t>(colourItem_));
    // A reference into prefs_, so the assignment after the dialog changes the working copy itself.
    // Returning on Cancel leaves it as it was.
    std::string& text = which == 0 ? pair.back : pair.text;
    const core::ColourPair fallback =
        core::DefaultColours(static_cast<core::ColourItem>(colourItem_));
    // The dialog opens on the colour in effect, which is the default when none is stored.
    const QColor present = FromWindowsColor(
        core::ColourOr(text, which == 0 ? fallback.back : fallback.text), palette());
    QColorDialog dialog(present, this);
    dialog.setObjectName("dlgColor");
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted) return;
    // Colours are kept as text, so the choice is first turned into a Windows colour value and then
    // into its decimal digits.
    text = core::DecimalColour(ToWindowsColor(dialog.selectedColor()));
    ChooseColourItem(colourItem_);
}

// Makes a font item the current one and fills the labels and the sample from it. The labels show
// the stored fields, whereas the sample is drawn with the look that FontLookOf() works out for
// this item.
void frmPreferences::ChooseFontItem(int item) {
    fontItem_ = item;
    const core::FontChoice& font = prefs_.fonts.at(static_cast<std::size_t>(item));
    lblFont->setText(platform::ToQString(core::Trim(font.name)));
    lblFontSize->setText(platform::ToQString(core::Trim(font.size)));
    lblFontBold->setText(Q(core::StyleOn(font.bold) ? t::kStyleOn : t::kStyleOff));
    lblFontItalic->setText(Q(core::StyleOn(font.italic) ? t::kStyleOn : t::kStyleOff));
    pnlFontSample->setFont(
        ToQFont(core::FontLookOf(font, static_cast<core::FontItem>(item)), this->font()));
}

// Opens on the look the sample shows and writes the choice back to the current item field by
// field, after the user has accepted.
void frmPreferences::ChangeFont() {
    core::FontChoice& font = prefs_.fonts.at(static_cast<std::size_t>(fontItem_));
    QFontDialog dialog(
        ToQFont(core::FontLookOf(font, static_cast<core::FontItem>(fontItem_)), this->font()),
        this);
    dialog.setObjectName("dlgFont");
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setOption(QFontDialog::ScalableFonts);
    if (dialog.exec() != QDialog::Accepted) return;
    const QFont chosen = dialog.selectedFont();
    std::optional<std::string> name = platform::FromQString(chosen.family());
    // A family whose name the diary cannot hold keeps the one there was.
    if (name) font.name = core::Trim(*name);
    // Qt reports a point size of -1 for a font whose size was set in pixels. The whole-number size
    // is tried next, and if that is not positive either, the stored size stays.
    const double points = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : chosen.pointSize();
    if (points > 0) font.size = core::SizeText(points);
    // The styles are stored as the words True and False, not as flags; ChooseFontItem() reads them
    // back through core::StyleOn().
    font.bold = chosen.bold() ? "True" : "False";
    font.italic = chosen.italic() ? "True" : "False";
    // Reads the item again from prefs_, so the labels and the sample show what was really kept,
    // including an old family name.
    ChooseFontItem(fontItem_);
}

void frmPreferences::ChangeName() {
    // Nothing is stored until Save.
    const std::optional<core::NameAndPassword> answer = ShowNameAndPasswordDialog(ctx_);
    if (!answer) return;
    // Both values are trimmed before they go into prefs_, so blanks around a name or password are
    // not kept and the stars count the trimmed length.
    prefs_.ownerName = core::Trim(answer->name);
    prefs_.password = core::Trim(answer->password);
    lblName->setText(platform::ToQString(prefs_.ownerName));
    lblPassword->setText(QString(static_cast<qsizetype>(prefs_.password.size()), QLatin1Char('*')));
}

void frmPreferences::SelectGraphic() {
    // Opens on the graphic chosen so far; Cancel keeps both the name and the
    // preview.
    frmSelectGraphic dialog(ctx_, prefs_.graphic, this);
    // The result of exec() is not used; whether there is a choice is told by Chosen(), which is
    // empty when the user made none.
    dialog.exec();
    if (!dialog.Chosen()) return;
    prefs_.graphic = *dialog.Chosen();
    const QPixmap& picture = dialog.ChosenPicture();
    // The chosen name is kept even when no picture comes with it. The preview is then emptied, so
    // it does not go on showing the previous graphic.
    if (picture.isNull()) {
        picSelectGraphic->clear();
    } else {
        // Fits the picture inside the label without distorting it: a square picture in this
        // upright box is limited by the width and leaves room above and below.
        picSelectGraphic->setPixmap(picture.scaled(picSelectGraphic->contentsRect().size(),
                                                   Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
}

// Loads the preview for the name in prefs_. The label is cleared first, so both early returns
// leave it empty and no older picture remains.
void frmPreferences::ShowGraphic() {
    picSelectGraphic->clear();
    if (prefs_.graphic.empty()) return;
    const QPixmap picture =
        LoadProgramPicture(ctx_.platform.files, ctx_.state().ProgramDir, prefs_.graphic);
    // A picture that cannot be shown leaves the preview empty; the entry
    // window reports it when it applies the appearance.
    if (picture.isNull()) return;
    picSelectGraphic->setPixmap(picture.scaled(picSelectGraphic->contentsRect().size(),
                                               Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Puts the defaults into the working copy and shows them; the header is untouched until Save().
void frmPreferences::RestoreDefaults() {
    // Takes in the check boxes and the date format first. Whatever core::RestoreDefaults() leaves
    // alone then comes back as the user had set it, not as it was loaded.
    prefs_ = Values();
    core::RestoreDefaults(prefs_);
    ShowValues();
}

// Returns the full set of preferences: prefs_ with the check boxes and the date format laid over
// it, since those two are not written to prefs_ when they change. It leaves prefs_ itself
// unchanged.
core::Preferences frmPreferences::Values() const {
    core::Preferences p = prefs_;
    for (std::size_t i = 0; i < chkSettings.size(); ++i)
        p.switches[i] = chkSettings[i]->isChecked();
    p.dateFormat = cboDate->currentIndex();
    return p;
}

// Writes the preferences to the open diary and closes the dialog when that has worked.
void frmPreferences::Save() {
    // With no slot open there is no header to write, so the dialog closes as rejected and saved_
    // is not set.
    if (ctx_.state().OpenSlot <= 0) {
        reject();
        return;
    }
    // The new values go into a copy of the header. The session gets it through ReplaceHeader(), so
    // a failed write does not leave edited values in the session's header by way of this function.
    std::string header = ctx_.session.Open().header;
    core::DiaryHeader h(header);
    core::SavePreferences(Values(), h);
    const core::Status written = core::ReplaceHeader(ctx_.session, header);
    if (!written.Ok()) {
        // Not stored: the dialog stays for another try or Cancel.
        core::ShowIfAny(ctx_.platform.messages, written);
        return;
    }
    // Set after the header has been stored, so it does not become true for a failed try.
    saved_ = true;
    accept();
}

// Save and Cancel both end here, and the window is hidden and the one behind it repainted before
// the base class closes the dialog.
void frmPreferences::done(int result) {
    HideAndRepaint(this, ctx_);
    QDialog::done(result);
}

}  // namespace ui
