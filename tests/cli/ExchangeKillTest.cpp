/*
 * Kills the real tool in the middle of imports and checks that the diary on disk is then whole.
 * The test builds two large diaries, exports one and runs the import to its end first, to learn
 * the only other content allowed and the time a run takes. Each round puts the old diary back,
 * starts an import and kills it a little later than the round before, with the last left to
 * finish; then list runs and the leftovers must be gone.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "cli/binary_support.h"
#include "core/common/text.h"
#include "core/storage/ciphers.h"
#include "core/storage/diary_file.h"
#include "support/diary_bytes.h"

namespace {

namespace fs = std::filesystem;

using clitest::ReadAll;

std::string Record(const std::string& text, int length) {
    return testfiles::RecordBytes(text, length);
}

// A diary of `count` entries, one every `step` days from 1 January 1990,
// built from the record format; the header names `owner`.
std::string DiaryFile(const std::string& owner, int count, int step, int firstKey) {
    std::string key;
    // Thirty two-digit numbers from 1 to 60; with firstKey 3 they begin 04, 11, 18. Steps of 7
    // round 60 repeat only after 60 numbers, so none comes twice.
    for (int k = 0; k < 30; ++k) key += core::ZeroPad((firstKey + k * 7) % 60 + 1, 2);
    // The five-digit number counts the header record too: 1500 entries give 01501.
    std::string h = key + std::string(100, 'X') + "0" + core::ZeroPad(count + 1, 5) + "01000" +
                    core::FitRight(owner, 55) + std::string(27, ' ') + "101001102";
    for (const char* bold : {"False", "True ", "False"})
        h += core::FitRight("Arial", 65) + bold + "False010";
    h += std::string(4, ' ') + "0000000048307380";
    for (int i = 0; i < 8; ++i) h += core::FitRight("&H00C0C0C0&", 20);
    h += core::FitRight("Swirl.bmp", 12) + "dddd, mmmm d, yyyy";
    std::string bytes = Record(*testfiles::HeaderEncipher(h), 1000);
    // Entries are enciphered with the key that the header carries, so both must come from the same
    // string.
    const testfiles::KeyValues values = testfiles::KeyOf(key);
    std::chrono::sys_days day = std::chrono::sys_days{std::chrono::year{1990} / 1 / 1};
    // Adding to sys_days carries over month ends and leap years: at step 2 the 1500th entry is
    // 2998 days on, 03-18-1998.
    for (int i = 0; i < count; ++i, day += std::chrono::days{step}) {
        const std::chrono::year_month_day ymd{day};
        const std::string date = core::ZeroPad(static_cast<unsigned>(ymd.month()), 2) + "-" +
                                 core::ZeroPad(static_cast<unsigned>(ymd.day()), 2) + "-" +
                                 std::to_string(static_cast<int>(ymd.year()));
        const std::string text =
            owner + " wrote entry " + std::to_string(i) + std::string(600, '.');
        bytes += Record(date + "1" + testfiles::EntryEncipher(text, values), 1000);
    }
    return bytes;
}

int RunCli(const std::vector<std::string>& args) {
    std::string cmd = QM_CLI_BINARY;
    for (const std::string& a : args) cmd += " '" + a + "'";
    cmd += " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// SIGKILL of the real tool at moments spread over an import: the diary is
// afterwards either the old file or the new one, and the next start leaves
// no temporary file.
TEST(ExchangeKill, AnImportKilledAtAnyMomentLeavesTheOldDiaryOrTheNew) {
    // mkdtemp writes the name it made over the X's, so root is taken from pattern only afterwards.
    std::string pattern = (fs::temp_directory_path() / "qmkill-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    const fs::path store = root / "store";
    fs::create_directories(store);
    const std::string settings = (root / "settings.ini").string();
    // Steps of 2 and 3 days meet every 6 days, here on 500 dates, so the import has 500 entries to
    // merge and 1000 new dates to add.
    const std::string mine = DiaryFile("Mine", 1500, 2, 3);
    const std::string theirs = DiaryFile("Theirs", 1500, 3, 17);
    std::ofstream(store / "D0000001.qmd", std::ios::binary) << mine;
    std::ofstream(store / "D0000002.qmd", std::ios::binary) << theirs;
    const std::string base = "--storage=" + store.string() + "/";
    ASSERT_EQ(RunCli({base, "--settings=" + settings, "export", "--diary", "Theirs", "--to",
                      (root / "x.qmx").string(), "--from", "01-01-1900", "--until", "12-31-2100"}),
              0);
    const std::vector<std::string> import = {
        base,     "--settings=" + settings, "import", "--diary", "Mine",
        "--from", (root / "x.qmx").string()};
    // The finished import, for comparison.
    const std::string exported = ReadAll(store / "D0000002.qmd");
    ASSERT_EQ(RunCli(import), 0);
    const std::string merged = ReadAll(store / "D0000001.qmd");
    ASSERT_NE(merged, mine);

    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(RunCli(import), 0);  // a second import merges nothing new
    const auto full = std::chrono::steady_clock::now() - started;
    int oldSeen = 0, newSeen = 0;
    for (int i = 0; i < 14; ++i) {
        std::ofstream(store / "D0000001.qmd", std::ios::binary | std::ios::trunc) << mine;
        // Started directly, without RunCli's shell in between, so that the signal hits the tool
        // itself.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::vector<char*> argv;
            std::string program = QM_CLI_BINARY;
            argv.push_back(program.data());
            // argv only points at the strings and needs them writable, so this copy and program
            // must live until execv.
            std::vector<std::string> copy = import;
            for (std::string& a : copy) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        // Moments spread over the run; the last run is left to finish.
        if (i < 13) {
            // Round 0 kills at once, round 6 halfway and round 12 after a full run's time. A child
            // that has already ended keeps its pid until waitpid, so the signal cannot reach
            // another process.
            std::this_thread::sleep_for(full * i / 12);
            ::kill(pid, SIGKILL);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        const std::string after = ReadAll(store / "D0000001.qmd");
        ASSERT_TRUE(after == mine || after == merged) << "moment " << i;
        (after == mine ? oldSeen : newSeen)++;
        // The next start puts the leftovers right.
        ASSERT_EQ(RunCli({base, "--settings=" + settings, "list"}), 0);
        EXPECT_FALSE(fs::exists(store / "TmpDiary.tmp")) << "moment " << i;
        // Starting the tool must not change what the kill left: an old diary stays old and a new
        // one new.
        EXPECT_EQ(ReadAll(store / "D0000001.qmd"), after);
        EXPECT_EQ(ReadAll(store / "D0000002.qmd"), exported);
    }
    // Without a round that left the old diary, no kill would have come before the import took
    // effect. The last round, which is not killed, is there to give the new one.
    EXPECT_GT(oldSeen, 0);
    EXPECT_GT(newSeen, 0);
    fs::remove_all(root);
}

}  // namespace
