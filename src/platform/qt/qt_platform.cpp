#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include "platform/qt/help_window.h"
#include "platform/qtcore/qstring_convert.h"

namespace platform {

// ---- messages

namespace {

// A box is as wide as its text; a short text under a longer title ("Date Not
// Set") leaves the window manager too little room to show the title whole.
// The room the title needs, with some for the frame's own buttons, becomes
// the box's least width.
void KeepTitleWhole(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int needed = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + 140;
    grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

Answer QtMessageBoxes::Show(const Message& message) {
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (message.icon) {
        case Icon::Critical:
            icon = QMessageBox::Critical;
            break;
        case Icon::Exclamation:
            icon = QMessageBox::Warning;
            break;
        case Icon::Information:
            icon = QMessageBox::Information;
            break;
        case Icon::Question:
            icon = QMessageBox::Question;
            break;
    }
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::Ok;
    QMessageBox::StandardButton escapeButton = QMessageBox::Ok;
    switch (message.buttons) {
        case Buttons::Ok:
            break;
        case Buttons::OkCancel:
            buttons = QMessageBox::Ok | QMessageBox::Cancel;
            escapeButton = QMessageBox::Cancel;
            break;
        case Buttons::YesNo:
            buttons = QMessageBox::Yes | QMessageBox::No;
            defaultButton = QMessageBox::Yes;
            escapeButton = QMessageBox::No;
            break;
        case Buttons::YesNoCancel:
            buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            defaultButton = QMessageBox::Yes;
            escapeButton = QMessageBox::Cancel;
            break;
    }
    // Not simply the active window: a dialog that has just hidden to show
    // its message may still be the active one for a moment, and a box
    // without a parent gives the keyboard to nobody when it closes.
    QMessageBox box(icon, ToQString(message.title), ToQString(message.text), buttons,
                    OpenerWindow());
    box.setDefaultButton(defaultButton);
    box.setEscapeButton(escapeButton);
    KeepTitleWhole(box);
    box.exec();
    // A box closed without a button (the window manager) counts as its
    // escape button.
    QAbstractButton* clicked = box.clickedButton();
    QMessageBox::StandardButton pressed =
        clicked ? box.standardButton(clicked) : QMessageBox::NoButton;
    if (pressed == QMessageBox::NoButton) pressed = escapeButton;
    switch (pressed) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        default:
            return Answer::Ok;
    }
}

// ---- clipboard

void QtClipboard::Clear() { QGuiApplication::clipboard()->clear(); }

void QtClipboard::SetText(const std::string& text) {
    QGuiApplication::clipboard()->setText(ToQString(text));
}

std::string QtClipboard::Text() const {
    const QString text = QGuiApplication::clipboard()->text();
    if (std::optional<std::string> whole = FromQString(text)) return *whole;
    // Character by character (a surrogate pair is one character), so that
    // each one the code page lacks becomes "?" and nothing else changes.
    QString kept;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString one(text[i]);
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            one += text[++i];
        }
        kept += FromQString(one) ? one : QStringLiteral("?");
    }
    return FromQString(kept).value_or(std::string());
}

// ---- help

QtHelpViewer::QtHelpViewer() = default;
QtHelpViewer::~QtHelpViewer() = default;

HelpWindow& QtHelpViewer::EnsureWindow() {
    if (!window_) window_ = std::make_unique<HelpWindow>();
    return *window_;
}

void QtHelpViewer::ShowContents(const std::string& helpFile) {
    HelpWindow& window = EnsureWindow();
    window.Load(QString::fromStdString(helpFile));
    window.ShowContents();
}

void QtHelpViewer::Search(const std::string& helpFile, const std::string& keyword) {
    HelpWindow& window = EnsureWindow();
    if (window.Load(QString::fromStdString(helpFile))) {
        window.Search(ToQString(keyword));
    } else {
        window.ShowContents();
    }
}

void QtHelpViewer::HelpOnHelp() { EnsureWindow().ShowHelpOnHelp(); }

void QtHelpViewer::ShowTopic(const std::string& helpFile, const std::string& topic) {
    HelpWindow& window = EnsureWindow();
    if (window.Load(QString::fromStdString(helpFile)) && window.ShowFileTopic(ToQString(topic))) {
        window.Present();
    } else {
        window.ShowContents();
    }
}

// ---- the bundle

QtPlatform::QtPlatform(const std::string& settingsFile)
    : settings_(settingsFile.empty() ? std::make_unique<QtSettingsStore>()
                                     : std::make_unique<QtSettingsStore>(settingsFile)),
      drives_(*settings_),
      platform_{messages_, clock_, clipboard_, *settings_, random_, files_, drives_, help_} {}

}  // namespace platform
