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

void RepairExchangeLeftovers(platform::FileSystem& files, const std::string& dir,
                             std::string_view table);

}  // namespace core
