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

}  // namespace bench
