#include "cli/stream_messages.h"

#include <ostream>

#include "core/common/cp1252.h"

namespace cli {

std::string OneLine(const std::string& cp1252Text) {
    std::string line;
    line.reserve(cp1252Text.size());
    for (std::size_t i = 0; i < cp1252Text.size(); ++i) {
        char c = cp1252Text[i];
        if (c == '\r' && i + 1 < cp1252Text.size() && cp1252Text[i + 1] == '\n') ++i;
        line += (c == '\r' || c == '\n') ? ' ' : c;
    }
    return core::Cp1252ToUtf8(line);
}

platform::Answer StreamMessageBoxes::Show(const platform::Message& message) {
    shown_.push_back(message);
    switch (message.buttons) {
        case platform::Buttons::YesNo:
        case platform::Buttons::YesNoCancel:
            return platform::Answer::Yes;
        case platform::Buttons::OkCancel:
            if (message.icon == platform::Icon::Question) return platform::Answer::Ok;
            break;
        case platform::Buttons::Ok:
            break;
    }
    err_ << OneLine(message.text) << '\n';
    err_.flush();
    return platform::Answer::Ok;
}

int StreamMessageBoxes::ExitCodeSince(std::size_t mark) const {
    int code = 0;
    for (std::size_t i = mark; i < shown_.size(); ++i) {
        if (shown_[i].icon == platform::Icon::Critical) return 3;
        if (shown_[i].icon != platform::Icon::Question) code = 1;
    }
    return code;
}

}  // namespace cli
