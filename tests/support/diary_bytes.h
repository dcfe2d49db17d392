#pragma once

// The one family of test fixtures for the diary's files: records, headers
// and both ciphers written from the file formats (docs/formats/diary-file.md,
// exported-entries.md, companion-files.md) by the tests themselves, never by
// the program's writers or ciphers, so that a fault there cannot hide in the
// fixture that checks it. Standard C++ only: core, tool and window tests
// share it.

#include <array>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace testfiles {

// The header table built into the program; only digits 1-30 are used.
inline constexpr std::string_view kHeaderTable =
    "110111011011101101110110111011011101101110110111011011101101";

// Values 1 to 30 used, as the program keeps them.
using KeyValues = std::array<int, 31>;

inline std::string Digits(long value, int width) {
    std::string s = std::to_string(value);
    while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
    return s;
}

// Left-aligned in `width`, blank-padded or cut.
inline std::string Field(std::string_view text, std::size_t width) {
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

inline std::string TrimBlanks(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

// The header cipher: character i takes the two table digits at p and p+1,
// p running 2, 4, ..., 28 for the first 14 characters, then 1, 3, ..., 29
// over and over; a blank stays a blank and moves p on. Nothing when a code
// would pass 255.
inline std::optional<std::string> HeaderEncipher(std::string_view plain,
                                                 std::string_view table = kHeaderTable) {
    std::string out;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const std::size_t p = i < 14 ? 2 * (i + 1) : 1 + 2 * ((i - 14) % 15);
        const int offset = (table[p - 1] - '0') * 10 + (table[p] - '0');
        const int code = static_cast<unsigned char>(plain[i]);
        if (plain[i] == ' ') {
            out += ' ';
        } else if (code + offset > 255) {
            return std::nullopt;
        } else {
            out += static_cast<char>(code + offset);
        }
    }
    return out;
}

// The reverse; nothing when a code would fall below 0.
inline std::optional<std::string> HeaderDecipher(std::string_view stored,
                                                 std::string_view table = kHeaderTable) {
    std::string out;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const std::size_t p = i < 14 ? 2 * (i + 1) : 1 + 2 * ((i - 14) % 15);
        const int offset = (table[p - 1] - '0') * 10 + (table[p] - '0');
        const int code = static_cast<unsigned char>(stored[i]);
        if (stored[i] == ' ') {
            out += ' ';
        } else if (code - offset < 0) {
            return std::nullopt;
        } else {
            out += static_cast<char>(code - offset);
        }
    }
    return out;
}

// The 30 key values of a header's first 60 characters.
inline KeyValues KeyOf(std::string_view header) {
    KeyValues key{};
    for (std::size_t k = 1; k <= 30 && 2 * k <= header.size(); ++k)
        key[k] = (header[2 * k - 2] - '0') * 10 + (header[2 * k - 1] - '0');
    return key;
}

// The entry cipher: ends trimmed of blanks and control characters, then
// character j shifted by key value ((j-1) mod 30) + 1. A text the key
// cannot encipher comes back trimmed and unchanged, as the program stores
// such an entry plain.
inline std::string EntryEncipher(std::string_view text, const KeyValues& key) {
    std::size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= 32) ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32) --last;
    const std::string trimmed(text.substr(first, last - first));
    std::string out;
    for (std::size_t j = 0; j < trimmed.size(); ++j) {
        const int code = static_cast<unsigned char>(trimmed[j]) + key[j % 30 + 1];
        if (code > 255) return trimmed;
        out += static_cast<char>(code);
    }
    return out;
}

// The reverse, with the right end trimmed; nothing when a code would fall
// below 0.
inline std::optional<std::string> EntryDecipher(std::string_view stored, const KeyValues& key) {
    std::size_t last = stored.size();
    while (last > 0 && stored[last - 1] == ' ') --last;
    std::string out;
    for (std::size_t j = 0; j < last; ++j) {
        const int code = static_cast<unsigned char>(stored[j]) - key[j % 30 + 1];
        if (code < 0) return std::nullopt;
        out += static_cast<char>(code);
    }
    return out;
}

inline std::string Le16(std::size_t n) {
    return std::string{static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF)};
}

