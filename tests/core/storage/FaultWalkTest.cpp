// A fault at every file operation of a save: the k-th open, read, write,
// flush, rename or remove fails with each classic error, for every k up to
// the operations of a run without fault. After each failure the diary must
// read back as it was or as it was meant to become, the user must have been
// told, and every swap by rename must have flushed its new file first.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/shell/catalogue.h"
#include "storage_fixture.h"

namespace {

using platform::FileError;
using namespace storage_test;

// A diary file decoded by the fixture family alone: its entries in record
// order, or nothing when the bytes are not a whole diary.
std::optional<std::vector<Entry>> DecodeDiary(const std::string& bytes) {
    const auto stored = testfiles::RecordText(bytes, 1, 1);
    if (!stored) return std::nullopt;
    const auto header = testfiles::HeaderDecipher(testfiles::TrimBlanks(*stored));
    if (!header || header->size() < 171) return std::nullopt;
    const long last = std::stol(header->substr(161, 5));
    const int length = std::stoi(header->substr(166, 5));
    if (length < 13 || bytes.size() < static_cast<std::size_t>(length) * last) return std::nullopt;
    const auto key = testfiles::KeyOf(*header);
    std::vector<Entry> entries;
    for (long r = 2; r <= last; ++r) {
        const auto text = testfiles::RecordText(bytes, length, r);
        if (!text || text->size() < 11) return std::nullopt;
        Entry e{text->substr(0, 10), (*text)[10] == '1', testfiles::TrimBlanks(text->substr(11))};
        if (e.enciphered) {
            const auto plain = testfiles::EntryDecipher(text->substr(11), key);
            if (!plain) return std::nullopt;
            e.text = *plain;
        }
        entries.push_back(e);
    }
    return entries;
}

const std::vector<Entry> kBefore = {{"06-01-1996", true, "first entry"},
                                    {"06-02-1996", false, "second entry"},
                                    {"06-03-1996", true, "third entry"}};

struct SaveCase {
    const char* name;
    std::string text;  // what the user saves into the newest entry
};

const std::vector<SaveCase> kSaves = {
    {"in place", "third entry, and a line more"},
    {"with growth", std::string(1200, 'w') + " end"},
};

const FileError kErrors[] = {FileError::DiskFull, FileError::DiskNotReady,
                             FileError::PathFileAccess, FileError::DeviceIo};

class FaultWalk : public DiaryFixture {
  protected:
    void Fresh() {
        fake.memoryFiles.ClearFailures();
        for (const auto& p : fake.memoryFiles.AllPaths()) fake.memoryFiles.Files().erase(p);
        fake.messages.Clear();
        fake.messages.AnswerUnexpected();
        fake.clipboard.Clear();
        MakeDiary(kBefore, 1000, {7, 33, 60, 1});
        state.ShownRecord = 4;
        state.EntryDate = "06-03-1996";
        state.EntryEnciphered = 1;
    }
    platform::FakeProgress progress;
};

TEST_F(FaultWalk, EverySaveFailureLeavesTheOldOrTheNewDiaryAndIsTold) {
    for (const SaveCase& c : kSaves) {
        std::vector<Entry> after = kBefore;
        after.back().text = testfiles::TrimBlanks(c.text);

        // A run without fault, to count its operations.
        Fresh();
        const long start = fake.memoryFiles.Operations();
        ASSERT_TRUE(SaveShown(session, c.text, progress)) << c.name;
        const long operations = fake.memoryFiles.Operations() - start;
        ASSERT_EQ(DecodeDiary(File()), after) << c.name;
        ASSERT_GT(operations, 2) << c.name;

        for (FileError error : kErrors) {
            for (long k = 1; k <= operations; ++k) {
                SCOPED_TRACE(std::string(c.name) + ", error " +
                             std::to_string(platform::ErrorNumber(error)) + ", operation " +
                             std::to_string(k) + " of " + std::to_string(operations));
                Fresh();
                fake.memoryFiles.FailOperation(k, error);
                const bool saved = SaveShown(session, c.text, progress);

                const auto now = DecodeDiary(File());
                ASSERT_TRUE(now.has_value()) << "the diary no longer reads";
                EXPECT_TRUE(*now == kBefore || *now == after);
                if (saved) {
                    // Only a failure of the header write may follow a saved
                    // entry, and it must be told.
                    EXPECT_EQ(*now, after);
                } else {
                    // A failed flush may or may not have reached the disk;
                    // either way the text stays on show and the user knows.
                    EXPECT_FALSE(fake.messages.Shown().empty()) << "a failed save told nobody";
                }
                // The next start puts away whatever the growth left behind.
                ASSERT_TRUE(core::ScanDiaries(session));
                for (const auto& p : fake.memoryFiles.AllPaths())
                    EXPECT_EQ(p, kDataPath) << "left behind after the next start";
                EXPECT_EQ(DecodeDiary(File()), now);
                EXPECT_TRUE(fake.memoryFiles.UnflushedRenames().empty())
                    << fake.memoryFiles.UnflushedRenames().front();
            }
        }
    }
}

}  // namespace
