/*
 * Runs the tool against diaries held in memory and checks what the commands print, with --json and
 * in plain text for stats. A test first builds its diaries with Diary or Run, then hands a
 * command's result to Parsed, which insists on a silent standard error and returns the document
 * for lookups by member name. Text turns a member that may be missing into a comparable string.
 * Exit codes are part of the contract too: 1 for a refusal or for problems found, 2 for wrong
 * usage.
 */
#include <gtest/gtest.h>

#include "cli/memory_cli.h"
#include "core/formats/json.h"

namespace cli {
namespace {

using core::json::Value;

// --json and stats, read back as a script reads them: parsed, not compared
// as text, except where the bytes themselves are the contract.
class JsonOutputCli : public MemoryCli {
  protected:
    // Uses EXPECT because gtest's ASSERT macros need a function returning void. After a parse
    // failure the caller gets an empty Value, and the message shows the raw output.
    Value Parsed(const CliResult& r) {
        EXPECT_EQ(r.err, "");
        core::json::ParseError error;
        std::optional<Value> v = core::json::Parse(r.out, error);
        EXPECT_TRUE(v) << error.line << ": " << error.what << "\n" << r.out;
        return v.value_or(Value{});
    }
    // The marker keeps a missing member apart from an empty one: comparing the bookmark with ""
    // below also proves that the member is there.
    static std::string Text(const Value* v) { return v == nullptr ? "<absent>" : v->text; }
};

TEST_F(JsonOutputCli, EveryReadingCommandGivesOneDocumentWithIsoDates) {
    Diary("Ann", {{1, "caf\xC3\xA9 garden"}, {2, "two"}, {3, "garden again"}});
    ASSERT_EQ(Run({"details", "--diary", "Ann", "--date", "12-03-2026", "--keyword", "home"}).code,
              0);

    CliResult list = Run({"--json", "list"});
    // Compared as bytes, so the indentation, the member order and the final newline are fixed
    // here.
    EXPECT_EQ(list.out,
              "{\n  \"diaries\": [\n    {\n      \"file\": \"D0000001.qmd\",\n"
              "      \"entries\": 3,\n      \"owner\": \"Ann\"\n    }\n  ]\n}\n");

    // --json is accepted after the command as well as before it.
    Value show = Parsed(Run({"show", "--diary", "Ann", "--all", "--json"}));
    const std::vector<Value>& entries = show.Find("entries")->items;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(Text(entries[0].Find("date")), "2026-12-01");
    EXPECT_EQ(Text(entries[0].Find("text")), "caf\xC3\xA9 garden");
    // The third entry is record 4, the number the header gives as LastRecord further down.
    EXPECT_EQ(Text(entries[2].Find("record")), "4");
    Value one = Parsed(Run({"show", "--diary", "Ann", "--date", "12-02-2026", "--json"}));
    ASSERT_EQ(one.Find("entries")->items.size(), 1u);
    EXPECT_EQ(Text(one.Find("entries")->items[0].Find("text")), "two");

    Value find = Parsed(Run({"--json", "find", "--diary", "Ann", "garden"}));
    ASSERT_EQ(find.Find("hits")->items.size(), 2u);
    EXPECT_EQ(Text(find.Find("hits")->items[1].Find("date")), "2026-12-03");
    // A search without hits still prints a document, with an empty list.
    EXPECT_TRUE(
        Parsed(Run({"--json", "find", "--diary", "Ann", "absent"})).Find("hits")->items.empty());

    Value details = Parsed(Run({"--json", "details", "--diary", "Ann", "--date", "12-03-2026"}));
    EXPECT_EQ(Text(details.Find("date")), "2026-12-03");
    EXPECT_EQ(Text(details.Find("bookmark")), "");
    ASSERT_EQ(details.Find("keywords")->items.size(), 1u);
    EXPECT_EQ(details.Find("keywords")->items[0].text, "home");

    Value header = Parsed(Run({"--json", "header", "D0000001.qmd"}));
    EXPECT_TRUE(header.Find("valid")->boolean);
    EXPECT_EQ(Text(header.Find("fields")->Find("OwnerName")), "Ann");
    EXPECT_EQ(Text(header.Find("fields")->Find("LastRecord")), "00004");

    Value verify = Parsed(Run({"--json", "verify"}));
    EXPECT_TRUE(verify.Find("problems")->items.empty());
    // A stray scratch file is a problem to verify: the exit code becomes 1, yet the document still
    // goes to standard output and standard error stays empty.
    fakes.memoryFiles.Put("/diaries/TmpDiary.tmp", "x");
    CliResult bad = Run({"--json", "verify"});
    EXPECT_EQ(bad.code, 1);
    Value problems = Parsed(bad);
    ASSERT_EQ(problems.Find("problems")->items.size(), 1u);
    EXPECT_EQ(Text(problems.Find("problems")->items[0].Find("file")), "TmpDiary.tmp");
}

TEST_F(JsonOutputCli, JsonOnlyWhereItMeansSomething) {
    Diary("Ann", {{1, "one"}});
    EXPECT_EQ(Run({"--json", "write", "--diary", "Ann"}, "x").code, 2);
    EXPECT_EQ(Run({"--json", "export", "--diary", "Ann", "--to", "/out/a.qmx"}).code, 2);
    // A refusal stays a message on standard error.
    CliResult none = Run({"--json", "show", "--diary", "Ann", "--date", "01-01-2020"});
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.out, "");
}

TEST_F(JsonOutputCli, StatsCountsWordsWritingDaysAndTheLongestRun) {
    // Words: 2 + 3 + 1 + 1 + 1 = 8. A line break or a double space separates just once, and the
    // digit counts as a word. Days 1 to 3 make the longest run, ahead of 5 to 6.
    Diary("Ann", {{1, "one two"}, {2, "three\nfour  five"}, {3, "six"}, {5, "seven"}, {6, "8"}});
    // A run across the month's end, shorter than December's.
    ASSERT_EQ(Run({"create", "Bob"}).code, 0);
    // Each write takes its date from --today. November 29, 30 and December 1 make a run of 3,
    // while each month counts 2 writing days.
    for (const char* day : {"11-29-2026", "11-30-2026", "12-01-2026", "12-03-2026"}) {
        ASSERT_EQ(Run({"--today", day, "write", "--diary", "Bob"}, "word").code, 0);
    }

    CliResult report = Run({"stats", "--diary", "Ann"});
    ASSERT_EQ(report.code, 0) << report.err;
    EXPECT_EQ(report.out,
              "Entries: 5\nWords: 8\nWriting days per month:\n  12-2026  5\n"
              "Longest run: 3 days (12-01-2026 to 12-03-2026)\n");

    Value bob = Parsed(Run({"--json", "stats", "--diary", "Bob"}));
    EXPECT_EQ(Text(bob.Find("entries")), "4");
    EXPECT_EQ(Text(bob.Find("words")), "4");
    const std::vector<Value>& months = bob.Find("writingDays")->items;
    ASSERT_EQ(months.size(), 2u);
    EXPECT_EQ(Text(months[0].Find("month")), "2026-11");
    EXPECT_EQ(Text(months[0].Find("days")), "2");
    EXPECT_EQ(Text(months[1].Find("days")), "2");
    const Value* run = bob.Find("longestRun");
    EXPECT_EQ(Text(run->Find("days")), "3");
    EXPECT_EQ(Text(run->Find("from")), "2026-11-29");
    EXPECT_EQ(Text(run->Find("to")), "2026-12-01");

    ASSERT_EQ(Run({"create", "Empty"}).code, 0);
    // With no entries the month heading stays, without rows, and the run reads "none".
    EXPECT_EQ(Run({"stats", "--diary", "Empty"}).out,
              "Entries: 0\nWords: 0\nWriting days per month:\nLongest run: none\n");
}

}  // namespace
}  // namespace cli
