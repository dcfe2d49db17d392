/*
 * Deletes or recovers leftover files in a directory, and copies files under a partial name that a
 * rename makes final. Failed removals are ignored.
 */
#include "core/storage/leftovers.h"

#include "core/storage/diary_file.h"
#include "core/storage/messages.h"

namespace core {

namespace text = storage_messages;

void RemoveExportScratch(platform::FileSystem& files, const std::string& dir) {
    // The name is appended directly, so dir must already end with a separator.
    const std::string scratch = dir + std::string(text::kExportScratchName);
    if (files.Exists(scratch)) (void)files.Remove(scratch);
}

void RepairExchangeLeftovers(platform::FileSystem& files, const std::string& dir,
                             std::string_view table) {
    RemoveExportScratch(files, dir);

    const std::string swapped = dir + std::string(text::kSwapName);
    if (files.Exists(swapped)) {
        std::string deciphered;
        // A swap file that cannot be read or lacks a valid header stays under its own name.
        if (ReadHeaderFile(files, swapped, table, deciphered) == platform::FileError::None &&
            IsValidHeader(deciphered)) {
            (void)files.Rename(swapped, dir + NextDataFileName(files, dir));
        }
    }

    const std::string temporary = dir + std::string(text::kImportTempName);
    if (files.Exists(temporary)) (void)files.Remove(temporary);

    for (const char* unfinished : {".dbk~", ".dbv~", ".qmb~", ".qmk~"})
        for (const std::string& name : files.List(dir, unfinished)) (void)files.Remove(dir + name);
}

platform::FileError CopyWhole(platform::FileSystem& files, const std::string& from,
                              const std::string& to) {
    // For "a.dbk" the copy grows in "a.dbk~", an ending the repair above deletes.
    const std::string partial = to + "~";
    platform::FileError e = files.Copy(from, partial);
    if (e == platform::FileError::None) e = files.Rename(partial, to);
    // A failed rename also discards the finished copy; e still holds the earlier error.
    if (e != platform::FileError::None && files.Exists(partial)) (void)files.Remove(partial);
    return e;
}

}  // namespace core
