/*
 * Checks the two things the scratchpad keeps: its window placement in the diary header and its
 * note in a file of its own. The placement tests set header fields, call OpenPadPlacement or
 * StorePadPlacement and compare the numbers or the raw header text. The file tests run on
 * in-memory files, so what WritePadNote, ReadPadNote and SetDamagedPadAside leave behind can be
 * compared byte by byte. A damaged note takes two steps: reading reports it and leaves the file
 * alone, then setting it aside frees the name for a new one.
 */
#include <gtest/gtest.h>

#include <string>

#include "../storage/storage_fixture.h"
#include "core/common/text.h"
#include "core/windows/messages.h"
#include "core/windows/scratchpad.h"
#include "support/diary_bytes.h"

namespace {

using core::DiaryHeader;
using core::PadPlacement;
using platform::FileError;
using storage_test::Le16;
using storage_test::RecordBytes;
namespace field = core::field;

// The expected messages below quote this file name, so they have to change together with it.
const std::string kPad = std::string(storage_test::kDir) + "D0000001.qmp";

// ---- placement

TEST(PadPlacement, FirstUseIsCentredAtDesignSizeAndStored) {
    std::string text = storage_test::NewHeaderText();
    DiaryHeader h(text);
    // X marks a header that holds no placement yet; OpenPadPlacement takes it as the first use and
    // writes the centred placement into the header text itself.
    ASSERT_EQ(h.Raw(field::PadWindowState), "X");
    const core::PadOpening opening = core::OpenPadPlacement(h, 19200, 15360);
    EXPECT_TRUE(opening.store);
    // Integer division drops the half: 15795 / 2 gives 7897, the number found in the left field
    // below.
    EXPECT_EQ(opening.placement,
              (PadPlacement{0, (19200 - 3405) / 2, (15360 - 4110) / 2, 4110, 3405}));
    // The 17 characters are one for the state and four each for left, top, height and width.
    EXPECT_EQ(core::Mid(text, 71, 17),
              "0"
              "7897"
              "5625"
              "4110"
              "3405");
    // The next opening restores what was stored.
    const core::PadOpening again = core::OpenPadPlacement(h, 19200, 15360);
    EXPECT_FALSE(again.store);
    EXPECT_EQ(again.placement, opening.placement);
}

TEST(PadPlacement, StoredValuesAreReadBackOrRepaired) {
    struct Case {
        const char* stored;  // state and the four fields, 17 characters
        // If a number cannot be read or the width is 0, all four fall back to the centred design
        // size. The state is kept even then, as the row with state 2 and a blank left field shows.
        PadPlacement expected;
    };
    const long cl = (19200 - 3405) / 2;
    const long ct = (15360 - 4110) / 2;
    const Case cases[] = {
        {"0"
         "0100"
         "0200"
         "3000"
         "4000",
         {0, 100, 200, 3000, 4000}},
        {"2"
         "0100"
         "0200"
         "3000"
         "4000",
         {2, 100, 200, 3000, 4000}},
        {"0"
         "0100"
         "0200"
         "0500"
         "4000",
         {0, 100, 200, 1380, 4000}},  // minimum height
        {"?"
         "0100"
         "0200"
         "3000"
         "4000",
         {0, 100, 200, 3000, 4000}},  // unknown state: normal
        {"0"
         "01x0"
         "0200"
         "3000"
         "4000",
         {0, cl, ct, 4110, 3405}},  // nonsense: centred
        {"2"
         "    "
         "0200"
         "3000"
         "4000",
         {2, cl, ct, 4110, 3405}},
        {"0"
         "0100"
         "0200"
         "3000"
         "0000",
         {0, cl, ct, 4110, 3405}},  // no width
        {"0"
         "9999"
         "9999"
         "3000"
         "4000",
         {0, 9999, 9999, 3000, 4000}},
    };
    for (const Case& c : cases) {
        std::string text = storage_test::NewHeaderText();
        DiaryHeader h(text);
        h.Set(field::PadWindowState, std::string(c.stored, 1));
        h.Set(field::PadLeft, std::string(c.stored + 1, 4));
        h.Set(field::PadTop, std::string(c.stored + 5, 4));
        h.Set(field::PadHeight, std::string(c.stored + 9, 4));
        h.Set(field::PadWidth, std::string(c.stored + 13, 4));
        const core::PadOpening opening = core::OpenPadPlacement(h, 19200, 15360);
        EXPECT_EQ(opening.placement, c.expected) << c.stored;
        // Values that had to be repaired do not set store either; among these tests only the first
        // use does.
        EXPECT_FALSE(opening.store);
    }
    // A smaller screen than the one it was closed on brings it back onto it.
    std::string text = storage_test::NewHeaderText();
    DiaryHeader h(text);
    h.Set(field::PadWindowState, "0");
    h.Set(field::PadLeft, "9999");
    h.Set(field::PadTop, "9999");
    h.Set(field::PadHeight, "3000");
    h.Set(field::PadWidth, "4000");
    // 9999 + 4000 goes past 9600, so left becomes 5600, and top becomes 4680 by the same rule,
    // with the size unchanged. On the wider screen above, 13999 still fitted.
    EXPECT_EQ(core::OpenPadPlacement(h, 9600, 7680).placement,
              (PadPlacement{0, 9600 - 4000, 7680 - 3000, 3000, 4000}));
}

TEST(PadPlacement, ClosingStoresFourDigitsAndKeepsTheStateWhenMinimised) {
    struct Case {
        PadPlacement closing;
        // The state in the header before closing. It matters for a minimised window, state 1,
        // which is not stored: the old state stays, so the pad does not reopen minimised.
        const char* before;
        // Each number is zero-padded and held between 0 and 9999, because a sign or a fifth digit
        // would not fit its field: -300 becomes 0000 and 12345 becomes 9999.
        const char* stored;
    };
    const Case cases[] = {
        {{0, 5, 60, 4110, 3405},
         "2",
         "0"
         "0005"
         "0060"
         "4110"
         "3405"},
        {{2, 100, 200, 3000, 4000},
         "0",
         "2"
         "0100"
         "0200"
         "3000"
         "4000"},
        {{1, 100, 200, 3000, 4000},
         "2",
         "2"
         "0100"
         "0200"
         "3000"
         "4000"},
        {{0, -300, -15, 20000, 12345},
         "0",
         "0"
         "0000"
         "0000"
         "9999"
         "9999"},
    };
    for (const Case& c : cases) {
        std::string text = storage_test::NewHeaderText();
        DiaryHeader h(text);
        h.Set(field::PadWindowState, c.before);
        core::StorePadPlacement(h, c.closing);
        EXPECT_EQ(core::Mid(text, 71, 17), c.stored);
        EXPECT_EQ(text.size(), storage_test::NewHeaderText().size());
    }
}

// ---- the note

TEST(PadNote, CheckNamesTheCharacterTheKeyCannotHold) {
    // Places count from 1. A character fits if its code plus the key value at its place still fits
    // in a byte: 233 + 1 = 234 does, 233 + 40 = 273 does not.
    core::EntryKeyValues key{};
    for (std::size_t k = 1; k <= 30; ++k) key[k] = 40;
    key[2] = 1;
    EXPECT_TRUE(core::CheckPadNote("plain words", key).Ok());
    // "a" at place 1, "é" (233) at place 2 under key 1: fits.
    EXPECT_TRUE(core::CheckPadNote("a\xE9", key).Ok());
    // At place 3 under key 40 it does not.
    const core::Status refused = core::CheckPadNote("ab\xE9", key);
    ASSERT_FALSE(refused.Ok());
    EXPECT_EQ(refused.kind, core::StatusKind::Refused);
    EXPECT_EQ(refused.code, core::PadCode::Unencipherable);
    EXPECT_EQ(refused.message.text,
              "Your scratchpad cannot store the character \"\xE9\" (U+00E9) at this place: your "
              "diary's key cannot encipher it there, and the scratchpad is always enciphered. "
              "Please type it differently.");
    EXPECT_EQ(refused.message.title, "Invalid Character");
    EXPECT_EQ(refused.message.icon, platform::Icon::Exclamation);
    // Leading blanks are not stored, so they do not count as places.
    EXPECT_TRUE(core::CheckPadNote("   a\xE9", key).Ok());
    EXPECT_NE(core::CheckPadNote("ab\xFF", key).message.text.find("\"\xFF\" (U+00FF)"),
              std::string::npos);

    const core::Status tooLong = core::CheckPadNote(std::string(2001, 'n'), key);
    EXPECT_EQ(tooLong.code, core::PadCode::TooLong);
    EXPECT_EQ(tooLong.message.text,
              "The note is too long: the scratchpad holds at most 2000 characters.");
    // The limit applies to the trimmed note, so 2000 letters with blanks around them pass.
    EXPECT_TRUE(core::CheckPadNote("  " + std::string(2000, 'n') + "  ", key).Ok());
}

class PadFile : public storage_test::DiaryFixture {
  protected:
    // The tests below rely on the first two key values: 9 makes a stored byte 5 undecipherable,
    // and 40 makes byte 255 unencipherable at the second place.
    void SetUp() override { MakeDiary({}, 1000, {9, 40, 3, 60}); }
};

TEST_F(PadFile, MissingFileIsCreatedOnlyWhenAsked) {
    core::Result<std::string> read = core::ReadPadNote(session, false);
    ASSERT_TRUE(read.Ok());
    // A missing file reads as an empty note, not as an error.
    EXPECT_EQ(*read, "");
    EXPECT_FALSE(fake.memoryFiles.Exists(kPad));
    read = core::ReadPadNote(session, true);
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(fake.memoryFiles.Get(kPad), RecordBytes("", 2002));
}

TEST_F(PadFile, WrittenEncipheredAndTrimmedAndReadBack) {
    // The diary's own switch is off: the note is enciphered all the same.
    core::DiaryHeader(Header()).Set(field::EncryptEntries, "0");
    ASSERT_TRUE(core::WritePadNote(session, "  Buy stamps\r\n").Ok());
    const std::string bytes = fake.memoryFiles.Get(kPad);
    // Two bytes come before the text, so the ten enciphered characters start at offset 2. The
    // blanks in front and the line break at the end are gone.
    EXPECT_EQ(bytes.substr(2, 10), testfiles::EntryEncipher("Buy stamps", HeaderKey()));
    EXPECT_NE(bytes.substr(2, 10), "Buy stamps");
    core::Result<std::string> read = core::ReadPadNote(session, true);
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(*read, "Buy stamps");
}

TEST_F(PadFile, RefusedNoteLeavesTheFileAsItWas) {
    ASSERT_TRUE(core::WritePadNote(session, "kept").Ok());
    const std::string before = fake.memoryFiles.Get(kPad);
    const core::Status s = core::WritePadNote(session, "a\xFF");  // 255 + 40
    EXPECT_EQ(s.code, core::PadCode::Unencipherable);
    EXPECT_EQ(fake.memoryFiles.Get(kPad), before);
}

TEST_F(PadFile, DamagedFileIsReportedAndCanBeSetAside) {
    // The first two bytes give 5000, more than the 2000 characters a note may hold, and only three
    // bytes follow.
    const std::string damaged = Le16(5000) + "abc";
    fake.memoryFiles.Put(kPad, damaged);
    core::Result<std::string> read = core::ReadPadNote(session, true);
    ASSERT_FALSE(read.Ok());
    EXPECT_EQ(read.status().code, core::PadCode::Damaged);
    EXPECT_EQ(core::ExitCodeFor(read.status()), 3);
    EXPECT_EQ(read.status().message.text,
              "Your scratchpad file \"D0000001.qmp\" is damaged and cannot be read.");
    // The read was allowed to create a file, but that must not replace one that exists and cannot
    // be read, or the bytes to be set aside would be lost.
    EXPECT_EQ(fake.memoryFiles.Get(kPad), damaged);

    core::Result<platform::Message> aside = core::SetDamagedPadAside(session);
    ASSERT_TRUE(aside.Ok());
    EXPECT_EQ(aside->text,
              "Your scratchpad file \"D0000001.qmp\" is damaged and cannot be read. It has been "
              "kept as \"D0000001.qmp.damaged\", and your scratchpad starts empty.");
    EXPECT_EQ(aside->title, "Scratchpad Damaged");
    EXPECT_FALSE(fake.memoryFiles.Exists(kPad));
    EXPECT_EQ(fake.memoryFiles.Get(kPad + ".damaged"), damaged);

    // A second damaged file never goes over the first one kept.
    fake.memoryFiles.Put(kPad, RecordBytes("\x05zz", 2002));  // 5 - 9 < 0: does not decipher
    read = core::ReadPadNote(session, true);
    EXPECT_EQ(read.status().code, core::PadCode::Damaged);
    aside = core::SetDamagedPadAside(session);
    ASSERT_TRUE(aside.Ok());
    EXPECT_EQ(fake.memoryFiles.Get(kPad + ".damaged"), damaged);
    EXPECT_EQ(fake.memoryFiles.Get(kPad + ".damaged2"), RecordBytes("\x05zz", 2002));
}

TEST_F(PadFile, FileFailuresCarryTheirMessages) {
    fake.memoryFiles.FailPath(kPad, FileError::DiskFull);
    const core::Status s = core::WritePadNote(session, "note");
    EXPECT_EQ(s.kind, core::StatusKind::Failed);
    EXPECT_EQ(s.message.text, "You are out of disk space. Your scratchpad could not be saved.");
    EXPECT_EQ(s.message.title, "Disk Full");
    EXPECT_EQ(core::ExitCodeFor(s), 3);
    fake.memoryFiles.FailPath(kPad, FileError::PathFileAccess);
    core::Result<std::string> read = core::ReadPadNote(session, true);
    // Only a missing file counts as an empty note. One that cannot be accessed has to fail, or the
    // user would see an empty pad in place of the stored note.
    EXPECT_EQ(read.status().message.text, "Your scratchpad could not be read.");
    EXPECT_EQ(read.status().message.title, "Error  75");
}

}  // namespace
