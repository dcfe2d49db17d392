#include "core/shell/catalogue.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/common/text.h"
#include "core/storage/ciphers.h"
#include "core/storage/diary_file.h"
#include "core/storage/leftovers.h"
#include "core/storage/scratch_journal.h"
#include "core/storage/seal_store.h"

namespace core {
namespace {

// The name with its last character replaced, as the start-up repairs do it.
std::string WithLastChar(const std::string& name, char c) {
    std::string out = name;
    if (!out.empty()) out.back() = c;
    return out;
}

std::string BaseOf(const std::string& name) {
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

void RepairScanNames(platform::FileSystem& files, const std::string& dir) {
    for (const std::string& name : files.List(dir, ".qm1")) {
        // A data file of that name already there is a diary of its own and is
        // never replaced: the ".qm1" then stays as it is. A failed rename
        // leaves the file as it was; the scan goes on without it.
        const std::string repaired = WithLastChar(name, 'd');
        if (files.Exists(dir + repaired)) continue;
        (void)files.Rename(dir + name, dir + repaired);
    }
}

// A growth writes the whole new file as ".adj" and renames it over the data
// file in one step. An ".adj" beside its data file was never finished (the old
// diary is intact); one without its data file is the finished new diary whose
// rename was interrupted.
void RepairGrowthNames(platform::FileSystem& files, const std::string& dir) {
    for (const std::string& name : files.List(dir, ".adj")) {
        std::string dataName = BaseOf(name) + ".qmd";
        if (files.Exists(dir + dataName)) {
            (void)files.Remove(dir + name);
        } else {
            (void)files.Rename(dir + name, dir + dataName);
        }
    }
}

}  // namespace

std::string StorageDirFromSettings(platform::SettingsStore& settings,
                                   const std::string& defaultDir) {
    std::string dir = settings.Get("FileAccess", "Directory", "");
    if (!dir.empty()) return WithSlash(dir);
    dir = WithSlash(defaultDir);
    settings.Set("FileAccess", "Directory", dir);
    return dir;
}

bool ScanDiaries(Session& session) {
    platform::FileSystem& files = session.platform.files;
    const std::string& dir = session.state.StorageDir;
    DiaryCatalog& catalog = session.catalog;
    catalog.count = 0;
    if (dir.empty() || !files.IsDirectory(dir)) return false;

    RepairScanNames(files, dir);
    RepairGrowthNames(files, dir);
    const std::string table = HeaderTable(session.platform.settings);
    ScratchJournal::Sweep(files, dir);
    // A sealed details write's copies are looked at before the exchange's
    // repair deletes whatever list copy is left.
    RepairSealLeftovers(files, dir, table);
    RepairExchangeLeftovers(files, dir, table);
    // An export to the floppy drive (its default target) may have left its
    // unfinished file there.
    std::string floppy;
    if (session.platform.drives.Directory("A:", floppy) == platform::FileError::None &&
        floppy != dir) {
        RemoveExportScratch(files, floppy);
    }

    // One listing, in name order as the classic directory search gave it (a
    // POSIX listing comes in no defined order); files are only read here,
    // never renamed.
    std::vector<std::string> names = files.List(dir, ".qmd");
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return LowerCase(a) < LowerCase(b);
    });
    for (const std::string& name : names) {
        if (catalog.count >= kMaxDiaries) break;
        std::string deciphered;
        if (ReadHeaderFile(files, dir + name, table, deciphered) != platform::FileError::None) {
            continue;
        }
        if (deciphered == kDecipherFailed || !IsValidHeader(deciphered)) continue;
        ++catalog.count;
        CatalogSlot& slot = catalog.Slot(catalog.count);
        slot.header = std::move(deciphered);
        slot.fileName = name;
    }
    for (int i = catalog.count + 1; i <= kMaxDiaries; ++i) catalog.Slot(i) = CatalogSlot{};
    return true;
}

OpenListRow OpenListRowOf(const DiaryCatalog& catalog, int slot) {
    std::string header = catalog.Slot(slot).header;
    DiaryHeader h(header);
    return OpenListRow{TrimRight(h.Raw(field::OwnerName)), slot, h.Raw(field::LastUsedMark) == "1"};
}

std::string DiaryListItem(const DiaryCatalog& catalog, int slot) {
    std::string header = catalog.Slot(slot).header;
    DiaryHeader h(header);
    std::string item = Trim(catalog.Slot(slot).fileName);
    item += "   -   ";
    item += ZeroPad(h.LastRecord() - 1, 5);
    item += "   -   ";
    item += h.OwnerName();
    return item;
}

bool IsDataFileName(std::string_view name) {
    if (name.size() != 12 || (name[0] != 'D' && name[0] != 'd')) return false;
    for (std::size_t i = 1; i <= 7; ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
    }
    return EqualsNoCase(name.substr(8), ".qmd");
}

int FindDiary(const DiaryCatalog& catalog, std::string_view name) {
    const std::string wanted = Trim(name);
    if (wanted.empty()) return 0;
    for (int i = 1; i <= catalog.count; ++i) {
        std::string header = catalog.Slot(i).header;
        if (EqualsNoCase(DiaryHeader(header).OwnerName(), wanted)) return i;
    }
    for (int i = 1; i <= catalog.count; ++i) {
        if (EqualsNoCase(catalog.Slot(i).fileName, wanted)) return i;
    }
    return 0;
}

}  // namespace core
