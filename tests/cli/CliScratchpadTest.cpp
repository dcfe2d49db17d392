/*
 * Checks the scratchpad command in-process on in-memory files, both by what it prints and by the
 * exact bytes it stores. The fixture creates one diary without a password; its note lives in a
 * file of its own beside the data file. The expected bytes are made with the key values from the
 * diary's header, so the tests pin down the file format and not just the way there and back.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "cli/memory_cli.h"
#include "core/common/text.h"
#include "core/storage/ciphers.h"
#include "core/storage/diary_file.h"
#include "platform/fake/fakes.h"
#include "support/diary_bytes.h"

namespace cli {
namespace {

constexpr const char* kDir = "/diaries/";
const std::string kPad = std::string(kDir) + "D0000001.qmp";
const std::string kData = std::string(kDir) + "D0000001.qmd";

using Ran = CliResult;

// Starts each test with the diary "Mary Jones", whose files are the D0000001 ones; a diary that a
// test creates itself gets D0000002.
class CliScratchpad : public MemoryCli {
  protected:
    CliScratchpad() { EXPECT_EQ(Run({"create", "Mary Jones"}).code, 0); }

    // Reads the header anew at each call and derives the key values that the diary's texts are
    // enciphered with.
    core::EntryKeyValues Key() {
        std::string header;
        EXPECT_EQ(
            core::ReadHeaderFile(fakes.memoryFiles, kData, core::BuiltInHeaderTable(), header),
            platform::FileError::None);
        return core::KeyValuesFromHeader(header);
    }

    // Record 1 of the scratchpad file as the format lays it out.
    std::string PadRecord(const std::string& storedText) {
        // 2002 bytes are a two-byte count and room for 2000 characters. The record has this length
        // however short the note is.
        return testfiles::RecordBytes(storedText, 2002);
    }
};

TEST_F(CliScratchpad, NoFileIsAnEmptyNoteAndReadingCreatesNothing) {
    // A snapshot of all files: comparing it afterwards shows that reading neither made a
    // scratchpad file nor touched another one.
    const auto before = fakes.memoryFiles.Files();
    Ran r = Run({"scratchpad", "--diary", "mary jones"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(fakes.memoryFiles.Files(), before);
}

TEST_F(CliScratchpad, SetStoresTheNoteEncipheredAndPrintsItAsStored) {
    const std::string data = fakes.memoryFiles.Get(kData);
    Ran set =
        Run({"scratchpad", "--diary", "D0000001.qmd", "--set"}, "  Buy stamps\nCall Jo \xC2\xA3\n");
    EXPECT_EQ(set.code, 0);
    EXPECT_EQ(set.err, "");
    EXPECT_EQ(set.out, "Buy stamps\nCall Jo \xC2\xA3\n");
    // The stored form: outer blanks and the last line break are gone, line breaks are CR LF, and
    // the pound sign is one byte of Windows-1252 where the input had two of UTF-8.
    const std::string plain = "Buy stamps\r\nCall Jo \xA3";
    EXPECT_EQ(fakes.memoryFiles.Get(kPad), PadRecord(testfiles::EntryEncipher(plain, Key())));
    // Only the note is written.
    EXPECT_EQ(fakes.memoryFiles.Get(kData), data);

    Ran get = Run({"scratchpad", "--diary", "Mary Jones"});
    EXPECT_EQ(get.code, 0);
    EXPECT_EQ(get.out, "Buy stamps\nCall Jo \xC2\xA3\n");

    // An empty input empties the note.
    EXPECT_EQ(Run({"scratchpad", "--diary", "Mary Jones", "--set"}, "\n").out, "");
    EXPECT_EQ(fakes.memoryFiles.Get(kPad), PadRecord(""));
}

// The first case fails on a character the key cannot shift, the second on length, 2001 being one
// over the limit. After each refusal all files must equal the snapshot, with "kept" still stored.
TEST_F(CliScratchpad, RefusalsLeaveTheNoteAsItWas) {
    ASSERT_EQ(Run({"scratchpad", "--diary", "Mary Jones", "--set"}, "kept").code, 0);
    const auto before = fakes.memoryFiles.Files();
    struct Case {
        std::string input;
        std::string err;
    };
    const Case cases[] = {
        // ÿ (255) cannot be shifted by any key value.
        {"\xC3\xBF and more",
         "Your scratchpad cannot store the character \"\xC3\xBF\" (U+00FF) at this place: your "
         "diary's key cannot encipher it there, and the scratchpad is always enciphered. Please "
         "type it differently.\n"},
        {std::string(2001, 'n'),
         "The note is too long: the scratchpad holds at most 2000 characters.\n"},
    };
    for (const Case& c : cases) {
        Ran r = Run({"scratchpad", "--diary", "Mary Jones", "--set"}, c.input);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(fakes.memoryFiles.Files(), before);
    }
    // Outside Windows-1252 (an emoji): refused before anything is read.
    Ran emoji = Run({"scratchpad", "--diary", "Mary Jones", "--set"}, "smile \xF0\x9F\x98\x80");
    EXPECT_EQ(emoji.code, 1);
    EXPECT_NE(emoji.err.find("U+1F600"), std::string::npos) << emoji.err;
    EXPECT_EQ(fakes.memoryFiles.Files(), before);
}

TEST_F(CliScratchpad, DamagedFileIsAFileFailureAndIsLeftAlone) {
    // The count is stored low byte first: 0x1388 is 5000. That is above the 2000 a note may have,
    // and just three bytes follow it.
    const std::string damaged = std::string{'\x88', '\x13'} + "abc";  // a count of 5000
    fakes.memoryFiles.Put(kPad, damaged);
    Ran r = Run({"scratchpad", "--diary", "Mary Jones"});
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Your scratchpad file \"D0000001.qmp\" is damaged and cannot be read.\n");
    EXPECT_EQ(fakes.memoryFiles.Get(kPad), damaged);
    // Setting a new note replaces it.
    Ran set = Run({"scratchpad", "--diary", "Mary Jones", "--set"}, "fresh");
    EXPECT_EQ(set.code, 0);
    EXPECT_EQ(set.out, "fresh\n");
}

// Bob is the second diary, so his note would be D0000002.qmp. Without the password, setting a note
// must not even create that file.
TEST_F(CliScratchpad, ProtectedDiaryNeedsItsPassword) {
    ASSERT_EQ(Run({"create", "Bob"}, "", "pw").code, 0);
    Ran none = Run({"scratchpad", "--diary", "Bob", "--set"}, "note");
    EXPECT_EQ(none.code, 1);
    EXPECT_FALSE(fakes.memoryFiles.Exists(std::string(kDir) + "D0000002.qmp"));
    Ran wrong = Run({"scratchpad", "--diary", "Bob"}, "", "nope");
    EXPECT_EQ(wrong.code, 1);
    Ran right = Run({"scratchpad", "--diary", "Bob", "--set"}, "note", "pw");
    EXPECT_EQ(right.code, 0);
    EXPECT_EQ(right.out, "note\n");
}

// Exit code 2 stands for a faulty command line: no diary named, an unknown option, a surplus word.
TEST_F(CliScratchpad, UsageErrors) {
    EXPECT_EQ(Run({"scratchpad"}).code, 2);
    EXPECT_EQ(Run({"scratchpad", "--diary", "Mary Jones", "--bogus"}).code, 2);
    EXPECT_EQ(Run({"scratchpad", "--diary", "Mary Jones", "extra"}).code, 2);
}

}  // namespace
}  // namespace cli
