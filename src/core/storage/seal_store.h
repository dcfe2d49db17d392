#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/status.h"
#include "core/storage/seal.h"
#include "platform/files.h"
#include "platform/settings_store.h"

namespace core {

// What went wrong with a seal, for callers that branch on it.
enum class SealCode {
    WrongPassword = 1,
    SealDamaged,
    SealWriteFailed,
    NotProtected,
    AlreadySealed,
    NotSealed,
    TooLong,
    OutOfMemory,
    RewriteFailed,
    DetailsDamaged
};

// The unfinished copies of a sealing and an unsealing: base name + these.
inline constexpr std::string_view kSealingCopy = ".sl~";
inline constexpr std::string_view kUnsealingCopy = ".us~";
// The bookmark and keyword files' new copies of a sealing and an unsealing.
inline constexpr std::string_view kSealingBookmarks = ".sb~";
inline constexpr std::string_view kSealingKeywords = ".sk~";
inline constexpr std::string_view kUnsealingBookmarks = ".ub~";
inline constexpr std::string_view kUnsealingKeywords = ".uk~";

// The seal file of the diary whose data file is `dataPath`: its base name
// and ".qmv".
std::string SealPathOf(const std::string& dataPath);

// The seal's backup copy beside a data file's backup copy "D0000001.dbk":
// "D0000001.dbv". Restoring a sealed diary takes both.
inline constexpr std::string_view kSealBackupExtension = ".dbv";
// Copies the seal file of the diary at `dataPath`, when it has one, whole to
// the backup copy `backupPath` ("….dbk") with the backup extension. A diary
// without a seal file removes a stale seal copy there, so that a classic
// backup is never paired with an old seal.
platform::FileError CopySealForBackup(platform::FileSystem& files, const std::string& dataPath,
                                      const std::string& backupPath);

// Whether a (deciphered) header is a sealed diary's: its password field holds
// the marker instead of a password.
bool IsSealedHeader(std::string_view header);

// Reads and parses a seal file. Failures: the file error (FileNotFound when
// there is none), Damaged with `problem` set when it is no seal file.
platform::FileError ReadSealFile(platform::FileSystem& files, const std::string& path,
                                 seal::SealFile& file, std::string* problem = nullptr);
// Writes the seal file whole: beside it as path + "~", then renamed over it.
platform::FileError WriteSealFile(platform::FileSystem& files, const std::string& path,
                                  const seal::SealFile& file);

// The failure of a seal file that could not be read (ReadSealFile's error):
// missing or damaged, or the drive's own failure with its message.
Status SealNotRead(platform::FileError e);

// The keys of the sealed diary at `dataPath` for `password` (Windows-1252,
// as typed). Refused with the wrong-password message; Failed when the seal
// file is missing or damaged.
Result<std::shared_ptr<const seal::SealKeys>> UnlockSeal(platform::FileSystem& files,
                                                         const std::string& dataPath,
                                                         std::string_view password);

// The chain head last written here for the diary of `identity`, kept in the
// settings store so that an older copy put back is noticed.
void RememberChain(platform::SettingsStore& settings, const seal::SealFile& file);
// True when the settings store knows a later chain head for this diary than
// `file` has.
bool OlderThanRemembered(const platform::SettingsStore& settings, const seal::SealFile& file);

// Records in the seal file that the entry of `date` now has the sealed text
// of `tag` (nothing: the entry is empty and out of the list). The chain of
// the file as found must hold, so that an altered list is never signed
// anew. Failed with the seal's message otherwise.
Status UpdateSeal(platform::FileSystem& files, platform::SettingsStore& settings,
                  const std::string& dataPath, const seal::SealKeys& keys, std::string_view date,
                  const std::optional<seal::Tag>& tag);

// The seal's list of a details file's stored items: the date and tag of
// each item of the sealed form, in file order. A classic item is not
// listed (a diary sealed before its details were reads them as they are).
std::vector<seal::ManifestItem> ListingOf(const std::vector<std::string>& stored);

// Takes a seal file of version 1 to the current version, its bookmark and
// keyword lists those of the details files beside `dataPath` as found. The
// chain is the caller's to compute.
void ListDetailsAsFound(platform::FileSystem& files, const std::string& dataPath,
                        seal::SealFile& file);

// Writes a sealed diary's bookmark and keyword files whole from the plain
// `bookmarks` and `keywords`, each item sealed anew, and the seal file
// listing them. The seal file as found must hold together. Both files are
// written as copies beside them ("….qmb~", "….qmk~") and flushed; the seal
// file that lists them is then put in place, the step that decides; then
// the copies are renamed over their files. Should the first rename fail, the
// seal file as it was goes back and nothing has changed; a copy left after
// that is renamed in at the next start (RepairSealLeftovers). With
// `settings`, the new chain head is remembered. Failed (SealWriteFailed with
// the file error) on any file failure, SealDamaged on a seal that does not
// hold.
Status WriteSealedDetails(platform::FileSystem& files, platform::SettingsStore* settings,
                          const std::string& dataPath, const seal::SealKeys& keys,
                          const std::vector<std::string>& bookmarks,
                          const std::vector<std::string>& keywords);

// Checks, before anything is written, that the seal file is there and whole.
Status CheckSealBeforeWrite(platform::FileSystem& files, const std::string& dataPath,
                            const seal::SealKeys& keys);

// Puts right what an interrupted sealing or unsealing left in `dir`: a
// sealed copy whose seal file is in place is renamed over its data file, any
// other unfinished copy is deleted, and a seal file beside a diary whose
// header is not sealed (an unsealing stopped after its rename) is removed.
// Then a sealing's bookmark or keyword copy beside a diary now sealed is
// renamed over its file (the seal file had come, so the sealing is
// finished), any other such copy is deleted; and a details write's copy
// ("….qmb~", "….qmk~") of the sealed form is renamed over its file when the
// seal file lists exactly its items (the seal file had come). Other such
// copies are left for RepairExchangeLeftovers, which deletes them.
void RepairSealLeftovers(platform::FileSystem& files, const std::string& dir,
                         std::string_view table);

}  // namespace core
