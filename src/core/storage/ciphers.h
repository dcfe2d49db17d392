#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/shared_state.h"

namespace core {

inline constexpr std::string_view kDecipherFailed = "Something";

// HeaderCipher over a text; blanks pass unchanged. Nothing when a character
// would leave the range 0..255.
std::optional<std::string> HeaderEncipher(std::string_view text, std::string_view table);
// The place (from 0) of the first character of `text` that the header cipher
// cannot shift, or nothing when every character can be enciphered.
std::optional<std::size_t> HeaderUnshiftablePlace(std::string_view text, std::string_view table);
// "Something" when a character would fall below 0 (or above 255).
std::string HeaderDecipher(std::string_view text, std::string_view table);

using EntryKeyValues = std::array<int, 31>;  // values 1 to 30 used, each 1 to 60

struct CipherResult {
    std::string text;  // on failure: the (trimmed) input unchanged
    bool ok = true;
};

// EntryCipher without messages. Encipher trims blanks and the control
// characters (tab, line breaks) at both ends first: such a character may
// become a blank under the key and would be lost to the readers' trimming.
// Decipher trims only the right end, so a stored text that begins with a
// blank keeps it.
CipherResult EntryEncipherText(std::string_view text, const EntryKeyValues& key);
CipherResult EntryDecipherText(std::string_view text, const EntryKeyValues& key);
// EntryDecipherText into a buffer the caller keeps, for walks over many
// records. False when a character falls below 0: `out` then holds the
// (trimmed) input unchanged.
bool EntryDecipherInto(std::string_view text, const EntryKeyValues& key, std::string& out);

// The characters of `text` (trimmed as the encipher trims it) that the key
// cannot shift at their position, each once, in order of first appearance.
std::string UnshiftableCharacters(std::string_view text, const EntryKeyValues& key);

// Reads the 30 two-digit numbers of a header's first 60 characters.
EntryKeyValues KeyValuesFromHeader(std::string_view header);

// 60 characters: 30 random numbers from 1 to 60, each as two digits.
std::string GenerateEntryKey(platform::Random& random);

}  // namespace core
