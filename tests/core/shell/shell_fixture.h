#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/common/date.h"
#include "core/common/text.h"
#include "core/shell/catalogue.h"
#include "core/shell/create_diary.h"
#include "core/storage/ciphers.h"
#include "core/storage/diary_file.h"
#include "platform/fake/fakes.h"
#include "support/diary_bytes.h"

namespace core::testing {

inline constexpr const char* kDir = "/diaries/";

// A session over fakes with an in-memory storage directory "/diaries/".
class ShellFixture : public ::testing::Test {
  protected:
    ShellFixture() {
        fakes.memoryFiles.AddDirectory(kDir);
        fakes.memoryFiles.SetCurrentDirectory("/home/user");
        state.StorageDir = kDir;
    }

    platform::MemoryFileSystem& Files() { return fakes.memoryFiles; }
    std::string Today() const { return Date(fakes.clock.Today()).ToStored(); }
    std::string DayFromToday(int days) const {
        return Date(fakes.clock.Today()).AddDays(days).ToStored();
    }

    // One record as the files hold it: the 16-bit little-endian count, the
    // text, then blanks up to the record length.
    static std::string RecordBytes(const std::string& text, int recordLength) {
        return testfiles::TightRecordBytes(text, recordLength);
    }

    // The 708-character header of a new diary with a fixed key.
    static std::string NewHeader(const std::string& name, const std::string& password = "") {
        return testfiles::HeaderText({KeyDigits(), "01000", 1, Trim(name), Trim(password)});
    }
    static std::string KeyDigits() {
        std::string key;
        for (int k = 1; k <= 30; ++k) key += ZeroPad((k * 7) % 60 + 1, 2);
        return key;
    }

    // Writes a whole data file: record 1 the enciphered header, then the
    // given entry records (text as stored, plain).
    void PutDiary(const std::string& name, std::string header,
                  const std::vector<std::string>& entries = {}, int recordLength = 1000) {
        if (header.size() >= 166)
            testfiles::SetField(header, 162, ZeroPad(static_cast<long>(entries.size()) + 1, 5), 5);
        std::optional<std::string> enc = testfiles::HeaderEncipher(header);
        ASSERT_TRUE(enc.has_value());
        std::string bytes = RecordBytes(PadRight(*enc, recordLength - 2), recordLength);
        for (const std::string& e : entries) bytes += RecordBytes(e, recordLength);
        Files().Put(kDir + name, bytes);
    }

    // The deciphered header stored in record 1 of a data file, read by the
    // fixture family.
    std::string StoredHeader(const std::string& name) {
        const auto stored = testfiles::RecordText(Files().Get(kDir + name), 1, 1);
        EXPECT_TRUE(stored.has_value());
        const auto deciphered = testfiles::HeaderDecipher(Trim(stored.value_or("")));
        EXPECT_TRUE(deciphered.has_value());
        return deciphered.value_or("<not deciphered>");
    }
    // Record n of a data file as text (count honoured).
    std::string StoredRecord(const std::string& name, int recordLength, long n) {
        std::string bytes = Files().Get(kDir + name);
        std::size_t at = static_cast<std::size_t>((n - 1) * recordLength);
        if (bytes.size() < at + 2) return "<missing>";
        std::size_t count = static_cast<unsigned char>(bytes[at]) +
                            256u * static_cast<unsigned char>(bytes[at + 1]);
        return bytes.substr(at + 2, count);
    }

    // Scripts the OK answer of each message box the test expects.
    void WillShow(int boxes = 1) {
        for (int i = 0; i < boxes; ++i) fakes.messages.WillAnswer(platform::Answer::Ok);
    }

    static std::string Field(const std::string& header, FieldPos f) {
        return Mid(header, static_cast<std::size_t>(f.start), static_cast<std::size_t>(f.width));
    }

    platform::FakePlatform fakes;
    platform::Platform platform = fakes.Get();
    SessionState state;
    DiaryCatalog catalog;
    Session session{state, catalog, platform};
};

}  // namespace core::testing
