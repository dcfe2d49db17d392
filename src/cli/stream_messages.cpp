/*
 * Makes code page text fit for a terminal and answers message boxes without a user: Show prints a
 * notice through OneLine, which flattens line breaks before PrintableUtf8 converts and escapes the
 * rest.
 */
#include "cli/stream_messages.h"

#include <ostream>

#include "core/common/cp1252.h"

namespace cli {

std::string PrintableUtf8(std::string_view cp1252) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(cp1252.size());
    std::size_t run = 0;  // start of the bytes not yet converted
    for (std::size_t i = 0; i < cp1252.size(); ++i) {
        // As a signed char, a byte from 0x80 up would count as below 0x20.
        const auto b = static_cast<unsigned char>(cp1252[i]);
        const bool control =
            b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        if (!control) continue;
        out += core::Cp1252ToUtf8(cp1252.substr(run, i - run));
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 0x0F];
        run = i + 1;
    }
    out += core::Cp1252ToUtf8(cp1252.substr(run));
    return out;
}

std::string OneLine(const std::string& cp1252Text) {
    std::string line;
    line.reserve(cp1252Text.size());
    for (std::size_t i = 0; i < cp1252Text.size(); ++i) {
        char c = cp1252Text[i];
        // Skipping the LF leaves c as CR, so the pair gives one blank; LF CR gives two.
        if (c == '\r' && i + 1 < cp1252Text.size() && cp1252Text[i + 1] == '\n') ++i;
        line += (c == '\r' || c == '\n') ? ' ' : c;
    }
    return PrintableUtf8(line);
}

platform::Answer StreamMessageBoxes::Show(const platform::Message& message) {
    // Kept before the switch, so Shown also holds the questions that are not printed.
    shown_.push_back(message);
    switch (message.buttons) {
        case platform::Buttons::YesNo:
        case platform::Buttons::YesNoCancel:
            return platform::Answer::Yes;
        case platform::Buttons::OkCancel:
            // Without the question icon this is a notice, printed below.
            if (message.icon == platform::Icon::Question) return platform::Answer::Ok;
            break;
        case platform::Buttons::Ok:
            break;
    }
    err_ << OneLine(message.text) << '\n';
    err_.flush();
    return platform::Answer::Ok;
}

}  // namespace cli
