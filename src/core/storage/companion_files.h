#pragma once

#include <string>
#include <vector>

#include "core/common/shared_state.h"
#include "core/storage/ciphers.h"
#include "core/storage/seal.h"
#include "platform/files.h"

namespace core {

enum class ListKind { Bookmarks, Keywords };

inline constexpr int kBookmarkRecordLength = 47;
inline constexpr int kKeywordRecordLength = 212;
inline constexpr int kScratchpadRecordLength = 2002;
inline constexpr int kScratchpadChars = 2000;
// A sealed diary's note is sealed into the same record, so it holds less.
inline constexpr std::size_t kMaxSealedPadNote =
    seal::LongestSealable(static_cast<std::size_t>(kScratchpadChars));
// What a sealed note is bound to in place of an entry's date.
inline constexpr std::string_view kSealedPadLabel = "scratchpad";

// Base name + ".qmb" / ".qmk" / ".qmp" for a data file name.
std::string CompanionName(const std::string& dataFileName, const std::string& extension);

// Reads a bookmark or keyword file into `items` (trimmed records 2..N). A
// missing file gives an empty list and None. A record 1 whose count exceeds
// the records the file holds is Damaged.
platform::FileError ReadListFile(platform::FileSystem& files, const std::string& path,
                                 ListKind kind, std::vector<std::string>& items);
// Writes the list back (records 2.., then record 1); the file is never shortened.
platform::FileError WriteListFile(platform::FileSystem& files, const std::string& path,
                                  ListKind kind, const std::vector<std::string>& items);
// Creates a list file holding only record 1 ("00001" and blanks) when missing.
platform::FileError CreateListFileIfMissing(platform::FileSystem& files, const std::string& path,
                                            ListKind kind);

// The scratchpad file at `path`, read (it must exist) and deciphered with
// `key`, or opened with `seal` when given. `ok` false: it does not.
platform::FileError ReadScratchpadAt(platform::FileSystem& files, const std::string& path,
                                     const EntryKeyValues& key, const seal::SealKeys* seal,
                                     std::string& text, bool& ok);
// Writes `text` trimmed as the note of the file at `path`, enciphered with
// `key`, or sealed with `seal` when given. Damaged, nothing written, when it
// cannot be enciphered or does not fit.
platform::FileError WriteScratchpadAt(platform::FileSystem& files, const std::string& path,
                                      const EntryKeyValues& key, const seal::SealKeys* seal,
                                      const std::string& text);

// The scratchpad of the open diary: created (2000 blanks) when missing,
// read and deciphered. No messages; deciphering failures give `ok` false.
platform::FileError ReadScratchpad(Session& session, std::string& text, bool& ok);
// Trims and enciphers `text` and writes it as record 1, blank-padded. A text
// the key cannot encipher (or longer than 2000 characters) is not written:
// Damaged, and the file keeps its note.
platform::FileError WriteScratchpad(Session& session, const std::string& text);

}  // namespace core
