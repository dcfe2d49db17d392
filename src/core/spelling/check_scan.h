#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace core::spelling {

// The scan's word rule: a word is a run of the letters a to z in either
// case; every other character (blank, digit, apostrophe, hyphen, line break,
// letters outside a to z) ends it.
bool IsWordLetter(char c);

// Collects the next word after `position` (characters counted from 1, the
// last one examined; 0 before the first), in small letters. `position` is
// left at the character that ended the word, or one past the end of the text.
// An empty result means the text holds no further word.
std::string NextWord(std::string_view text, std::size_t& position);

// Where the word just collected stands, counted from 0: `position` minus its
// length minus one.
inline std::size_t WordStart(std::size_t position, std::size_t length) {
    return position - length - 1;
}

// Every word of a text, in order, in small letters.
std::vector<std::string> WordsOf(std::string_view text);

}  // namespace core::spelling
