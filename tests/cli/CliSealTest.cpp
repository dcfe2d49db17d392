/*
 * Checks sealed diaries through the commands: what sealing hides, what the commands still show
 * with the password, what verify reports after a change, and that unsealing gives the same texts
 * back. Most tests run in-process on in-memory files, where the stored bytes can be searched for
 * plain text or altered by hand. The last one runs the built tool on real files. The order matters
 * in each: a diary is created with a password and then sealed, and later commands work on the
 * sealed files.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/binary_support.h"
#include "cli/cli.h"
#include "cli/cli_context.h"
#include "cli/memory_cli.h"
#include "core/storage/messages.h"
#include "core/storage/save_entry.h"
#include "core/storage/seal.h"
#include "platform/fake/fakes.h"
#include "support/diary_bytes.h"

namespace cli {
namespace {

constexpr const char* kDir = "/diaries/";
namespace msg = core::storage_messages;

using Result = CliResult;

// Runs commands in-process on an in-memory storage directory, the seal's
// derivation at its cheapest.
class CliSeal : public MemoryCli {
  protected:
    CliSeal() { env.sealLimits = core::seal::TestLimits(); }

    // Gives the password "Secret" unless a test says otherwise, so the diaries made here are
    // protected by default. Pass std::nullopt to run a command without any password.
    Result Run(std::vector<std::string> args, const std::string& input = "",
               std::optional<std::string> password = "Secret") {
        return MemoryCli::Run(std::move(args), input, std::move(password));
    }
    // The raw bytes of the first diary created in the test, as stored. Searching them shows
    // whether a text lies there in clear.
    std::string Data() { return fakes.memoryFiles.Get(std::string(kDir) + "D0000001.qmd"); }
    // A protected diary "Ann" with an entry on each of `days` (mm-dd-yyyy).
    void MakeAnn(const std::vector<std::pair<std::string, std::string>>& days) {
        // Ann must be the first diary created for Data() to read her file. A failed ASSERT ends
        // this helper but not the calling test.
        ASSERT_EQ(Run({"create", "Ann"}).code, 0);
        for (const auto& [day, text] : days)
            ASSERT_EQ(Run({"--today", day, "write", "--diary", "Ann"}, text).code, 0) << day;
    }
    // A second sealed diary "Cy" with one entry of its own, then `json` imported into it.
    Result ImportIntoSealedCy(const std::string& json) {
        // `json` is a path and not the text itself. Cy has to be the second diary, as the callers
        // look for the D0000002 files. Her entry is on 03-02-2026, a day Ann has as well, so that
        // the import has to merge two texts of one day.
        EXPECT_EQ(Run({"create", "Cy"}).code, 0);
        EXPECT_EQ(Run({"--today", "03-02-2026", "write", "--diary", "Cy"}, "Cy's own").code, 0);
        EXPECT_EQ(Run({"seal", "--diary", "Cy"}).code, 0);
        return Run({"import", "--diary", "Cy", "--format", "json", "--from", json});
    }
};

// What show --all prints for the three entries: the date, the text and an empty line for each. The
// half sign checks a character outside ASCII.
const std::string kAllThree =
    "03-01-2026\nFirst day\n\n03-02-2026\nSecond day\n\n03-05-2026\nThird \xC2\xBD day\n\n";

// Goes through the commands on one sealed diary. Each result must be what a classic diary would
// give, while the data file holds none of the texts in clear.
TEST_F(CliSeal, SealedDiaryWorksInEveryCommandAndUnsealsToTheSameTexts) {
    MakeAnn({{"03-01-2026", "First day"}, {"03-02-2026", "Second day"}});
    Result sealed = Run({"seal", "--diary", "ann"});
    ASSERT_EQ(sealed.code, 0) << sealed.err;
    EXPECT_EQ(sealed.out, "Diary sealed.\n");
    EXPECT_EQ(Data().find("First day"), std::string::npos);

    // A write to a diary that is already sealed: the new entry is sealed at once, without a second
    // seal command.
    Result wrote = Run({"--today", "03-05-2026", "write", "--diary", "Ann"}, "Third \xC2\xBD day");
    ASSERT_EQ(wrote.code, 0) << wrote.err;
    EXPECT_EQ(wrote.err, "");  // sealed, never "stored without encryption"
    EXPECT_EQ(Data().find("Third"), std::string::npos);

    EXPECT_EQ(Run({"show", "--diary", "Ann", "--all"}).out, kAllThree);
    EXPECT_EQ(Run({"show", "--diary", "Ann", "--date", "03-02-2026"}).out,
              "03-02-2026\nSecond day\n\n");
    // The search runs over the opened texts and ignores case. The number after the tab is one more
    // than the entry's place, since the header is the first record: the entry of 03-02 is the
    // second one and gets 3.
    EXPECT_EQ(Run({"find", "--diary", "Ann", "DAY"}).out,
              "03-01-2026\t2\n03-02-2026\t3\n03-05-2026\t4\n");
    EXPECT_EQ(Run({"list"}).out, "D0000001.qmd   -   00003   -   Ann\n");
    // The closing's backup copy carries the seal along.
    EXPECT_EQ(fakes.memoryFiles.Get(std::string(kDir) + "D0000001.dbv"),
              fakes.memoryFiles.Get(std::string(kDir) + "D0000001.qmv"));
    // Taken before the details are changed. The bookmark goes to a file of its own, so the data
    // file must come out unchanged even though --encrypted is given.
    const std::string before = Data();
    Result details = Run({"details", "--diary", "Ann", "--date", "03-02-2026", "--bookmark", "Walk",
                          "--encrypted", "yes"});
    EXPECT_EQ(details.code, 0) << details.err;
    EXPECT_EQ(details.out, "Walk\n");
    EXPECT_EQ(Data(), before);  // the cipher flag of a sealed entry is not switched
    EXPECT_EQ(Run({"find", "--diary", "Ann", "--keyword", "none"}).code, 0);

    Result verify = Run({"verify", "--diary", "Ann"});
    EXPECT_EQ(verify.code, 0) << verify.out;
    EXPECT_EQ(verify.out, "");
    // Verify also runs without a password on a sealed diary and reports no problem for a whole
    // one.
    EXPECT_EQ(Run({"verify"}, "", std::nullopt).out, "");
    EXPECT_EQ(Run({"verify", "--diary", "Ann"}, "", std::nullopt).code, 0);

    // So does the command's, with the seal as the details left it.
    const std::string seal = fakes.memoryFiles.Get(std::string(kDir) + "D0000001.qmv");
    fakes.memoryFiles.AddDirectory("/floppy/");
    ASSERT_EQ(Run({"backup", "--diary", "Ann", "--to", "/floppy/"}).code, 0);
    EXPECT_EQ(fakes.memoryFiles.Get("/floppy/D0000001.dbv"), seal);
    EXPECT_EQ(fakes.memoryFiles.Get("/floppy/D0000001.dbk"), Data());

    // Unsealing removes the seal file and brings back the same three texts, the one written while
    // sealed among them.
    Result unsealed = Run({"unseal", "--diary", "Ann"});
    ASSERT_EQ(unsealed.code, 0) << unsealed.err;
    EXPECT_EQ(unsealed.out, "Diary unsealed.\n");
    EXPECT_FALSE(fakes.memoryFiles.Exists(std::string(kDir) + "D0000001.qmv"));
    EXPECT_EQ(Run({"show", "--diary", "Ann", "--all"}).out, kAllThree);
    EXPECT_EQ(Run({"verify"}, "", std::nullopt).out, "");
    // The next closing's backup is classic: the old seal copy goes.
    ASSERT_EQ(Run({"--today", "03-05-2026", "write", "--diary", "Ann", "--append"}, "more").code,
              0);
    EXPECT_FALSE(fakes.memoryFiles.Exists(std::string(kDir) + "D0000001.dbv"));
}

// Each refusal has its own message and leaves with code 1. Bob is created first here, so Ann's
// files are the D0000002 ones and Data() would read Bob's.
TEST_F(CliSeal, RefusalsSayWhy) {
    ASSERT_EQ(Run({"create", "Bob"}, "", std::nullopt).code, 0);
    // A seal is made from the password, so a diary without one cannot be sealed.
    Result open = Run({"seal", "--diary", "Bob"}, "", std::nullopt);
    EXPECT_EQ(open.code, 1);
    EXPECT_EQ(open.err, std::string(msg::kSealNeedsPassword) + "\n");
    EXPECT_EQ(Run({"unseal", "--diary", "Bob"}, "", std::nullopt).err,
              std::string(msg::kNotSealed) + "\n");

    MakeAnn({{"03-01-2026", "First day"}});
    ASSERT_EQ(Run({"seal", "--diary", "Ann"}).code, 0);
    Result again = Run({"seal", "--diary", "Ann"});
    EXPECT_EQ(again.code, 1);
    EXPECT_EQ(again.err, std::string(msg::kAlreadySealed) + "\n");
    // One letter more than the right password is refused, while "SECRET" below opens the diary.
    // The sealed diary thus keeps the classic rule that case does not count.
    Result wrong = Run({"show", "--diary", "Ann"}, "", "Secrets");
    EXPECT_EQ(wrong.code, 1);
    EXPECT_EQ(wrong.err, "Incorrect Password. Access Denied.\n");
    EXPECT_EQ(Run({"show", "--diary", "Ann"}, "", "SECRET").code, 0);  // case does not matter
    // Without any password the message names the environment variable, so that the user learns how
    // to give one.
    Result none = Run({"show", "--diary", "Ann"}, "", std::nullopt);
    EXPECT_EQ(none.code, 1);
    EXPECT_NE(none.err.find("QUILLMARK_PASSWORD"), std::string::npos);

    // One character over the limit for sealed entries, the smallest length that must be refused.
    Result tooLong = Run({"--today", "03-01-2026", "write", "--diary", "Ann"},
                         std::string(core::kMaxSealedEntryText + 1, 'x'));
    EXPECT_EQ(tooLong.code, 1);
    EXPECT_EQ(tooLong.err, "The entry is too long: an entry holds at most " +
                               std::to_string(core::kMaxSealedEntryText) + " characters.\n");
}

TEST_F(CliSeal, ClassicExportNeedsConfirmationAndAnImportStaysSealed) {
    MakeAnn({{"03-01-2026", "First day"}, {"03-02-2026", "Second day"}});
    ASSERT_EQ(Run({"seal", "--diary", "Ann"}).code, 0);
    // An export holds the texts outside the seal, so it needs --allow-unsealed. Without it the
    // command must stop before the target file is created.
    Result refused = Run({"export", "--diary", "Ann", "--to", "/out.qme", "--from", "03-01-2026",
                          "--until", "03-02-2026"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_FALSE(fakes.memoryFiles.Exists("/out.qme"));
    Result exported = Run({"export", "--diary", "Ann", "--to", "/out.qme", "--from", "03-01-2026",
                           "--until", "03-02-2026", "--allow-unsealed", "--plain"});
    ASSERT_EQ(exported.code, 0) << exported.err;
    EXPECT_NE(fakes.memoryFiles.Get("/out.qme").find("Second day"), std::string::npos);

    // Into another sealed diary: merged, then sealed like the rest.
    ASSERT_EQ(Run({"create", "Cy"}).code, 0);
    ASSERT_EQ(Run({"--today", "03-02-2026", "write", "--diary", "Cy"}, "Cy's own").code, 0);
    ASSERT_EQ(Run({"seal", "--diary", "Cy"}).code, 0);
    Result imported = Run({"import", "--diary", "Cy", "--from", "/out.qme"});
    ASSERT_EQ(imported.code, 0) << imported.err;
    // Both diaries have an entry on 03-02: Cy's own text stays first and the imported one follows
    // after an empty line. The entry of 03-01 is new to her.
    EXPECT_EQ(Run({"show", "--diary", "Cy", "--all"}).out,
              "03-01-2026\nFirst day\n\n03-02-2026\nCy's own\n\nSecond day\n\n");
    // The imported text came from a plain file, so this shows that the import sealed it and did
    // not carry it over in clear.
    EXPECT_EQ(fakes.memoryFiles.Get(std::string(kDir) + "D0000002.qmd").find("First day"),
              std::string::npos);
    EXPECT_EQ(Run({"verify", "--diary", "Cy"}).out, "");
}

// Covers the four open formats in one loop, then takes the JSON file back into a sealed diary.
TEST_F(CliSeal, OpenFormatsNeedTheSameConfirmationAndAnOpenImportStaysSealed) {
    MakeAnn({{"03-01-2026", "First day"}, {"03-02-2026", "Second day"}});
    ASSERT_EQ(Run({"seal", "--diary", "Ann"}).code, 0);
    fakes.memoryFiles.AddDirectory("/out");
    struct Case {
        const char* format;
        const char* shows;  // what the file must hold once it is written
    };
    // JSON is checked for its "enciphered" flag, as this is what the import below has to cope
    // with; the other formats are checked for an entry's text.
    for (const Case& k : {Case{"markdown", "Second day"}, Case{"json", "\"enciphered\": true"},
                          Case{"html", "Second day"}, Case{"text", "Second day"}}) {
        // Names the format in a failure's message, since all four share the same checks.
        SCOPED_TRACE(k.format);
        const std::string to = std::string("/out/ann.") + k.format;
        Result refused = Run({"export", "--diary", "Ann", "--format", k.format, "--to", to});
        EXPECT_EQ(refused.code, 1);
        EXPECT_EQ(refused.err, std::string(kExportFromSealed) + "\n");
        EXPECT_FALSE(fakes.memoryFiles.Exists(to));
        Result exported =
            Run({"export", "--diary", "Ann", "--format", k.format, "--to", to, "--allow-unsealed"});
        ASSERT_EQ(exported.code, 0) << exported.err;
        EXPECT_EQ(exported.out, "Exported 2 entries.\n");
        EXPECT_NE(fakes.memoryFiles.Get(to).find(k.shows), std::string::npos);
        EXPECT_NE(fakes.memoryFiles.Get(to).find("First day"), std::string::npos);
    }

    // The JSON back into another sealed diary: merged, then sealed, its
    // chain whole; the flag "enciphered" of a sealed entry keeps nothing
    // plain.
    const Result imported = ImportIntoSealedCy("/out/ann.json");
    ASSERT_EQ(imported.code, 0) << imported.err;
    EXPECT_EQ(imported.err, "");
    EXPECT_EQ(Run({"show", "--diary", "Cy", "--all"}).out,
              "03-01-2026\nFirst day\n\n03-02-2026\nCy's own\n\nSecond day\n\n");
    const std::string cy = fakes.memoryFiles.Get(std::string(kDir) + "D0000002.qmd");
    EXPECT_EQ(cy.find("First day"), std::string::npos);
    EXPECT_EQ(cy.find("Cy's own"), std::string::npos);
    EXPECT_EQ(Run({"verify", "--diary", "Cy"}).out, "");
    Result json = Run({"--json", "verify", "--diary", "Cy"});
    EXPECT_EQ(json.code, 0);
    // In JSON a clean result is still an object with an empty list, where the plain output prints
    // nothing at all.
    EXPECT_EQ(json.out, "{\n  \"problems\": []\n}\n");

    // Words are counted in the opened texts, not in the sealed bytes.
    Result stats = Run({"stats", "--diary", "Cy"});
    ASSERT_EQ(stats.code, 0) << stats.err;
    // The merged day counts as one entry, so there are 2. The words are "First day", "Cy's own"
    // and "Second day", two each, which makes 6. March 1 and 2 follow one another, hence a run of
    // 2 days.
    EXPECT_EQ(stats.out,
              "Entries: 2\nWords: 6\nWriting days per month:\n  03-2026  2\n"
              "Longest run: 2 days (03-01-2026 to 03-02-2026)\n");
    Result shown = Run({"--json", "show", "--diary", "Cy", "--all"});
    ASSERT_EQ(shown.code, 0) << shown.err;
    EXPECT_NE(shown.out.find("First day"), std::string::npos);
}

// Checks both directions of editing a sealed entry: the editor must get the text in clear, and
// what it saves must be sealed again.
TEST_F(CliSeal, WriteEditGivesTheEditorTheOpenedTextAndSealsTheNewOne) {
    MakeAnn({{"03-01-2026", "First day"}});
    ASSERT_EQ(Run({"seal", "--diary", "Ann"}).code, 0);
    // The process number keeps test runs going on at the same time from writing to one another's
    // file.
    const std::filesystem::path given = std::filesystem::temp_directory_path() /
                                        ("quillmark-seal-edit-" + std::to_string(getpid()));
    // A small shell script plays the editor. It copies the file it is given to `given`, so that
    // the test can see what was handed over, and then overwrites it with the new text. The closing
    // "ed" takes the place of $0, so the path added behind it arrives as $1.
    const std::string editor =
        "sh -c 'cp \"$1\" " + given.string() + " && printf \"Edited day\\n\" > \"$1\"' ed";
    std::istringstream in;
    std::ostringstream out, err;
    // Apart from the fixture's env, so the password has to be set here again beside the editor.
    // The files are still the fixture's, through fakes.Get().
    Environment env;
    env.password = "Secret";
    env.editor = editor;
    platform::Platform p = fakes.Get();
    const int code =
        cli::Run({"--storage", kDir, "--today", "03-01-2026", "write", "--diary", "Ann", "--edit"},
                 in, out, err, p, env);
    ASSERT_EQ(code, 0) << err.str();
    std::ifstream read(given);
    std::string before((std::istreambuf_iterator<char>(read)), std::istreambuf_iterator<char>());
    std::filesystem::remove(given);
    // The editor's file ends in a line break that is not part of the entry. The one the script
    // writes is dropped too, as show prints "Edited day" with a single empty line after it.
    EXPECT_EQ(before, "First day\n");
    EXPECT_EQ(Data().find("Edited"), std::string::npos);
    EXPECT_EQ(Run({"show", "--diary", "Ann"}).out, "03-01-2026\nEdited day\n\n");
    EXPECT_EQ(Run({"verify", "--diary", "Ann"}).out, "");
}

// The note follows the diary into the seal and out of it. Its file keeps the classic length of
// 2002 bytes, but a sealed note may hold fewer characters, 1407 and not 2000.
TEST_F(CliSeal, TheScratchpadIsSealedWithTheDiaryAndBack) {
    MakeAnn({{"03-01-2026", "First day"}});
    ASSERT_EQ(Run({"scratchpad", "--diary", "Ann", "--set"}, "Buy stamps").code, 0);
    ASSERT_EQ(Run({"seal", "--diary", "Ann"}).code, 0);
    const std::string pad = std::string(kDir) + "D0000001.qmp";
    EXPECT_EQ(fakes.memoryFiles.Get(pad).size(), 2002u);
    EXPECT_EQ(fakes.memoryFiles.Get(pad).find("stamps"), std::string::npos);
    EXPECT_EQ(Run({"scratchpad", "--diary", "Ann"}).out, "Buy stamps\n");

    // One character over the limit is refused; the note of exactly 1407 below must be stored and
    // come back whole.
    Result tooLong = Run({"scratchpad", "--diary", "Ann", "--set"}, std::string(1408, 'n'));
    EXPECT_EQ(tooLong.code, 1);
    EXPECT_EQ(tooLong.err,
              "The note is too long: the scratchpad of a sealed diary holds at most "
              "1407 characters.\n");
    const std::string longest(1407, 'n');
    ASSERT_EQ(Run({"scratchpad", "--diary", "Ann", "--set"}, longest).code, 0);
    EXPECT_EQ(Run({"scratchpad", "--diary", "Ann"}).out, longest + "\n");
    EXPECT_EQ(Run({"scratchpad", "--diary", "Ann"}, "", "wrong").code, 1);

    // Set while the diary is sealed, so the unsealing has to open this note and not bring back the
    // one from before the seal.
    ASSERT_EQ(Run({"scratchpad", "--diary", "Ann", "--set"}, "Call Bo").code, 0);
    ASSERT_EQ(Run({"unseal", "--diary", "Ann"}).code, 0);
    EXPECT_EQ(Run({"scratchpad", "--diary", "Ann"}).out, "Call Bo\n");
}

TEST_F(CliSeal, VerifyNamesTheDateOfAnAlteredEntry) {
    MakeAnn({{"03-01-2026", "First day"}, {"03-02-2026", "Second day"}});
    ASSERT_EQ(Run({"seal", "--diary", "Ann"}).code, 0);
    std::string bytes = Data();
    // The entry's record begins with its date and the flag 2, which marks it as sealed. These are
    // 11 characters, so 30 from the start lies within what follows them and leaves the date
    // readable for the report.
    const std::size_t at = bytes.find("03-02-20262") + 30;
    // Chooses a letter that differs from the one there, so the byte is changed whatever it was.
    bytes[at] = bytes[at] == 'A' ? 'B' : 'A';
    fakes.memoryFiles.Put(std::string(kDir) + "D0000001.qmd", bytes);
    Result verify = Run({"verify", "--diary", "Ann"});
    EXPECT_EQ(verify.code, 1);
    EXPECT_EQ(verify.out, "03-02-2026: " + std::string(msg::kCheckDoesNotOpen) + "\n");
    // Show must say that the entry does not open, and not print altered text.
    Result show = Run({"show", "--diary", "Ann", "--date", "03-02-2026"});
    EXPECT_NE(show.err.find(std::string(msg::kSealedEntryDoesNotOpen)), std::string::npos);
}

// The words of the details must be as hidden as the entries: those stored before sealing, those
// added afterwards and those imported into another sealed diary. The end of the test damages one
// item, puts it right and unseals.
TEST_F(CliSeal, BookmarksAndKeywordsAreSealedWithTheDiaryAndVerified) {
    MakeAnn({{"03-01-2026", "First day"}, {"03-02-2026", "Second day"}});
    ASSERT_EQ(Run({"details", "--diary", "Ann", "--date", "03-02-2026", "--bookmark",
                   "Walk in the park", "--keyword", "ducks"})
                  .code,
              0);
    ASSERT_EQ(Run({"seal", "--diary", "Ann"}).code, 0);
    const std::string marks = std::string(kDir) + "D0000001.qmb";
    const std::string words = std::string(kDir) + "D0000001.qmk";
    // Looks in the bookmark and the keyword file together, so one check covers both places where a
    // detail could lie in clear.
    auto plain = [&](const std::string& word) {
        return (fakes.memoryFiles.Get(marks) + fakes.memoryFiles.Get(words)).find(word) !=
               std::string::npos;
    };
    EXPECT_FALSE(plain("Walk"));
    EXPECT_FALSE(plain("ducks"));

    // Added for the earlier day after sealing. Its item takes its place by date, which makes the
    // one of 03-02 item 2 in the report below.
    Result added = Run({"details", "--diary", "Ann", "--date", "03-01-2026", "--bookmark", "Snow",
                        "--keyword", "sledge"});
    ASSERT_EQ(added.code, 0) << added.err;
    EXPECT_EQ(added.out, "Snow\nsledge\n");
    EXPECT_FALSE(plain("Snow"));
    EXPECT_FALSE(plain("sledge"));
    EXPECT_EQ(Run({"details", "--diary", "Ann", "--date", "03-02-2026"}).out,
              "Walk in the park\nducks\n");
    EXPECT_EQ(Run({"--json", "details", "--diary", "Ann", "--date", "03-02-2026"}).out,
              "{\n  \"date\": \"2026-03-02\",\n  \"bookmark\": \"Walk in the park\",\n"
              "  \"keywords\": [\n    \"ducks\"\n  ]\n}\n");
    // The keyword is found whatever its case, although it lies sealed in the file; the number is
    // the same one the text search gives for this entry.
    EXPECT_EQ(Run({"find", "--diary", "Ann", "--keyword", "DUCKS"}).out, "03-02-2026\t3\n");
    EXPECT_EQ(Run({"verify", "--diary", "Ann"}).out, "");

    // Exported with their opened details, imported into another sealed
    // diary: sealed there at once.
    fakes.memoryFiles.AddDirectory("/out");
    ASSERT_EQ(Run({"export", "--diary", "Ann", "--format", "json", "--to", "/out/ann.json",
                   "--allow-unsealed"})
                  .code,
              0);
    EXPECT_NE(fakes.memoryFiles.Get("/out/ann.json").find("Walk in the park"), std::string::npos);
    const Result imported = ImportIntoSealedCy("/out/ann.json");
    ASSERT_EQ(imported.code, 0) << imported.err;
    const std::string cy = fakes.memoryFiles.Get(std::string(kDir) + "D0000002.qmb") +
                           fakes.memoryFiles.Get(std::string(kDir) + "D0000002.qmk");
    EXPECT_EQ(cy.find("Walk"), std::string::npos);
    EXPECT_EQ(cy.find("sledge"), std::string::npos);
    EXPECT_EQ(Run({"details", "--diary", "Cy", "--date", "03-02-2026"}).out,
              "Walk in the park\nducks\n");
    EXPECT_EQ(Run({"verify", "--diary", "Cy"}).out, "");

    // A byte of the sealed bookmark changed: verify names the item, details
    // refuses to show it.
    std::string bytes = fakes.memoryFiles.Get(marks);
    const std::size_t at = bytes.find("03-02-20262") + 40;
    // Kept so that the file can be restored exactly; unsealing further down has to find every item
    // whole.
    const char was = bytes[at];
    bytes[at] = was == 'A' ? 'B' : 'A';
    fakes.memoryFiles.Put(marks, bytes);
    Result verify = Run({"verify", "--diary", "Ann"});
    EXPECT_EQ(verify.code, 1);
    EXPECT_EQ(verify.out,
              "D0000001.qmb: item 2 (03-02-2026): " + std::string(msg::kCheckDoesNotOpen) + "\n");
    Result shown = Run({"details", "--diary", "Ann", "--date", "03-02-2026"});
    EXPECT_EQ(shown.code, 3);
    EXPECT_EQ(shown.out, "");
    EXPECT_NE(shown.err.find("an item's seal does not open"), std::string::npos) << shown.err;

    // Put right, then unsealed: the classic files hold the words again.
    ASSERT_EQ(Run({"details", "--diary", "Ann", "--date", "03-01-2026"}).code, 3);
    bytes[at] = was;
    fakes.memoryFiles.Put(marks, bytes);
    ASSERT_EQ(Run({"unseal", "--diary", "Ann"}).code, 0);
    EXPECT_TRUE(plain("Walk in the park"));
    EXPECT_TRUE(plain("sledge"));
    EXPECT_EQ(Run({"details", "--diary", "Ann", "--date", "03-01-2026"}).out, "Snow\nsledge\n");
}

// An old copy of a sealed file still consists of genuine items, so opening them one by one would
// find nothing wrong. The seal also lists which items belong to the diary and in which version,
// and verify compares the file with that list.
TEST_F(CliSeal, VerifyNamesTheFileAndDateOfARemovedOrRolledBackDetail) {
    MakeAnn({{"03-01-2026", "First day"}, {"03-02-2026", "Second day"}});
    ASSERT_EQ(Run({"seal", "--diary", "Ann"}).code, 0);
    ASSERT_EQ(Run({"details", "--diary", "Ann", "--date", "03-01-2026", "--bookmark", "Snow"}).code,
              0);
    const std::string marks = std::string(kDir) + "D0000001.qmb";
    // Holds the bookmark of the first day alone, as it was before the second day got one.
    const std::string older = fakes.memoryFiles.Get(marks);
    ASSERT_EQ(Run({"details", "--diary", "Ann", "--date", "03-02-2026", "--bookmark", "Walk",
                   "--keyword", "ducks"})
                  .code,
              0);
    EXPECT_EQ(Run({"verify", "--diary", "Ann"}).out, "");

    // The older bookmark file put back: the item of the second day is gone,
    // the first day's is another version.
    const std::string newer = fakes.memoryFiles.Get(marks);
    fakes.memoryFiles.Put(marks, older);
    Result verify = Run({"verify", "--diary", "Ann"});
    EXPECT_EQ(verify.code, 1);
    // Two findings from one old file. The second day's item is missing, and the first day's does
    // not match the seal's list, which shows that adding the later bookmark renewed that item as
    // well.
    EXPECT_EQ(verify.out, "D0000001.qmb: 03-01-2026: " + std::string(msg::kCheckOtherVersion) +
                              "\nD0000001.qmb: 03-02-2026: " + std::string(msg::kCheckRemoved) +
                              "\n");
    // Details must refuse the old file with the code for a file failure, even for the day whose
    // bookmark is still in it.
    Result shown = Run({"details", "--diary", "Ann", "--date", "03-01-2026"});
    EXPECT_EQ(shown.code, 3);
    EXPECT_NE(shown.err.find("D0000001.qmb is damaged: 03-01-2026: another version"),
              std::string::npos)
        << shown.err;
    // The file as the seal lists it reads whole again.
    fakes.memoryFiles.Put(marks, newer);
    EXPECT_EQ(Run({"details", "--diary", "Ann", "--date", "03-02-2026"}).out, "Walk\nducks\n");
    EXPECT_EQ(Run({"verify", "--diary", "Ann"}).out, "");
}

// The real tool, with the real derivation, on real files.
// A backup copy made at a closing while the diary was classic would keep its
// entries readable beside the sealed diary.
TEST_F(CliSeal, SealingLeavesNoClassicBackupCopyBehind) {
    MakeAnn({{"03-01-2026", "First day"}});
    const std::string backup = std::string(kDir) + "D0000001.dbk";
    const std::string classic = Data();
    // Puts the classic data file in the backup's place by hand, so the test does not depend on
    // what the last closing left there.
    fakes.memoryFiles.Put(backup, classic);
    ASSERT_EQ(Run({"seal", "--diary", "Ann"}).code, 0);
    EXPECT_NE(File(backup), classic);
    // The backup is replaced and not just deleted: it equals the sealed data file, and the copy of
    // the seal beside it equals the seal, so the pair can be opened together.
    EXPECT_EQ(File(backup), Data());
    EXPECT_EQ(File(std::string(kDir) + "D0000001.dbv"), File(std::string(kDir) + "D0000001.qmv"));
}

// Gives the same password to every command through the environment. The settings and the storage
// lie under root_, so nothing of the user's is read or changed.
class CliSealBinary : public clitest::BinaryFixture {
  protected:
    clitest::Outcome Cli(const std::string& args, const std::string& input = "") {
        return Run("env QUILLMARK_PASSWORD=Secret " + clitest::Quote(QM_CLI_BINARY) +
                       " --storage " + clitest::Quote((root_ / "store").string()) + " --settings " +
                       clitest::Quote((root_ / "settings.ini").string()) + " " + args,
                   input);
    }
};

// A short way through the main steps with one entry from before the sealing and one from after it.
// Both must be hidden in the data file, shown with the password and unchanged after unsealing.
TEST_F(CliSealBinary, SealWriteShowVerifyUnseal) {
    ASSERT_EQ(Cli("create Ann").code, 0);
    ASSERT_EQ(Cli("--today 03-01-2026 write --diary Ann", "First day").code, 0);
    clitest::Outcome sealed = Cli("seal --diary Ann");
    ASSERT_EQ(sealed.code, 0) << sealed.err;
    ASSERT_EQ(Cli("--today 03-02-2026 write --diary Ann", "Second day").code, 0);
    const std::string data = clitest::ReadAll(root_ / "store" / "D0000001.qmd");
    // The word stands in both entries, so a single search covers the one that was sealed later and
    // the one written sealed.
    EXPECT_EQ(data.find("day"), std::string::npos);
    EXPECT_EQ(Cli("show --diary Ann --all").out,
              "03-01-2026\nFirst day\n\n03-02-2026\nSecond day\n\n");
    EXPECT_EQ(Cli("verify --diary Ann").code, 0);
    // The seal file beside the data file, in its own format.
    EXPECT_EQ(clitest::ReadAll(root_ / "store" / "D0000001.qmv").substr(0, 4), "QMSL");
    ASSERT_EQ(Cli("unseal --diary Ann").code, 0);
    EXPECT_EQ(Cli("show --diary Ann --all").out,
              "03-01-2026\nFirst day\n\n03-02-2026\nSecond day\n\n");
}

}  // namespace
}  // namespace cli
