#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// Texts in the core are Windows-1252 bytes, exactly as stored in the files.

// Removes leading and trailing blanks (code 32 only), as every reader of a
// record does.
std::string Trim(std::string_view text);
// The same without a copy: the part of `text` Trim would return.
std::string_view TrimView(std::string_view text);
std::string TrimRight(std::string_view text);

// Pads with blanks on the right to `width`; a longer text is left as it is.
std::string PadRight(std::string_view text, std::size_t width);

// A directory name ending in "/", ready for a file name to follow; an empty
// name stays empty (it means the current directory).
std::string WithSlash(std::string_view dir);
// Pads or cuts to exactly `width` characters.
std::string FitRight(std::string_view text, std::size_t width);

// A number with at least `digits` digits, zero-padded: ZeroPad(7, 5) is
// "00007" (the pattern "0000#").
std::string ZeroPad(long long value, int digits);

// Reads a whole number from the start of a text the way the old program's
// Val did: leading blanks skipped, digits taken until the first other
// character, blanks inside ignored. "1082 " and "01082" give 1082; a text
// without digits gives 0. Stops before overflow.
long long NumberValue(std::string_view text);

// Small letters of the ASCII and Windows-1252 letters.
std::string LowerCase(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
// First letter of every word capital, the others small.
std::string ProperCase(std::string_view text);

// Characters [from, from + count) counted from 1, clipped to the text, as
// the old Mid$ did; never throws.
std::string Mid(std::string_view text, std::size_t from, std::size_t count = std::string::npos);

}  // namespace core
