/*
 * Trims, pads, cuts, reads and changes the case of the core's Windows-1252 texts, byte by byte and
 * without the locale. The routines keep no state and hand back new strings, except TrimView, whose
 * result points into its argument's bytes and must not outlive them. Trim is built on TrimView,
 * and comparing without case goes through the same Lower table as LowerCase, so both agree on
 * which letters pair up.
 */
#include "core/common/text.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace core {

std::string TrimRight(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ') --n;
    return std::string(text.substr(0, n));
}

std::string_view TrimView(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    // i stops at the end at the latest, so n - i cannot wrap below zero; an all-blank text leaves
    // both there and gives an empty view.
    std::size_t n = text.size();
    // Records are padded with blanks to their length: the padding is skipped
    // eight at a time.
    while (n - i >= 8 && std::memcmp(text.data() + n - 8, "        ", 8) == 0) n -= 8;
    while (n > i && text[n - 1] == ' ') --n;
    return text.substr(i, n - i);
}

std::string Trim(std::string_view text) { return std::string(TrimView(text)); }

std::string WithSlash(std::string_view dir) {
    std::string out(dir);
    if (!out.empty() && out.back() != '/') out += '/';
    return out;
}

std::string PadRight(std::string_view text, std::size_t width) {
    std::string out(text);
    if (out.size() < width) out.append(width - out.size(), ' ');
    return out;
}

std::string FitRight(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, std::min(width, text.size())));
    // The cut above keeps out within width, so this subtraction cannot wrap.
    out.append(width - out.size(), ' ');
    return out;
}

std::string ZeroPad(long long value, int digits) {
    bool negative = value < 0;
    std::string s = std::to_string(negative ? -value : value);
    if (static_cast<int>(s.size()) < digits) s.insert(0, digits - s.size(), '0');
    // The sign comes on top of the digits: ZeroPad(-7, 3) is "-007".
    return negative ? "-" + s : s;
}

long long NumberValue(std::string_view text) {
    long long value = 0;
    bool seenDigit = false;
    for (char c : text) {
        if (c == ' ' || c == '\t') continue;
        if (c < '0' || c > '9') break;
        seenDigit = true;
        // Tested before the multiplication, so a number too long keeps the digits read so far.
        if (value > (std::numeric_limits<long long>::max() - 9) / 10) break;
        value = value * 10 + (c - '0');
    }
    return seenDigit ? value : 0;
}

namespace {

unsigned char Lower(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    // Windows-1252: Š Œ Ž and the Latin-1 capitals (not × at 0xD7).
    if (c == 0x8A || c == 0x8C || c == 0x8E) return c + 16;
    if (c == 0x9F) return 0xFF;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    return c;
}

// Undoes Lower for the same letters; ß (0xDF) and ÷ (0xF7) have no partner in either table and
// stay.
unsigned char Upper(unsigned char c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c == 0x9A || c == 0x9C || c == 0x9E) return c - 16;
    if (c == 0xFF) return 0x9F;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    return c;
}

}  // namespace

std::string LowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(Lower(static_cast<unsigned char>(c)));
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) { return LowerCase(a) == LowerCase(b); }

std::string ProperCase(std::string_view text) {
    std::string out(text);
    bool startOfWord = true;
    for (char& ch : out) {
        auto c = static_cast<unsigned char>(ch);
        // Nothing but these four starts a new word: "o'neil-smith" becomes "O'neil-smith".
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            startOfWord = true;
            continue;
        }
        ch = static_cast<char>(startOfWord ? Upper(c) : Lower(c));
        startOfWord = false;
    }
    return out;
}

std::string Mid(std::string_view text, std::size_t from, std::size_t count) {
    if (from == 0) from = 1;
    // substr throws when its start lies past the end, so that case is answered first.
    if (from > text.size()) return {};
    return std::string(text.substr(from - 1, count));
}

}  // namespace core
