/*
 * Converts text between UTF-8 and Windows-1252, and line ends between CR LF and LF. Reading UTF-8
 * stops at the first character that is malformed or has no byte, and then gives no partial text;
 * writing it needs no failure path, since ToUnicode has a value for every byte. One table serves
 * both directions, so a byte turned into UTF-8 comes back as itself. AppendUtf8Lf changes encoding
 * and line ends in a single pass.
 */
#include "core/common/cp1252.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace core {
namespace {

// Code points of 0x80 to 0x9F; 0 marks the five codes Windows-1252 leaves
// undefined, which map to the C1 control of the same value.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t ToUnicode(unsigned char c) {
    if (c >= 0x80 && c <= 0x9F) {
        char32_t u = kHigh[c - 0x80];
        return u != 0 ? u : c;
    }
    return c;
}

// The zeros in the table cannot match the first test in the loop, as u is at least 0x80 by then.
// U+20AC gives 0x80 and U+0081 gives 0x81, but U+0080 gives nothing, because byte 0x80 belongs to
// the euro sign.
std::optional<unsigned char> FromUnicode(char32_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<unsigned char>(u);
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == u) return static_cast<unsigned char>(0x80 + i);
        if (kHigh[i] == 0 && u == 0x80 + i) return static_cast<unsigned char>(u);
    }
    return std::nullopt;
}

void AppendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        // U+20AC ends up here: E0 | 2, 80 | 02 and 80 | 2C make E2 82 AC.
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

}  // namespace

std::optional<std::string> Utf8ToCp1252(std::string_view utf8, std::string* badChar) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        auto c = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t u = 0;
        if (c < 0x80) {
            u = c;
        } else if ((c & 0xE0) == 0xC0) {
            u = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            u = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            u = c & 0x07;
            extra = 3;
        } else {
            if (badChar) *badChar = std::string(1, static_cast<char>(c));
            return std::nullopt;
        }
        // The sequence's last byte would be at i + extra. A text of just "E2 82" has 0 + 2 >= 2
        // and is refused before the loop below could read past the end.
        if (i + extra >= utf8.size() && extra > 0) {
            if (badChar) *badChar = std::string(utf8.substr(i));
            return std::nullopt;
        }
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(utf8[i + k]);
            if ((cc & 0xC0) != 0x80) {
                // Reports the k bytes that did fit, without the one that broke the sequence, which
                // may begin a character of its own.
                if (badChar) *badChar = std::string(utf8.substr(i, k));
                return std::nullopt;
            }
            u = (u << 6) | (cc & 0x3F);
        }
        // An overlong form ("C0 AF" for "/") is not UTF-8: refused, so a
        // character can never slip past a check in a disguise.
        constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (u < kLeast[extra]) {
            if (badChar) *badChar = std::string(utf8.substr(i, extra + 1));
            return std::nullopt;
        }
        // Surrogates and values above U+10FFFF need no test of their own: FromUnicode has no byte
        // for them.
        auto b = FromUnicode(u);
        if (!b) {
            if (badChar) *badChar = std::string(utf8.substr(i, extra + 1));
            return std::nullopt;
        }
        out += static_cast<char>(*b);
        i += extra + 1;
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size());
    // Runs of plain ASCII, most of any text, are copied whole.
    std::size_t i = 0;
    while (i < cp1252.size()) {
        std::size_t j = i;
        while (j < cp1252.size() && static_cast<unsigned char>(cp1252[j]) < 0x80) ++j;
        out.append(cp1252, i, j - i);
        if (j < cp1252.size()) AppendUtf8(out, ToUnicode(static_cast<unsigned char>(cp1252[j++])));
        i = j;
    }
    return out;
}

namespace {

// Whether eight bytes are all ASCII and none is a CR: such runs are copied
// as they are, eight bytes a step.
bool PlainWord(const char* p) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kTopBits = 0x8080808080808080u;
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    // The XOR turns each CR into 00, and the next line finds a 00 byte: 00 - 01 gives FF, whose
    // top bit survives the masks, while 'A' (41 ^ 0D = 4C) leaves 4B & B3 & 80 = 0. Byte order
    // does not matter.
    const std::uint64_t crs = word ^ (kOnes * '\r');
    const bool hasCr = ((crs - kOnes) & ~crs & kTopBits) != 0;
    return !hasCr && (word & kTopBits) == 0;
}

}  // namespace

// `text` must not point into `out`, whose buffer may move as it grows.
void AppendUtf8Lf(std::string& out, std::string_view text) {
    out.reserve(out.size() + text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = i;
        while (j + 8 <= text.size() && PlainWord(text.data() + j)) j += 8;
        // Finishes what the eight-byte steps leave: a tail shorter than eight bytes, or the plain
        // start of a word that holds a CR or a non-ASCII byte.
        while (j < text.size() && static_cast<unsigned char>(text[j]) < 0x80 && text[j] != '\r') {
            ++j;
        }
        out.append(text, i, j - i);
        if (j == text.size()) break;
        const auto c = static_cast<unsigned char>(text[j++]);
        if (c == '\r') {
            // A CR before an LF is dropped and the LF goes out with the next run; any other CR
            // stays, so "\r\r\n" becomes "\r\n".
            if (j == text.size() || text[j] != '\n') out += '\r';
        } else {
            AppendUtf8(out, ToUnicode(c));
        }
        i = j;
    }
}

std::string ToLf(std::string_view crlf) {
    std::string out;
    out.reserve(crlf.size());
    std::size_t i = 0;
    for (std::size_t cr = crlf.find("\r\n"); cr != std::string_view::npos;
         cr = crlf.find("\r\n", i)) {
        out.append(crlf, i, cr - i);
        i = cr + 1;  // the LF stays
    }
    out.append(crlf, i, std::string_view::npos);
    return out;
}

std::string ToCrLf(std::string_view lf) {
    std::string out;
    out.reserve(lf.size() + lf.size() / 16);
    for (std::size_t i = 0; i < lf.size(); ++i) {
        // Looks back in the input, so an LF that already has its CR gets no second one and text in
        // CR LF form comes out unchanged.
        if (lf[i] == '\n' && (i == 0 || lf[i - 1] != '\r')) out += '\r';
        out += lf[i];
    }
    return out;
}

}  // namespace core
