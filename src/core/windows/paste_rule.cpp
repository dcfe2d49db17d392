/*
 * Works out the text and the caret after a paste, from its arguments alone.
 */
#include "core/windows/paste_rule.h"

#include <algorithm>

#include "core/common/text.h"

namespace core {

PasteResult ApplyPasteRule(std::string_view text, std::size_t caret, std::string_view clipboard) {
    const std::string c = Trim(clipboard);
    const std::size_t n = text.size();
    const std::size_t p = std::min(caret, n);
    PasteResult r;
    // Tested first, so text[p] below stays inside the text; an empty text ends here too.
    if (p == n) {
        r.text = std::string(text) + c;
    } else if (p <= 1) {
        // Pasting "X" at 1 into "ab" gives "Xab".
        r.text = c + std::string(text);
    } else if (text[p] == '\r') {
        // The line break after the caret (CR LF) becomes two.
        std::size_t rest = std::min(p + 2, n);
        r.text = std::string(text.substr(0, p)) + c + "\r\n\r\n" + std::string(text.substr(rest));
    } else {
        r.text = std::string(text.substr(0, p)) + c + std::string(text.substr(p));
    }
    // "X" pasted at 2 into "abcd" puts the caret at 4.
    r.caret = std::min(p + c.size() + 1, r.text.size());
    return r;
}

}  // namespace core
