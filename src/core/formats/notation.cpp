/*
 * Carries text between UTF-8 and Windows-1252 without losing characters the code page lacks.
 * Writing tries the whole text first, then goes character by character and spells out what does
 * not fit. Reading looks for such spellings and copies the rest through the plain conversion. Both
 * directions ask Utf8ToCp1252 what fits, so the reader refuses a spelling the writer would not
 * have produced.
 */
#include "core/formats/notation.h"

#include <algorithm>
#include <cstdio>

#include "core/common/cp1252.h"
#include "core/formats/utf8.h"

namespace core {

namespace {

std::string Hex(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

bool Cp1252Holds(char32_t cp) {
    std::string one;
    utf8::Append(one, cp);
    return Utf8ToCp1252(one).has_value();
}

}  // namespace

// These are the guillemets as two-byte UTF-8; ToStoredKeeping writes them as the single bytes 0xAB
// and 0xBB.
std::string NotationOf(char32_t cp) { return "\xC2\xAB" + Hex(cp) + "\xC2\xBB"; }

std::optional<std::string> ToStoredKeeping(std::string_view utf8, std::vector<std::string>& kept) {
    // Most texts convert whole; only those that do not are taken apart.
    if (std::optional<std::string> whole = Utf8ToCp1252(utf8)) return whole;
    std::string out;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t from = pos;
        char32_t cp = 0;
        if (!utf8::Next(utf8, pos, cp)) return std::nullopt;
        const std::string_view one = utf8.substr(from, pos - from);
        if (std::optional<std::string> stored = Utf8ToCp1252(one)) {
            out += *stored;
            continue;
        }
        out += '\xAB';
        out += Hex(cp);
        out += '\xBB';
        // The search also covers what earlier calls left in `kept`, so one list can serve several
        // texts.
        if (std::find(kept.begin(), kept.end(), one) == kept.end()) kept.emplace_back(one);
    }
    return out;
}

std::string ToUtf8Restoring(std::string_view cp1252) {
    if (cp1252.find('\xAB') == std::string_view::npos) return Cp1252ToUtf8(cp1252);
    std::string out;
    std::size_t done = 0;
    std::size_t at = 0;
    while ((at = cp1252.find('\xAB', at)) != std::string_view::npos) {
        // «U+XXXX» with four to six capital hex digits.
        std::size_t p = at + 1;
        char32_t cp = 0;
        std::size_t digits = 0;
        bool ok = cp1252.substr(p, 2) == "U+";
        if (ok) {
            p += 2;
            // Reading up to seven digits lets an overlong number fail the count below, and 28 bits
            // still fit in cp.
            while (p < cp1252.size() && digits < 7) {
                const char h = cp1252[p];
                if (h >= '0' && h <= '9') {
                    cp = cp * 16 + static_cast<char32_t>(h - '0');
                } else if (h >= 'A' && h <= 'F') {
                    cp = cp * 16 + static_cast<char32_t>(h - 'A' + 10);
                } else {
                    break;
                }
                ++digits;
                ++p;
            }
            // «U+0041» stays as text because Windows-1252 holds A. «U+01F600» stays too: it has
            // six digits where Hex gives five.
            ok = digits >= 4 && digits <= 6 && p < cp1252.size() && cp1252[p] == '\xBB' &&
                 cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF) && !Cp1252Holds(cp) &&
                 Hex(cp).size() == digits + 2;  // one spelling per character
        }
        if (!ok) {
            // Step past this mark alone, since a real notation may begin right after it; the
            // skipped bytes are copied later from `done`.
            ++at;
            continue;
        }
        out += Cp1252ToUtf8(cp1252.substr(done, at - done));
        utf8::Append(out, cp);
        done = at = p + 1;
    }
    out += Cp1252ToUtf8(cp1252.substr(done));
    return out;
}

}  // namespace core
