#pragma once

#include <string>
#include <string_view>

#include "core/common/shared_state.h"

namespace core {

// StorageDir from "FileAccess"/"Directory"; when empty, `defaultDir` (the
// user's data directory), which is then saved there so that the
// command-line tool finds the same diaries. Always ends in "/".
std::string StorageDirFromSettings(platform::SettingsStore& settings,
                                   const std::string& defaultDir);

// Start-up repairs and the scan: ".qm1" names back to ".qmd" (never over an
// existing ".qmd"); an ".adj"
// beside its ".qmd" (an unfinished growth) removed, an ".adj" without its
// ".qmd" renamed back; what an interrupted export, import or conversion
// left put right (RepairExchangeLeftovers); then every ".qmd" whose header is valid is catalogued
// (50 at most), in the order the directory gives them (one listing; the
// files are read, never renamed, while they are scanned). Files that are left
// out keep their names. Returns false only when StorageDir is not a
// directory (the caller shows the fatal start-up message).
bool ScanDiaries(Session& session);

// One row of the open list: the owner's name as stored, the catalogue slot
// it opens and whether it carries the last-used mark.
struct OpenListRow {
    std::string owner;
    int slot = 0;
    bool lastUsed = false;
};
OpenListRow OpenListRowOf(const DiaryCatalog& catalog, int slot);
// The diary list item: file name, "   -   ", entries "0000#", "   -   ", owner.
std::string DiaryListItem(const DiaryCatalog& catalog, int slot);

// Whether `name` has the form of a data file name: "D", seven digits and
// ".qmd" (the letters in either case), with no directory.
bool IsDataFileName(std::string_view name);

// The slot whose OwnerName (trimmed) equals `name` (trimmed) without regard
// to case, or whose file name equals `name`; 0 when none.
int FindDiary(const DiaryCatalog& catalog, std::string_view name);

}  // namespace core
