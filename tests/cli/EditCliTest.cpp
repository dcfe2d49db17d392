/*
 * Drives write --edit with a shell script in the editor's place and checks what the script was
 * handed, what the diary holds afterwards and what a failed edit reports. The script leaves its
 * notes in a scratch directory, where the fixture's small readers pick them up once Run has
 * returned. The diaries live in MemoryCli's storage, and Snapshot shows whether an edit touched
 * them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cli/cli_context.h"
#include "cli/memory_cli.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a note that was never written looks
// like an empty one.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// write --edit with real editors: small scripts that note what they were
// given (the file's text, its mode, their own arguments) and write a text.
class EditCli : public MemoryCli {
  protected:
    EditCli() {
        // The process number keeps test programs that run side by side apart; within one process
        // the tests take turns, and the destructor clears the directory before the next.
        dir_ = fs::temp_directory_path() /
               ("quillmark-edit-test-" + std::to_string(static_cast<long>(getpid())));
        fs::create_directories(dir_);
        // The script's first argument says what to write ("-" nothing);
        // the file to edit comes last.
        std::ofstream(dir_ / "ed.sh") << "for last; do :; done\n"
                                         "cp \"$last\" \""
                                      << (dir_ / "given").string()
                                      << "\"\n"
                                         "stat -c %a \"$last\" > \""
                                      << (dir_ / "mode").string()
                                      << "\"\n"
                                         "echo \"$last\" > \""
                                      << (dir_ / "path").string()
                                      << "\"\n"
                                         "[ \"$1\" = - ] || printf '%s\\n' \"$1\" > \"$last\"\n";
    }
    ~EditCli() override { fs::remove_all(dir_); }

    // The editor command that writes `text` (a shell word list).
    std::string Writes(const std::string& text) {
        // The single quotes keep the words together as the script's $1, so the text itself must
        // hold no single quote.
        return "sh " + (dir_ / "ed.sh").string() + " '" + text + "'";
    }
    // The script copies the file before it writes, so this is the text the editor was opened on,
    // not the edited one.
    std::string Given() { return Slurp(dir_ / "given"); }
    std::string Mode() { return Slurp(dir_ / "mode"); }
    fs::path EditedPath() {
        std::string p = Slurp(dir_ / "path");
        if (!p.empty()) p.pop_back();
        return p;
    }
    std::string ShowAll() { return Run({"show", "--diary", "Ann", "--all"}).out; }

    fs::path dir_;
};

TEST_F(EditCli, TheEditedTextReplacesTheNewestEntry) {
    Diary("Ann", {{1, "one"}, {2, "two\nlines"}});
    editor = Writes("two edited, with words");
    CliResult r = Run({"--today", "12-02-2026", "write", "--diary", "Ann", "--edit"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Given(), "two\nlines\n");
    EXPECT_EQ(Mode(), "600\n");
    EXPECT_FALSE(fs::exists(EditedPath()));
    // The newline that printf put after the text is not stored: the entry shows as "one" does,
    // with a single blank line after it.
    EXPECT_EQ(ShowAll(), "12-01-2026\none\n\n12-02-2026\ntwo edited, with words\n\n");

    // A new day: the editor starts empty and the text is today's entry.
    editor = Writes("three");
    ASSERT_EQ(Run({"--today", "12-03-2026", "write", "--diary", "Ann", "--edit"}).code, 0);
    // The first edit left "two\nlines\n" in this note, so an empty one shows that the script ran
    // again and found an empty file.
    EXPECT_EQ(Given(), "");
    EXPECT_EQ(ShowAll(),
              "12-01-2026\none\n\n12-02-2026\ntwo edited, with words\n\n12-03-2026\nthree\n\n");
}

// An edit that gives no new text changes nothing at all.
struct NoChange {
    const char* name;
    const char* editor;  // "<ed>" stands for the noting script
    int code;
    std::string err;
};
class EditWithoutChange : public EditCli, public ::testing::WithParamInterface<NoChange> {};

TEST_P(EditWithoutChange, LeavesEveryFileAsItWas) {
    Diary("Ann", {{2, "two"}});
    std::string command = GetParam().editor;
    // dir_ is known only at run time, so the table writes <ed> and the path goes in here.
    // substr(4) drops the four characters of the mark: "<ed> -" becomes "sh", the script's path
    // and " -".
    if (command.rfind("<ed>", 0) == 0)
        command = "sh " + (dir_ / "ed.sh").string() + command.substr(4);
    editor = command;
    const auto before = Snapshot();
    CliResult r = Run({"--today", "12-02-2026", "write", "--diary", "Ann", "--edit"});
    EXPECT_EQ(r.code, GetParam().code);
    EXPECT_EQ(r.err, GetParam().err);
    EXPECT_EQ(Snapshot(), before);
}

// 127 is the shell's code for a command it cannot find. In NotStorable the editor itself succeeds,
// and it is the text that gets refused.
INSTANTIATE_TEST_SUITE_P(
    Editors, EditWithoutChange,
    ::testing::Values(NoChange{"Unchanged", "<ed> -", 0, ""},
                      NoChange{"Fails", "false", 1, EditorFailed(1) + "\n"},
                      NoChange{"Missing", "/nonexistent/editor", 1, EditorFailed(127) + "\n"},
                      NoChange{"UnbalancedQuote", "vi 'x", 1, std::string(kEditorUnusable) + "\n"},
                      NoChange{"NotStorable", "<ed> 'smile \xF0\x9F\x98\x80'", 1,
                               "The character \"\xF0\x9F\x98\x80\" (U+1F600) cannot be stored in a "
                               "diary: diaries hold Windows-1252 text only.\n"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(EditCli, NoEditorAndEditWithAppendAreRefused) {
    Diary("Ann", {{2, "two"}});
    CliResult none = Run({"--today", "12-02-2026", "write", "--diary", "Ann", "--edit"});
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.err, std::string(kNoEditor) + "\n");
    // With an editor set, code 2 can only come from the pair of options; a missing editor gives 1,
    // as above.
    editor = "true";
    EXPECT_EQ(Run({"write", "--diary", "Ann", "--edit", "--append"}).code, 2);
}

}  // namespace
}  // namespace cli
