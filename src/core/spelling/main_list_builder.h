#pragma once

#include <cstddef>
#include <istream>
#include <string>

// Turns a plain word list, one word a line (Debian's wamerican), into the
// main list "words.qms". Used by the build's converter tool.
namespace core::spelling {

struct MainListBuild {
    std::string bytes;  // the whole "words.qms"
    std::size_t lines = 0;
    std::size_t words = 0;          // words stored (headers not counted)
    std::size_t lowered = 0;        // lines with capitals, stored in small letters
    std::size_t split = 0;          // lines with apostrophes, stored as their parts
    std::size_t foreign = 0;        // lines with characters outside a to z, left out
    std::size_t tooLong = 0;        // words over 20 letters, left out
    std::size_t singleLetters = 0;  // one-letter words: the group headers stand for them
    std::size_t duplicates = 0;     // words already taken
};

// Reads `input`: every line is trimmed of blanks and its line break; a line
// of the letters a to z in either case becomes one word in small letters; a
// line with apostrophes contributes each apostrophe-separated part (so that
// no word of the list is ever flagged in the pieces the checker's scan cuts
// it into); a line with any other character is left out, as are words of
// more than 20 letters. The words are sorted by character code, deduplicated
// and grouped by initial letter under one-letter headers, after the
// 27-record index, all records 22 bytes long with texts padded to 20.
MainListBuild BuildMainList(std::istream& input);

}  // namespace core::spelling