// One record as the writers lay it out: count, then the text blank-padded
// to length - 2 (the count covers the blanks).
inline std::string RecordBytes(const std::string& text, int recordLength) {
    std::string padded = text;
    if (padded.size() < static_cast<std::size_t>(recordLength - 2))
        padded.resize(static_cast<std::size_t>(recordLength - 2), ' ');
    return Le16(padded.size()) + padded;
}

// One record whose count covers the text alone, blanks after it up to the
// record length: the same record to a reader, laid out differently.
inline std::string TightRecordBytes(const std::string& text, int recordLength) {
    std::string r = Le16(text.size()) + text;
    r.resize(static_cast<std::size_t>(recordLength), ' ');
    return r;
}

// The text of record n (count honoured), or nothing when the bytes do not
// hold it.
inline std::optional<std::string> RecordText(const std::string& bytes, int recordLength, long n) {
    const std::size_t at = static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(recordLength);
    if (at + 2 > bytes.size()) return std::nullopt;
    const std::size_t count =
        static_cast<unsigned char>(bytes[at]) |
        (static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8);
    if (at + 2 + count > bytes.size()) return std::nullopt;
    return bytes.substr(at + 2, count);
}

// A key of 30 values: `values` first, then 1, 2, ... by position.
inline std::string KeyText(const std::vector<int>& values = {}) {
    std::string key;
    for (int k = 0; k < 30; ++k) {
        key += Digits(
            k < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(k)] : k + 1, 2);
    }
    return key;
}

// The plain header of a new diary, all 708 characters, with the creation
// value of every field but those given.
struct NewHeader {
    std::string key = KeyText();
    std::string recordLength = "01000";  // the field as stored
    long lastRecord = 1;
    std::string owner = "Ann Example";
    std::string password = "secret";
};

inline std::string HeaderText(const NewHeader& n = {}) {
    std::string h;
    h += n.key;
    h += "XXXXXXXXXX";
    h += "X" + std::string(16, 'X');
    h += std::string(73, 'X');
    h += "0";
    h += Digits(n.lastRecord, 5);
    h += Field(n.recordLength, 5);
    h += Field(n.owner, 55);
    h += Field(n.password, 15);
    h += std::string(12, ' ');
    h += "10100110"
         "2";
    auto font = [&](const char* bold, const char* size) {
        h += Field("Arial", 65);
        h += bold;
        h += "False";
        h += size;
    };
    font("False", "010");
    font("True ", "010");
    font("False", "008");
    h += std::string(4, ' ');
    h += "0000"
         "0000"
         "4830"
         "7380";
    for (const char* c : {"&H00FFFFFF&", "&H00000000&", "&H00C0C0C0&", "&H00000000&", "&H00800080&",
                          "&H00FFFFFF&", "&H00C0C0C0&", "&H00000000&"}) {
        h += Field(c, 20);
    }
    h += Field("Swirl.bmp", 12);
    h += Field("dddd, mmmm d, yyyy", 20);
    return h;
}

// Replaces `width` characters at position `start` (from 1) of a header.
inline void SetField(std::string& header, int start, std::string_view value, int width) {
    header.replace(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(width),
                   Field(value, static_cast<std::size_t>(width)));
}

struct Entry {
    std::string date;  // "mm-dd-yyyy"
    bool enciphered = false;
    std::string text;

