/*
 * Drives export and import with --format through the command line, with diaries and exchanged
 * files in a file system held in memory. A typical test fills Ann's diary, exports it or puts a
 * foreign file in place, imports that into a diary and compares what show and details print.
 * Snapshots of the files, taken before a command, prove that it changed nothing it should not. Two
 * parameterised suites run one body over several formats and over several malformed sources. The
 * tests expect exit code 1 for refused input or passwords, 2 for wrong usage and 3 for a damaged
 * diary file.
 */
#include <gtest/gtest.h>

#include "cli/memory_cli.h"

namespace cli {
namespace {

// Export to and import from the open formats, as a user runs them: diaries
// made and written with the tool, files exchanged between them.
class OpenFormatsCli : public MemoryCli {
  protected:
    // Ann: three entries, one with a bookmark and keywords, one with a
    // character the entry cipher cannot shift (stored plain).
    void Ann() {
        // The numbers are days of December 2026, so the entries fall on the 2nd, 5th and 9th. The
        // markup characters on the 5th show which formats escape them.
        Diary("Ann",
              {{2, "First day\nsecond line"}, {5, "Caf\xC3\xA9 & <b>tea</b>"}, {9, "Ninth"}});
        // The keywords are given as tea, friends but are expected back as friends, tea: the order
        // on the command line is not kept.
        ASSERT_EQ(Run({"details", "--diary", "Ann", "--date", "12-05-2026", "--bookmark",
                       "Birthday", "--keyword", "tea", "--keyword", "friends"})
                      .code,
                  0);
    }
    // Gives, for each entry, the date, the text and an empty line. The owner's name is not in it,
    // so two diaries with different owners can be compared directly.
    std::string ShowAll(const std::string& diary) {
        return Run({"show", "--diary", diary, "--all"}).out;
    }
    // The first line is the bookmark, empty when there is none, and the keywords follow one to a
    // line. A day without details therefore reads as a single "\n".
    std::string DetailsOf(const std::string& diary, const std::string& date) {
        return Run({"details", "--diary", diary, "--date", date}).out;
    }
};

TEST_F(OpenFormatsCli, JsonRoundTripKeepsEveryEntryBookmarkAndKeyword) {
    Ann();
    const auto before = Snapshot();
    CliResult out = Run({"export", "--diary", "Ann", "--format", "json", "--to", "/out/a.json"});
    ASSERT_EQ(out.code, 0) << out.err;
    EXPECT_EQ(out.out, "Exported 3 entries.\n");
    // An open export is no export of the exchange: LastExportDate stays.
    auto after = Snapshot();
    // The exported file is the one permitted difference; without it the snapshots must match,
    // diary header included.
    after.erase("/out/a.json");
    EXPECT_EQ(after, before);

    Diary("Bob", {});
    CliResult in = Run({"import", "--diary", "Bob", "--format", "json", "--from", "/out/a.json"});
    ASSERT_EQ(in.code, 0) << in.err;
    EXPECT_EQ(in.out, "Import successful.\n");
    EXPECT_EQ(ShowAll("Bob"), ShowAll("Ann"));
    EXPECT_EQ(DetailsOf("Bob", "12-05-2026"), "Birthday\nfriends\ntea\n");
    // Exported again, only the owner differs.
    ASSERT_EQ(Run({"export", "--diary", "Bob", "--format", "json", "--to", "/out/b.json"}).code, 0);
    // A byte comparison also covers what ShowAll leaves out, such as the enciphered flags. The
    // owner is written before the entries, so the first "Bob" found is the owner's name; 5 is its
    // length with both quotes.
    std::string again = File("/out/b.json");
    again.replace(again.find("\"Bob\""), 5, "\"Ann\"");
    EXPECT_EQ(again, File("/out/a.json"));
}

TEST_F(OpenFormatsCli, JsonExportFollowsItsSchema) {
    Diary("Ann", {{2, "a \"quoted\"\nline"}});
    ASSERT_EQ(Run({"export", "--diary", "Ann", "--format", "json", "--to", "/out/a.json"}).code, 0);
    // The whole file is fixed byte for byte. A line break in the text is written as \r\n, and an
    // empty bookmark and an empty keyword list are written out instead of being dropped, so a
    // reader finds the same members in an entry without details.
    EXPECT_EQ(File("/out/a.json"),
              "{\n"
              "  \"format\": \"quillmark\",\n"
              "  \"version\": 1,\n"
              "  \"owner\": \"Ann\",\n"
              "  \"entries\": [\n"
              "    {\n"
              "      \"date\": \"2026-12-02\",\n"
              "      \"text\": \"a \\\"quoted\\\"\\r\\nline\",\n"
              "      \"bookmark\": \"\",\n"
              "      \"keywords\": [],\n"
              "      \"enciphered\": true\n"
              "    }\n"
              "  ]\n"
              "}\n");
}

// Each format that goes both ways brings the texts back into a new diary;
// the range options choose the entries.
struct RoundTrip {
    // Serves as the --format value, as the extension of the exchanged file and as the name of the
    // test instance.
    const char* format;
    bool details;  // whether the format carries bookmark and keywords
};
class OpenRoundTrip : public OpenFormatsCli, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(OpenRoundTrip, TextsComeBackInANewDiary) {
    Ann();
    const std::string path = std::string("/out/a.") + GetParam().format;
    // The range leaves out December 2, so two of Ann's three entries are exported, and the import
    // below can bring back no more than those.
    CliResult out = Run({"export", "--diary", "Ann", "--format", GetParam().format, "--to", path,
                         "--from", "12-03-2026", "--until", "12-31-2026"});
    ASSERT_EQ(out.code, 0) << out.err;
    EXPECT_EQ(out.out, "Exported 2 entries.\n");
    Diary("Bob", {});
    CliResult in = Run({"import", "--diary", "Bob", "--format", GetParam().format, "--from", path});
    ASSERT_EQ(in.code, 0) << in.err;
    // The ampersand and the tags must return as typed: nothing may remain escaped after the trip.
    EXPECT_EQ(ShowAll("Bob"), "12-05-2026\nCaf\xC3\xA9 & <b>tea</b>\n\n12-09-2026\nNinth\n\n");
    EXPECT_EQ(DetailsOf("Bob", "12-05-2026"),
              GetParam().details ? "Birthday\nfriends\ntea\n" : "\n");
}

// The last argument names the instances after their format. gtest requires such names to be unique
// and made of letters, digits and underscores, which a new row must respect.
INSTANTIATE_TEST_SUITE_P(Formats, OpenRoundTrip,
                         ::testing::Values(RoundTrip{"json", true}, RoundTrip{"markdown", true},
                                           RoundTrip{"text", false}),
                         [](const auto& row) { return std::string(row.param.format); });

TEST_F(OpenFormatsCli, MarkdownHtmlTextAndRedNotebookAsAUserReadsThem) {
    Ann();
    // Both ends of the range are the same day, so both are inclusive: December 5 is exported.
    for (const char* f : {"markdown", "html", "text"}) {
        ASSERT_EQ(Run({"export", "--diary", "Ann", "--format", f, "--to",
                       std::string("/out/a.") + f, "--from", "12-05-2026", "--until", "12-05-2026"})
                      .code,
                  0);
    }
    EXPECT_EQ(File("/out/a.markdown"),
              "# Diary of Ann\n\n## Saturday, December 5, 2026 (2026-12-05)\n\n"
              "**Bookmark:** Birthday\n**Keywords:** friends tea\n\n"
              "Caf\xC3\xA9 & <b>tea</b>\n");
    EXPECT_EQ(File("/out/a.text"),
              "Saturday, December 5, 2026 (2026-12-05)\nCaf\xC3\xA9 & <b>tea</b>\n");
    // The page is searched for fragments, not compared whole, so its surrounding markup may change
    // without touching this test.
    const std::string html = File("/out/a.html");
    EXPECT_NE(html.find("<div class=\"text\">Caf\xC3\xA9 &amp; &lt;b&gt;tea&lt;/b&gt;</div>"),
              std::string::npos);
    // No raw tag from the diary may appear anywhere in the page, not just in the entry's own
    // element.
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_NE(html.find("<time datetime=\"2026-12-05\">Saturday, December 5, 2026</time>"),
              std::string::npos);

    // This format writes into a directory, one file per month, so --to names a directory that is
    // created first.
    fakes.memoryFiles.AddDirectory("/out/rn");
    ASSERT_EQ(Run({"export", "--diary", "Ann", "--format", "rednotebook", "--to", "/out/rn"}).out,
              "Exported 3 entries.\n");
    // Days are the top-level keys, without leading zeros. The bookmark is a category holding one
    // item, keywords go under Tags, and a day without details has neither. The line break is
    // escaped inside the quoted text, so each text stays on one line of the file.
    EXPECT_EQ(File("/out/rn/2026-12.txt"),
              "2:\n  text: \"First day\\nsecond line\"\n"
              "5:\n  Bookmark: {\"Birthday\": null}\n  Tags: {\"friends\": null, \"tea\": null}\n"
              "  text: \"Caf\xC3\xA9 & <b>tea</b>\"\n"
              "9:\n  text: \"Ninth\"\n");
    // An existing ordinary file as the target is refused with 1, not 2: the command line is well
    // formed and it is the target that does not fit.
    CliResult notDir =
        Run({"export", "--diary", "Ann", "--format", "rednotebook", "--to", "/out/a.text"});
    EXPECT_EQ(notDir.code, 1);
}

TEST_F(OpenFormatsCli, RedNotebookDirectoryComesBackAndForeignCategoriesStayVisible) {
    Ann();
    fakes.memoryFiles.AddDirectory("/out/rn");
    ASSERT_EQ(Run({"export", "--diary", "Ann", "--format", "rednotebook", "--to", "/out/rn"}).code,
              0);
    // A month of RedNotebook's own, as PyYAML writes it, and a file that is
    // no month.
    fakes.memoryFiles.Put(
        "/out/rn/2026-11.txt",
        "29:\n  Cooking:\n    Pasta: null\n  garden: null\n  text: 'Dinner\n\n    at eight'\n"
        "30: {text: flow style}\n");
    // The import below must still succeed, so a file whose name is no month is passed over instead
    // of being read as a broken one.
    fakes.memoryFiles.Put("/out/rn/notes.txt", "not a month");
    Diary("Bob", {});
    CliResult in =
        Run({"import", "--diary", "Bob", "--format", "rednotebook", "--from", "/out/rn"});
    ASSERT_EQ(in.code, 0) << in.err;
    // In a quoted YAML text an empty line stands for one line break and the indentation is
    // dropped, hence "Dinner" and "at eight" on adjacent lines. Cooking has an item below it and
    // becomes a line of text; garden has no value and becomes a keyword, as the details check
    // shows.
    EXPECT_EQ(ShowAll("Bob"),
              "11-29-2026\nDinner\nat eight\n\nCooking: Pasta\n\n11-30-2026\nflow style\n\n" +
                  ShowAll("Ann"));
    EXPECT_EQ(DetailsOf("Bob", "12-05-2026"), "Birthday\nfriends\ntea\n");
    EXPECT_EQ(DetailsOf("Bob", "11-29-2026"), "\ngarden\n");

    fakes.memoryFiles.Put("/out/rn/2026-10.txt", "31:\n  text: \"never closed\n");
    const auto before = Snapshot();
    CliResult bad =
        Run({"import", "--diary", "Bob", "--format", "rednotebook", "--from", "/out/rn"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find("(2026-10.txt, line 2)"), std::string::npos) << bad.err;
    EXPECT_EQ(Snapshot(), before);
    // A file inside the directory is not accepted in place of the directory.
    EXPECT_EQ(
        Run({"import", "--diary", "Bob", "--format", "rednotebook", "--from", "/out/rn/notes.txt"})
            .code,
        1);
}

TEST_F(OpenFormatsCli, CharactersOutsideTheCodePageAreKeptVisiblyAndComeBack) {
    Diary("Ann", {{2, "start"}});
    // The emoji occurs twice and the check mark occurs in a keyword, so both repetition and
    // keywords are covered. The file also leaves out the version, bookmark and enciphered members,
    // which an import does not require.
    fakes.memoryFiles.Put("/out/in.json",
                          "{\"format\": \"quillmark\", \"entries\": [{\"date\": \"2026-12-03\", "
                          "\"text\": \"smile \xF0\x9F\x98\x80 and \xE4\xB8\xAD, \xF0\x9F\x98\x80 "
                          "again\", \"keywords\": [\"\xE2\x9C\x93ok\"]}]}");
    CliResult in = Run({"import", "--diary", "Ann", "--format", "json", "--from", "/out/in.json"});
    ASSERT_EQ(in.code, 0) << in.err;
    // One line for each different character, in order of first appearance: the emoji is reported
    // once despite its two uses. The notation is the code point in hexadecimal between guillemets,
    // so U+1F600 stays recognisable.
    EXPECT_EQ(in.out,
              "Import successful.\n"
              "\xF0\x9F\x98\x80 kept as \xC2\xABU+1F600\xC2\xBB\n"
              "\xE4\xB8\xAD kept as \xC2\xABU+4E2D\xC2\xBB\n"
              "\xE2\x9C\x93 kept as \xC2\xABU+2713\xC2\xBB\n");
    // The diary shows the notation, as the desktop program does...
    EXPECT_EQ(Run({"show", "--diary", "Ann", "--date", "12-03-2026"}).out,
              "12-03-2026\nsmile \xC2\xABU+1F600\xC2\xBB and \xC2\xABU+4E2D\xC2\xBB, "
              "\xC2\xABU+1F600\xC2\xBB again\n\n");
    // ...and our exports give the characters back.
    ASSERT_EQ(Run({"export", "--diary", "Ann", "--format", "text", "--to", "/out/a.txt"}).code, 0);
    // The exporter turns the notation back into UTF-8 at each place it occurs, the second emoji
    // included.
    EXPECT_EQ(File("/out/a.txt"),
              "Wednesday, December 2, 2026 (2026-12-02)\nstart\n\n"
              "Thursday, December 3, 2026 (2026-12-03)\nsmile \xF0\x9F\x98\x80 and \xE4\xB8\xAD, "
              "\xF0\x9F\x98\x80 again\n");
}

TEST_F(OpenFormatsCli, ImportMergesByTheExchangeRuleInDateOrder) {
    Diary("Ann", {{5, "ann five"}, {7, "ann seven"}});
    // The day headings use three date forms and two heading levels, and the title before them
    // belongs to no day. December 7 appears twice with the same text, and the diary already has an
    // entry for that day.
    fakes.memoryFiles.Put("/out/in.md",
                          "# Notes\n\n"
                          "## 2026-12-01\nbefore the first\n\n"
                          "## Monday, December 7, 2026\nmerged in\n\n"
                          "## 12-09-2026\nafter the last\n\n"
                          "### 2026-12-07\nmerged in\n");
    const auto before = Snapshot();
    // With --no-merge a day the diary already holds keeps its text, so December 7 stays "ann
    // seven", while the days it lacks are still added in their places.
    CliResult noMerge = Run(
        {"import", "--diary", "Ann", "--format", "markdown", "--from", "/out/in.md", "--no-merge"});
    ASSERT_EQ(noMerge.code, 0) << noMerge.err;
    EXPECT_EQ(ShowAll("Ann"),
              "12-01-2026\nbefore the first\n\n12-05-2026\nann five\n\n"
              "12-07-2026\nann seven\n\n12-09-2026\nafter the last\n\n");
    // Puts the files back as they were before the first import. Otherwise the merging import would
    // start from a diary that already holds December 1 and 9.
    fakes.memoryFiles.Files() = before;
    ASSERT_EQ(
        Run({"import", "--diary", "Ann", "--format", "markdown", "--from", "/out/in.md"}).code, 0);
    // A text the day holds already is not added twice: importing again
    // changes nothing.
    const std::string merged =
        "12-01-2026\nbefore the first\n\n12-05-2026\nann five\n\n"
        "12-07-2026\nann seven\n\nmerged in\n\n12-09-2026\nafter the last\n\n";
    // "merged in" follows the existing text after an empty line, and only once, although the
    // source gives it twice.
    EXPECT_EQ(ShowAll("Ann"), merged);
    ASSERT_EQ(
        Run({"import", "--diary", "Ann", "--format", "markdown", "--from", "/out/in.md"}).code, 0);
    EXPECT_EQ(ShowAll("Ann"), merged);
}

TEST_F(OpenFormatsCli, JrnlAndDayOneEntriesOfOneDayAreJoinedInTimeOrder) {
    Diary("Ann", {{20, "later"}});
    // The evening entry stands first in the file, so sorting by time is visible in the result. A
    // later entry already in the diary makes the import insert before it instead of appending.
    fakes.memoryFiles.Put("/out/jrnl.json",
                          R"({"tags": {"@work": 1}, "entries": [
  {"date": "2026-12-03", "time": "18:10", "title": "Evening.", "body": " Quiet.",
   "tags": ["@home"], "starred": false},
  {"date": "2026-12-03", "time": "08:05", "title": "Morning.", "body": "",
   "tags": ["@work"], "starred": true}]})");
    CliResult j = Run({"import", "--diary", "Ann", "--format", "jrnl", "--from", "/out/jrnl.json"});
    ASSERT_EQ(j.code, 0) << j.err;
    // Entries sharing a day are each headed by their time. Title and body are joined as they
    // stand: the space in "Evening. Quiet." comes from the body.
    EXPECT_EQ(Run({"show", "--diary", "Ann", "--date", "12-03-2026"}).out,
              "12-03-2026\n08:05\nMorning.\n\n18:10\nEvening. Quiet.\n\n");
    // The leading @ is dropped, and the keywords follow the time order of their entries: work from
    // 08:05, then home from 18:10.
    EXPECT_EQ(DetailsOf("Ann", "12-03-2026"), "\nwork\nhome\n");

