#pragma once

// Helpers shared by the storage tests: diaries built byte by byte from the
// record format (support/diary_bytes.h), a session over fakes, a session over real files, and a
// file system that logs reads.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/common/shared_state.h"
#include "core/common/text.h"
#include "core/storage/ciphers.h"
#include "core/storage/diary_file.h"
#include "core/storage/entry_access.h"
#include "core/storage/save_entry.h"
#include "platform/fake/fakes.h"
#include "platform/os/os_platform.h"
#include "support/diary_bytes.h"

namespace storage_test {

// The entry on show saved as the entry window saves it: its messages shown
// through the session's boxes; true when the entry was written.
inline bool SaveShown(core::Session& session, const std::string& text, platform::Progress& progress,
                      core::SavedEntry* result = nullptr) {
    const core::SessionState& s = session.state;
    const core::EntryToSave entry{s.Shown.ShownRecord, s.Shown.EntryDate, s.Shown.EntryEnciphered};
    auto saved = core::SaveEntry(session, entry, text, progress);
    if (!saved.Ok()) {
        core::ShowIfAny(session.platform.messages, saved.status());
        return false;
    }
    if (!saved->unshiftable.empty())
        session.platform.messages.Show(core::StoredUnencryptedNotice(saved->unshiftable));
    core::ShowIfAny(session.platform.messages, saved->header);
    if (result != nullptr) *result = *saved;
    return true;
}

// WriteHeader with its failure shown; true when written.
inline bool WriteHeaderShown(core::Session& session) {
    core::Status s = core::WriteHeader(session);
    core::ShowIfAny(session.platform.messages, s);
    return s.Ok();
}

inline constexpr const char* kDir = "/diaries/";
inline constexpr const char* kDataName = "D0000001.qmd";
inline const std::string kDataPath = std::string(kDir) + kDataName;

using testfiles::Entry;
using testfiles::KeyText;
using testfiles::Le16;
using testfiles::RecordBytes;

// The deciphered header of a new diary, all 708 characters, with the
// creation values of every field.
inline std::string NewHeaderText(const std::string& key = KeyText({}),
                                 const std::string& recordLength = "01000", long lastRecord = 1) {
    return testfiles::HeaderText({key, recordLength, lastRecord});
}

// Logs the record number of every record whose count is read, so a test can
// see the order in which a search probes the file; can also refuse renames,
// the one step a memory file system cannot fail on its own.
class LoggingFileSystem final : public platform::FileSystem {
  public:
    LoggingFileSystem(platform::FileSystem& inner, int recordLength)
        : inner_(inner), recordLength_(recordLength) {}

    platform::FileError Open(const std::string& path, platform::OpenMode mode,
                             std::unique_ptr<platform::ByteFile>& file) override {
        std::unique_ptr<platform::ByteFile> real;
        platform::FileError e = inner_.Open(path, mode, real);
        if (real) file = std::make_unique<LoggingFile>(std::move(real), *this);
        return e;
    }
    bool Exists(const std::string& p) const override { return inner_.Exists(p); }
    bool IsDirectory(const std::string& p) const override { return inner_.IsDirectory(p); }
    platform::FileError Remove(const std::string& p) override { return inner_.Remove(p); }
    platform::FileError Rename(const std::string& a, const std::string& b) override {
        if (renameError != platform::FileError::None) return renameError;
        return inner_.Rename(a, b);
    }
    platform::FileError Copy(const std::string& a, const std::string& b) override {
        return inner_.Copy(a, b);
    }
    std::vector<std::string> List(const std::string& d, const std::string& s) const override {
        return inner_.List(d, s);
    }
    std::string CurrentDirectory() const override { return inner_.CurrentDirectory(); }

    std::vector<long> reads;
    platform::FileError renameError = platform::FileError::None;

  private:
    class LoggingFile final : public platform::ByteFile {
      public:
        LoggingFile(std::unique_ptr<platform::ByteFile> f, LoggingFileSystem& fs)
            : f_(std::move(f)), fs_(fs) {}
        platform::FileError ReadAt(std::uint64_t offset, char* data, std::size_t size,
                                   std::size_t& got) override {
            if (size >= 2 && offset % static_cast<std::uint64_t>(fs_.recordLength_) == 0) {
                fs_.reads.push_back(
                    static_cast<long>(offset / static_cast<std::uint64_t>(fs_.recordLength_)) + 1);
            }
            return f_->ReadAt(offset, data, size, got);
        }
        platform::FileError WriteAt(std::uint64_t o, const char* d, std::size_t s) override {
            return f_->WriteAt(o, d, s);
        }
        platform::FileError Size(std::uint64_t& s) override { return f_->Size(s); }
        platform::FileError Close() override { return f_->Close(); }

      private:
        std::unique_ptr<platform::ByteFile> f_;
        LoggingFileSystem& fs_;
    };

