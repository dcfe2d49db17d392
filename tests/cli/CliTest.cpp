/*
 * Runs the command-line tool in-process on in-memory fakes and checks exit codes, exact output and
 * the bytes left in the diary files. gtest builds a new fixture for each test, so a test first
 * makes its diary with create; the first one made is D0000001.qmd. Damage is then made by changing
 * a header field or patching stored bytes, and tests of refusals compare the files before and
 * after. The exit codes follow one scheme: 0 done, 1 refused or a problem found, 2 wrong usage, 3
 * a file operation failed. The last test checks the message boxes that print to a stream.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "cli/memory_cli.h"
#include "cli/stream_messages.h"
#include "core/common/date.h"
#include "core/common/text.h"
#include "core/storage/ciphers.h"
#include "core/storage/diary_file.h"
#include "platform/fake/fakes.h"
#include "support/diary_bytes.h"

namespace cli {
namespace {

// The trailing slash is needed: the helpers and tests append a bare file name straight to it.
constexpr const char* kDir = "/diaries/";

using Result = CliResult;

// Runs commands in-process on an in-memory storage directory, today being
// 12-16-2026 unless a test passes --today.
class Cli : public MemoryCli {
  protected:
    // Takes a bare file name in kDir and gives the stored bytes as they are, length counts and
    // enciphered header included. StoredHeader gives the header as readable text instead.
    std::string File(const std::string& name) { return fakes.memoryFiles.Get(kDir + name); }
    bool Exists(const std::string& name) { return fakes.memoryFiles.Exists(kDir + name); }
    // Returned by value, so a map taken before a command does not change with the files and can be
    // compared with a second one afterwards. That one comparison catches changed bytes as well as
    // added or removed files.
    std::map<std::string, std::string> Snapshot() { return fakes.memoryFiles.Files(); }

    // Reads the header the way the program does, so the text comes back deciphered and Field can
    // cut it. EXPECT is used because gtest's ASSERT macros need a function returning void; after a
    // failed read the test goes on with whatever h holds.
    std::string StoredHeader(const std::string& name) {
        std::string h;
        EXPECT_EQ(
            core::ReadHeaderFile(fakes.memoryFiles, kDir + name, core::BuiltInHeaderTable(), h),
            platform::FileError::None);
        return h;
    }
    // Cuts one fixed-width field out of a deciphered header. The padding stays on, so callers
    // either trim the result or compare it with its blanks, as with "2093 " for a five-character
    // field.
    static std::string Field(const std::string& header, core::FieldPos f) {
        return core::Mid(header, static_cast<std::size_t>(f.start),
                         static_cast<std::size_t>(f.width));
    }
    // Rewrites a diary's header in place with one field changed.
    void SetHeaderField(const std::string& name, core::FieldPos f, const std::string& value) {
        // The stored header is enciphered, so a field cannot be patched in the file directly. The
        // header is read as text, changed, enciphered again, wrapped as a full record and laid
        // over the first bytes of the file; the entries behind it keep their bytes.
        std::string h = StoredHeader(name);
        // Changes h itself, which the following lines then encipher and measure.
        core::DiaryHeader(h).Set(f, value);
        std::optional<std::string> enc = testfiles::HeaderEncipher(h);
        // On failure this leaves only the helper, not the calling test, which would go on with the
        // header unchanged.
        ASSERT_TRUE(enc.has_value());
        std::string bytes = File(name);
        // Taken from the header after the change, so a test that sets RecordLength also affects
        // the size of the record built here.
        const int rl = static_cast<int>(core::NumberValue(Field(h, core::field::RecordLength)));
        const std::string record = testfiles::RecordBytes(*enc, rl);
        // Replaces as many bytes as the new record has. With the record length unchanged the file
        // keeps its size and record 2 still starts where it did.
        bytes.replace(0, record.size(), record);
        fakes.memoryFiles.Put(kDir + name, bytes);
    }
};

// The owner name is trimmed and put in proper case, while the password keeps its case and inner
// blank. File numbers count up with each diary: three creates give D0000001 to D0000003.
TEST_F(Cli, CreatePrintsTheNewFileNameInProperCase) {
    Result r = Run({"create", "  mary jones "});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "D0000001.qmd\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(core::Trim(Field(StoredHeader("D0000001.qmd"), core::field::OwnerName)),
              "Mary Jones");
    EXPECT_EQ(Run({"create", "Bob"}, "", "Pass Word").out, "D0000002.qmd\n");
    EXPECT_EQ(core::Trim(Field(StoredHeader("D0000002.qmd"), core::field::Password)), "Pass Word");
    // From the first line of standard input.
    EXPECT_EQ(Run({"--password-stdin", "create", "Cid"}, "s3cret\n").code, 0);
    EXPECT_EQ(core::Trim(Field(StoredHeader("D0000003.qmd"), core::field::Password)), "s3cret");

    Result list = Run({"list"});
    EXPECT_EQ(list.code, 0);
    EXPECT_EQ(list.out,
              "D0000001.qmd   -   00000   -   Mary Jones\n"
              "D0000002.qmd   -   00000   -   Bob\n"
              "D0000003.qmd   -   00000   -   Cid\n");
}

// One create command that must be refused, and the message it must print.
struct Refusal {
    const char* name;
    std::vector<std::string> args;
    // Null means that no password is given to the command.
    const char* password;
    // Without the final newline, which the test adds.
    const char* err;
};

class CreateRefusals : public Cli, public ::testing::WithParamInterface<Refusal> {};

// Mary Jones exists before each case, which the NameInUse row depends on: " MARY jones" differs
// from it only in case and a leading blank. The snapshot is taken after that create, so it shows
// that the refused one left no second file.
TEST_P(CreateRefusals, PrintTheMessageAndChangeNothing) {
    ASSERT_EQ(Run({"create", "Mary Jones"}).code, 0);
    const auto before = Snapshot();
    const Refusal& p = GetParam();
    // nullopt stands for no password supplied, which the tool tells apart from a password that is
    // supplied, so the null pointer must not be turned into a string.
    Result r = Run(p.args, "", p.password ? std::optional<std::string>(p.password) : std::nullopt);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string(p.err) + "\n");
    EXPECT_EQ(Snapshot(), before);
}

// The length rows sit one past the limit: 56 characters against 55 for a name, 16 against 15 for a
// password. The row's name becomes part of the test's name, so gtest needs it to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreateRefusals,
    ::testing::Values(
        Refusal{"NameInUse",
                {"create", " MARY jones"},
                nullptr,
                "That name is already in use. Please enter a different or slighly modified name."},
        Refusal{"EmptyName", {"create", "   "}, nullptr, "Please enter a valid name."},
        Refusal{"NameTooLong",
                {"create", std::string(56, 'a')},
                nullptr,
                "The name is too long: a diary's name has at most 55 characters."},
        Refusal{"PasswordTooLong",
                {"create", "Bob"},
                "sixteen chars..!",
                "The password is too long: a password has at most 15 characters."},
        Refusal{"NameOutsideWindows1252",
                {"create", "Ann \xE2\x82\xAC\xE2\x98\x83"},  // euro sign is fine, snowman not
                nullptr,
                "The character \"\xE2\x98\x83\" (U+2603) cannot be stored in a diary: diaries "
                "hold Windows-1252 text only."},
        // The password's characters are never echoed.
        Refusal{"PasswordOutsideWindows1252",
                {"create", "Bob"},
                "pass\xE2\x98\x83",
                "The password cannot be stored in a diary: diaries hold Windows-1252 text only."},
        Refusal{"NameNotUtf8",
                {"create", "Bob \xFF\xFE"},
                nullptr,
                "The input is not valid UTF-8 text."}),
    [](const auto& row) { return std::string(row.param.name); });

// The text is 18 characters as given, over the limit of 15, and 14 once its two blanks on each
// side are gone. It is therefore accepted, and the 15-character field shows it with one blank of
// padding.
TEST_F(Cli, CreateTrimsThePasswordBeforeItsLengthIsChecked) {
    Result r = Run({"create", "Bob"}, "", "  fifteen chars.  ");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Field(StoredHeader("D0000001.qmd"), core::field::Password), "fifteen chars. ");
}

TEST_F(Cli, InputThatIsNotUtf8IsRefusedAndNeverEchoed) {
    ASSERT_EQ(Run({"create", "Ann"}).code, 0);
    const auto before = Snapshot();
    // Three ways to break UTF-8: bytes that occur in no sequence, the first two bytes of a
    // three-byte character, and a continuation byte with no lead byte. The message is the same for
    // each and repeats none of the input.
    for (const std::string bad : {"bad \xFF\xFE", "cut \xE2\x98", "stray \x98 byte"}) {
        Result r = Run({"write", "--diary", "Ann"}, bad);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, "The input is not valid UTF-8 text.\n");
    }
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(Cli, ACharacterTheKeyCannotShiftIsStoredPlainWithANotice) {
    ASSERT_EQ(Run({"create", "Ann"}).code, 0);
    std::string key;
    // Fixes the key at thirty times "60", so the result does not depend on the key that create
    // chose. The i with diaeresis has code 239, and 239 + 60 = 299 no longer fits in a byte, so
    // the notice names it too; a plain "v" gives 118 + 60 = 178 and fits.
    for (int k = 0; k < 30; ++k) key += "60";
    SetHeaderField("D0000001.qmd", core::field::EntryKey, key);
    // y with diaeresis is code 255: no key value can be added to it.
    Result r = Run({"write", "--diary", "Ann"}, "na\xC3\xAFve \xC3\xBF");
    // Success despite the notice: the entry is stored, as LastRecord shows by going to 00002, and
    // show must read it back although it is not encrypted.
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err,
              "Your entry has been saved, but without encryption: this diary's key cannot encrypt "
              "the characters \xC3\xAF \xC3\xBF. The entry is stored as plain text in your diary "
              "file.\n");
    EXPECT_EQ(Field(StoredHeader("D0000001.qmd"), core::field::LastRecord), "00002");
    Result shown = Run({"show", "--diary", "Ann"});
    EXPECT_EQ(shown.out, "12-16-2026\nna\xC3\xAFve \xC3\xBF\n\n");
}

// One write command goes through opening, writing and closing. The checks after it cover each
// part: a second record, the LastUsedMark set to 1, and a .dbk copy equal to the data file byte
// for byte, which also shows that the copy holds the final state.
TEST_F(Cli, WriteOpensWritesAndClosesLikeTheDesktop) {
    ASSERT_EQ(Run({"create", "Ann"}).code, 0);
    Result w = Run({"write", "--diary", "ann"}, "Dear diary,\ntoday: caf\xC3\xA9.\n");
    EXPECT_EQ(w.code, 0) << w.err;
    EXPECT_EQ(w.out, "");
    EXPECT_EQ(w.err, "");
    const std::string header = StoredHeader("D0000001.qmd");
    // LastRecord counts the header as record 1, so a diary with one entry says 00002.
    EXPECT_EQ(Field(header, core::field::LastRecord), "00002");
    EXPECT_EQ(Field(header, core::field::LastUsedMark), "1");
    EXPECT_EQ(File("D0000001.dbk"), File("D0000001.qmd"));

    // The write named the diary by its owner in another case, this names it by its file; both must
    // reach the same diary.
    Result show = Run({"show", "--diary", "D0000001.qmd"});
    EXPECT_EQ(show.code, 0);
    EXPECT_EQ(show.out, "12-16-2026\nDear diary,\ntoday: caf\xC3\xA9.\n\n");

    // The final newline of each input is not kept as a blank line in the entry: the first text
    // ended in one, yet "more" follows on the very next line.
    EXPECT_EQ(Run({"write", "--diary", "Ann", "--append"}, "more\n").code, 0);
    EXPECT_EQ(Run({"show", "--diary", "Ann"}).out,
              "12-16-2026\nDear diary,\ntoday: caf\xC3\xA9.\nmore\n\n");
    // Replacing is the default.
    EXPECT_EQ(Run({"write", "--diary", "Ann"}, "new").code, 0);
    EXPECT_EQ(Run({"show", "--diary", "Ann"}).out, "12-16-2026\nnew\n\n");
}

// Writing on a new day adds a record and leaves the earlier one alone. The second write uses the
// fixture's date 12-16-2026, two days after the first.
TEST_F(Cli, WriteOnALaterDayAppendsTodayAndKeepsThePastEntry) {
    ASSERT_EQ(Run({"create", "Ann"}).code, 0);
    ASSERT_EQ(Run({"--today", "12-14-2026", "write", "--diary", "Ann"}, "first").code, 0);
    ASSERT_EQ(Run({"write", "--diary", "Ann"}, "second").code, 0);
    Result all = Run({"show", "--diary", "Ann", "--all"});
    EXPECT_EQ(all.out, "12-14-2026\nfirst\n\n12-16-2026\nsecond\n\n");
    EXPECT_EQ(Run({"show", "--diary", "Ann", "--date", "12-14-2026"}).out, "12-14-2026\nfirst\n\n");
    // Record numbers count the header, so record 2 is the first entry and record 3 the second.
    // Record 4 is well formed but not there, hence exit 1 below; "x" is no number and --all with
    // --record is a contradiction, hence exit 2.
    EXPECT_EQ(Run({"show", "--diary", "Ann", "--record", "3"}).out, "12-16-2026\nsecond\n\n");

    Result noDate = Run({"show", "--diary", "Ann", "--date", "12-15-2026"});
    EXPECT_EQ(noDate.code, 1);
    EXPECT_EQ(noDate.err, "The diary has no entry dated 12-15-2026.\n");
    EXPECT_EQ(Run({"show", "--diary", "Ann", "--record", "4"}).code, 1);
    EXPECT_EQ(Run({"show", "--diary", "Ann", "--record", "x"}).code, 2);
    EXPECT_EQ(Run({"show", "--diary", "Ann", "--all", "--record", "2"}).code, 2);
}

// An entry too long for the 1000-byte records makes the whole file move to longer ones.
TEST_F(Cli, WriteGrowsTheRecordLengthForALongEntry) {
    ASSERT_EQ(Run({"create", "Ann"}).code, 0);
    const std::string text(2000, 'w');
    ASSERT_EQ(Run({"write", "--diary", "Ann"}, text).code, 0);
    const std::string header = StoredHeader("D0000001.qmd");
    // 11 + 2000 characters, plus the 80 of room a growth adds, plus the count.
    EXPECT_EQ(Field(header, core::field::RecordLength), "2093 ");
    // Two records, header and entry, both at the new length: 2 * 2093 = 4186 bytes. The header
    // record has to grow with the entry because records are found by multiplying the one length.
    EXPECT_EQ(File("D0000001.qmd").size(), 2u * 2093u);
    EXPECT_EQ(Run({"show", "--diary", "Ann"}).out, "12-16-2026\n" + text + "\n\n");

    // One character over the limit the message names.
    Result tooLong = Run({"write", "--diary", "Ann"}, std::string(32744, 'x'));
    EXPECT_EQ(tooLong.code, 1);
    EXPECT_EQ(tooLong.err, "The entry is too long: an entry holds at most 32743 characters.\n");
}

// The open adds a record for today, and with nothing written the close must take it away again.
// LastRecord is back at 00001, the header alone, while the LastUsedMark still shows that the diary
// was closed.
TEST_F(Cli, AnEmptyWriteLeavesNoEntryBehind) {
    ASSERT_EQ(Run({"create", "Ann"}).code, 0);
    EXPECT_EQ(Run({"write", "--diary", "Ann"}, "").code, 0);
    const std::string header = StoredHeader("D0000001.qmd");
    EXPECT_EQ(Field(header, core::field::LastRecord), "00001");
    EXPECT_EQ(Field(header, core::field::LastUsedMark), "1");
    EXPECT_EQ(Run({"show", "--diary", "Ann"}).out, "");
}

TEST_F(Cli, WriteRefusalsChangeNothing) {
    ASSERT_EQ(Run({"create", "Ann"}, "", "Secret").code, 0);
    // Passwords are compared without regard to case: "sECRET" opens a diary made with "Secret".
    // "secrets" below shows that the length still counts.
    ASSERT_EQ(Run({"write", "--diary", "Ann"}, "kept", "sECRET").code, 0);
    const auto before = Snapshot();

    Result wrong = Run({"write", "--diary", "Ann"}, "x", "secrets");
    EXPECT_EQ(wrong.code, 1);
    EXPECT_EQ(wrong.err, "Incorrect Password. Access Denied.\n");
    const std::string protectedText =
        "This diary is protected by a password. Give it in the environment variable "
        "QUILLMARK_PASSWORD, or with --password-stdin as the first line of standard input.\n";
    // A missing password and a wrong one get different messages: the first explains how to give
    // one, the second only denies access. The backup further down is refused without the password
    // as well.
    Result none = Run({"write", "--diary", "Ann"}, "x");  // no password at all
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.err, protectedText);
    EXPECT_EQ(Run({"show", "--diary", "Ann"}, "").err, protectedText);
    EXPECT_EQ(Run({"show", "--diary", "Ann"}, "", "").err, "Incorrect Password. Access Denied.\n");
    EXPECT_EQ(Run({"backup", "--diary", "Ann", "--to", "/"}).code, 1);

    // Here the password is right and the text is at fault, so the refusal comes from the character
    // check; the entry "kept" must survive it.
    Result snowman = Run({"write", "--diary", "Ann"}, "cold \xE2\x98\x83", "Secret");
    EXPECT_EQ(snowman.code, 1);
    EXPECT_EQ(snowman.err,
              "The character \"\xE2\x98\x83\" (U+2603) cannot be stored in a diary: diaries hold "
              "Windows-1252 text only.\n");

    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Run({"show", "--diary", "Ann"}, "", "secret").out, "12-16-2026\nkept\n\n");
}

// With today set to 12-10-2026 and the newest entry dated 12-16-2026, adding a record would break
// the rising order of dates. The text goes into the newest entry instead, under its own date. The
// notice goes to standard error and the exit code stays 0.
TEST_F(Cli, ClockBehindTheDiaryWritesTheNewestEntryWithANotice) {
    ASSERT_EQ(Run({"create", "Ann"}).code, 0);
    ASSERT_EQ(Run({"write", "--diary", "Ann"}, "kept").code, 0);
    const std::string clockNotice =
        "Your computer's system date is 12-10-2026. The last date in your diary is "
        "12-16-2026.  Because the last date in your diary is later than today's date, "
        "(according to your computer), Quillmark will not create a new entry date in your "
        "diary.\n";
    Result replaced = Run({"--today", "12-10-2026", "write", "--diary", "Ann"}, "x");
    EXPECT_EQ(replaced.code, 0);
    EXPECT_EQ(replaced.err, clockNotice);
    EXPECT_EQ(Run({"show", "--diary", "Ann", "--all"}).out, "12-16-2026\nx\n\n");
    Result appended = Run({"--today", "12-10-2026", "write", "--diary", "Ann", "--append"}, "y");
    EXPECT_EQ(appended.code, 0);
    EXPECT_EQ(appended.err, clockNotice);
    EXPECT_EQ(Run({"show", "--diary", "Ann", "--all"}).out, "12-16-2026\nx\ny\n\n");
}

// The newest entry is two days old, so the write has to add a record first. When that fails,
// "second" must not land in the older entry, as it would in the case of a clock behind the diary.
TEST_F(Cli, PastEntriesCannotBeWrittenWhenTodaysRecordCannotBeAdded) {
    ASSERT_EQ(Run({"create", "Ann"}).code, 0);
    ASSERT_EQ(Run({"--today", "12-14-2026", "write", "--diary", "Ann"}, "first").code, 0);
    // Makes writes fail from the first one on. It is set after the diary has been prepared and
    // cleared before show.
    fakes.memoryFiles.FailWritesAfter(0, platform::FileError::DiskFull);
    Result r = Run({"write", "--diary", "Ann"}, "second");
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.err,
              "You are out of disk space; cannot create new entry date. Make room on your disk.\n");
    fakes.memoryFiles.ClearFailures();
    EXPECT_EQ(Run({"show", "--diary", "Ann", "--all"}).out, "12-14-2026\nfirst\n\n");
}

TEST_F(Cli, HeaderShowsEveryFieldAndHidesThePassword) {
    ASSERT_EQ(Run({"create", "Ann"}, "", "abc").code, 0);
    Result r = Run({"header", std::string(kDir) + "D0000001.qmd"});
    EXPECT_EQ(r.code, 0);
    std::istringstream lines(r.out);
    std::vector<std::string> got;
    // One field per line, so the indexes below are positions in the printed order; a field added
    // or moved shifts those behind it.
    for (std::string line; std::getline(lines, line);) got.push_back(line);
    ASSERT_EQ(got.size(), 47u);
    EXPECT_EQ(got[1], "LastExportDate: XXXXXXXXXX");
    EXPECT_EQ(got[8], "LastRecord: 00001");
    EXPECT_EQ(got[9], "RecordLength: 01000");
    EXPECT_EQ(got[10], "OwnerName: Ann");
    EXPECT_EQ(got[11], "Password: ***");
    EXPECT_EQ(got[18], "EncryptEntries: 1");
    EXPECT_EQ(got[26], "DateFontBold: True");
    EXPECT_EQ(got[41], "BookmarkBackColor: &H00800080&");
    EXPECT_EQ(got[46], "DateFormat: dddd, mmmm d, yyyy");
    // The password must appear nowhere in the output, not only be masked on its own line.
    EXPECT_EQ(r.out.find("abc"), std::string::npos);
    // Issue 7: a bare file name is looked up in the storage directory.
    Result bare = Run({"header", "D0000001.qmd"});
    EXPECT_EQ(bare.code, 0);
    EXPECT_EQ(bare.out, r.out);
    Result missing = Run({"header", "D0000009.qmd"});
    EXPECT_EQ(missing.code, 3);
    EXPECT_EQ(missing.err, "D0000009.qmd: the header cannot be read (Error  53).\n");
    // "1000x" fills the five characters of the field, so the header keeps its layout and can still
    // be read. That makes it an invalid header with exit 1, while the missing file above is a file
    // failure with exit 3.
    SetHeaderField("D0000001.qmd", core::field::RecordLength, "1000x");
    Result notNumber = Run({"header", "D0000001.qmd"});
    EXPECT_EQ(notNumber.code, 1);
    EXPECT_EQ(notNumber.err,
              "D0000001.qmd: not a valid diary header (its LastRecord or RecordLength is not a "
              "number).\n");
}

TEST_F(Cli, HeaderOfAShortOrDamagedFileIsNotValid) {
    ASSERT_EQ(Run({"create", "Ann"}).code, 0);
    // Cuts the header to one character less than the 692 it needs.
    std::string h = StoredHeader("D0000001.qmd").substr(0, 691);
    std::optional<std::string> enc = testfiles::HeaderEncipher(h);
    ASSERT_TRUE(enc.has_value());
    // A record starts with its character count in two bytes, low byte first: 691 = 2 * 256 + 179
    // gives 179, then 2. The count has to match the text, or the file would fail as unreadable
    // before its header length is looked at.
    std::string bytes{static_cast<char>(691 & 0xFF), static_cast<char>(691 >> 8)};
    fakes.memoryFiles.Put("/short.qmd", bytes + *enc);
    Result r = Run({"header", "/short.qmd"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err,
              "/short.qmd: not a valid diary header (691 characters, at least 692 needed).\n");

    // The count is FF FF with only ten characters behind it, so the record itself cannot be read:
    // exit 3, not the 1 of a readable but short header.
    fakes.memoryFiles.Put("/damaged.qmd", "\xff\xff" + std::string(10, 'x'));
    EXPECT_EQ(Run({"header", "/damaged.qmd"}).code, 3);
    EXPECT_EQ(Run({"header", "/missing.qmd"}).code, 3);
}

TEST_F(Cli, VerifyReportsEachProblemOnALine) {
    ASSERT_EQ(Run({"create", "Ann"}).code, 0);
    ASSERT_EQ(Run({"--today", "12-14-2026", "write", "--diary", "Ann"}, "a").code, 0);
    ASSERT_EQ(Run({"write", "--diary", "Ann"}, "b").code, 0);
    Result clean = Run({"verify"});
    EXPECT_EQ(clean.code, 0);
    EXPECT_EQ(clean.out, "");

    // Record 3 (12-16-2026) dated back before record 2 (12-14-2026).
    std::string bytes = File("D0000001.qmd");
    // Records are numbered from 1 and are 1000 bytes long, so record 3 starts at byte 2000. Its
    // count takes two bytes and the date, stored unenciphered, the next ten.
    bytes.replace(2000 + 2, 10, "12-13-2026");
    fakes.memoryFiles.Put(std::string(kDir) + "D0000001.qmd", bytes);
    // Each file planted here gives one line of its own. The report goes on past a diary whose
    // header cannot be read, and the snapshot shows that verify removes none of the leftovers.
    fakes.memoryFiles.Put(std::string(kDir) + "D0000002.qmd", "junk");
    fakes.memoryFiles.Put(std::string(kDir) + "D0000007.qm1", "");
    fakes.memoryFiles.Put(std::string(kDir) + "Rename.qmx", "");
    const auto before = Snapshot();
    Result r = Run({"verify"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out,
              "D0000001.qmd: record 3 (12-13-2026) is not dated after record 2 (12-14-2026)\n"
              "D0000002.qmd: the header cannot be read (Error  62)\n"
              "D0000007.qm1: left over by an interrupted run\n"
              "Rename.qmx: left over by an interrupted import\n");
    EXPECT_EQ(Snapshot(), before);
}

// The header claims nine records, 9 * 1000 = 9000 bytes, while the file has a header and one
// entry, 2000 bytes. Verify compares the two sizes, so it reports one line and not one for each
// missing record.
TEST_F(Cli, VerifyFindsAFileShorterThanItsHeaderSays) {
    ASSERT_EQ(Run({"create", "Ann"}).code, 0);
    ASSERT_EQ(Run({"write", "--diary", "Ann"}, "a").code, 0);
    SetHeaderField("D0000001.qmd", core::field::LastRecord, "00009");
    Result r = Run({"verify"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out,
              "D0000001.qmd: the file is 2000 bytes, too short for 9 records of 1000 bytes\n");
}

// A last record cut short (its count promises more than
// the file holds) is damage to verify, to --diary and to the open flow alike;
// no cipher's message, nothing written.
TEST_F(Cli, ALastRecordCutShortIsDamageEverywhere) {
    ASSERT_EQ(Run({"create", "Ann"}).code, 0);
    ASSERT_EQ(Run({"--today", "12-10-2026", "write", "--diary", "Ann"}, "hello there").code, 0);
    ASSERT_EQ(Run({"--today", "12-11-2026", "write", "--diary", "Ann"}, "second day").code, 0);
    const std::string whole = File("D0000001.qmd");
    ASSERT_EQ(whole.size(), 3000u);
    // From a single missing byte to nearly the whole record: with 997 cut, 2003 bytes are left, so
    // record 3 keeps its two count bytes and one character.
    for (std::size_t cut : {1u, 500u, 997u}) {
        const std::string kept = whole.substr(0, whole.size() - cut);
        fakes.memoryFiles.Put(std::string(kDir) + "D0000001.qmd", kept);
        // With no .dbk in the snapshot, the comparison at the end also fails if the refused write
        // makes a backup copy.
        fakes.memoryFiles.Remove(std::string(kDir) + "D0000001.dbk");
        const auto before = Snapshot();
        const std::string problem = "the file is " + std::to_string(kept.size()) +
                                    " bytes, too short for 3 records of "
                                    "1000 bytes";

        Result verify = Run({"verify"});
        EXPECT_EQ(verify.code, 1) << cut;
        EXPECT_EQ(verify.out, "D0000001.qmd: " + problem + "\n") << cut;

        // Both ways of selecting must refuse before printing: with --all, even the intact record 2
        // is not shown.
        for (const char* selector : {"--all", "--record"}) {
            std::vector<std::string> args = {"show", "--diary", "Ann", selector};
            if (std::string(selector) == "--record") args.push_back("3");
            Result show = Run(args);
            EXPECT_EQ(show.code, 3) << cut << selector;
            EXPECT_EQ(show.out, "") << cut << selector;
            EXPECT_EQ(show.err, "quillmark-cli: D0000001.qmd: " + problem + "\n")
                << cut << selector;
        }

        // The open flow: today is after the newest entry, yet nothing is
        // appended to a damaged diary.
        Result write = Run({"--today", "12-12-2026", "write", "--diary", "Ann"}, "third day");
        EXPECT_EQ(write.code, 3) << cut;
        EXPECT_EQ(write.err,
                  "An unexpected error has occured while trying to open your diary file. File "
                  "may be corrupted. (Make sure that you've not made it a 'Read Only' file.\n")
            << cut;
        EXPECT_EQ(write.err.find("Un-Encrypt"), std::string::npos) << cut;
        EXPECT_EQ(Snapshot(), before) << cut;
    }
}

// Whole-diary commands read the data file with one open, however many
// entries it holds; the single-entry reads keep their own open per read.
TEST_F(Cli, ShowAllAndVerifyOpenTheDataFileAsOftenForSixEntriesAsForTwo) {
    const std::string path = std::string(kDir) + "D0000001.qmd";
    ASSERT_EQ(Run({"create", "Ann"}).code, 0);
    // Opens is a running total, so the helper takes the difference around one command. Comparing
    // the two-entry count with the six-entry count avoids fixing how many opens a command needs,
    // only that the number does not grow with the entries.
    auto opensOf = [&](std::vector<std::string> args) {
        const int before = fakes.memoryFiles.Opens(path);
        EXPECT_EQ(Run(args).code, 0);
        return fakes.memoryFiles.Opens(path) - before;
    };
    ASSERT_EQ(Run({"--today", "12-10-2026", "write", "--diary", "Ann"}, "day 10").code, 0);
    ASSERT_EQ(Run({"--today", "12-11-2026", "write", "--diary", "Ann"}, "day 11").code, 0);
    const int showTwo = opensOf({"show", "--diary", "Ann", "--all"});
    const int verifyTwo = opensOf({"verify"});
    for (const char* day : {"12-12-2026", "12-13-2026", "12-14-2026", "12-15-2026"}) {
        ASSERT_EQ(Run({"--today", day, "write", "--diary", "Ann"}, day).code, 0);
    }
    EXPECT_EQ(opensOf({"show", "--diary", "Ann", "--all"}), showTwo);
    EXPECT_EQ(opensOf({"verify"}), verifyTwo);
    EXPECT_EQ(Run({"show", "--diary", "Ann", "--all"}).out,
              "12-10-2026\nday 10\n\n12-11-2026\nday 11\n\n12-12-2026\n12-12-2026\n\n"
              "12-13-2026\n12-13-2026\n\n12-14-2026\n12-14-2026\n\n"
              "12-15-2026\n12-15-2026\n\n");
}

// Damage inside records of a file that is long enough, so the size check passes and the fault
// comes up while reading. Show stops at the first bad record; verify carries on and names both.
TEST_F(Cli, ShowAllStopsAtADamagedRecordAndVerifyNamesIt) {
    ASSERT_EQ(Run({"create", "Ann"}).code, 0);
    for (const char* day : {"12-12-2026", "12-13-2026", "12-14-2026", "12-15-2026"}) {
        ASSERT_EQ(Run({"--today", day, "write", "--diary", "Ann"}, day).code, 0);
    }
    std::string bytes = File("D0000001.qmd");
    // Offset 2012: record 3 starts at 2000, then come two count bytes and ten of the date, and the
    // next character is the cipher flag.
    bytes[2 * 1000 + 2 + 10] = 'x';  // record 3: no cipher flag
    bytes[3 * 1000] = '\xFF';        // record 4: a count longer than the record
    bytes[3 * 1000 + 1] = '\xFF';
    fakes.memoryFiles.Put(std::string(kDir) + "D0000001.qmd", bytes);

    Result show = Run({"show", "--diary", "Ann", "--all"});
    EXPECT_EQ(show.code, 3);
    // rfind with position 0 tests for a prefix. The entry in record 2 is printed in full and
    // record 3 gets as far as its date line; 12-15-2026, in the intact record 5, must not be
    // reached.
    EXPECT_EQ(show.out.rfind("12-12-2026\n12-12-2026\n\n12-13-2026\n", 0), 0u) << show.out;
    EXPECT_EQ(show.out.find("12-15-2026"), std::string::npos) << show.out;
    EXPECT_EQ(
        show.err,
        "An unexpected error has occured while trying to access your diary. Your diary may be "
        "corrupted.\n");

    Result verify = Run({"verify"});
    EXPECT_EQ(verify.code, 1);
    EXPECT_EQ(verify.out,
              "D0000001.qmd: record 3 has no cipher flag 0 or 1\n"
              "D0000001.qmd: record 4 cannot be read (Error  62)\n");
}

// The same fault, a LastRecord far beyond the file's size, comes out in two wordings: show reports
// the sizes, write gives the general message for a diary that cannot be opened. Both exit with 3
// and leave the files as they were.
TEST_F(Cli, ADamagedDiaryIsAFileFailure) {
    ASSERT_EQ(Run({"create", "Ann"}).code, 0);
    ASSERT_EQ(Run({"write", "--diary", "Ann"}, "a").code, 0);
    SetHeaderField("D0000001.qmd", core::field::LastRecord, "99999");
    const auto before = Snapshot();
    const std::string cannotOpen =
        "An unexpected error has occured while trying to open your diary file. File may be "
        "corrupted. (Make sure that you've not made it a 'Read Only' file.\n";
    // The tool says what is wrong; the open flow of write gives the
    // program's own message.
    Result show = Run({"show", "--diary", "Ann"});
    EXPECT_EQ(show.code, 3);
    EXPECT_EQ(show.err,
              "quillmark-cli: D0000001.qmd: the file is 2000 bytes, too short for 99999 records "
              "of 1000 bytes\n");
    Result write = Run({"write", "--diary", "Ann"}, "x");
    EXPECT_EQ(write.code, 3);
    EXPECT_EQ(write.err, cannotOpen);
    EXPECT_EQ(Snapshot(), before);
}

// Runs through success, a target directory that does not exist and a full disk. The directory is
// accepted with and without its final slash.
TEST_F(Cli, BackupCopiesToTheDirectoryOrReportsTheDialogsTexts) {
    ASSERT_EQ(Run({"create", "Ann"}).code, 0);
    fakes.memoryFiles.AddDirectory("/floppy");
    Result ok = Run({"backup", "--diary", "Ann", "--to", "/floppy"});
    EXPECT_EQ(ok.code, 0);
    EXPECT_EQ(ok.out, "Diary backed-up successfully.\n");
    EXPECT_EQ(fakes.memoryFiles.Get("/floppy/D0000001.dbk"), File("D0000001.qmd"));

    Result none = Run({"backup", "--diary", "Ann", "--to", "/nofloppy"});
    EXPECT_EQ(none.code, 3);
    EXPECT_EQ(none.err, "Disk not ready. Please correct problem, then try again.\n");
    // The failure is tied to the final name of the backup, where a good copy already stands from
    // the first run. That copy must outlive the failed one, and the listing must show no partial
    // file beside it.
    fakes.memoryFiles.FailPath("/floppy/D0000001.dbk", platform::FileError::DiskFull);
    Result full = Run({"backup", "--diary", "Ann", "--to", "/floppy/"});
    EXPECT_EQ(full.code, 3);
    EXPECT_EQ(full.err, "You are out of disk space. Cannot backup.\n");
    // The earlier copy is kept whole and nothing half-written is left.
    EXPECT_EQ(fakes.memoryFiles.Get("/floppy/D0000001.dbk"), File("D0000001.qmd"));
    EXPECT_EQ(fakes.memoryFiles.List("/floppy/", ""), std::vector<std::string>{"D0000001.dbk"});
    EXPECT_EQ(Run({"backup", "--diary", "Ann"}).code, 2);
}

TEST_F(Cli, HelpListsEveryCommandAndOptionAndVersionNamesTheTool) {
    for (const char* ask : {"--help", "-h"}) {
        // Help wins wherever it stands, even behind an unknown command that would otherwise be a
        // usage error. Only the first element spells out its type: the other braced lists take no
        // part in deducing it and are converted to it.
        for (std::vector<std::string> args :
             {std::vector<std::string>{ask}, {"show", ask}, {"frobnicate", ask}}) {
            Result help = Run(args);
            EXPECT_EQ(help.code, 0) << ask;
            EXPECT_EQ(help.err, "");
            EXPECT_EQ(help.out.rfind("Usage: quillmark-cli [OPTION]... COMMAND [ARGUMENT]...\n", 0),
                      0u);
            for (const char* line :
                 {"\n  list\n",
                  "\n  create NAME\n",
                  "\n  write --diary D [--append | --edit]\n",
                  "\n  stats --diary D\n",
                  "\n  --json\n",
                  "\n  export --diary D --format F --to PATH [--from DATE] [--until DATE] "
                  "[--allow-unsealed]\n",
                  "\n  import --diary D --format F --from PATH [--no-merge] [--plain]\n",
                  "\n  show --diary D [--date mm-dd-yyyy | --record N | --all]\n",
                  "\n  header FILE\n",
                  "\n  verify [--diary D]\n",
                  "\n  seal --diary D\n",
                  "\n  unseal --diary D\n",
                  "\n  backup --diary D --to DIR\n",
                  "\n  --storage DIR\n",
                  "\n  --program-dir DIR\n",
                  "\n  --today mm-dd-yyyy\n",
                  "\n  --diary D\n",
                  "\n  --settings FILE\n",
                  "\n  --password-stdin\n",
                  "\n  --help\n",
                  "\n  --version\n",
                  "QUILLMARK_PASSWORD",
                  "\n  3  a file operation failed\n"}) {
                EXPECT_NE(help.out.find(line), std::string::npos) << line;
            }
        }
    }
    Result version = Run({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "quillmark-cli 2.0\n");
    // After "--", they are words like any other.
    EXPECT_EQ(Run({"create", "--", "--help"}).out, "D0000001.qmd\n");
}

// One wrong command line and the first line it must print to standard error.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    const char* firstLine;
};

class Usage : public Cli, public ::testing::WithParamInterface<UsageCase> {};

// Only the first line of standard error is compared, so text printed after it can change freely.
// Ann exists beforehand, so NoSuchDiary fails on the name Zed and not on an empty directory.
TEST_P(Usage, IsExitTwoWithAClearFirstLine) {
    ASSERT_EQ(Run({"create", "Ann"}).code, 0);
    Result r = Run(GetParam().args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), GetParam().firstLine);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Usage,
    ::testing::Values(
        UsageCase{"NoCommand", {}, "quillmark-cli: no command given"},
        UsageCase{"Unknown", {"frobnicate"}, "quillmark-cli: unknown command \"frobnicate\""},
        UsageCase{
            "UnknownOption", {"list", "--all"}, "quillmark-cli: unknown option --all for \"list\""},
        UsageCase{"MissingValue", {"show", "--diary"}, "quillmark-cli: --diary needs a value"},
        UsageCase{"MissingDiary", {"write"}, "quillmark-cli: \"write\" needs --diary"},
        UsageCase{"NoSuchDiary",
                  {"show", "--diary", "Zed"},
                  "quillmark-cli: no diary \"Zed\" in /diaries/"},
        UsageCase{"BadToday",
                  {"--today", "13-40-2026", "list"},
                  "quillmark-cli: --today needs a date mm-dd-yyyy"},
        UsageCase{"MissingName", {"create"}, "quillmark-cli: \"create\" needs one argument"},
        UsageCase{"ExtraOperand", {"list", "x"}, "quillmark-cli: unexpected argument \"x\""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(Cli, ADataFileThatIsNoDiarySaysWhatIsWrongWithIt) {
    ASSERT_EQ(Run({"create", "Ann"}).code, 0);
    ASSERT_EQ(Run({"create", "Bob"}).code, 0);
    const std::string bob = File("D0000002.qmd");
    struct Row {
        const char* name;
        std::string bytes;
        std::string says;
    };
    // The two rows fail at different steps. In Junk the count bytes 01 01 mean 257 characters,
    // which the file has, so a record is read but is too short for a header. In Truncated, 600
    // bytes are fewer than the 692 characters a header needs, so reading already fails.
    const std::vector<Row> rows = {
        {"Junk", std::string(1000, '\x01'), "the header is not valid"},
        {"Truncated", bob.substr(0, 600), "the header cannot be read (Error  62)"},
    };
    for (const Row& row : rows) {
        fakes.memoryFiles.Put(std::string(kDir) + "D0000002.qmd", row.bytes);
        Result r = Run({"show", "--diary", "D0000002.qmd"});
        EXPECT_EQ(r.code, 3) << row.name;
        EXPECT_EQ(r.err, "quillmark-cli: D0000002.qmd: " + row.says + "\n") << row.name;
    }
    // A name that only looks like a path is never looked up as one.
    EXPECT_EQ(Run({"show", "--diary", "../D0000002.qmd"}).code, 2);
}

// Calls cli::Run directly with its own streams and an empty Environment; the qualified name is
// needed because plain Run is the fixture's helper. The directory was never added to the fake
// files, so start-up fails before list runs.
TEST_F(Cli, AMissingStorageDirectoryIsTheFatalStartUpFailure) {
    std::istringstream in;
    std::ostringstream out, err;
    platform::Platform p = fakes.Get();
    EXPECT_EQ(cli::Run({"--storage", "/none", "list"}, in, out, err, p, Environment{}), 3);
    EXPECT_EQ(err.str(),
              "An expected error has occured while trying to initialize Quillmark.  Please "
              "correct this problem then restart Quillmark.\n");
}

// Without --storage, the settings store's directory,
// else the user's data directory (made owner-only when missing), as the
// desktop program has it; never the current directory. Nothing is written
// to the settings store.
TEST_F(Cli, WithoutStorageTheDiariesGoWhereTheDesktopProgramFindsThem) {
    struct Case {
        const char* name;
        const char* setting;  // "FileAccess"/"Directory", empty: none
        const char* dir;      // where the new diary must be
    };
    const std::string data = "/home/ann/.local/share/LarkspireQuillmark/";
    for (const Case& c : {Case{"no setting", "", "/home/ann/.local/share/LarkspireQuillmark/"},
                          Case{"a setting", "/diaries", "/diaries/"}}) {
        // A new platform for each case, so the first diary cannot be found by the second case.
        platform::FakePlatform fake;
        fake.memoryFiles.AddDirectory("/home/ann/");
        fake.memoryFiles.AddDirectory(kDir);
        fake.memoryFiles.SetCurrentDirectory("/home/ann/");
        // The setting has no final slash, yet the diary is expected under "/diaries/", so the tool
        // has to add it before joining the file name.
        if (*c.setting != '\0') fake.settings.Set("FileAccess", "Directory", c.setting);
        const auto settingsBefore = fake.settings.Values();
        Environment env;
        env.dataDir = data;
        std::vector<std::string> made;
        // Stands in for making the real directory: it records the request and adds the directory
        // to the fake files, so that create can then write there. The record must show one request
        // for the data directory when there is no setting, and none when there is.
        env.makeDataDir = [&](const std::string& dir) {
            made.push_back(dir);
            fake.memoryFiles.AddDirectory(dir);
            return true;
        };
        std::istringstream in;
        std::ostringstream out, err;
        platform::Platform p = fake.Get();
        EXPECT_EQ(cli::Run({"create", "Ann"}, in, out, err, p, env), 0) << c.name << err.str();
        EXPECT_EQ(out.str(), "D0000001.qmd\n") << c.name;
        EXPECT_TRUE(fake.memoryFiles.Exists(std::string(c.dir) + "D0000001.qmd")) << c.name;
        EXPECT_FALSE(fake.memoryFiles.Exists("/home/ann/D0000001.qmd")) << c.name;
        EXPECT_EQ(made,
                  *c.setting == '\0' ? std::vector<std::string>{data} : std::vector<std::string>{})
            << c.name;
        EXPECT_EQ(fake.settings.Values(), settingsBefore) << c.name;

        // A second run with the same environment must resolve to the same place and find the diary
        // just made. Only the first 12 characters, the file name, are compared.
        std::istringstream in2;
        std::ostringstream listed, err2;
        EXPECT_EQ(cli::Run({"list"}, in2, listed, err2, p, env), 0) << c.name;
        EXPECT_EQ(listed.str().substr(0, 12), "D0000001.qmd") << c.name;
    }
}

// The limit is on the number of diaries: the fiftieth create still succeeds and the next is
// refused with exit 1. The last check makes sure that the refusal comes before a file is made.
TEST_F(Cli, FiftyDiariesLeaveNoRoomForAnother) {
    for (int i = 1; i <= 50; ++i) {
        ASSERT_EQ(Run({"create", "Owner " + std::to_string(i)}).code, 0);
    }
    Result r = Run({"create", "One Too Many"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "The storage directory holds 50 diaries already, the most there can be.\n");
    EXPECT_FALSE(Exists("D0000051.qmd"));
}

}  // namespace
}  // namespace cli

namespace cli {
namespace {

// A message must stay on one line, so each line break becomes one blank: "\r\n" counts as one
// break, hence two blanks between a and b, and a lone "\r" or "\n" gives one. The byte E9 is
// Windows-1252 and comes out as UTF-8, C3 A9.
TEST(StreamMessages, PrintOneLinePerMessageAndAnswerQuestionsWithTheDefault) {
    std::ostringstream err;
    StreamMessageBoxes boxes(err);
    EXPECT_EQ(boxes.Show({"a\r\n\r\nb\nc\rd \xE9", "T", platform::Icon::Information,
                          platform::Buttons::Ok}),
              platform::Answer::Ok);
    // The question is answered Yes at once and its text is missing from the expected output below,
    // as are the titles of the other messages, "Error  62" among them.
    EXPECT_EQ(boxes.Show({"Save?", "Q", platform::Icon::Question, platform::Buttons::YesNo}),
              platform::Answer::Yes);
    boxes.Show({"broken", "Error  62", platform::Icon::Critical, platform::Buttons::Ok});
    EXPECT_EQ(err.str(), "a  b c d \xC3\xA9\nbroken\n");
}

}  // namespace
}  // namespace cli