    // Two entries share December 4, the later one first, and December 6 has one.
    fakes.memoryFiles.Put("/out/dayone.json",
                          R"({"metadata": {"version": "1.0"}, "entries": [
  {"uuid": "B", "creationDate": "2026-12-04T21:00:00Z", "text": "Night", "tags": ["cats"]},
  {"uuid": "A", "creationDate": "2026-12-04T07:30:00Z", "text": "Dawn"},
  {"uuid": "C", "creationDate": "2026-12-06T12:00:00Z", "text": "Alone"}]})");
    CliResult d =
        Run({"import", "--diary", "Ann", "--format", "dayone", "--from", "/out/dayone.json"});
    ASSERT_EQ(d.code, 0) << d.err;
    EXPECT_EQ(Run({"show", "--diary", "Ann", "--date", "12-04-2026"}).out,
              "12-04-2026\n07:30\nDawn\n\n21:00\nNight\n\n");
    // An entry alone on its day gets no time line, since there is nothing to tell it apart from.
    EXPECT_EQ(Run({"show", "--diary", "Ann", "--date", "12-06-2026"}).out, "12-06-2026\nAlone\n\n");
    EXPECT_EQ(DetailsOf("Ann", "12-04-2026"), "\ncats\n");
}

// A file that is not what it claims is refused with where and why, and
// nothing changes.
struct Bad {
    // Becomes part of the test's name, so it may hold letters, digits and underscores but no
    // spaces.
    const char* name;
    const char* format;
    const char* content;
    // Part of the message, not the whole: mostly the place, but the reason where the place alone
    // would not show which rule refused the file.
    const char* where;  // expected in the message
};
class OpenImportRefusal : public OpenFormatsCli, public ::testing::WithParamInterface<Bad> {};

