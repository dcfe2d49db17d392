/*
 * Builds the bytes of the main word list from plain text. Each line is split into letter runs,
 * which gather in a sorted set while the counters record what was changed or dropped. The set is
 * then laid out under its letter headers, and only then is the index written out, since it needs
 * the final record positions.
 */
#include "core/spelling/main_list_builder.h"

#include <set>
#include <vector>

#include "core/common/text.h"
#include "core/spelling/check_scan.h"
#include "core/spelling/word_lists.h"

namespace core::spelling {

namespace {

bool AllWordLetters(std::string_view s) {
    for (char c : s) {
        if (!IsWordLetter(c)) return false;
    }
    return !s.empty();
}

}  // namespace

MainListBuild BuildMainList(std::istream& input) {
    MainListBuild build;
    std::set<std::string> words;
    auto take = [&](std::string_view part) {
        std::string word;
        for (char c : part) word += static_cast<char>(c >= 'a' ? c : c - 'A' + 'a');
        // Storing a single letter would repeat its group header: "it's" stores "it" and only
        // counts "s".
        if (word.size() == 1) {
            ++build.singleLetters;
        } else if (word.size() > kMainLongest) {
            ++build.tooLong;
        } else if (!words.insert(word).second) {
            ++build.duplicates;
        }
    };
    std::string line;
    while (std::getline(input, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed = Trim(line);
        if (trimmed.empty()) continue;
        ++build.lines;
        std::vector<std::string> parts;
        std::string part;
        bool apostrophe = false, foreign = false, capital = false;
        for (char c : trimmed) {
            if (c == '\'') {
                apostrophe = true;
                if (!part.empty()) parts.push_back(part);
                part.clear();
            } else if (IsWordLetter(c)) {
                capital = capital || (c >= 'A' && c <= 'Z');
                part += c;
            } else {
                foreign = true;
            }
        }
        if (!part.empty()) parts.push_back(part);
        // Comes before the other counters, so a line left out here is not also counted as split or
        // lowered.
        if (foreign) {
            ++build.foreign;
            continue;
        }
        if (apostrophe) ++build.split;
        if (capital) ++build.lowered;
        for (const std::string& p : parts) {
            if (AllWordLetters(p)) take(p);
        }
    }
    build.words = words.size();

    // Headers and words in one ascending run; a header sorts before every
    // word of its letter.
    std::vector<std::string> records;
    std::array<long, 28> index{};
    auto next = words.begin();
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        // Taken before the header is added, so it is the header's own record number: with only
        // "ant" and "bee", 'b' stands two records after 'a'. A letter without words still gets its
        // header.
        index[static_cast<std::size_t>(letter - 'a' + 1)] =
            kFirstGroupRecord + static_cast<long>(records.size());
        records.emplace_back(1, letter);
        // One forward pass is enough because the set is sorted and holds only small letters; a
        // word starting with anything else would stop the pass for good.
        for (; next != words.end() && (*next)[0] == letter; ++next) records.push_back(*next);
    }
    // The final index entry holds the number of the last record, not a group's start.
    index[kCountRecord] = kFirstGroupRecord + static_cast<long>(records.size()) - 1;
    for (long k = 1; k <= kCountRecord; ++k) {
        build.bytes +=
            RecordBytes(PadRight(std::to_string(index[static_cast<std::size_t>(k)]), kMainLongest),
                        kMainRecordLength);
    }
    for (const std::string& r : records) {
        build.bytes += RecordBytes(PadRight(r, kMainLongest), kMainRecordLength);
    }
    return build;
}

}  // namespace core::spelling
