#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Characters that Windows-1252 cannot hold enter a diary in a visible,
// reversible notation, "«U+1F600»": the guillemets (0xAB, 0xBB) and U+ with
// the code point in four to six capital hex digits
// (docs/formats/open-formats.md). Only code points Windows-1252 lacks are
// written so, so that the way back is unambiguous for every text the program
// wrote itself.

// UTF-8 to Windows-1252, every character Windows-1252 lacks written in the
// notation; the UTF-8 of each such character is added to `kept` once, in
// order of first appearance. Nothing when the text is not valid UTF-8.
std::optional<std::string> ToStoredKeeping(std::string_view utf8, std::vector<std::string>& kept);

// Windows-1252 to UTF-8, every notation of a code point Windows-1252 lacks
// turned back into its character.
std::string ToUtf8Restoring(std::string_view cp1252);

// The notation of one code point ("«U+1F600»", as UTF-8, for the user).
std::string NotationOf(char32_t cp);

}  // namespace core
