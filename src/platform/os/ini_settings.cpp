#include "platform/os/ini_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "platform/os/directories.h"
#include "platform/os/private_files.h"

namespace platform {
namespace {

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

std::string LowerAscii(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;  // a lone half of a pair
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The code points of a UTF-8 text; a broken sequence counts as U+FFFD.
std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
        char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = b < 0x80 || (b >= 0xC2 && b <= 0xF4);
        for (std::size_t k = 1; ok && k < n; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                ok = false;
            } else {
                cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
            }
        }
        out += ok ? cp : U'\uFFFD';
        i += ok ? n : 1;
    }
    return out;
}

// UTF-16 units (as QSettings' "%UXXXX" and "\x" escapes give them) to UTF-8.
std::string FromUtf16(const std::u16string& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(out, u);
    }
    return out;
}

std::string UnescapeKey(const std::string& s, std::size_t from, std::size_t to) {
    std::u16string units;
    std::size_t i = from;
    while (i < to) {
        const auto ch = static_cast<unsigned char>(s[i]);
        if (ch == '\\') {
            units += u'/';
            ++i;
            continue;
        }
        if (ch != '%' || i == to - 1) {
            units += static_cast<char16_t>(ch);  // other bytes are Latin-1
            ++i;
            continue;
        }
        std::size_t digits = 2;
        std::size_t first = i + 1;
        if (s[i + 1] == 'U') {
            ++first;
            digits = 4;
        }
        bool ok = first + digits <= to;
        unsigned value = 0;
        for (std::size_t k = 0; ok && k < digits; ++k) {
            ok = IsHex(s[first + k]);
            if (ok) value = value * 16 + static_cast<unsigned>(HexValue(s[first + k]));
        }
        if (!ok) {
            units += u'%';
            ++i;
            continue;
        }
        units += static_cast<char16_t>(value);
        i = first + digits;
    }
    return FromUtf16(units);
}

