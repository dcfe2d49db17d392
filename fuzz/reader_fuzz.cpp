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
//   3: an exported entries file with its header in plain text, as in 1;
//   4: the rest is the main word list "words.qms" (the learned list is
//      created beside it), searched and listed as the spelling check does;
//   5: the rest is the learned word list "wlearn.qms" beside a small main
//      list, searched, then a word is learned into it;
//   6: an old diary to convert: bytes 1-2 give the length (little-endian)
//      of "GenInfo.qmr", which follows; the rest is the ".qmu" file;
//   7: the rest is a sealed diary's seal file "D0000001.qmv";
//   8: the rest is the settings store's INI file, read and then written
//      through by a change of one value.
// Other first bytes count modulo 9. Whatever the input, the readers must
// report and return: no crash, no hang, no huge allocation; a refusal
// carries a message; the files they only read must be unchanged, and a file
// they may write is either as it was or wholly the new one.
// QM_FUZZ_SHAPE=n in the environment skips every input of another shape, so
// that one fuzzing run can spend its time on one reader.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/common/text.h"
#include "core/exchange/convert_diary.h"
#include "core/exchange/export_file.h"
#include "core/search/details.h"
#include "core/shell/catalogue.h"
#include "core/spelling/main_list_builder.h"
#include "core/spelling/word_lists.h"
#include "core/storage/ciphers.h"
#include "core/storage/companion_files.h"
#include "core/storage/diary_file.h"
#include "core/storage/diary_ref.h"
#include "core/storage/open_diary.h"
#include "core/storage/seal_store.h"
#include "platform/os/ini_settings.h"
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

// The platform a reader runs on: the real files, everything else silent.
struct World {
    World() {
        clock.FixToday(std::chrono::year_month_day{std::chrono::year{2026}, std::chrono::December,
                                                   std::chrono::day{16}});
    }
    Silent messages;
    platform::SystemClock clock;
    NoClipboard clipboard;
    EmptySettings settings;
    FixedRandom random;
    platform::PosixFileSystem files;
    NoDrives drives;
    NoHelp help;
    platform::Platform plat{messages, clock, clipboard, settings, random, files, drives, help};
};

// A status that is not Ok must carry a message for the user.
void RequireMessage(const core::Status& s) {
    if (s.HasMessage() && s.message.text.empty()) std::abort();
}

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

    World world;
    platform::FileSystem& files = world.files;
    core::SessionState state;
    core::DiaryCatalog catalog;
    core::Session session{state, catalog, world.plat};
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

