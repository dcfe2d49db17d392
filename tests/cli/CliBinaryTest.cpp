/*
 * Runs the built command line tool as a separate process and checks its exit code, its two output
 * streams and the bytes it leaves on disk. The Cli helper builds a shell command around a private
 * storage directory, a private settings file and a fixed day, so the expected dates and file names
 * do not depend on the machine. Within a test the commands build on one another: create makes the
 * diary file that write, show, backup and the others then work on.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/binary_support.h"

namespace {

using clitest::Outcome;
using clitest::Quote;
using clitest::ReadAll;
namespace fs = std::filesystem;

// Runs the built quillmark-cli on a private storage directory and settings
// file, with standard input from a file.
class CliBinary : public clitest::BinaryFixture {
  protected:
    // The base set-up comes first because the directory is made under its root_. "floppy" is the
    // target of the backup test.
    void SetUp() override {
        clitest::BinaryFixture::SetUp();
        fs::create_directory(root_ / "floppy");
    }

    // `args` goes into the shell command as it stands, so a test must quote names with blanks
    // itself. Without a password the variable is removed from the environment, not just left
    // unset, so that one exported in the developer's shell cannot reach the tool. The day is fixed
    // at 12-16-2026, which is the date the expected outputs carry.
    Outcome Cli(const std::string& args, const std::string& input = "",
                const std::string& password = "") {
        return Run((password.empty() ? std::string("env -u QUILLMARK_PASSWORD ")
                                     : "env QUILLMARK_PASSWORD=" + Quote(password) + " ") +
                       Quote(QM_CLI_BINARY) + " --storage " + Quote(Store()) + " --settings " +
                       Quote((root_ / "settings.ini").string()) + " --today 12-16-2026 " + args,
                   input);
    }
    // Ends in a slash, so the tests append file names directly.
    std::string Store() const { return (root_ / "store").string() + "/"; }
};

// Follows one protected diary through its commands. The password is given as "Key", "key" and
// "KEY" and the owner as 'ann lee' and 'Ann Lee': neither depends on case, and the name is stored
// capitalised.
TEST_F(CliBinary, DiaryLifeFromCreationToBackup) {
    Outcome create = Cli("create 'ann lee'", "", "Key");
    ASSERT_EQ(create.code, 0) << create.err;
    EXPECT_EQ(create.out, "D0000001.qmd\n");
    struct stat st {};
    ASSERT_EQ(::stat((Store() + "D0000001.qmd").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A new diary is its header record alone, 1000 bytes; an entry adds records behind it.
    EXPECT_EQ(st.st_size, 1000);

    // With --password-stdin the first input line is the password and the rest is the entry, so
    // "key" must not turn up in the text that show prints below.
    Outcome write =
        Cli("--password-stdin write --diary 'Ann Lee'", "key\nFirst line\nPrice: \xC2\xA3 5\n");
    ASSERT_EQ(write.code, 0) << write.err;
    EXPECT_EQ(write.err, "");

    Outcome show = Cli("show --diary D0000001.qmd", "", "KEY");
    EXPECT_EQ(show.code, 0);
    EXPECT_EQ(show.out, "12-16-2026\nFirst line\nPrice: \xC2\xA3 5\n\n");

    // The list and the header are read without a password; the header prints "***" in the
    // password's place.
    Outcome list = Cli("list");
    EXPECT_EQ(list.out, "D0000001.qmd   -   00001   -   Ann Lee\n");

    Outcome header = Cli("header " + Quote(Store() + "D0000001.qmd"));
    EXPECT_EQ(header.code, 0);
    EXPECT_NE(header.out.find("OwnerName: Ann Lee\n"), std::string::npos);
    EXPECT_NE(header.out.find("Password: ***\n"), std::string::npos);
    EXPECT_NE(header.out.find("LastUsedMark: 1\n"), std::string::npos);

    Outcome verify = Cli("verify");
    EXPECT_EQ(verify.code, 0);
    EXPECT_EQ(verify.out, "");

    Outcome backup =
        Cli("backup --diary 'ann lee' --to " + Quote((root_ / "floppy").string()), "", "key");
    EXPECT_EQ(backup.code, 0);
    EXPECT_EQ(backup.out, "Diary backed-up successfully.\n");
    EXPECT_EQ(ReadAll(root_ / "floppy" / "D0000001.dbk"), ReadAll(Store() + "D0000001.qmd"));
    // The copy made by the closing of the write.
    EXPECT_EQ(ReadAll(Store() + "D0000001.dbk"), ReadAll(Store() + "D0000001.qmd"));
}

// A damaged diary must be refused with exit code 3 by the commands that open it and must stay byte
// for byte as it was, also after a write was attempted. Verify reports it with code 1, since
// finding a problem is its regular result.
TEST_F(CliBinary, DamagedFilesAreReportedNeverCrashed) {
    ASSERT_EQ(Cli("create Ann").code, 0);
    ASSERT_EQ(Cli("write --diary Ann", "text").code, 0);
    // Cut the data file inside its first entry record.
    fs::resize_file(Store() + "D0000001.qmd", 1001);
    const std::string bytes = ReadAll(Store() + "D0000001.qmd");

    Outcome show = Cli("show --diary Ann");
    EXPECT_EQ(show.code, 3);
    // The header and one entry need 2000 bytes. At 1001 the second record has begun with a single
    // byte, hence "2 records" in the message.
    EXPECT_EQ(show.err,
              "quillmark-cli: D0000001.qmd: the file is 1001 bytes, too short for 2 records of "
              "1000 bytes\n");
    EXPECT_EQ(Cli("write --diary Ann", "more").code, 3);
    EXPECT_EQ(Cli("verify").code, 1);
    EXPECT_EQ(ReadAll(Store() + "D0000001.qmd"), bytes);

    // A second file that is no readable diary, 5002 bytes long. Asking for its header fails, but
    // the list passes over it and still succeeds with the first diary.
    std::ofstream(Store() + "D0000002.qmd", std::ios::binary)
        << std::string("\xff\x7f", 2) << std::string(5000, '\x01');
    EXPECT_EQ(Cli("header " + Quote(Store() + "D0000002.qmd")).code, 3);
    Outcome list = Cli("list");
    EXPECT_EQ(list.code, 0);
    EXPECT_EQ(list.out, "D0000001.qmd   -   00001   -   Ann\n");
}

// The catalogue follows the file names, whatever order the directory
// listing gives them in.
TEST_F(CliBinary, ListIsInFileNameOrder) {
    // Created in falling alphabetical order: Hal gets D0000001 and Al gets D0000008. A list sorted
    // by owner would therefore come out reversed and fail.
    const std::vector<std::string> names = {"Hal", "Gus", "Fay", "Eve", "Dan", "Cy", "Bo", "Al"};
    for (const std::string& name : names) ASSERT_EQ(Cli("create " + name).code, 0);
    Outcome list = Cli("list");
    EXPECT_EQ(list.code, 0);
    std::string expected;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The fixed zeros leave room for one digit, so this holds for up to nine names. The count
        // is 00000 because nothing has been written yet.
        expected += "D000000" + std::to_string(i + 1) + ".qmd   -   00000   -   " + names[i] + "\n";
    }
    EXPECT_EQ(list.out, expected);
}

TEST_F(CliBinary, DetailsAndFindOnADiaryOfOneEntry) {
    ASSERT_EQ(Cli("create Ann").code, 0);
    ASSERT_EQ(Cli("write --diary Ann", "A day in the garden").code, 0);
    // Kept from before the details are changed, to compare the entry's stored form afterwards.
    const std::string data = ReadAll(Store() + "D0000001.qmd");

    Outcome find = Cli("find --diary Ann garden");
    EXPECT_EQ(find.code, 1);
    EXPECT_EQ(find.out, "");
    EXPECT_EQ(find.err, "You must have more than one entry in your diary to perform a find.\n");

    Outcome details =
        Cli("details --diary Ann --date 12-16-2026 --bookmark 'First day' --keyword garden "
            "--keyword Sun --encrypted no");
    EXPECT_EQ(details.code, 0) << details.err;
    EXPECT_EQ(details.out, "First day\ngarden\nSun\n");
    EXPECT_TRUE(fs::exists(Store() + "D0000001.qmb"));
    EXPECT_TRUE(fs::exists(Store() + "D0000001.qmk"));
    // A new diary enciphers its entries; this one is now stored plain.
    EXPECT_NE(data.find("12-16-20261"), std::string::npos);
    // The digit right behind the date is the entry's cipher flag: 1 when enciphered, 0 when plain.
    // With --encrypted no the record is rewritten, and the text can be read directly after
    // "12-16-20260".
    EXPECT_NE(ReadAll(Store() + "D0000001.qmd").find("12-16-20260A day in the garden"),
              std::string::npos);
    EXPECT_EQ(Cli("show --diary Ann").out, "12-16-2026\nA day in the garden\n\n");
    EXPECT_EQ(Cli("details --diary Ann --date 12-16-2026").out, "First day\ngarden\nSun\n");
}

// The note loses its leading blanks and its last line break, and the pound sign survives the way
// to the file and back. A refused note must leave the earlier one in place, which the last line
// checks.
TEST_F(CliBinary, ScratchpadIsSetAndReadBackAndVerifies) {
    ASSERT_EQ(Cli("create 'ann lee'", "", "Key").code, 0);
    Outcome set = Cli("--password-stdin scratchpad --diary 'Ann Lee' --set",
                      "key\n  Buy stamps\nCall Jo \xC2\xA3\n");
    ASSERT_EQ(set.code, 0) << set.err;
    EXPECT_EQ(set.out, "Buy stamps\nCall Jo \xC2\xA3\n");
    EXPECT_EQ(ReadAll(Store() + "D0000001.qmp").size(), 2002u);
    Outcome get = Cli("scratchpad --diary D0000001.qmd", "", "key");
    EXPECT_EQ(get.code, 0);
    EXPECT_EQ(get.out, "Buy stamps\nCall Jo \xC2\xA3\n");
    EXPECT_EQ(Cli("verify").code, 0);
    Outcome refused = Cli("scratchpad --diary 'Ann Lee' --set", "\xC3\xBF", "key");
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("(U+00FF)"), std::string::npos) << refused.err;
    EXPECT_EQ(Cli("scratchpad --diary 'Ann Lee'", "", "key").out, "Buy stamps\nCall Jo \xC2\xA3\n");
}

// The real tool on the word list the build made from wamerican, in a copy of
// the program directory so the learned list is the test's own.
TEST_F(CliBinary, SpellAndLearnWithTheBuiltWordList) {
    // The build's program directory has to be named in the environment; without it the test fails
    // at once instead of looking for a word list elsewhere.
    const char* progdir = std::getenv("QM_PROGRAM_DIR");
    ASSERT_NE(progdir, nullptr);
    fs::create_directory(root_ / "prog");
    fs::copy_file(fs::path(progdir) / "words.qms", root_ / "prog" / "words.qms");
    const std::string prog = " --program-dir " + Quote((root_ / "prog").string()) + " ";

    Outcome spell = Cli(prog + "spell",
                        "Yesterday I couldn't find the keys; the dog's bowl was EMPTY.\n"
                        "Qwzx flarbled the garden, qwzx again.\n");
    EXPECT_EQ(spell.code, 0) << spell.err;
    // "Qwzx" and "qwzx" are reported once, in lower case, and the words come in the order of their
    // first appearance. "couldn't", "dog's" and "EMPTY" pass.
    EXPECT_EQ(spell.out, "qwzx\nflarbled\n");
    // The directory held just words.qms, so the spell command itself made this list. Learning one
    // word then lengthens it by 35 bytes, from 1855 to 1890.
    EXPECT_EQ(fs::file_size(root_ / "prog" / "wlearn.qms"), 53u * 35u);

    EXPECT_EQ(Cli(prog + "learn flarbled").code, 0);
    EXPECT_EQ(Cli(prog + "spell", "flarbled qwzx\n").out, "qwzx\n");
    EXPECT_EQ(fs::file_size(root_ / "prog" / "wlearn.qms"), 54u * 35u);
}

// The open formats through the real binary and the real file system: a
// protected diary's entries, an emoji among them, out to JSON and Markdown
// and into a new diary, with a rednotebook directory made where none was.
TEST_F(CliBinary, OpenFormatsBetweenTwoDiariesOnDisk) {
    ASSERT_EQ(Cli("create Ann", "", "pw").code, 0);
    ASSERT_EQ(Cli("write --diary Ann", "Snow today\nand more", "pw").code, 0);
    const std::string json = (root_ / "ann.json").string();
    // The stream is a temporary: it is closed at the end of the statement, so the file is complete
    // before the import reads it.
    std::ofstream(json) << "{\"format\": \"quillmark\", \"entries\": [{\"date\": \"2026-12-01\", "
                           "\"text\": \"A star \xE2\xAD\x90\", \"keywords\": [\"sky\"]}]}";
    Outcome in = Cli("import --diary Ann --format json --from " + Quote(json), "", "pw");
    ASSERT_EQ(in.code, 0) << in.err;
    // The star has no place in the diary's character set, so it is stored as its code point in
    // guillemets and the user is told. The Markdown export below turns the mark back into the
    // emoji.
    EXPECT_EQ(in.out, "Import successful.\n\xE2\xAD\x90 kept as \xC2\xABU+2B50\xC2\xBB\n");

    const std::string md = Quote((root_ / "ann.md").string());
    Outcome exported = Cli("export --diary Ann --format markdown --to " + md, "", "pw");
    ASSERT_EQ(exported.code, 0) << exported.err;
    EXPECT_EQ(exported.out, "Exported 2 entries.\n");
    // Entries come out by date: the imported one of December 1 stands before the one written
    // first, on December 16.
    EXPECT_EQ(ReadAll(root_ / "ann.md"),
              "# Diary of Ann\n\n## Tuesday, December 1, 2026 (2026-12-01)\n\n"
              "**Keywords:** sky\n\nA star \xE2\xAD\x90\n\n"
              "## Wednesday, December 16, 2026 (2026-12-16)\n\nSnow today\nand more\n");
    struct stat st {};
    ASSERT_EQ(::stat((root_ / "ann.md").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    ASSERT_EQ(Cli("create Bob").code, 0);
    ASSERT_EQ(Cli("import --diary Bob --format markdown --from " + md).code, 0);
    // Bob has no password and Ann has one, yet both must show the same text, so dates, line breaks
    // and the emoji's mark survived the way through Markdown.
    EXPECT_EQ(Cli("show --diary Bob --all").out, Cli("show --diary Ann --all", "", "pw").out);
    ASSERT_EQ(Cli("export --diary Bob --format rednotebook --to " +
                  Quote((root_ / "rn" / "data").string()))
                  .code,
              0);
    // Neither "rn" nor "rn/data" existed before the export. Both December entries go into one file
    // named after the month.
    EXPECT_TRUE(fs::exists(root_ / "rn" / "data" / "2026-12.txt"));
}

}  // namespace