void ChopTrailingBlanks(std::string& s, std::size_t limit) {
    while (s.size() > limit && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
}

void AppendUnit(std::string& out, unsigned value) {
    AppendUtf8(out, static_cast<char32_t>(value & 0xFFFF));
}

// A value as QSettings reads it: blanks around it dropped, quotes removed,
// backslash escapes decoded, and unquoted commas splitting it into a list.
// Returns whether it is a list (then in `list`; else in `single`).
bool UnescapeValue(const std::string& s, std::size_t from, std::size_t to, std::string& single,
                   std::vector<std::string>& list) {
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;
    bool chopAtEnd = true;
    std::size_t i = from;
    auto skipBlanks = [&] {
        while (i < to && (s[i] == ' ' || s[i] == '\t')) ++i;
    };
    skipBlanks();
    std::size_t chopLimit = single.size();
    while (i < to) {
        const char c = s[i];
        if (c == '\\') {
            ++i;
            if (i >= to) {
                chopAtEnd = false;
                break;
            }
            const char e = s[i++];
            static const char kNamed[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                             {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                             {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
            bool named = false;
            for (const auto& pair : kNamed) {
                if (e == pair[0]) {
                    single += pair[1];
                    named = true;
                    break;
                }
            }
            if (!named && (e == 'x' || (e >= '0' && e <= '7'))) {
                const bool hex = e == 'x';
                if (hex && (i >= to || !IsHex(s[i]))) {
                    if (i >= to) {
                        chopAtEnd = false;
                        break;
                    }
                } else {
                    unsigned value = hex ? 0u : static_cast<unsigned>(e - '0');
                    while (i < to && (hex ? IsHex(s[i]) : (s[i] >= '0' && s[i] <= '7'))) {
                        value = hex ? value * 16 + static_cast<unsigned>(HexValue(s[i]))
                                    : value * 8 + static_cast<unsigned>(s[i] - '0');
                        ++i;
                    }
                    AppendUnit(single, value);
                    if (i >= to) {
                        chopAtEnd = false;
                        break;
                    }
                }
            } else if (!named && (e == '\n' || e == '\r') && i < to) {
                // An escaped line break joins lines; its partner byte goes too.
                if ((s[i] == '\n' || s[i] == '\r') && s[i] != e) ++i;
            }
            chopLimit = single.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                chopLimit = single.size();
            }
        } else if (c == ',' && !inQuotes) {
            if (!quoted) ChopTrailingBlanks(single, chopLimit);
            if (!isList) {
                isList = true;
                list.clear();
            }
            list.push_back(single);
            single.clear();
            quoted = false;
            ++i;
            skipBlanks();
            chopLimit = 0;
        } else {
            std::size_t j = i + 1;
            while (j < to && s[j] != '\\' && s[j] != '"' && s[j] != ',') ++j;
            single.append(s, i, j - i);
            i = j;
        }
    }
    if (chopAtEnd && !quoted) ChopTrailingBlanks(single, chopLimit);
    if (isList) list.push_back(single);
    return isList;
}

// QSettings' reading of the "@" forms of a text; nothing for "@Invalid()".
std::optional<std::string> FromVariantText(const std::string& s) {
    if (s.rfind('@', 0) != 0) return s;
    if (s == "@Invalid()") return std::nullopt;
    const std::string bytes = "@ByteArray(";
    if (s.size() > bytes.size() && s.rfind(bytes, 0) == 0 && s.back() == ')') {
        return s.substr(bytes.size(), s.size() - bytes.size() - 1);
    }
    if (s.rfind("@@", 0) == 0) return s.substr(1);
    return s;
}

std::optional<std::string> DecodeValue(const std::string& raw) {
    std::string single;
    std::vector<std::string> list;
    if (!UnescapeValue(raw, 0, raw.size(), single, list)) return FromVariantText(single);
    std::string joined;
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (k != 0) joined += ", ";
        joined += FromVariantText(list[k]).value_or(std::string());
    }
    return joined;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// One logical line of the file from `pos`: leading blanks skipped, ended by
// a line break or a ";" outside quotes, escaped line breaks and quoted ones
// kept inside. `equals` is the first "=" outside quotes, or npos.
bool NextLine(const std::string& d, std::size_t& pos, std::size_t& start, std::size_t& length,
              std::size_t& equals) {
    const std::size_t n = d.size();
    bool inQuotes = false;
    equals = std::string::npos;
    start = pos;
    while (start < n && IsBlank(d[start])) ++start;
    std::size_t i = start;
    while (i < n) {
        const char ch = d[i++];
        if (ch == '=') {
            if (!inQuotes && equals == std::string::npos) equals = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (ch == '\\') {
            if (i < n) {
                const char next = d[i++];
                if (i < n && ((next == '\n' && d[i] == '\r') || (next == '\r' && d[i] == '\n'))) {
                    ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else if (ch == ';') {
            if (i == start + 1) {
                // The blanks after a comment are skipped as at the start, so
                // an indented line after one is read as the rewrite writes it.
                while (i < n && d[i] != '\n' && d[i] != '\r') ++i;
                while (i < n && IsBlank(d[i])) ++i;
                start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    pos = i;
    length = i - start;
    return length > 0;
}

std::string TrimAscii(const std::string& s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && (IsBlank(s[b]) || s[b] == '\v' || s[b] == '\f')) ++b;
    while (e > b && (IsBlank(s[e - 1]) || s[e - 1] == '\v' || s[e - 1] == '\f')) --e;
    return s.substr(b, e - b);
}

std::string SectionHeader(const std::string& name) {
    if (name.empty()) return "General";
    std::string escaped = IniSettingsStore::EscapeKey(name);
    if (LowerAscii(escaped) == "general") return "%General";
    return escaped;
}

// Only a regular file is read: a pipe in its place would hang the program.
std::string ReadWhole(const std::string& path) {
    int fd = -1;
    if (OpenRegularFile(path, O_RDONLY, fd) != FileError::None) return {};
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

// Replaces the file in one step, so a reader never sees half of it. The new
// file is owner-only from its creation, whatever mode the old one had. False
// when the file was left as it was.
bool WriteWhole(const std::string& path, const std::string& text) {
    PrepareSettingsFolder(path);
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0600) == 0;
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) ok = false;
        done += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// How a raw text of the file ends, read as the lines are read: inside
// quotes, and in an escape with nothing to escape (a lone backslash, or one
// before a single line break, whose partner a following line break would
// become). Written before a line break, such a text would take the line
// break and the lines after it into itself.
struct Ending {
    bool inQuotes = false;
    std::size_t danglingEscape = 0;  // its bytes at the end
};
Ending EndingOf(const std::string& raw) {
    Ending ending;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\') {
            if (i + 1 == raw.size()) {
                ending.danglingEscape = 1;
            } else if (i + 2 == raw.size() && (raw[i + 1] == '\r' || raw[i + 1] == '\n')) {
                ending.danglingEscape = 2;
            }
            ++i;
        } else if (raw[i] == '"') {
            ending.inQuotes = !ending.inQuotes;
        }
    }
    return ending;
}

// A raw value as it can stand before a line break, reading the same: the
// dangling escape, which stood for nothing, goes; open quotes are closed;
// outside quotes an empty quoted text takes the escape's place, keeping the
// blanks before it as the escape kept them.
std::string EndedValue(const std::string& raw) {
    const Ending ending = EndingOf(raw);
    if (!ending.inQuotes && ending.danglingEscape == 0) return raw;
    std::string out = raw.substr(0, raw.size() - ending.danglingEscape);
    out += ending.inQuotes ? "\"" : "\"\"";
    return out;
}

}  // namespace

IniSettingsStore::IniSettingsStore(std::string iniFile) : file_(std::move(iniFile)) {
    Parse(ReadWhole(file_));
}

std::string IniSettingsStore::DefaultFile() {
    std::string base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home != nullptr && home[0] != '\0' ? home : "") + "/.config";
    }
    return base + "/" + kSettingsApplication + "/" + kSettingsApplication + ".ini";
}

std::string IniSettingsStore::EscapeKey(const std::string& utf8Key) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char32_t cp : DecodeUtf8(utf8Key)) {
        std::u16string units;
        if (cp >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(cp);
        }
        for (char16_t u : units) {
            if (u == u'/') {
                out += '\\';
            } else if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                       u == '_' || u == '-' || u == '.') {
                out += static_cast<char>(u);
            } else if (u <= 0xFF) {
                out += '%';
                out += kHex[u / 16];
                out += kHex[u % 16];
            } else {
                out += "%U";
                for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(u >> shift) & 0xF];
            }
        }
    }
    return out;
}