    platform::FileSystem& inner_;
    int recordLength_;
};

// A session over fakes with one open diary (slot 1) in a memory directory.
class DiaryFixture : public ::testing::Test {
  protected:
    DiaryFixture() { fake.memoryFiles.AddDirectory(kDir); }

    // Writes a diary of `entries` with the given record length; the session
    // then has it open with LastRecord = entries + 1.
    void MakeDiary(const std::vector<Entry>& entries, int recordLength = 1000,
                   const std::vector<int>& key = {}) {
        std::string header = NewHeaderText(KeyText(key), core::ZeroPad(recordLength, 5),
                                           static_cast<long>(entries.size()) + 1);
        std::string bytes = testfiles::DiaryBytes(header, entries, recordLength);
        fake.memoryFiles.Put(kDataPath, bytes);
        catalog.count = 1;
        catalog.Slot(1) = core::CatalogSlot{header, kDataName};
        state.OpenSlot = 1;
        state.StorageDir = kDir;
        state.Shown.ShownRecord = static_cast<long>(entries.size()) + 1;
    }

    // The open diary's header says so (the file need not agree).
    void SetLastRecord(long n) { core::DiaryHeader(Header()).SetLastRecord(n); }
    long LastRecord() const {
        std::string header = catalog.Slot(1).header;
        return core::DiaryHeader(header).LastRecord();
    }
    int RecordLength() const {
        std::string header = catalog.Slot(1).header;
        return core::DiaryHeader(header).RecordLength();
    }
    core::EntryKeyValues HeaderKey() const {
        return core::KeyValuesFromHeader(catalog.Slot(1).header);
    }
    void SetKey(const core::EntryKeyValues& key) {
        std::string text;
        for (int k = 1; k <= 30; ++k) text += core::ZeroPad(key[static_cast<std::size_t>(k)], 2);
        core::DiaryHeader(Header()).Set(core::field::EntryKey, text);
    }

    std::string File() const { return fake.memoryFiles.Get(kDataPath); }
    std::string& Header() { return catalog.Slot(1).header; }

    // The open diary as the readers take it, from its header.
    core::DiaryRef Diary() {
        return core::DiaryRef{kDataPath, RecordLength(), LastRecord(), HeaderKey(), state.Seal};
    }
    // Record `record` read as the entry window reads it, date, flag and
    // deciphered text in one; empty after a failed read.
    std::string ReadWhole(long record) {
        auto read = core::ReadEntry(platform.files, Diary(), record);
        if (!read.Ok()) return {};
        return read->entry.head.date + std::string(1, read->entry.head.flag) + read->entry.text;
    }

    // Record n of the data file as stored (count and bytes), by the given length.
    std::string StoredRecord(long n, int recordLength) const {
        std::string bytes = File();
        std::size_t at = static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(recordLength);
        if (at + 2 > bytes.size()) return {};
        std::size_t count =
            static_cast<unsigned char>(bytes[at]) |
            (static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8);
        return bytes.substr(at + 2, count);
    }

    // The header deciphered from the file as start-up reads it, by the
    // fixture family.
    std::string HeaderOnDisk() {
        const auto stored = testfiles::RecordText(File(), 1, 1);
        EXPECT_TRUE(stored.has_value());
        const auto deciphered = testfiles::HeaderDecipher(core::Trim(stored.value_or("")));
        EXPECT_TRUE(deciphered.has_value());
        return deciphered.value_or("<not deciphered>");
    }

    platform::FakePlatform fake;
    platform::Platform platform = fake.Get();
    core::SessionState state;
    core::DiaryCatalog catalog;
    core::Session session{state, catalog, platform};
};

// A session over real files in a fresh temporary directory of the test's own,
// for what only real files show (sizes, permissions, replaced files); the
// directory goes with the test.
class RealFilesFixture : public ::testing::Test {
  protected:
    RealFilesFixture() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~RealFilesFixture() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // Slot 1 holds a diary with `header`, open, stored in `dir`.
    void OpenSlotOne(const std::string& header) {
        catalog.count = 1;
        catalog.Slot(1) = core::CatalogSlot{header, kDataName};
        state.OpenSlot = 1;
        state.StorageDir = dir.string() + "/";
    }

    const std::filesystem::path dir = TempDir();
    platform::PosixFileSystem files;
    platform::FakePlatform fake;
    platform::Platform plat = RealPlatform();
    core::SessionState state;
    core::DiaryCatalog catalog;
    core::Session session{state, catalog, plat};

  private:
    static std::filesystem::path TempDir() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        return std::filesystem::temp_directory_path() /
               ("qm_" + std::string(test->test_suite_name()) + "_" + std::to_string(::getpid()));
    }
    platform::Platform RealPlatform() {
        fake.files = &files;
        return fake.Get();
    }
};

}  // namespace storage_test
