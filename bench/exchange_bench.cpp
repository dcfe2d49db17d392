// Builds the files the exchange ratios are measured on:
//   exchange_bench make DIR
// writes two diaries of 10,000 entries into DIR: "Mine" (D0000001.qmd, an
// entry every other day) and "Theirs" (D0000002.qmd), half of whose dates are
// Mine's and half fall between them. Entries are enciphered, ~400 characters.

#include <cstdio>
#include <string>

#include "bench/fixture.h"

namespace {

bool Make(const std::string& path, const std::string& owner, int seed, bool theirs) {
    core::Placement placement;
    std::string header = core::BuildNewHeader(bench::KeyOf(seed), owner, "", placement);
    core::DiaryHeader h(header);
    const long entries = 10000;
    h.SetLastRecord(entries + 1);
    const core::EntryKeyValues key = core::KeyValuesFromHeader(header);
    auto enciphered = core::HeaderEncipher(core::Trim(header), core::BuiltInHeaderTable());
    if (!enciphered) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    bench::PutRecord(f, core::PadRight(*enciphered, 998), 1000);
    std::string body;
    while (body.size() < 400) body += owner + " saw the quick brown fox jump over the lazy dog. ";
    const core::Date first(1990, 1, 1);
    for (long i = 0; i < entries; ++i) {
        // Mine: days 0, 2, 4...; Theirs: days 0, 1, 4, 5, 8, 9... (every
        // other one of Mine's dates, and the odd day after it).
        const long day = theirs ? (i / 2) * 4 + (i % 2) : i * 2;
        const std::string text = core::EntryEncipherText(body, key).text;
        bench::PutRecord(
            f, core::PadRight(first.AddDays(static_cast<int>(day)).ToStored() + "1" + text, 998),
            1000);
    }
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "make") {
        std::fprintf(stderr, "usage: exchange_bench make DIR\n");
        return 2;
    }
    const std::string dir = std::string(argv[2]) + "/";
    return Make(dir + "D0000001.qmd", "Mine", 3, false) &&
                   Make(dir + "D0000002.qmd", "Theirs", 11, true)
               ? 0
               : 1;
}
