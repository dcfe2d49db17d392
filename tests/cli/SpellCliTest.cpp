/*
 * Runs the spell and learn commands in-process on word lists in memory and checks their output,
 * exit codes and the files they leave. The fixture plants a small main list, and its Run names the
 * program directory before handing the command to the base fixture. Commands within a test share
 * one file system, so a word learned by one call is known to the next, and a list damaged by a
 * test stays damaged until that test ends.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "cli/memory_cli.h"
#include "core/spelling/spelling_fixture.h"
#include "core/spelling/word_lists.h"
#include "platform/fake/fakes.h"

namespace {

using namespace spelling_test;

using Outcome = cli::CliResult;

// `spell` and `learn` in-process, on word lists in an in-memory program
// directory.
class SpellCli : public cli::MemoryCli {
  protected:
    // The main list knows just cat, cats, dog, sat, the and with, grouped by first letter, so the
    // tests' other words count as unknown until learned.
    SpellCli() {
        files.AddDirectory(kProgram);
        files.Put(kMainPath, MainBytes({{'c', {"cat", "cats"}},
                                        {'d', {"dog"}},
                                        {'s', {"sat"}},
                                        {'t', {"the"}},
                                        {'w', {"with"}}}));
    }

    // Hides the base's Run, which puts its own option in front of this one: {"spell"} becomes
    // --storage /diaries/ --program-dir /prog spell.
    Outcome Run(std::vector<std::string> args, const std::string& input = "") {
        args.insert(args.begin(), {"--program-dir", "/prog"});
        return MemoryCli::Run(std::move(args), input);
    }

    platform::FakePlatform& fake = fakes;
    // A reference into the base's fakes, bound before the constructor's body runs, so the body can
    // already fill it.
    platform::MemoryFileSystem& files = fakes.memoryFiles;
};

// Zork's and ZORK both come down to zork, printed once at its first place; cats' passes as cats.
TEST_F(SpellCli, SpellPrintsEachUnknownWordOnceInOrder) {
    Outcome o = Run({"spell"}, "The cat sat with Zork's dog.\nZORK gurgled; the cats' dog\n");
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.out, "zork\ngurgled\n");
    EXPECT_EQ(o.err, "");
    // The check created the learned list beside the main one.
    EXPECT_EQ(files.Get(kLearnedPath).size(), 53u * 35u);

    Outcome clean = Run({"spell"}, "the cat\n");
    EXPECT_EQ(clean.code, 0);
    EXPECT_EQ(clean.out, "");
}

TEST_F(SpellCli, LearnedWordsAreKnownToSpell) {
    Outcome learn = Run({"learn", "Gurgled"});
    EXPECT_EQ(learn.code, 0) << learn.err;
    EXPECT_EQ(learn.out, "");
    // Typed as Gurgled, the word is stored in lower case, padded to 33 characters, the longest
    // that learn accepts.
    EXPECT_EQ(RecordOf(files.Get(kLearnedPath), 35, 35), Rec(Padded("gurgled", 33), 35));
    EXPECT_EQ(Run({"spell"}, "the dog gurgled\n").out, "");
}

// With a program directory the user cannot write, the
// learned words are kept beside the default storage directory (the user's
// data directory), not in the storage directory of the moment: they are
// still known after the storage directory changed.
TEST_F(SpellCli, LearnedWordsStayWhenTheStorageDirectoryChanges) {
    const std::string data = "/home/ann/.local/share/LarkspireQuillmark/";
    env.dataDir = data;
    env.makeDataDir = [&](const std::string& dir) {
        files.AddDirectory(dir);
        return true;
    };
    files.AddDirectory("/elsewhere/");
    files.FailPath(std::string(kProgram) + "wlearn.tmp", platform::FileError::PathFileAccess);

    Outcome learn = Run({"learn", "gurgled"});
    EXPECT_EQ(learn.code, 0) << learn.err;
    EXPECT_TRUE(files.Exists(data + "wlearn.qms"));
    EXPECT_FALSE(files.Exists("/diaries/wlearn.qms"));
    EXPECT_FALSE(files.Exists(kLearnedPath));

    storage = "/elsewhere/";
    Outcome spell = Run({"spell"}, "the dog gurgled\n");
    EXPECT_EQ(spell.code, 0) << spell.err;
    EXPECT_EQ(spell.out, "");
    EXPECT_FALSE(files.Exists("/elsewhere/wlearn.qms"));
}

TEST_F(SpellCli, RefusalsAndFailures) {
    const std::string mainBefore = files.Get(kMainPath);
    // The alphabet plus a to h makes 34 letters, one too many; the next word stops at g and is
    // accepted with 33.
    Outcome tooLong = Run({"learn", "abcdefghijklmnopqrstuvwxyzabcdefgh"});
    EXPECT_EQ(tooLong.code, 1);
    EXPECT_EQ(tooLong.err,
              "Quillmark will only memorize words 33 characters or less in length. Sorry.\n");
    EXPECT_EQ(Run({"learn", "abcdefghijklmnopqrstuvwxyzabcdefg"}).code, 0);

    Outcome notAWord = Run({"learn", "don't"});
    EXPECT_EQ(notAWord.code, 1);
    EXPECT_EQ(notAWord.err, "Only a word of the letters a to z can be learned.\n");
    EXPECT_EQ(Run({"learn"}).code, 2);
    EXPECT_EQ(Run({"spell", "extra"}).code, 2);

    Outcome emoji = Run({"spell"}, "the \xF0\x9F\x98\x80 cat");
    EXPECT_EQ(emoji.code, 1);
    EXPECT_EQ(emoji.out, "");

    // The list is cut short only now because the checks above need it whole. The failing command
    // must leave the damaged file as it found it.
    files.Put(kMainPath, mainBefore.substr(0, 100));
    Outcome damaged = Run({"spell"}, "the cat");
    EXPECT_EQ(damaged.code, 3);
    EXPECT_EQ(damaged.err, "An unexpected error has occured while reindexing databases.\n");
    EXPECT_EQ(files.Get(kMainPath), mainBefore.substr(0, 100));

    files.Remove(kMainPath);
    Outcome missing = Run({"spell"}, "the cat");
    EXPECT_EQ(missing.code, 3);
    EXPECT_EQ(missing.err,
              "Can't find database 'words.qms'. This file must be in the same directory as "
              "'Quillmark'.  Please correct this problem.\n");
    Outcome learnMissing = Run({"learn", "word"});
    EXPECT_EQ(learnMissing.code, 3);
}

}  // namespace
