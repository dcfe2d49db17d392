#pragma once

#include <string>
#include <vector>

#include "core/storage/open_diary.h"
#include "core/storage/seal.h"
#include "platform/files.h"
#include "platform/settings_store.h"

namespace core {

// One problem a seal check found: the date of the entry it concerns
// ("mm-dd-yyyy"; empty for the seal file as a whole) and what is wrong.
struct SealFinding {
    std::string date;
    std::string what;
    bool operator==(const SealFinding&) const = default;
};

// Checks a sealed diary against its seal file. Without keys (no password)
// the structure: the seal file reads, every entry with a text is sealed,
// and the sealed records are those the seal lists, in its order, with its
// tags. With keys also every entry's seal (altered, moved to another date,
// copied from another diary), the chain over the list (an altered seal
// file) and, with `settings`, whether the seal file is older than the last
// one written here. Findings in file order; empty when all is well.
std::vector<SealFinding> CheckSeal(platform::FileSystem& files, const DiaryRef& diary,
                                   const seal::SealKeys* keys,
                                   const platform::SettingsStore* settings);

}  // namespace core
