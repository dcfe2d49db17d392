#pragma once

#include <string>

namespace platform {

enum class Icon { Critical, Exclamation, Information, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

// Text and title are in the diaries' code page (Windows-1252), as the core
// holds every text; the implementation converts for display.
struct Message {
    std::string text;
    std::string title;
    Icon icon = Icon::Information;
    Buttons buttons = Buttons::Ok;

    bool operator==(const Message&) const = default;
};

// Modal message boxes. Every message the program shows goes through here.
class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    virtual Answer Show(const Message& message) = 0;
};

}  // namespace platform
