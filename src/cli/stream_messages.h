#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/messages.h"

namespace cli {

// A text read from a file, for the terminal: UTF-8, with every control
// character (C0, DEL, and the C1 controls the code page's five unassigned
// bytes stand for) written as "\x" and two small hex digits of its byte, so
// that a name holding escape sequences cannot steer the terminal.
std::string PrintableUtf8(std::string_view cp1252);

// The tool's message boxes: each message is printed on one line of the error
// stream, in UTF-8, its line breaks as blanks. Questions are not printed;
// they get the answer the desktop's default button gives (Yes, OK).
class StreamMessageBoxes final : public platform::MessageBoxes {
  public:
    explicit StreamMessageBoxes(std::ostream& err) : err_(err) {}
    platform::Answer Show(const platform::Message& message) override;

    const std::vector<platform::Message>& Shown() const { return shown_; }

  private:
    std::ostream& err_;
    std::vector<platform::Message> shown_;
};

// A message text as one UTF-8 line: CR LF, CR and LF each become one blank.
std::string OneLine(const std::string& cp1252Text);

}  // namespace cli
