#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace core::utf8 {

// Reads the well-formed UTF-8 character at `pos` into `cp` and moves `pos`
// past it. False (nothing moved) for a stray, overlong or cut byte sequence,
// a surrogate or a value past U+10FFFF.
bool Next(std::string_view text, std::size_t& pos, char32_t& cp);
// True when the whole text is well-formed UTF-8.
bool IsValid(std::string_view text);
// Appends the UTF-8 form of `cp` (a scalar value).
void Append(std::string& out, char32_t cp);

}  // namespace core::utf8