    bool operator==(const Entry&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Entry& e) {
    return os << e.date << (e.enciphered ? " [1] " : " [0] ") << '"' << e.text << '"';
}

// An entry record's text: date, flag, the text (trimmed, enciphered under
// `key` when flagged).
inline std::string StoredEntry(const Entry& e, const KeyValues& key) {
    std::string text = e.enciphered ? EntryEncipher(e.text, key) : TrimBlanks(e.text);
    return e.date + (e.enciphered ? "1" : "0") + text;
}

// A whole data file: the header enciphered in record 1 (trimmed, as the
// program stores it), then one record per entry.
inline std::string DiaryBytes(const std::string& header, const std::vector<Entry>& entries,
                              int recordLength) {
    const KeyValues key = KeyOf(header);
    std::string bytes =
        RecordBytes(HeaderEncipher(TrimBlanks(header)).value_or("<no header>"), recordLength);
    for (const Entry& e : entries) bytes += RecordBytes(StoredEntry(e, key), recordLength);
    return bytes;
}

// The plain header of an exported entries file, field by field.
inline std::string ExportHeaderText(long last, const std::string& recordLength,
                                    const std::string& key, const std::string& password = "") {
    std::string h = Digits(last, 5) + Field(recordLength, 5) + key;
    if (!password.empty()) h += Field(password, 15);
    return h;
}

// An exported entries file: the plain header as given (any length), the
// entries stored under `key`.
inline std::string ExportBytes(const std::string& plainHeader, const std::vector<Entry>& entries,
                               int recordLength, const KeyValues& key) {
    std::string bytes =
        RecordBytes(HeaderEncipher(plainHeader).value_or("<no header>"), recordLength);
    for (const Entry& e : entries) bytes += RecordBytes(StoredEntry(e, key), recordLength);
    return bytes;
}

// ---- reading back what a file means

// A diary file decoded: its entries in record order, or nothing when the
// bytes are not a whole diary (header, record length and count consistent,
// every record readable and deciphered).
inline std::optional<std::vector<Entry>> DecodeDiary(const std::string& bytes) {
    const auto stored = RecordText(bytes, 1, 1);
    if (!stored) return std::nullopt;
    const auto header = HeaderDecipher(TrimBlanks(*stored));
    if (!header || header->size() < 171) return std::nullopt;
    const long last = std::strtol(header->substr(161, 5).c_str(), nullptr, 10);
    const long length = std::strtol(header->substr(166, 5).c_str(), nullptr, 10);
    if (last < 1 || length < 13 || bytes.size() < static_cast<std::size_t>(length * last))
        return std::nullopt;
    const KeyValues key = KeyOf(*header);
    std::vector<Entry> entries;
    for (long r = 2; r <= last; ++r) {
        const auto text = RecordText(bytes, static_cast<int>(length), r);
        if (!text || text->size() < 11) return std::nullopt;
        Entry e{text->substr(0, 10), (*text)[10] == '1', TrimBlanks(text->substr(11))};
        if (e.enciphered) {
            const auto plain = EntryDecipher(text->substr(11), key);
            if (!plain) return std::nullopt;
            e.text = *plain;
        }
        entries.push_back(e);
    }
    return entries;
}

// A companion list as a reader takes it: the count record's number less one
// item records, each trimmed (records past the count are not read). A
// missing file and a file of no items mean the same.
inline std::string ListMeaning(const std::string& bytes, int recordLength) {
    if (bytes.empty()) return "list:";
    const auto count = RecordText(bytes, recordLength, 1);
    if (!count) return "<no count>";
    const long items = std::strtol(count->c_str(), nullptr, 10) - 1;
    std::string out = "list:";
    for (long r = 2; r <= items + 1; ++r) {
        const auto item = RecordText(bytes, recordLength, r);
        if (!item) return "<cut short>";
        out += "|" + TrimBlanks(*item);
    }
    return out;
}

// What a file means to a reader: a diary's header fields that carry the
// user's settings and every entry with text (a newest entry still empty is
// no content); a companion list's items; any other file byte for byte. The
// record count, record length and last-used mark are structure, not content.
inline std::string FileMeaning(const std::string& path, const std::string& bytes) {
    auto ends = [&](std::string_view tail) {
        return path.size() >= tail.size() &&
               path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
    };
    // A sealed list's items differ at every write (fresh nonces): its bytes.
    if ((ends(".qmb") || ends(".qmk")) && bytes.size() > 14 && bytes.compare(7, 7, " sealed") == 0)
        return "sealed list:" + bytes;
    if (ends(".qmb")) return ListMeaning(bytes, 47);
    if (ends(".qmk")) return ListMeaning(bytes, 212);
    if (!ends(".qmd")) return bytes;
    auto entries = DecodeDiary(bytes);
    if (!entries) return "<unreadable diary>";
    while (!entries->empty() && entries->back().text.empty()) entries->pop_back();
    const std::string header = HeaderDecipher(TrimBlanks(*RecordText(bytes, 1, 1))).value_or("");
    std::string out = "diary:" + header.substr(0, 160) + header.substr(171);
    for (const Entry& e : *entries) out += "|" + e.date + (e.enciphered ? "1" : "0") + e.text;
    return out;
}

}  // namespace testfiles
