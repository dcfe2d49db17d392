#pragma once

// Builds diaries of a given size directly on disk, through the core's own
// header and record writers, so the benchmarks measure real files.

#include <cstdio>
#include <string>

#include "core/common/date.h"
#include "core/common/text.h"
#include "core/shell/create_diary.h"
#include "core/storage/ciphers.h"
#include "core/storage/diary_file.h"

namespace bench {

inline std::string KeyOf(int seed) {
    std::string key;
    for (int k = 0; k < 30; ++k) key += core::ZeroPad((seed * 7 + k * 13) % 60 + 1, 2);
    return key;
}

inline void PutRecord(std::FILE* f, const std::string& text, int recordLength) {
    std::string rec(static_cast<std::size_t>(recordLength), ' ');
    rec[0] = static_cast<char>(text.size() & 0xFF);
    rec[1] = static_cast<char>((text.size() >> 8) & 0xFF);
    rec.replace(2, text.size(), text);
    std::fwrite(rec.data(), 1, rec.size(), f);
}

// A diary of `entries` dated entries (one a day from 01-01-1990), each with
// about 400 characters of plain text, record length 1000.
inline bool MakeDiary(const std::string& path, const std::string& owner, long entries,
                      int seed = 1) {
    core::Placement placement;
    std::string header = core::BuildNewHeader(KeyOf(seed), owner, "", placement);
    core::DiaryHeader h(header);
    h.SetLastRecord(entries + 1);
    auto enciphered = core::HeaderEncipher(core::Trim(header), core::BuiltInHeaderTable());
    if (!enciphered) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    PutRecord(f, core::PadRight(*enciphered, 998), 1000);
    core::Date day(1990, 1, 1);
    std::string body;
    for (int i = 0; body.size() < 400; ++i) body += "The quick brown fox jumps over the lazy dog. ";
    for (long r = 0; r < entries; ++r) {
        PutRecord(f, core::PadRight(day.ToStored() + "0" + body, 998), 1000);
        day = day.AddDays(1);
    }
    return std::fclose(f) == 0;
}

// A diary of `entries` entries for the search benchmark: every other entry
// enciphered, texts of about 400 characters drawn from a small vocabulary
// with a fixed seed, so that "garden" stands in about a third of them and
// "zeppelin" in none. The same texts, plain, one entry a line, go to
// `plainPath` for grep.
inline bool MakeSearchDiary(const std::string& path, const std::string& plainPath,
                            const std::string& owner, long entries) {
    core::Placement placement;
    const std::string key = KeyOf(3);
    std::string header = core::BuildNewHeader(key, owner, "", placement);
    core::DiaryHeader h(header);
    h.SetLastRecord(entries + 1);
    auto enciphered = core::HeaderEncipher(core::Trim(header), core::BuiltInHeaderTable());
    if (!enciphered) return false;
    const core::EntryKeyValues keyValues = core::KeyValuesFromHeader(header);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::FILE* plain = std::fopen(plainPath.c_str(), "wb");
    if (f == nullptr || plain == nullptr) return false;
    PutRecord(f, core::PadRight(*enciphered, 998), 1000);
    static const char* const kWords[] = {
        "the",    "morning", "rain",    "walked", "to",     "town",   "and",   "back",
        "letter", "from",    "mother",  "quiet",  "day",    "work",   "was",   "long",
        "supper", "with",    "friends", "read",   "a",      "book",   "by",    "fire",
        "cold",   "wind",    "river",   "bridge", "market", "bought", "bread", "tea"};
    const std::size_t kCount = sizeof kWords / sizeof kWords[0];
    unsigned long state = 12345;
    auto next = [&state] {
        state = state * 1103515245ul + 12345ul;
        return (state >> 16) & 0x7FFF;
    };
    core::Date day(1990, 1, 1);
    for (long r = 0; r < entries; ++r) {
        std::string body;
        const bool withGarden = next() % 3 == 0;
        const std::size_t gardenAt = 100 + next() % 250;
        while (body.size() < 400) {
            if (withGarden && body.size() >= gardenAt && body.find("arden") == std::string::npos)
                body += (next() % 2 == 0) ? "Garden " : "garden ";
            std::string word = kWords[next() % kCount];
            if (body.empty() || body.back() == '.') word[0] = static_cast<char>(word[0] - 32);
            body += word;
            body += next() % 9 == 0 ? ". " : " ";
        }
        body = core::Trim(body);
        std::fwrite(body.data(), 1, body.size(), plain);
        std::fputc('\n', plain);
        const bool cipher = r % 2 == 1;
        const std::string stored = cipher ? core::EntryEncipherText(body, keyValues).text : body;
        PutRecord(f, core::PadRight(day.ToStored() + (cipher ? "1" : "0") + stored, 998), 1000);
        day = day.AddDays(1);
    }
    return std::fclose(plain) == 0 && std::fclose(f) == 0;
}

}  // namespace bench
