#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace core {

namespace seal {
struct SealKeys;
}

constexpr int kMaxDiaries = 50;

// The main window's placement and state as the settings store and the
// diary header keep them (twips).
struct Placement {
    long top = 0;
    long left = 0;
    long height = 4830;
    long width = 7380;
    int state = 0;  // 0 normal, 1 minimised, 2 maximised
};

// One slot of the diary catalogue: the deciphered, trimmed header of a diary
// and its data file name ("D" + 7 digits + ".qmd", no directory).
struct CatalogSlot {
    std::string header;
    std::string fileName;
};

// The in-memory table of all diaries, slots 1 to count in use, without gaps.
struct DiaryCatalog {
    // Not named "slots": Qt defines that word as a macro in every window file.
    std::array<CatalogSlot, kMaxDiaries + 1> table;  // index 0 unused
    int count = 0;                                   // DiaryCount

    CatalogSlot& Slot(int n) { return table.at(static_cast<std::size_t>(n)); }
    const CatalogSlot& Slot(int n) const { return table.at(static_cast<std::size_t>(n)); }
};

// The entry on show (in the entry window, or the one a command acts on):
// one value, taken whole from the record read and changed only by a save
// that reached the file, so that what a later save compares with and
// writes into always belongs together.
struct EntryOnShow {
    long ShownRecord = 0;
    std::string EntryDate;  // as stored, "mm-dd-yyyy"
    bool EntryEnciphered = false;
    std::string LoadedText;  // as last read or saved, trimmed
};

// The one shared record of the program.
struct SessionState {
    int OpenSlot = 0;
    std::string StorageDir;  // ends in "/"
    std::string ProgramDir;  // ends in "/"
    // The open diary's last record, record length and entry key are its
    // header's (DiaryRefOf): never copied here, so never out of step.
    EntryOnShow Shown;
    // The open diary's seal, once its password opened it; empty for a
    // classic diary. Freed (and its keys wiped) with the last holder.
    std::shared_ptr<const seal::SealKeys> Seal;
    std::string NewestEntryDate;
};

// What a core routine acts on: the shared record, the catalogue and the
// platform services. One instance lives as long as the program (or a test).
struct Session {
    SessionState& state;
    DiaryCatalog& catalog;
    platform::Platform& platform;

    CatalogSlot& Open() { return catalog.Slot(state.OpenSlot); }
    std::string DataPath() { return state.StorageDir + catalog.Slot(state.OpenSlot).fileName; }
};

}  // namespace core