std::string IniSettingsStore::EscapeValue(const std::string& utf8Value) {
    // A text that begins with "@" would read as one of QSettings' typed forms.
    const std::string text = utf8Value.rfind('@', 0) == 0 ? "@" + utf8Value : utf8Value;
    std::string out;
    bool needsQuotes = false;
    bool escapeNextIfHex = false;
    auto hex = [](char32_t cp) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "\\x%x", static_cast<unsigned>(cp));
        return std::string(buf);
    };
    for (char32_t cp : DecodeUtf8(text)) {
        if (cp == ';' || cp == ',' || cp == '=') needsQuotes = true;
        // "\x1" followed by "2" would read back as "\x12".
        if (escapeNextIfHex && cp < 0x80 && IsHex(static_cast<char>(cp))) {
            out += hex(cp);
            continue;
        }
        escapeNextIfHex = false;
        switch (cp) {
            case U'\0':
                out += "\\0";
                escapeNextIfHex = true;
                break;
            case U'\a':
                out += "\\a";
                break;
            case U'\b':
                out += "\\b";
                break;
            case U'\f':
                out += "\\f";
                break;
            case U'\n':
                out += "\\n";
                break;
            case U'\r':
                out += "\\r";
                break;
            case U'\t':
                out += "\\t";
                break;
            case U'\v':
                out += "\\v";
                break;
            case U'"':
            case U'\\':
                out += '\\';
                out += static_cast<char>(cp);
                break;
            default:
                if (cp <= 0x1F) {
                    out += hex(cp);
                    escapeNextIfHex = true;
                } else {
                    AppendUtf8(out, cp);
                }
        }
    }
    if (needsQuotes || (!out.empty() && (out.front() == ' ' || out.back() == ' '))) {
        out = "\"" + out + "\"";
    }
    return out;
}

