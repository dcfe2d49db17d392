#pragma once

#include <QObject>
#include <string_view>

class QWidget;

namespace ui {

struct UiContext;

// The help topic of a window or dialog of the program, by its objectName:
// the topic id in the help file, "" for a window whose F1 is the Contents
// command of its menus (the main window and the entry window), nothing for
// a name that is not a window of the program.
const char* HelpTopicOf(std::string_view objectName);

// Every window and dialog with a topic of its own, in the order of the table.
struct HelpTopicRow {
    const char* form;
    const char* topic;
};
const HelpTopicRow* HelpTopicRows(int* count);

// The F1 key in every window and dialog: opens the help viewer at the topic
// of the window the focus is in (of the window it belongs to, for a message
// or a common dialog). The main and entry windows keep F1 as the shortcut
// of their Contents command. Installed once on the application by main()
// (and by the tests that press F1); it reads the program directory when
// the key is pressed.
class HelpKey : public QObject {
  public:
    explicit HelpKey(UiContext& ctx);
    ~HelpKey() override;
    HelpKey(const HelpKey&) = delete;
    HelpKey& operator=(const HelpKey&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The topic for a key pressed in `widget`: its topic id, "" for the help
    // contents; false when F1 belongs to the window's own menus.
    bool TopicFor(QWidget* widget, const char** topic) const;

    UiContext& ctx_;
};

}  // namespace ui
