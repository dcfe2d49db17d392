#pragma once

// Word lists built byte by byte from their record format, for the spelling
// tests of the core, the tool and the windows: a main list of 22-byte
// records, learned lists of 35-byte records.

#include <map>
#include <string>
#include <vector>

namespace spelling_test {

inline constexpr const char* kProgram = "/prog/";
inline const std::string kMainPath = std::string(kProgram) + "words.qms";
inline const std::string kLearnedPath = std::string(kProgram) + "wlearn.qms";

// One record: 16-bit little-endian count, the text, blanks to the length.
inline std::string Rec(const std::string& text, int recordLength) {
    std::string r;
    r += static_cast<char>(text.size() & 0xFF);
    r += static_cast<char>(text.size() >> 8);
    r += text;
    r.resize(static_cast<std::size_t>(recordLength), ' ');
    return r;
}

inline std::string Padded(const std::string& text, std::size_t width) {
    std::string t = text;
    if (t.size() < width) t.resize(width, ' ');
    return t;
}

// A list whose groups hold `words` (each group's words as given, so a test
// may put them out of order), texts padded to `pad`.
inline std::string ListBytes(const std::map<char, std::vector<std::string>>& words,
                             int recordLength, std::size_t pad) {
    std::vector<std::string> body;
    std::vector<long> index(28, 0);
    for (char c = 'a'; c <= 'z'; ++c) {
        index[static_cast<std::size_t>(c - 'a' + 1)] = 28 + static_cast<long>(body.size());
        body.emplace_back(1, c);
        auto it = words.find(c);
        if (it != words.end()) body.insert(body.end(), it->second.begin(), it->second.end());
    }
    index[27] = 27 + static_cast<long>(body.size());
    std::string bytes;
    for (int k = 1; k <= 27; ++k) {
        bytes += Rec(Padded(std::to_string(index[static_cast<std::size_t>(k)]), pad), recordLength);
    }
    for (const std::string& w : body) bytes += Rec(Padded(w, pad), recordLength);
    return bytes;
}

inline std::string MainBytes(const std::map<char, std::vector<std::string>>& words) {
    return ListBytes(words, 22, 20);
}
inline std::string LearnedBytes(const std::map<char, std::vector<std::string>>& words) {
    return ListBytes(words, 35, 33);
}

// Record `n` (from 1) of a file's bytes.
inline std::string RecordOf(const std::string& bytes, long n, int recordLength) {
    return bytes.substr(static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(recordLength),
                        static_cast<std::size_t>(recordLength));
}

}  // namespace spelling_test