void IniSettingsStore::Parse(const std::string& text) {
    sections_.clear();
    std::size_t pos = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    std::size_t start = 0;
    std::size_t length = 0;
    std::size_t equals = 0;
    while (NextLine(text, pos, start, length, equals)) {
        if (text[start] == '[') {
            const std::size_t close = text.find(']', start);
            const std::size_t end =
                (close == std::string::npos || close >= start + length) ? start + length : close;
            Section section;
            section.rawName = TrimAscii(text.substr(start + 1, end - start - 1));
            const std::string lower = LowerAscii(section.rawName);
            if (lower == "general") {
                section.name.clear();
            } else if (lower == "%general") {
                section.name = section.rawName.substr(1);
            } else {
                section.name = UnescapeKey(section.rawName, 0, section.rawName.size());
            }
            sections_.push_back(std::move(section));
            continue;
        }
        if (equals == std::string::npos) continue;  // a comment or a stray line
        std::size_t keyEnd = equals;
        while (keyEnd > start && (text[keyEnd - 1] == ' ' || text[keyEnd - 1] == '\t')) --keyEnd;
        if (sections_.empty()) sections_.push_back(Section{"", "General", {}});
        Entry entry;
        entry.key = UnescapeKey(text, start, keyEnd);
        entry.rawKey = text.substr(start, keyEnd - start);
        entry.rawValue = text.substr(equals + 1, start + length - equals - 1);
        sections_.back().entries.push_back(std::move(entry));
    }
}

std::string IniSettingsStore::Render() const {
    std::string out;
    bool first = true;
    for (const Section& section : sections_) {
        if (!first) out += '\n';
        first = false;
        // A name that opens quotes has them closed after its bracket, where
        // the rest of a section's line is not read.
        out +=
            "[" + section.rawName + "]" + (EndingOf(section.rawName).inQuotes ? "\"" : "") + "\n";
        for (const Entry& entry : section.entries) {
            out += entry.rawKey + "=" + EndedValue(entry.rawValue) + "\n";
        }
    }
    return out;
}

std::string IniSettingsStore::Get(const std::string& section, const std::string& key,
                                  const std::string& fallback) const {
    const std::string wanted = section + "/" + key;
    const std::string* raw = nullptr;
    // A key given twice counts with its last value, as QSettings reads it.
    // QSettings never looks into "[General]" for a key of a section.
    for (const Section& s : sections_) {
        if (s.name.empty()) continue;
        for (const Entry& e : s.entries) {
            if (s.name + "/" + e.key == wanted) raw = &e.rawValue;
        }
    }
    if (raw == nullptr) return fallback;
    return DecodeValue(*raw).value_or(fallback);
}

bool IniSettingsStore::Set(const std::string& section, const std::string& key,
                           const std::string& value) {
    // Another program may have written the file since it was read.
    Parse(ReadWhole(file_));
    const std::string wanted = section + "/" + key;
    Entry* found = nullptr;
    for (Section& s : sections_) {
        if (s.name.empty()) continue;
        for (Entry& e : s.entries) {
            if (s.name + "/" + e.key == wanted) found = &e;
        }
    }
    if (found != nullptr) {
        found->rawValue = EscapeValue(value);
    } else {
        Section* home = nullptr;
        for (Section& s : sections_) {
            if (!section.empty() && s.name == section) home = &s;
        }
        if (home == nullptr) {
            sections_.push_back(Section{section, SectionHeader(section), {}});
            home = &sections_.back();
        }
        home->entries.push_back(Entry{key, EscapeKey(key), EscapeValue(value)});
    }
    return WriteWhole(file_, Render());
}

}  // namespace platform