TEST_P(OpenImportRefusal, NamesTheLineOrEntryAndChangesNothing) {
    Diary("Ann", {{5, "ann five"}});
    fakes.memoryFiles.Put("/out/in", GetParam().content);
    // Taken after the source is put in place, so the comparison at the end covers the source file
    // as well as the diary.
    const auto before = Snapshot();
    CliResult r =
        Run({"import", "--diary", "Ann", "--format", GetParam().format, "--from", "/out/in"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(std::string("\"/out/in\" is not a valid ")), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(GetParam().where), std::string::npos) << r.err;
    EXPECT_EQ(Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, OpenImportRefusal,
    ::testing::Values(
        Bad{"BrokenJson", "json", "{\"format\": \"quillmark\",\n \"entries\": [,]}", "(line 2)"},
        Bad{"NotOurs", "json", "{\"entries\": []}", "(line 1)"},
        Bad{"BadDate", "json",
            "{\"format\": \"quillmark\", \"entries\": [{\"date\": \"2026-12-01\", \"text\": "
            "\"a\"},\n"
            "{\"date\": \"2026-02-30\", \"text\": \"b\"}]}",
            "(entry 2, line 2)"},
        Bad{"LongBookmark", "json",
            "{\"format\": \"quillmark\", \"entries\": [{\"date\": \"2026-12-01\", \"text\": \"a\", "
            "\"bookmark\": \"0123456789012345678901234567890123456\"}]}",
            "longer than 35"},
        Bad{"TextFirst", "markdown", "# Title\n\nstray words\n## 2026-12-01\n", "(line 3)"},
        Bad{"NoHeading", "text", "just words\n", "(line 1)"},
        Bad{"NotUtf8", "text", "2026-12-01\nok\n\xFF\n", "(line 3)"},
        Bad{"JrnlTime", "jrnl",
            "{\"entries\": [{\"date\": \"2026-12-01\", \"time\": \"9 am\", \"title\": \"x\"}]}",
            "(entry 1, line 1)"},
        Bad{"DayOneDate", "dayone", "{\"entries\": [{\"creationDate\": \"yesterday\"}]}",
            "(entry 1, line 1)"}),
    [](const auto& row) { return std::string(row.param.name); });

// How imported entries are stored: as the JSON says, as the diary's setting
// says for the other formats, plain with --plain; a merge with an enciphered
// entry stays enciphered.
TEST_F(OpenFormatsCli, CipherFlagsOfImportedEntries) {
    Diary("Ann", {{5, "ann five"}});
    fakes.memoryFiles.Put("/out/in.json",
                          R"({"format": "quillmark", "entries": [
 {"date": "2026-12-01", "text": "kept plain", "enciphered": false},
 {"date": "2026-12-02", "text": "enciphered", "enciphered": true},
 {"date": "2026-12-05", "text": "joined", "enciphered": false}]})");
    fakes.memoryFiles.Put("/out/in.txt", "2026-12-03\nby the setting\n");
    // Gives one digit per entry, in date order: 1 for enciphered, 0 for plain. It scans the
    // printed JSON for the member's name; 14 is the length of that search text, with quotes, colon
    // and space, so the next character is the t of true or the f of false.
    auto flags = [&]() {
        std::string all;
        const std::string shown = Run({"--json", "show", "--diary", "Ann", "--all"}).out;
        for (std::size_t at = 0; (at = shown.find("\"enciphered\": ", at)) != std::string::npos;) {
            at += 14;
            all += shown[at] == 't' ? '1' : '0';
        }
        return all;
    };
    // Fixes the starting point: Ann's own entry is enciphered, which the merge on December 5
    // depends on.
    ASSERT_EQ(flags(), "1");
    ASSERT_EQ(Run({"import", "--diary", "Ann", "--format", "json", "--from", "/out/in.json"}).code,
              0);
    ASSERT_EQ(Run({"import", "--diary", "Ann", "--format", "text", "--from", "/out/in.txt"}).code,
              0);
    // December 1, 2, 3 and 5 in turn: plain as the JSON says, enciphered as it says, enciphered by
    // the diary's setting, and the joined entry, still enciphered although the JSON marks its part
    // plain.
    EXPECT_EQ(flags(), "0111");
    fakes.memoryFiles.Put("/out/in.txt", "2026-12-04\nplain by choice\n");
    ASSERT_EQ(
        Run({"import", "--diary", "Ann", "--format", "text", "--from", "/out/in.txt", "--plain"})
            .code,
        0);
    // December 4 adds the second 0, between the 3rd and the 5th; the other flags are unchanged.
    EXPECT_EQ(flags(), "01101");
}

