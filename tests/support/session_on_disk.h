#pragma once

#include <string>

#include "core/common/shared_state.h"
#include "core/shell/catalogue.h"
#include "core/storage/diary_file.h"
#include "platform/fake/fakes.h"
#include "platform/os/os_platform.h"

namespace testfiles {

// A session over a storage directory on disk with its catalogue scanned,
// for test programs that act on real files as a window would.
struct SessionOnDisk {
    explicit SessionOnDisk(const std::string& storageDir) {
        state.StorageDir = storageDir;
        scanned = core::ScanDiaries(session);
    }
    // The slot of the diary of `owner`; 0 when none (or the scan failed).
    int SlotOf(const std::string& owner) {
        if (!scanned) return 0;
        for (int slot = 1; slot <= catalog.count; ++slot) {
            if (core::DiaryHeader(catalog.Slot(slot).header).OwnerName() == owner) return slot;
        }
        return 0;
    }

    platform::PosixFileSystem files;
    platform::FakePlatform fake;
    platform::Platform plat{Wired(fake, files)};
    core::SessionState state;
    core::DiaryCatalog catalog;
    core::Session session{state, catalog, plat};
    bool scanned = false;

  private:
    static platform::Platform Wired(platform::FakePlatform& fake,
                                    platform::PosixFileSystem& files) {
        fake.files = &files;
        return fake.Get();
    }
};

}  // namespace testfiles
