#pragma once

#include <QString>
#include <QStyle>
#include <string>

class QDialog;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace ui {

struct UiContext;

// The common start of every dialog of the program: fixed size, the common
// dialog background from the program directory, centred on the screen.
void PrepareDialog(QDialog* dialog, const std::string& programDir);

// Centres a window on the screen now and again each time it is shown.
void KeepCentred(QWidget* window);

// The common end: hide, repaint the main window's bars and the entry window.
void HideAndRepaint(QDialog* dialog, UiContext& ctx);

// The picture beside a principal button, which does what the button does.
QToolButton* MakePictureButton(QWidget* parent, const QString& objectName,
                               QStyle::StandardPixmap picture);

// The row of a dialog's two principal buttons, each with its picture on its
// left, the pairs a little apart and kept to the right.
QHBoxLayout* PictureButtonRow(QToolButton* firstPicture, QPushButton* first,
                              QToolButton* secondPicture, QPushButton* second);

// A password box: masked, showing "*" for each character typed whatever
// the style would draw.
void MakePasswordBox(QLineEdit* box, int maxLength);

// Converts a typed text to the diaries' code page. When a character cannot
// be held, the user is told (through the platform's message boxes) and
// false is returned.
bool TypedText(UiContext& ctx, const QString& typed, std::string& text);

}  // namespace ui