TEST_F(OpenFormatsCli, ADamagedKeywordFileStopsTheExportInsteadOfLosingKeywords) {
    Ann();
    // Replaces the keyword file of Ann's diary, the first one created, with content that cannot be
    // read as a keyword list.
    fakes.memoryFiles.Put("/diaries/D0000001.qmk", "00002");
    CliResult r = Run({"export", "--diary", "Ann", "--format", "json", "--to", "/out/a.json"});
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("D0000001.qmk is damaged"), std::string::npos) << r.err;
    // The damage must be found before the target is written: a file without the keywords could
    // pass for a complete export.
    EXPECT_FALSE(fakes.memoryFiles.Exists("/out/a.json"));
}

TEST_F(OpenFormatsCli, UsageAndPasswords) {
    Diary("Ann", {{5, "secret words"}}, "pw");
    // The right password goes with each of these four commands, so exit code 2 can come only from
    // the usage: an unknown format, HTML as an import source, and two options that are not
    // accepted together with --format json.
    EXPECT_EQ(Run({"export", "--diary", "Ann", "--format", "pdf", "--to", "/out/x"}, "", "pw").code,
              2);
    EXPECT_EQ(
        Run({"import", "--diary", "Ann", "--format", "html", "--from", "/out/x"}, "", "pw").code,
        2);
    EXPECT_EQ(
        Run({"export", "--diary", "Ann", "--format", "json", "--to", "/out/x", "--text"}, "", "pw")
            .code,
        2);
    EXPECT_EQ(
        Run({"import", "--diary", "Ann", "--format", "json", "--from", "/out/x", "--skip-too-long"},
            "", "pw")
            .code,
        2);
    // Without a password the export is refused and leaves no file, not even an empty one.
    CliResult noPassword =
        Run({"export", "--diary", "Ann", "--format", "text", "--to", "/out/a.txt"});
    EXPECT_EQ(noPassword.code, 1);
    EXPECT_FALSE(fakes.memoryFiles.Exists("/out/a.txt"));
    EXPECT_EQ(
        Run({"export", "--diary", "Ann", "--format", "text", "--to", "/out/a.txt"}, "", "nope")
            .code,
        1);
    // The same command with the right password succeeds, which shows that the two refusals before
    // it were due to the password alone.
    EXPECT_EQ(
        Run({"export", "--diary", "Ann", "--format", "text", "--to", "/out/a.txt"}, "", "pw").code,
        0);
}

}  // namespace
}  // namespace cli
