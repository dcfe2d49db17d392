/*
 * Turns text into its stored form and back by adding numbers to character codes or subtracting
 * them, the numbers coming from digits in a header table or from a 30-value key. Both header
 * directions and the entry encipher share one shift loop and differ in how the next offset is
 * picked; the entry decipher has its own block loop, which must stay the exact inverse. Offsets
 * depend on the place counted from the first character, so both directions must start at the same
 * character.
 */
#include "core/storage/ciphers.h"

#include <algorithm>
#include <array>

#include "core/common/text.h"
#include "core/storage/diary_file.h"

namespace core {

namespace {

// The header table position of each character: 2, 4, ..., 28, then 1, 3,
// ..., 29 over and over. A blank moves the position on like any character.
int NextTablePosition(int p) {
    // Starting from 0, the even positions are visited once: 28 + 2 gives 30, which wraps to 1, and
    // 29 + 2 gives 31, which wraps to 1 again.
    p += 2;
    return p >= 30 ? 1 : p;
}

// With the table "1234", p = 2 gives 23 and p = 4 gives 40, since a place past the end or a
// non-digit counts as 0.
int TableOffset(std::string_view table, int p) {
    auto digit = [&](int pos) {
        if (pos < 1 || static_cast<std::size_t>(pos) > table.size()) return 0;
        char c = table[static_cast<std::size_t>(pos - 1)];
        return c >= '0' && c <= '9' ? c - '0' : 0;
    };
    return digit(p) * 10 + digit(p + 1);
}

// Shifts every character by +sign x offset; false (at the first character
// that would leave 0..255) when the shift cannot be represented.
template <typename OffsetOf>
bool Shift(std::string& text, int sign, bool blanksPass, OffsetOf offsetOf) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Fetched before the blank test because each call also advances the caller's key position;
        // skipping it would put every later character out of step.
        int offset = offsetOf(i);
        auto code = static_cast<unsigned char>(text[i]);
        if (blanksPass && code == ' ') continue;
        int shifted = code + sign * offset;
        if (shifted < 0 || shifted > 255) return false;
        text[i] = static_cast<char>(static_cast<unsigned char>(shifted));
    }
    return true;
}

std::optional<std::string> HeaderTransform(std::string_view text, std::string_view table,
                                           int sign) {
    std::string out(text);
    int p = 0;
    bool ok = Shift(out, sign, true, [&](std::size_t) {
        p = NextTablePosition(p);
        return TableOffset(table, p);
    });
    if (!ok) return std::nullopt;
    return out;
}

// Compared unsigned, so that codes above 127 are not taken for negative numbers and trimmed.
bool IsEdgeCharacter(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Blanks and control characters (codes below 32) removed at both ends.
std::string TrimBlanksAndControls(std::string_view text) {
    std::size_t from = 0;
    while (from < text.size() && IsEdgeCharacter(text[from])) ++from;
    std::size_t to = text.size();
    while (to > from && IsEdgeCharacter(text[to - 1])) --to;
    return std::string(text.substr(from, to - from));
}

CipherResult EntryTransform(std::string text, const EntryKeyValues& key, int sign) {
    // Shift works in place and may stop half-way, so it gets a copy and `text` stays whole for the
    // failure result.
    std::string out = text;
    int k = 0;
    bool ok = Shift(out, sign, false, [&](std::size_t) {
        k = k >= 30 ? 1 : k + 1;
        return key[static_cast<std::size_t>(k)];
    });
    if (!ok) return CipherResult{std::move(text), false};
    return CipherResult{std::move(out), true};
}

}  // namespace

std::optional<std::string> HeaderEncipher(std::string_view text, std::string_view table) {
    return HeaderTransform(text, table, +1);
}

std::optional<std::size_t> HeaderUnshiftablePlace(std::string_view text, std::string_view table) {
    int p = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        p = NextTablePosition(p);
        const auto code = static_cast<unsigned char>(text[i]);
        if (code != ' ' && code + TableOffset(table, p) > 255) return i;
    }
    return std::nullopt;
}

std::string HeaderDecipher(std::string_view text, std::string_view table) {
    auto out = HeaderTransform(text, table, -1);
    return out ? *out : std::string(kDecipherFailed);
}

CipherResult EntryEncipherText(std::string_view text, const EntryKeyValues& key) {
    return EntryTransform(TrimBlanksAndControls(text), key, +1);
}

CipherResult EntryDecipherText(std::string_view text, const EntryKeyValues& key) {
    CipherResult result;
    result.ok = EntryDecipherInto(text, key, result.text);
    return result;
}

bool EntryDecipherInto(std::string_view text, const EntryKeyValues& key, std::string& out) {
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ') --n;
    text = text.substr(0, n);
    out.resize(n);
    // The 30 key values repeated eight times (240 bytes, a whole number of
    // vector registers), with the check folded into one flag: the loop has
    // no branch and vectorises, which whole-diary walks (find, export,
    // print) feel.
    constexpr std::size_t kSpan = 240;
    // 240 is a multiple of 30, so every block starts again at key value 1; the copying doubles the
    // filled part from 30 to 60, 120 and 240.
    std::array<unsigned char, kSpan> shift{};
    for (std::size_t j = 0; j < 30; ++j) shift[j] = static_cast<unsigned char>(key[j + 1]);
    for (std::size_t filled = 30; filled < kSpan; filled *= 2)
        std::copy_n(shift.begin(), filled, shift.begin() + static_cast<std::ptrdiff_t>(filled));
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    unsigned char below = 0;
    for (std::size_t i = 0; i < n; i += kSpan) {
        const std::size_t m = std::min(kSpan, n - i);
        for (std::size_t j = 0; j < m; ++j) {
            // A code of 3 under a shift of 5 wraps to 254 in the output, and this flag is the only
            // trace of it.
            below |= static_cast<unsigned char>(in[i + j] < shift[j]);
            o[i + j] = static_cast<unsigned char>(in[i + j] - shift[j]);
        }
    }
    if (below != 0) {
        // The loop has overwritten `out` to the end by now, so the input is put back whole.
        out.assign(text);
        return false;
    }
    return true;
}

std::string UnshiftableCharacters(std::string_view text, const EntryKeyValues& key) {
    // Trimmed exactly as the encipher does, or the key positions would not match.
    const std::string trimmed = TrimBlanksAndControls(text);
    std::string found;
    int k = 0;
    for (char c : trimmed) {
        k = k >= 30 ? 1 : k + 1;
        if (static_cast<unsigned char>(c) + key[static_cast<std::size_t>(k)] > 255 &&
            found.find(c) == std::string::npos)
            found += c;
    }
    return found;
}

EntryKeyValues KeyValuesFromHeader(std::string_view header) {
    EntryKeyValues values{};
    for (std::size_t k = 1; k <= 30; ++k) {
        // Value 1 comes from characters 1 and 2, value 30 from 59 and 60; cell 0 stays 0.
        values[k] = static_cast<int>(NumberValue(Mid(header, 2 * k - 1, 2)));
    }
    return values;
}

std::string GenerateEntryKey(platform::Random& random) {
    std::string key;
    // The padding keeps each number two digits wide, 7 becoming "07", which KeyValuesFromHeader
    // relies on.
    for (int k = 0; k < 30; ++k) key += ZeroPad(random.Draw(1, 60), 2);
    return key;
}

}  // namespace core
