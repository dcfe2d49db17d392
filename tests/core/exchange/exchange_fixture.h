#pragma once

// Diaries and exported files built byte by byte from their formats
// (support/diary_bytes.h), and a session over fakes holding any number of
// diaries.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../storage/storage_fixture.h"
#include "core/common/text.h"
#include "core/storage/ciphers.h"
#include "core/storage/diary_file.h"
#include "core/storage/diary_ref.h"
#include "core/storage/open_diary.h"
#include "platform/fake/fakes.h"
#include "support/diary_bytes.h"

namespace exchange_test {

using storage_test::Entry;
using storage_test::KeyText;
using storage_test::RecordBytes;

inline constexpr const char* kDir = "/diaries/";

// 30 key values from `first`, rising by `step`, kept within 1..60.
inline std::vector<int> Key(int first, int step = 1) {
    std::vector<int> k;
    for (int i = 0; i < 30; ++i) k.push_back((first - 1 + i * step) % 60 + 1);
    return k;
}

using testfiles::DiaryBytes;
using testfiles::ExportBytes;
using testfiles::ExportHeaderText;
using testfiles::StoredEntry;

// A session over fakes in a memory storage directory.
class ExchangeFixture : public ::testing::Test {
  protected:
    ExchangeFixture() {
        fake.memoryFiles.AddDirectory(kDir);
        state.StorageDir = kDir;
    }

    // Adds a diary to the catalogue and the directory; its slot.
    int AddDiary(const std::string& owner, const std::vector<int>& key,
                 const std::vector<Entry>& entries, int recordLength = 1000,
                 const std::string& password = "") {
        std::string header = storage_test::NewHeaderText(
            KeyText(key), core::ZeroPad(recordLength, 5), static_cast<long>(entries.size()) + 1);
        core::DiaryHeader h(header);
        h.Set(core::field::OwnerName, owner);
        h.Set(core::field::Password, password);
        const int slot = ++catalog.count;
        const std::string name = "D000000" + std::to_string(slot) + ".qmd";
        catalog.Slot(slot) = core::CatalogSlot{header, name};
        fake.memoryFiles.Put(kDir + name, DiaryBytes(header, entries, recordLength));
        return slot;
    }

    void Open(int slot) { state.OpenSlot = slot; }

    std::string Path(int slot) const { return kDir + catalog.Slot(slot).fileName; }
    std::string Bytes(const std::string& path) const { return fake.memoryFiles.Get(path); }
    bool Exists(const std::string& path) const { return fake.memoryFiles.Exists(path); }

    core::DiaryRef Ref(int slot) {
        const int was = state.OpenSlot;
        state.OpenSlot = slot;
        core::DiaryRef ref = core::DiaryRefOf(session);
        state.OpenSlot = was;
        return ref;
    }

    // Every entry of a diary file as stored: date, flag and text as a
    // reader gives them (deciphered under the header's key when flagged),
    // read from the bytes by the fixture family, not by the program.
    std::vector<Entry> EntriesOf(int slot) {
        std::vector<Entry> out;
        const std::string bytes = Bytes(Path(slot));
        const auto stored = testfiles::RecordText(bytes, 1, 1);
        EXPECT_TRUE(stored.has_value());
        if (!stored) return out;
        const auto header = testfiles::HeaderDecipher(core::Trim(*stored));
        EXPECT_TRUE(header.has_value());
        if (!header) return out;
        const int length = static_cast<int>(core::NumberValue(core::Mid(*header, 167, 5)));
        const long last = core::NumberValue(core::Mid(*header, 162, 5));
        const testfiles::KeyValues key = testfiles::KeyOf(*header);
        for (long n = 2; n <= last; ++n) {
            const auto record = testfiles::RecordText(bytes, length, n);
            EXPECT_TRUE(record.has_value()) << "record " << n;
            if (!record) break;
            const std::string text = core::Trim(*record);
            const bool enciphered = core::Mid(text, 11, 1) == "1";
            std::string body = core::Mid(text, 12);
            if (enciphered) {
                const auto plain = testfiles::EntryDecipher(body, key);
                EXPECT_TRUE(plain.has_value()) << "record " << n;
                body = plain.value_or("<not deciphered>");
            }
            out.push_back(Entry{core::Mid(text, 1, 10), enciphered, body});
        }
        return out;
    }

    // Record n of a file as stored (the text its count says), by record length.
    std::string StoredRecord(const std::string& path, long n, int recordLength) const {
        std::string bytes = Bytes(path);
        const std::size_t at =
            static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(recordLength);
        if (at + 2 > bytes.size()) return {};
        const std::size_t count =
            static_cast<unsigned char>(bytes[at]) |
            (static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8);
        return bytes.substr(at + 2, count);
    }

    platform::FakePlatform fake;
    platform::Platform platform = fake.Get();
    core::SessionState state;
    core::DiaryCatalog catalog;
    core::Session session{state, catalog, platform};
};

}  // namespace exchange_test
