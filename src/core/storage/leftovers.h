#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"

namespace core {

// Puts right what an interrupted export, import or conversion left in the
// storage directory, before the diaries are scanned:
// - "dummyqmp.dmy", an export's unfinished file, is deleted;
// - "TmpDiary.tmp", an unfinished rebuilt or converted diary, is deleted
//   (the diary's own data file was never touched before its rename);
// - "Rename.qmx" holding a valid diary header is a diary's previous data left
//   by an interrupted swap: it is never deleted, but takes the first free
//   data-file name so that it is catalogued again.
// Deletes an export's unfinished "dummyqmp.dmy" in `dir`.
void RemoveExportScratch(platform::FileSystem& files, const std::string& dir);

// and a backup copy's or a bookmark or keyword list's unfinished
// "….dbk~", "….qmb~" or "….qmk~" is deleted (the file it was to replace is
// whole).
void RepairExchangeLeftovers(platform::FileSystem& files, const std::string& dir,
                             std::string_view table);

// Copies `from` to `to` whole: the copy is written beside it as `to` + "~"
// and renamed over `to` when complete, so a crash or a full disk keeps the
// earlier `to` and never leaves a partial file under its name. A failed
// copy's partial file is deleted.
platform::FileError CopyWhole(platform::FileSystem& files, const std::string& from,
                              const std::string& to);

}  // namespace core