std::string MakeDir(const std::string& dir) {
    std::filesystem::create_directories(dir);
    return dir;
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// The look-ups of the spelling check over loaded lists; every failure must
// say what went wrong.
void LookUpWords(platform::FileSystem& files, const core::spelling::WordLists& lists) {
    namespace sp = core::spelling;
    for (const char* word : {"a", "apple", "river", "walk", "quill", "zzzz"})
        RequireMessage(sp::IsKnown(files, lists, word, {}).status());
    auto position = sp::PositionOf(files, lists, "river");
    RequireMessage(position.status());
    if (position.Ok()) {
        // The window of the look-up list, bounded as its window bounds it.
        const long last = lists.mainIndex[sp::kCountRecord];
        const long first = std::max(*position - 10, sp::kFirstGroupRecord);
        if (first <= std::min(*position + 10, last))
            RequireMessage(
                sp::ReadMainRecords(files, lists, first, std::min(*position + 10, last)).status());
    }
    RequireMessage(sp::UnknownWords(files, lists, "A walk by the river, quietly.").status());
}

void ReadMainList(const std::string& dir, const std::string& file) {
    const std::string prog = MakeDir(dir + "prog/");
    Spit(prog + "words.qms", file);
    platform::PosixFileSystem files;
    const core::spelling::LoadOutcome loaded = core::spelling::LoadWordLists(files, prog, "");
    for (const core::Status& s : loaded.reports) RequireMessage(s);
    if (loaded.lists) LookUpWords(files, *loaded.lists);
    if (Slurp(prog + "words.qms") != file) std::abort();
}

void ReadLearnedList(const std::string& dir, const std::string& file) {
    namespace sp = core::spelling;
    const std::string prog = MakeDir(dir + "prog/");
    std::istringstream words("apple\nriver\nwalk\n");
    Spit(prog + "words.qms", sp::BuildMainList(words).bytes);
    const std::string learned = prog + "wlearn.qms";
    Spit(learned, file);
    platform::PosixFileSystem files;
    const sp::LoadOutcome loaded = sp::LoadWordLists(files, prog, "");
    for (const core::Status& s : loaded.reports) RequireMessage(s);
    if (!loaded.lists) return;
    LookUpWords(files, *loaded.lists);
    if (Slurp(learned) != file) std::abort();

    // Learning rewrites the list: afterwards it is the old list, untouched,
    // or a whole new one that holds the word and the index it returned.
    auto index = sp::Learn(files, learned, "quill");
    const std::string after = Slurp(learned);
    if (Exists(prog + "wlearn.tmp")) std::abort();
    if (!index.Ok()) {
        RequireMessage(index.status());
        if (after != file) std::abort();
        return;
    }
    auto reloaded = sp::LoadIndex(files, learned, sp::kLearnedRecordLength);
    if (!reloaded.Ok() || *reloaded != *index) std::abort();
    sp::WordLists lists = *loaded.lists;
    lists.learnedIndex = *index;
    auto known = sp::IsKnown(files, lists, "quill", {});
    if (!known.Ok() || !known->known) std::abort();
}

void ConvertOld(const std::string& dir, const std::string& in) {
    if (in.size() < 2) return;
    const std::size_t said = static_cast<unsigned char>(in[0]) |
                             (static_cast<std::size_t>(static_cast<unsigned char>(in[1])) << 8);
    const std::string genInfo = in.substr(2, std::min(said, in.size() - 2));
    const std::string old = in.substr(2 + genInfo.size());
    const std::string oldDir = MakeDir(dir + "old/");
    const std::string store = MakeDir(dir + "store/");
    Spit(oldDir + "GenInfo.qmr", genInfo);
    Spit(oldDir + "diary.qmu", old);

    World world;
    core::SessionState state;
    core::DiaryCatalog catalog;
    core::Session session{state, catalog, world.plat};
    state.StorageDir = store;
    platform::NoProgress progress;
    int asked = 0;
    auto ask = [&asked](const std::string&) -> std::optional<std::string> {
        return ++asked == 1 ? std::optional<std::string>("Another Name") : std::nullopt;
    };
    auto done =
        core::ConvertOldDiary(session, oldDir + "diary.qmu", core::Placement{}, ask, progress);
    if (Slurp(oldDir + "GenInfo.qmr") != genInfo || Slurp(oldDir + "diary.qmu") != old)
        std::abort();
    const auto left = std::distance(std::filesystem::directory_iterator(store), {});
    if (!done.Ok()) {
        // Refused or failed: a message, nothing left behind, nothing catalogued.
        RequireMessage(done.status());
        if (!done.status().HasMessage() || left != 0 || catalog.count != 0) std::abort();
        return;
    }
    // Converted: one new diary that the start-up scan takes, holding what
    // the conversion says it wrote.
    if (left != 1 || done->entries < 0 || catalog.count != 1) std::abort();
    core::SessionState again;
    again.StorageDir = store;
    core::DiaryCatalog found;
    core::Session reopened{again, found, world.plat};
    if (!core::ScanDiaries(reopened) || found.count != 1) std::abort();
    again.OpenSlot = 1;
    const core::DiaryRef diary = core::DiaryRefOf(reopened);
    if (diary.lastRecord != done->entries + 1) std::abort();
    for (long r = 2; r <= diary.lastRecord && r < 8; ++r)
        if (!core::ReadEntryAt(world.files, diary, r).Ok()) std::abort();
}

void ReadSeal(const std::string& dir, const std::string& file) {
    const std::string path = dir + "D0000001.qmv";
    Spit(path, file);
    platform::PosixFileSystem files;
    core::seal::SealFile seal;
    std::string problem;
    const platform::FileError e = core::ReadSealFile(files, path, seal, &problem);
    if (e != platform::FileError::None) {
        if (Slurp(path) != file) std::abort();
        return;
    }
    // What was read writes and reads back the same.
    const std::string encoded = core::seal::EncodeSealFile(seal);
    auto again = core::seal::ParseSealFile(encoded, problem);
    if (!again || core::seal::EncodeSealFile(*again) != encoded) std::abort();
    for (const core::seal::ManifestItem& item : seal.items)
        if (item.date.size() != 10) std::abort();
    // The password is tried only at costs a test run can pay; the seal file
    // was built without the driver's password, so it must be refused.
    if (seal.limits.ops <= 2 && seal.limits.mem <= 64 * 1024) {
        auto keys = core::UnlockSeal(files, dir + "D0000001.qmd", "secret");
        if (keys.Ok() || !keys.status().HasMessage()) std::abort();
    }
    if (Slurp(path) != file) std::abort();
}

void ReadSettings(const std::string& dir, const std::string& file) {
    const std::string path = dir + "settings.ini";
    Spit(path, file);
    struct Key {
        const char* section;
        const char* key;
    };
    const Key others[] = {{"Form", "Left"}, {"FileAccess", "StorageDir"}, {"Drives", "A:"}};
    platform::IniSettingsStore store(path);
    std::vector<std::string> before;
    for (const Key& k : others) before.push_back(store.Get(k.section, k.key, "?"));
    // Quotes, a backslash, a separator, blanks at the ends and a character
    // beyond ASCII: each needs the store's escapes.
    const std::string value = " C:\\Diaries, \"old\"; caf\xC3\xA9 ";
    if (!store.Set("Form", "Top", value)) {
        if (Slurp(path) != file) std::abort();
        return;
    }
    // Written through: a fresh read has the new value and every other as
    // it was.
    platform::IniSettingsStore reread(path);
    if (reread.Get("Form", "Top", "?") != value) std::abort();
    for (std::size_t i = 0; i < std::size(others); ++i)
        if (reread.Get(others[i].section, others[i].key, "?") != before[i]) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 200000) return 0;
    const int shape = data[0] % 9;
    static const char* only = std::getenv("QM_FUZZ_SHAPE");
    if (only != nullptr && std::atoi(only) != shape) return 0;
    const std::string dir = Dir();
    for (const auto& e : std::filesystem::directory_iterator(dir))
        std::filesystem::remove_all(e.path());
    const std::string in(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (shape) {
        case 0:
            ReadDiary(dir, in);
            break;
        case 1:
            ReadDiary(dir, WithPlainHeader(in, 167, 720));
            break;
        case 2:
            ReadExported(dir, in);
            break;
        case 3:
            ReadExported(dir, WithPlainHeader(in, 6, 85));
            break;
        case 4:
            ReadMainList(dir, in);
            break;
        case 5:
            ReadLearnedList(dir, in);
            break;
        case 6:
            ConvertOld(dir, in);
            break;
        case 7:
            ReadSeal(dir, in);
            break;
        default:
            ReadSettings(dir, in);
            break;
    }
    return 0;
}
