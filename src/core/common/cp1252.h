#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// Windows-1252, the one code page of every stored text.

// Converts UTF-8 to Windows-1252. Returns nothing when a character has no
// Windows-1252 form (or the input is not UTF-8); `badChar` then receives
// that character, as UTF-8, so the user can be told which one.
std::optional<std::string> Utf8ToCp1252(std::string_view utf8, std::string* badChar = nullptr);

// Converts Windows-1252 to UTF-8. The five undefined codes (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) are passed through as the C1 controls of the same value
// so that a stored byte is never lost on the way out and back.
std::string Cp1252ToUtf8(std::string_view cp1252);

// Appends a stored text as it goes out: UTF-8, and CR LF as LF. The same as
// Cp1252ToUtf8(ToLf(text)), in one pass for texts of any length.
void AppendUtf8Lf(std::string& out, std::string_view cp1252CrLf);

// Line breaks: CR LF in stored texts, LF outside.
std::string ToLf(std::string_view crlf);
std::string ToCrLf(std::string_view lf);

}  // namespace core
