// libFuzzer driver over every reader of a diary's files. The first byte picks
// the shape of the input:
//   even: the rest is a whole data file, as found on disk;
//   odd:  the rest starts with a plain header text (up to 720 characters),
//         which is enciphered and stored as record 1 so that the readers get
//         past the header into the entries; the bytes after it follow raw.
// Whatever the input, the readers must report and return: no crash, no hang,
// no huge allocation, and the file they only read must be unchanged.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/common/text.h"
#include "core/shell/catalogue.h"
#include "core/storage/ciphers.h"
#include "core/storage/companion_files.h"
#include "core/storage/diary_file.h"
#include "core/storage/entry_access.h"
#include "platform/os/os_platform.h"
#include "platform/platform.h"

namespace {

struct Silent final : platform::MessageBoxes {
    platform::Answer Show(const platform::Message&) override { return platform::Answer::No; }
};
struct NoClipboard final : platform::Clipboard {
    void Clear() override {}
    void SetText(const std::string&) override {}
    std::string Text() const override { return {}; }
};
struct EmptySettings final : platform::SettingsStore {
    std::string Get(const std::string&, const std::string&, const std::string& f) const override {
        return f;
    }
    void Set(const std::string&, const std::string&, const std::string&) override {}
};
struct FixedRandom final : platform::Random {
    int Draw(int low, int) override { return low; }
};
struct NoDrives final : platform::Drives {
    platform::FileError Directory(const std::string&, std::string&) const override {
        return platform::FileError::DiskNotReady;
    }
};
struct NoHelp final : platform::HelpViewer {
    void ShowContents(const std::string&) override {}
    void Search(const std::string&, const std::string&) override {}
    void HelpOnHelp() override {}
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Spit(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string BuildFile(const std::uint8_t* data, std::size_t size) {
    std::string in(reinterpret_cast<const char*>(data), size);
    if (in.empty() || (static_cast<unsigned char>(in[0]) & 1) == 0)
        return in.empty() ? in : in.substr(1);
    in.erase(0, 1);
    std::size_t headerLen = std::min<std::size_t>(in.size(), 720);
    std::string plain = in.substr(0, headerLen);
    auto enciphered = core::HeaderEncipher(core::Trim(plain), core::BuiltInHeaderTable());
    if (!enciphered) return in;
    std::string header = *enciphered;
    std::string file;
    file += static_cast<char>(header.size() & 0xFF);
    file += static_cast<char>((header.size() >> 8) & 0xFF);
    file += header;
    long len = core::NumberValue(core::Mid(plain, 167, 5));
    if (len > 2 && len <= 4096 && file.size() < static_cast<std::size_t>(len))
        file.resize(len, ' ');
    file += in.substr(headerLen);
    return file;
}

const std::string& Dir() {
    static const std::string dir = [] {
        std::string d = "/dev/shm/qm-fuzz-" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 200000) return 0;
    const std::string dir = Dir();
    for (const auto& e : std::filesystem::directory_iterator(dir))
        std::filesystem::remove(e.path());
    const std::string file = BuildFile(data, size);
    Spit(dir + "D0000001.qmd", file);
    Spit(dir + "D0000001.qmb", file);
    Spit(dir + "D0000001.qmk", file);

    Silent messages;
    platform::SystemClock clock;
    clock.FixToday(std::chrono::year_month_day{std::chrono::year{2026}, std::chrono::December,
                                               std::chrono::day{16}});
    NoClipboard clipboard;
    EmptySettings settings;
    FixedRandom random;
    platform::PosixFileSystem files;
    NoDrives drives;
    NoHelp help;
    platform::Platform plat{messages, clock, clipboard, settings, random, files, drives, help};
    core::SessionState state;
    core::DiaryCatalog catalog;
    core::Session session{state, catalog, plat};
    state.StorageDir = dir;

    std::vector<std::string> items;
    (void)core::ReadListFile(files, dir + "D0000001.qmb", core::ListKind::Bookmarks, items);
    (void)core::ReadListFile(files, dir + "D0000001.qmk", core::ListKind::Keywords, items);

    if (core::ScanDiaries(session) && catalog.count == 1) {
        core::DiaryHeader h(catalog.Slot(1).header);
        state.OpenSlot = 1;
        state.EntryKeyValues = core::KeyValuesFromHeader(catalog.Slot(1).header);
        state.LastRecord = h.LastRecord();
        state.RecordLength = h.RecordLength();
        if (state.LastRecord >= 2) {
            for (long r = 2; r <= state.LastRecord && r < 8; ++r) {
                state.TargetRecord = r;
                (void)core::ReadEntry(session);
                (void)core::ReadRecordRaw(session);
            }
            state.SearchDate = "06-15-1996";
            (void)core::FindRecordByDate(session);
            state.ShownRecord = 2;
            (void)core::MoveAhead15(session);
            (void)core::MoveBack1(session);
        }
        std::string text;
        bool ok = true;
        (void)core::ReadScratchpad(session, text, ok);
    }
    // The readers must not have touched the data file.
    if (Slurp(dir + "D0000001.qmd") != file) std::abort();
    return 0;
}
