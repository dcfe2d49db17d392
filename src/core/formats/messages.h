#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/messages.h"

// Every text the open formats give the user, in one place so that the tool
// and the tests use the same words. Texts are UTF-8: they describe files
// outside the diary.
namespace core::formats_text {

// The same words for every count: scripts read the number out of it.
inline std::string Exported(std::size_t count) {
    return "Exported " + std::to_string(count) + " entries.";
}
inline constexpr std::string_view kImported = "Import successful.";

// One line per character that entered the diary in its notation.
inline std::string KeptCharacter(std::string_view utf8Char, std::string_view notation) {
    return std::string(utf8Char) + " kept as " + std::string(notation);
}

inline std::string UnknownFormat(std::string_view name, std::string_view known) {
    return "Unknown format \"" + std::string(name) + "\"; the formats are " + std::string(known) +
           ".";
}
inline std::string CannotWrite(std::string_view path) {
    return "The export could not be written to \"" + std::string(path) + "\".";
}
inline std::string CannotRead(std::string_view path) {
    return "\"" + std::string(path) + "\" could not be read.";
}
inline constexpr std::string_view kNotADirectory =
    "A RedNotebook data directory is a directory: the path names a file.";

// A source that is not what it claims: the file (UTF-8 path), where, why.
inline std::string NotOfFormat(std::string_view path, std::string_view format,
                               std::string_view where, std::string_view why) {
    return "\"" + std::string(path) + "\" is not a valid " + std::string(format) + " file (" +
           std::string(where) + "): " + std::string(why) + ". Nothing was imported.";
}
inline std::string AtLine(int line) { return "line " + std::to_string(line); }
inline std::string AtEntry(std::size_t n) { return "entry " + std::to_string(n); }

inline std::string TooLongTogether(std::string_view date) {
    return "The entry of " + std::string(date) +
           " would be too long once merged. Nothing was imported.";
}
inline std::string TooManyKeywords(std::string_view date) {
    return "The entry of " + std::string(date) +
           " would have more than ten keywords once merged. Nothing was imported.";
}
inline std::string TooManyEntries() {
    return "The diary cannot hold that many entries (at most 99998). Nothing was imported.";
}

inline platform::Message Refusal(std::string text) {
    return platform::Message{std::move(text), "Import", platform::Icon::Exclamation,
                             platform::Buttons::Ok};
}
inline platform::Message Failure(std::string text) {
    return platform::Message{std::move(text), "Error", platform::Icon::Critical,
                             platform::Buttons::Ok};
}

}  // namespace core::formats_text
