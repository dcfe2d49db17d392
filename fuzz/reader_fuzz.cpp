// libFuzzer driver over every reader of a diary's files. The first byte picks
// the shape of the input (fuzz/corpus holds seeds of each, built by
// fuzz/make_corpus.py from the file formats):
//   0: the rest is a whole file as found on disk, given to the diary's data,
//      bookmark, keyword and scratchpad readers;
//   1: a diary data file whose header arrives in plain text: bytes 1-2 give
//      its length (little-endian, at most 720), it is enciphered and stored
//      as record 1 so that the readers get past the header into the
//      entries; the bytes after it follow raw;
//   2: the rest is a whole exported entries file;
//   3: an exported entries file with its header in plain text, as in 1.
// Whatever the input, the readers must report and return: no crash, no hang,
// no huge allocation, and the files they only read must be unchanged.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/common/text.h"
#include "core/exchange/export_file.h"
#include "core/search/details.h"
#include "core/shell/catalogue.h"
#include "core/shell/diary_ref.h"
#include "core/storage/ciphers.h"
#include "core/storage/companion_files.h"
#include "core/storage/diary_file.h"
#include "core/storage/open_diary.h"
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
    bool Set(const std::string&, const std::string&, const std::string&) override { return true; }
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
    void ShowTopic(const std::string&, const std::string&) override {}
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Spit(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Record 1 from a plain header: enciphered, its count, blank-padded to the
// record length the header names (at position `lengthAt`), then `rest` raw.
std::string WithPlainHeader(const std::string& in, std::size_t lengthAt, std::size_t maxHeader) {
    if (in.size() < 2) return in;
    const std::size_t said = static_cast<unsigned char>(in[0]) |
                             (static_cast<std::size_t>(static_cast<unsigned char>(in[1])) << 8);
    const std::size_t headerLen = std::min({said, maxHeader, in.size() - 2});
    const std::string plain = in.substr(2, headerLen);
    auto enciphered = core::HeaderEncipher(core::Trim(plain), core::BuiltInHeaderTable());
    if (!enciphered) return in;
    std::string file;
    file += static_cast<char>(enciphered->size() & 0xFF);
    file += static_cast<char>((enciphered->size() >> 8) & 0xFF);
    file += *enciphered;
    const long len = core::NumberValue(core::Mid(plain, lengthAt, 5));
    if (len > 2 && len <= 4096 && file.size() < static_cast<std::size_t>(len))
        file.resize(static_cast<std::size_t>(len), ' ');
    file += in.substr(2 + headerLen);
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

void ReadDiary(const std::string& dir, const std::string& file) {
    Spit(dir + "D0000001.qmd", file);
    Spit(dir + "D0000001.qmb", file);
    Spit(dir + "D0000001.qmk", file);
    Spit(dir + "D0000001.qmp", file);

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
    (void)core::ReadDetailFiles(files, core::DetailFilesOf(dir, "D0000001.qmd"));

    if (core::ScanDiaries(session) && catalog.count == 1) {
        state.OpenSlot = 1;
        const core::DiaryRef diary = core::DiaryRefOf(session);
        for (long r = 1; r <= diary.lastRecord + 1 && r < 8; ++r)
            (void)core::ReadEntryAt(files, diary, r);
        core::EntryScanner scanner(files, diary);
        if (scanner.Open().Ok()) {
            for (int n = 0; n < 64; ++n) {
                auto next = scanner.Next();
                if (!next.Ok() || !next->has_value()) break;
            }
            (void)scanner.Close();
        }
        std::string text;
        bool ok = true;
        (void)core::ReadScratchpad(session, text, ok);
    }
    // The readers must not have touched the data file (the scratchpad
    // reader may create or rename its own file, never this one).
    if (Slurp(dir + "D0000001.qmd") != file) std::abort();
}

void ReadExported(const std::string& dir, const std::string& file) {
    const std::string path = dir + "in.qmx";
    Spit(path, file);
    platform::PosixFileSystem files;
    auto info = core::ReadExportHeader(files, path, core::BuiltInHeaderTable());
    if (info.Ok()) {
        (void)core::ExportPasswordMatches(*info, "secret");
        core::EntryScanner scanner(
            files, core::DiaryRef{path, info->recordLength, info->lastRecord, info->key, nullptr});
        if (scanner.Open().Ok()) {
            for (int n = 0; n < 64; ++n) {
                auto next = scanner.Next();
                if (!next.Ok() || !next->has_value()) break;
            }
            (void)scanner.Close();
        }
    }
    if (Slurp(path) != file) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 200000) return 0;
    const std::string dir = Dir();
    for (const auto& e : std::filesystem::directory_iterator(dir))
        std::filesystem::remove_all(e.path());
    const std::string in(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] & 3) {
        case 0:
            ReadDiary(dir, in);
            break;
        case 1:
            ReadDiary(dir, WithPlainHeader(in, 167, 720));
            break;
        case 2:
            ReadExported(dir, in);
            break;
        default:
            ReadExported(dir, WithPlainHeader(in, 6, 85));
            break;
    }
    return 0;
}
