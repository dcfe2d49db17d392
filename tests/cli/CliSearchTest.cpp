/*
 * Runs the command-line tool's find and details commands in-process against a diary held in fake
 * memory files, and checks exit code, output, error text and stored bytes. The fixture writes the
 * data file as 1000-byte records, each test passes arguments through its Run helper, and the
 * results are compared with literal strings or with a snapshot of the files taken before the run.
 * Refused commands must leave the files as they were, while accepted edits are checked against the
 * exact layout of the companion files. The fixture is built anew for each test, so edits carry
 * over only between runs inside one test.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "../core/storage/storage_fixture.h"
#include "cli/cli.h"
#include "cli/memory_cli.h"
#include "core/common/text.h"
#include "support/diary_bytes.h"

namespace cli {
namespace {

using storage_test::Entry;
using storage_test::Le16;
using storage_test::RecordBytes;

constexpr const char* kDir = "/diaries/";
const std::string kData = std::string(kDir) + "D0000001.qmd";
const std::string kBookmarks = std::string(kDir) + "D0000001.qmb";
const std::string kKeywords = std::string(kDir) + "D0000001.qmk";

using Outcome = CliResult;

// A diary of Ann Example (password "secret", every key value 60) built
// byte by byte, and the tool run in-process on it.
class CliSearch : public MemoryCli {
  protected:
    // The header is record 1, so these entries are records 2 to 6, the numbers that find prints
    // after the tab. Three of them hold "garden" in three different casings, which separates
    // matching with and without case. The last is stored plain because its two accented bytes
    // cannot be enciphered with this key. Changing the order, dates or wording here breaks
    // expected results throughout the tests.
    CliSearch() {
        MakeDiary({{"01-01-1997", false, "The garden is white with frost."},
                   {"01-02-1997", true, "Worked in the GARDEN all day."},
                   {"01-05-1997", false, "Nothing much."},
                   {"02-01-1997", true, "Seeds for the Garden arrived."},
                   {"03-01-1997", false, "Rain, caf\xE9 and \xFC"}});
    }

    // Writes the whole data file at once, so a second call replaces the diary made by the
    // constructor. Companion files are not touched.
    void MakeDiary(const std::vector<Entry>& entries) {
        // The last argument counts the header record too: five entries give 6.
        const std::string header =
            storage_test::NewHeaderText(storage_test::KeyText(std::vector<int>(30, 60)), "01000",
                                        static_cast<long>(entries.size()) + 1);
        // The key has to be taken from the readable header text, since the header is enciphered on
        // its way into the record below.
        const core::EntryKeyValues key = core::KeyValuesFromHeader(header);
        std::string bytes = RecordBytes(*testfiles::HeaderEncipher(core::Trim(header)), 1000);
        for (const Entry& e : entries) {
            std::string text = e.enciphered ? testfiles::EntryEncipher(e.text, key) : e.text;
            // An entry's text is a ten-character date, one flag character and then the body. Only
            // the body is enciphered, so date and flag can be read straight from the bytes.
            bytes += RecordBytes(e.date + (e.enciphered ? "1" : "0") + text, 1000);
        }
        fakes.memoryFiles.Put(kData, bytes);
    }

    // The options placed in front fix the current date, which keeps the results independent of the
    // clock. Tests rely on the default password unless the refusal of a wrong one is the point.
    Outcome Run(std::vector<std::string> args, std::optional<std::string> password = "secret") {
        args.insert(args.begin(), {"--today", "12-16-2026"});
        return MemoryCli::Run(std::move(args), "", std::move(password));
    }
    // Returns the map by value, so a copy taken before a run can be compared with the state after
    // it.
    std::map<std::string, std::string> Files() { return fakes.memoryFiles.Files(); }
};

// For code 2, err holds only the first line of the error text; for other codes it must match the
// whole text. A search without hits counts as success, with code 0 and empty output.
struct FindCase {
    const char* name;
    std::vector<std::string> args;
    int code;
    const char* out;
    const char* err;
};

class Find : public CliSearch, public ::testing::WithParamInterface<FindCase> {};

// The diary name is given in lower case here and as "Ann Example" in other tests, so both
// spellings have to open the same diary.
TEST_P(Find, PrintsHitsOrRefusesAndChangesNothing) {
    const FindCase& c = GetParam();
    const auto before = Files();
    std::vector<std::string> args{"find", "--diary", "ann example"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Outcome o = Run(args);
    EXPECT_EQ(o.code, c.code);
    EXPECT_EQ(o.out, c.out);
    // A usage error goes on with the usage text.
    EXPECT_EQ(c.code == 2 ? o.err.substr(0, o.err.find('\n') + 1) : o.err, c.err);
    EXPECT_EQ(Files(), before);  // no entry for today, no companion file
}

// Range keeps only record 3, because record 4 lies inside the dates but lacks the word.
// RangeSwapped gives the later date first and still finds records 3 and 5, both end dates
// included. Utf8Text passes a capital accented letter as UTF-8 and must match the small one stored
// as the single byte E9. With --keyword the two unreadable dates raise no error, and the absent
// keyword file simply yields no hits.
INSTANTIATE_TEST_SUITE_P(
    Cases, Find,
    ::testing::Values(
        FindCase{"AnyCase", {"garden"}, 0, "01-01-1997\t2\n01-02-1997\t3\n02-01-1997\t5\n", ""},
        FindCase{"MatchCase", {"--match-case", "Garden"}, 0, "02-01-1997\t5\n", ""},
        FindCase{"Utf8Text", {"CAF\xC3\x89"}, 0, "03-01-1997\t6\n", ""},
        FindCase{"NoHit", {"orchard"}, 0, "", ""},
        FindCase{"Range",
                 {"garden", "--from", "01-02-1997", "--to", "01-31-1997"},
                 0,
                 "01-02-1997\t3\n",
                 ""},
        FindCase{"RangeSwapped",
                 {"--from", "02-01-1997", "--to", "01-02-1997", "garden"},
                 0,
                 "01-02-1997\t3\n02-01-1997\t5\n",
                 ""},
        FindCase{"RangeOutOfSpan",
                 {"garden", "--from", "01-01-1990", "--to", "12-31-1996"},
                 1,
                 "",
                 "Invalid date range. Please enter a range within this date range: 01-01-1997 - "
                 "03-01-1997.\n"},
        FindCase{"RangeInvalid",
                 {"garden", "--from", "02-30-1997", "--to", "03-01-1997"},
                 1,
                 "",
                 "Please enter a valid date.\n"},
        FindCase{"KeywordIgnoresTheRange",
                 {"--keyword", "garden", "--from", "bad", "--to", "bad"},
                 0,
                 "",
                 ""},
        FindCase{
            "BlankText", {"   "}, 1, "", "Please enter a string to find, then click 'Find'.\n"},
        FindCase{"FromWithoutTo",
                 {"garden", "--from", "01-01-1997"},
                 2,
                 "",
                 "quillmark-cli: --from and --to are given together\n"}),
    [](const auto& row) { return std::string(row.param.name); });

// The single entry does contain the word searched for, so the second refusal comes from the number
// of entries and not from a missing hit.
TEST_F(CliSearch, FindNeedsTwoEntriesAndThePassword) {
    Outcome wrong = Run({"find", "--diary", "Ann Example", "x"}, "nope");
    EXPECT_EQ(wrong.code, 1);
    EXPECT_EQ(wrong.err, "Incorrect Password. Access Denied.\n");

    MakeDiary({{"01-01-1997", false, "only one"}});
    Outcome o = Run({"find", "--diary", "Ann Example", "one"});
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "You must have more than one entry in your diary to perform a find.\n");
}

TEST_F(CliSearch, DetailsEditTheFilesAsLaidOutAndFindByKeyword) {
    Outcome empty = Run({"details", "--diary", "Ann Example", "--date", "01-05-1997"});
    EXPECT_EQ(empty.code, 0);
    EXPECT_EQ(empty.out, "\n");
    EXPECT_FALSE(fakes.memoryFiles.Exists(kBookmarks));  // reading creates nothing

    // Kept to show that bookmark and keyword edits leave the data file byte for byte the same.
    const std::string data = fakes.memoryFiles.Get(kData);
    // The date is given without leading zeros but stored as 01-05-1997, the bookmark loses its
    // outer blanks, and the keywords come back sorted rather than in the order given.
    Outcome o = Run({"details", "--diary", "Ann Example", "--date", "1-5-1997", "--bookmark",
                     "  Quiet day ", "--keyword", "rest", "--keyword", "Garden"});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.out, "Quiet day\nGarden\nrest\n");
    // The first record holds the count of records including itself, so one item gives 00002. A
    // record is 47 bytes: 2 for the length, 10 for the date and up to 35 for the bookmark.
    EXPECT_EQ(fakes.memoryFiles.Get(kBookmarks),
              RecordBytes("00002", 47) + RecordBytes("01-05-1997Quiet day", 47));
    // A keyword record is 212 bytes: 2 for the length, 10 for the date and ten slots of 20. Each
    // keyword before the last fills its slot, while the last one ends the text without padding.
    EXPECT_EQ(fakes.memoryFiles.Get(kKeywords),
              RecordBytes("00002", 212) +
                  RecordBytes("01-05-1997" + core::FitRight("Garden", 20) + "rest", 212));
    EXPECT_EQ(fakes.memoryFiles.Get(kData), data);

    // An earlier entry's item goes before it.
    o = Run({"details", "--diary", "Ann Example", "--date", "01-01-1997", "--keyword", "garden"});
    // The first line of the output is the bookmark, empty here as this entry has none.
    EXPECT_EQ(o.out, "\ngarden\n");
    EXPECT_EQ(Run({"find", "--diary", "Ann Example", "--keyword", "GARDEN"}).out,
              "01-01-1997\t2\n01-05-1997\t4\n");
    EXPECT_EQ(Run({"find", "--diary", "Ann Example", "--keyword", "--match-case", "garden"}).out,
              "01-01-1997\t2\n");
    // A keyword has to match as a whole; the beginning of one is not a hit.
    EXPECT_EQ(Run({"find", "--diary", "Ann Example", "--keyword", "gard"}).out, "");

    // A blank bookmark removes the item; clearing keywords removes theirs.
    o = Run({"details", "--diary", "Ann Example", "--date", "01-05-1997", "--bookmark", " ",
             "--clear-keywords", "--keyword", "calm"});
    // Clearing takes effect before the new keyword is added, so "calm" is all that remains.
    EXPECT_EQ(o.out, "\ncalm\n");
    // The removed item's bytes stay in the file beyond the count. The count record is rewritten as
    // a length of 1 and the digit "1", which covers bytes 0 to 2; from byte 3 on, the old "0002"
    // and its padding are still there. Readers must therefore go by the count and not by the
    // file's length.
    EXPECT_EQ(fakes.memoryFiles.Get(kBookmarks), Le16(1) + "1" +
                                                     RecordBytes("00002", 47).substr(3) +
                                                     RecordBytes("01-05-1997Quiet day", 47));
    EXPECT_EQ(Run({"details", "--diary", "Ann Example", "--date", "01-05-1997"}).out, "\ncalm\n");
}

struct DetailsRefusal {
    const char* name;
    std::vector<std::string> args;
    int code;
    const char* err;
};

class DetailsRefusals : public CliSearch, public ::testing::WithParamInterface<DetailsRefusal> {};

// The first run fills nine of the ten keyword places and must succeed, since the cases about a
// full list and a repeated keyword build on it. The snapshot is taken after it.
TEST_P(DetailsRefusals, ChangeNothing) {
    ASSERT_EQ(Run({"details", "--diary",   "Ann Example", "--date",    "01-02-1997", "--keyword",
                   "a",       "--keyword", "b",           "--keyword", "c",          "--keyword",
                   "d",       "--keyword", "e",           "--keyword", "f",          "--keyword",
                   "g",       "--keyword", "h",           "--keyword", "i"})
                  .code,
              0);
    const auto before = Files();
    const DetailsRefusal& c = GetParam();
    std::vector<std::string> args{"details", "--diary", "Ann Example"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Outcome o = Run(args);
    EXPECT_EQ(o.code, c.code);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(c.code == 2 ? o.err.substr(0, o.err.find('\n') + 1) : o.err, c.err);
    EXPECT_EQ(Files(), before);
}

// Eleventh adds two keywords to nine: "j" would fit, but "k" does not, and neither may be stored.
// CannotEncipher likewise must not store its bookmark when the encryption is refused.
// AlreadyListed shows that "A" equals the listed "a". KeywordTooLong has 21 letters and names a
// day without an entry, yet the complaint is about the keyword, so that check comes before the
// lookup of the entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, DetailsRefusals,
    ::testing::Values(
        DetailsRefusal{"Eleventh",
                       {"--date", "01-02-1997", "--keyword", "j", "--keyword", "k"},
                       1,
                       "Quillmark supported up to 10 key words per entry.\n"},
        DetailsRefusal{"AlreadyListed",
                       {"--date", "01-02-1997", "--keyword", "A"},
                       1,
                       "That keyword is already in your list.\n"},
        DetailsRefusal{"Empty",
                       {"--date", "01-02-1997", "--keyword", " "},
                       1,
                       "You must enter a keyword first, then click 'Add'.\n"},
        DetailsRefusal{"Blank inside",
                       {"--date", "01-02-1997", "--keyword", "two words"},
                       1,
                       "The keyword \"two words\" cannot be stored: a keyword is one word of the "
                       "characters ! to ~, without blanks.\n"},
        DetailsRefusal{"KeywordTooLong",
                       {"--date", "01-03-1997", "--keyword", "abcdefghijklmnopqrstu"},
                       1,
                       "The keyword \"abcdefghijklmnopqrstu\" is too long: a keyword holds at "
                       "most 20 characters.\n"},
        DetailsRefusal{"BookmarkTooLong",
                       {"--date", "01-02-1997", "--bookmark", std::string(36, 'b')},
                       1,
                       "The bookmark is too long: a bookmark holds at most 35 characters.\n"},
        DetailsRefusal{"NoEntryThatDay",
                       {"--date", "01-03-1997", "--bookmark", "x"},
                       1,
                       "The diary has no entry dated 01-03-1997.\n"},
        DetailsRefusal{"CannotEncipher",
                       {"--date", "03-01-1997", "--encrypted", "yes", "--bookmark", "x"},
                       1,
                       "This entry cannot be encrypted: this diary's key cannot encrypt the "
                       "characters \xC3\xA9 \xC3\xBC. The entry stays stored as plain text; "
                       "nothing was changed.\n"},
        DetailsRefusal{"EncryptedMaybe",
                       {"--date", "01-02-1997", "--encrypted", "maybe"},
                       2,
                       "quillmark-cli: --encrypted needs yes or no\n"}),
    [](const auto& row) {
        // GoogleTest accepts only letters, digits and underscores in these names, and one case
        // name contains a blank.
        std::string n = row.param.name;
        for (char& ch : n) {
            if (ch == ' ') ch = '_';
        }
        return n;
    });

TEST_F(CliSearch, EncryptedSwitchStoresTheEntryAgainAndItReadsTheSame) {
    // Finds the flag behind the 2 length bytes and the 10 date characters of a record: record 4
    // starts at byte 3000, so its flag is byte 3012.
    auto flag = [&](long record) {
        return fakes.memoryFiles.Get(kData).substr(static_cast<std::size_t>(record - 1) * 1000 + 12,
                                                   1);
    };
    ASSERT_EQ(flag(4), "0");
    Outcome o =
        Run({"details", "--diary", "Ann Example", "--date", "01-05-1997", "--encrypted", "yes"});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(flag(4), "1");
    EXPECT_EQ(Run({"show", "--diary", "Ann Example", "--record", "4"}).out,
              "01-05-1997\nNothing much.\n\n");
    // The text search has to decipher the entry to find this word, as it is now stored enciphered.
    EXPECT_EQ(Run({"find", "--diary", "Ann Example", "much"}).out, "01-05-1997\t4\n");
    EXPECT_EQ(
        Run({"details", "--diary", "Ann Example", "--date", "01-05-1997", "--encrypted", "no"})
            .code,
        0);
    EXPECT_EQ(flag(4), "0");
    // Record 4's text starts at byte 3002, after the length, and its 24 characters are the date,
    // the flag and the 13 characters of the body, back in plain form.
    EXPECT_EQ(fakes.memoryFiles.Get(kData).substr(3002, 24), "01-05-19970Nothing much.");
}

TEST_F(CliSearch, DamagedDetailsFileIsAFileFailureAndStaysAsItWas) {
    auto damagedText = [](const char* file) {
        return std::string("The file ") + file +
               " is damaged: its first record does not hold a count of items that fits the "
               "file. Your entries are not affected. Quillmark leaves this file as it is, so "
               "bookmarks and keywords cannot be changed until it is repaired, restored from a "
               "backup or removed.\n";
    };
    // The count claims nine records of 47 bytes, but the file holds two, 94 bytes in all.
    const std::string bookmarks = RecordBytes("00009", 47) + RecordBytes("01-01-1997Frost", 47);
    fakes.memoryFiles.Put(kBookmarks, bookmarks);
    // Only a keyword is being added, yet the damaged bookmark file stops the edit before a keyword
    // file is created, so the two files never end up half updated.
    Outcome edit =
        Run({"details", "--diary", "Ann Example", "--date", "01-01-1997", "--keyword", "frost"});
    EXPECT_EQ(edit.code, 3);
    EXPECT_EQ(edit.out, "");
    EXPECT_EQ(edit.err, damagedText("D0000001.qmb"));
    EXPECT_EQ(fakes.memoryFiles.Get(kBookmarks), bookmarks);
    EXPECT_FALSE(fakes.memoryFiles.Exists(kKeywords));
    // A keyword search needs only the keyword file.
    Outcome keyword = Run({"find", "--diary", "Ann Example", "--keyword", "frost"});
    EXPECT_EQ(keyword.code, 0);
    EXPECT_EQ(keyword.out, "");

    // 212 bytes plus the 5 of "short" make 217, which is not a multiple of the record length,
    // although the count record itself is well formed.
    const std::string keywords = RecordBytes("00002", 212) + "short";
    fakes.memoryFiles.Put(kKeywords, keywords);
    keyword = Run({"find", "--diary", "Ann Example", "--keyword", "frost"});
    EXPECT_EQ(keyword.code, 3);
    EXPECT_EQ(keyword.err,
              "The file D0000001.qmk is damaged: its length is not a whole number of "
              "records. Your entries are not affected. Quillmark leaves this file as "
              "it is, so bookmarks and keywords cannot be changed until it is "
              "repaired, restored from a backup or removed.\n");
    EXPECT_EQ(fakes.memoryFiles.Get(kKeywords), keywords);
    // The entries stay readable and searchable by text.
    EXPECT_EQ(Run({"find", "--diary", "Ann Example", "frost"}).out, "01-01-1997\t2\n");
    EXPECT_EQ(Run({"show", "--diary", "Ann Example", "--record", "2"}).out,
              "01-01-1997\nThe garden is white with frost.\n\n");
}

}  // namespace
}  // namespace cli
