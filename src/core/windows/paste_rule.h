#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

struct PasteResult {
    std::string text;
    std::size_t caret = 0;  // characters before the caret afterwards
};

// The entry window's Paste on Windows-1252 texts with CR LF line breaks (a
// line break counts as two characters, as the caret position does). The
// clipboard text is trimmed of blanks and inserted at `caret`, a selection
// is never replaced:
// - caret at the end: the text, then the clipboard text;
// - caret at 0 or 1: the clipboard text in front of the whole text;
// - caret right before a CR: the clipboard text and two line breaks replace
//   the one line break;
// - otherwise inserted at the caret.
// The caret goes to `caret` + length of the clipboard text + 1, kept within
// the new text. A caret beyond the text counts as at its end.
PasteResult ApplyPasteRule(std::string_view text, std::size_t caret, std::string_view clipboard);

}  // namespace core
