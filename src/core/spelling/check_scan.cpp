/*
 * Cuts a text into lower-case words. The position carries the scan from one NextWord call to the
 * next, and WordsOf repeats the call until an empty word comes back.
 */
#include "core/spelling/check_scan.h"

namespace core::spelling {

bool IsWordLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string NextWord(std::string_view text, std::size_t& position) {
    std::string word;
    while (true) {
        ++position;
        if (position > text.size()) return word;
        const char c = text[position - 1];
        if (IsWordLetter(c)) {
            word += static_cast<char>(c >= 'a' ? c : c - 'A' + 'a');
        } else if (!word.empty()) {
            // For "It's" this returns "it" with position 3; the next call runs off the end and
            // returns "s" with position 5.
            return word;
        }
    }
}

std::vector<std::string> WordsOf(std::string_view text) {
    std::vector<std::string> words;
    std::size_t position = 0;
    for (std::string w = NextWord(text, position); !w.empty(); w = NextWord(text, position)) {
        words.push_back(std::move(w));
    }
    return words;
}

}  // namespace core::spelling
