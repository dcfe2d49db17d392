#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/storage/open_diary.h"
#include "core/storage/seal.h"
#include "platform/files.h"
#include "platform/settings_store.h"

namespace core {

// One problem a seal check found: the date of the entry it concerns
// ("mm-dd-yyyy"; empty for the seal file as a whole) and what is wrong.
struct SealFinding {
    SealFinding() = default;
    SealFinding(std::string d, std::string w, std::string f = {})
        : date(std::move(d)), what(std::move(w)), file(std::move(f)) {}
    std::string date;
    std::string what;
    // The details file it concerns ("D0000001.qmb"); empty for the data
    // file and the seal file.
    std::string file;
    bool operator==(const SealFinding&) const = default;
};

// The stored items of a details file (as ReadListFileAsFarAsItHolds reads
// them) against the seal's list of it: items the list holds that are not
// there (removed, or the file cut short), items it does not hold, items
// of another version than it lists, items out of its order. Findings by
// date, in file order, then the missing ones in list order.
std::vector<SealFinding> CheckListedItems(const std::vector<seal::ManifestItem>& listed,
                                          const std::vector<std::string>& stored);

// Checks a sealed diary against its seal file. Without keys (no password)
// the structure: the seal file reads, every entry with a text is sealed,
// and the sealed records are those the seal lists, in its order, with its
// tags. With keys also every entry's seal (altered, moved to another date,
// copied from another diary), the chain over the list (an altered seal
// file) and, with `settings`, whether the seal file is older than the last
// one written here. A seal file of version 2 lists the bookmark and keyword
// items too: their findings follow, named by file and date. Findings in
// file order; empty when all is well.
std::vector<SealFinding> CheckSeal(platform::FileSystem& files, const DiaryRef& diary,
                                   const seal::SealKeys* keys,
                                   const platform::SettingsStore* settings);

}  // namespace core
