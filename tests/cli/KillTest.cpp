// The real tool killed with SIGKILL at random moments of each operation that
// rewrites a file: afterwards, and after the next start, every diary passes
// `verify` and every file the operation touches holds exactly its old or its
// new content. QM_CRASH_KILLS (kills per operation) and QM_CRASH_ENTRIES (the
// diary's size) make the long run of `make crash`; QM_CRASH_SEED fixes the
// moments.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cli/binary_support.h"
#include "core/common/text.h"
#include "support/diary_bytes.h"

namespace {

namespace fs = std::filesystem;
using clitest::ReadAll;

long EnvNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::strtol(v, nullptr, 10) : fallback;
}

// A diary of `count` entries, one every other day from 1 January 1990, half
// of them enciphered, written from the record format.
std::string DiaryFile(const std::string& owner, long count) {
    testfiles::NewHeader h;
    h.key = testfiles::KeyText({4, 9, 13, 27});
    h.lastRecord = count + 1;
    h.owner = owner;
    h.password = "";
    std::vector<testfiles::Entry> entries;
    std::chrono::sys_days day = std::chrono::sys_days{std::chrono::year{1990} / 1 / 1};
    for (long i = 0; i < count; ++i, day += std::chrono::days{2}) {
        const std::chrono::year_month_day ymd{day};
        const std::string date = core::ZeroPad(static_cast<unsigned>(ymd.month()), 2) + "-" +
                                 core::ZeroPad(static_cast<unsigned>(ymd.day()), 2) + "-" +
                                 std::to_string(static_cast<int>(ymd.year()));
        entries.push_back({date, i % 2 == 0,
                           owner + " wrote entry " + std::to_string(i) + std::string(400, '.')});
    }
    return testfiles::DiaryBytes(testfiles::HeaderText(h), entries, 1000);
}

void Write(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Every regular file below `dir`, by path relative to it, with what it
// means to a reader (a diary's settings and entries, a list's items, other
// files' bytes).
std::map<std::string, std::string> Contents(const fs::path& dir) {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file() || e.path().parent_path() == dir) continue;
        const std::string name = fs::relative(e.path(), dir).string();
        all[name] = testfiles::FileMeaning(name, ReadAll(e.path()));
    }
    return all;
}

// What `name` means in `files`; a missing companion list means an empty one.
std::string Meant(const std::map<std::string, std::string>& files, const std::string& name) {
    if (files.count(name) != 0) return files.at(name);
    const bool list = name.size() > 4 && (name.ends_with(".qmb") || name.ends_with(".qmk"));
    return list ? testfiles::FileMeaning(name, "") : "<absent>";
}

struct KillCase {
    const char* name;
    // The tool's arguments after the global options, and its standard input.
    std::vector<std::string> args;
    std::string input;
    // Files (relative to the test's root) the operation may change.
    std::vector<std::string> touched;
};

class Kill : public clitest::BinaryFixture {
  protected:
    std::vector<std::string> Global() const {
        return {"--storage=" + (root_ / "store").string() + "/",
                "--settings=" + (root_ / "settings.ini").string(),
                "--program-dir=" + (root_ / "prog").string(), "--today=12-16-2026"};
    }

    // The world every run starts from: two diaries, an exported file of the
    // second, a learned list and an earlier backup.
    void Lay() {
        fs::remove_all(root_ / "work");
        fs::create_directories(root_ / "work");
        for (const char* d : {"store", "prog", "exports", "backup"}) {
            fs::remove_all(root_ / d);
            fs::copy(root_ / "pristine" / d, root_ / d, fs::copy_options::recursive);
        }
    }

    void MakePristine(long entries) {
        const fs::path p = root_ / "pristine";
        for (const char* d : {"store", "prog", "exports", "backup"}) fs::create_directories(p / d);
        Write(p / "store" / "D0000001.qmd", DiaryFile("Mine", entries));
        Write(p / "store" / "D0000002.qmd", DiaryFile("Theirs", entries / 2));
        Write(p / "backup" / "D0000001.dbk", "an earlier backup");
        const char* progdir = std::getenv("QM_PROGRAM_DIR");
        ASSERT_NE(progdir, nullptr);
        fs::copy_file(fs::path(progdir) / "words.qms", p / "prog" / "words.qms");
        Lay();
        ASSERT_EQ(Tool({"export", "--diary", "Theirs", "--to", (root_ / "exports/x.qmx").string(),
                        "--from", "01-01-1900", "--until", "12-31-2100"}),
                  0);
        ASSERT_EQ(Tool({"learn", "zebra"}), 0);
        for (const char* d : {"store", "prog", "exports"}) {
            fs::remove_all(p / d);
            fs::copy(root_ / d, p / d, fs::copy_options::recursive);
        }
    }

    int Tool(const std::vector<std::string>& args, const std::string& input = "") {
        std::string cmd = clitest::Quote(QM_CLI_BINARY);
        for (const std::string& a : Global()) cmd += " " + clitest::Quote(a);
        for (const std::string& a : args) cmd += " " + clitest::Quote(a);
        return Run(cmd, input).code;
    }

    // Starts the tool, lets it run for `after`, then kills it; false when it
    // had finished already.
    bool StartAndKill(const KillCase& c, std::chrono::nanoseconds after) {
        Write(root_ / "work" / "in", c.input);
        std::fflush(nullptr);  // what the test printed must not be printed again by the child
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::vector<std::string> all = Global();
            all.insert(all.end(), c.args.begin(), c.args.end());
            std::vector<char*> argv;
            std::string program = QM_CLI_BINARY;
            argv.push_back(program.data());
            for (std::string& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            const std::string in = (root_ / "work" / "in").string();
            if (::freopen(in.c_str(), "r", stdin) == nullptr) ::_exit(126);
            if (::freopen("/dev/null", "w", stdout) == nullptr) ::_exit(126);
            if (::freopen("/dev/null", "w", stderr) == nullptr) ::_exit(126);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        std::this_thread::sleep_for(after);
        const bool killed = ::kill(pid, SIGKILL) == 0;
        int status = 0;
        ::waitpid(pid, &status, 0);
        return killed && WIFSIGNALED(status);
    }
};

TEST_F(Kill, EveryOperationKilledAtAnyMomentLeavesOldOrNewAndAVerifiedDiary) {
    const long entries = EnvNumber("QM_CRASH_ENTRIES", 1000);
    const long kills = EnvNumber("QM_CRASH_KILLS", 6);
    std::mt19937 random(static_cast<unsigned>(EnvNumber("QM_CRASH_SEED", 2026)));
    MakePristine(entries);
    if (HasFatalFailure()) return;
    const std::string longText = std::string(1500, 'g') + " a long day";
    const std::vector<KillCase> cases = {
        {"growth",
         {"write", "--diary", "Mine"},
         longText,
         {"store/D0000001.qmd", "store/D0000001.dbk"}},
        {"import",
         {"import", "--diary", "Mine", "--from", (root_ / "exports/x.qmx").string()},
         "",
         {"store/D0000001.qmd"}},
        {"export",
         {"export", "--diary", "Mine", "--to", (root_ / "exports/y.qmx").string(), "--from",
          "01-01-1900", "--until", "12-31-2100"},
         "",
         {"store/D0000001.qmd", "exports/y.qmx"}},
        {"details",
         {"details", "--diary", "Mine", "--date", "01-03-1990", "--bookmark", "A walk", "--keyword",
          "garden"},
         "",
         {"store/D0000001.qmb", "store/D0000001.qmk"}},
        {"learn", {"learn", "quillmark"}, "", {"prog/wlearn.qms"}},
        {"backup",
         {"backup", "--diary", "Mine", "--to", (root_ / "backup").string()},
         "",
         {"backup/D0000001.dbk"}},
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The finished operation, timed, for its outcome.
        Lay();
        const auto before = Contents(root_);
        const auto started = std::chrono::steady_clock::now();
        ASSERT_EQ(Tool(c.args, c.input), 0);
        const auto full = std::chrono::steady_clock::now() - started;
        const auto after = Contents(root_);
        bool changed = false;
        for (const std::string& f : c.touched)
            changed = changed || Meant(before, f) != Meant(after, f);
        ASSERT_TRUE(changed) << "the operation changed none of its files";

        int oldSeen = 0, newSeen = 0, killedRuns = 0;
        std::uniform_real_distribution<double> moment(0.0, 1.1);
        for (long i = 0; i < kills; ++i) {
            Lay();
            const double at = moment(random);
            SCOPED_TRACE("kill at " + std::to_string(at) + " of the run");
            if (StartAndKill(c, std::chrono::duration_cast<std::chrono::nanoseconds>(full * at)))
                ++killedRuns;
            // The next start puts leftovers right; then every diary verifies.
            ASSERT_EQ(Tool({"list"}), 0);
            ASSERT_EQ(Tool({"verify"}), 0) << ReadAll(root_ / "out") << ReadAll(root_ / "err");
            const auto now = Contents(root_);
            bool allOld = true, allNew = true;
            for (const std::string& f : c.touched) {
                const bool isOld = Meant(now, f) == Meant(before, f);
                const bool isNew = Meant(now, f) == Meant(after, f);
                EXPECT_TRUE(isOld || isNew) << f << " is neither old nor new: " << Meant(now, f);
                allOld = allOld && isOld;
                allNew = allNew && isNew;
            }
            // Nothing else changed but scratch files the next run removes.
            for (const auto& [f, bytes] : before) {
                if (std::find(c.touched.begin(), c.touched.end(), f) != c.touched.end()) continue;
                if (f.rfind("work/", 0) == 0 || f.rfind("pristine/", 0) == 0) continue;
                EXPECT_TRUE(now.count(f) && now.at(f) == bytes) << f << " changed";
            }
            oldSeen += allOld ? 1 : 0;
            newSeen += allNew && !allOld ? 1 : 0;
        }
        std::printf("%s: %ld kills (%d during the run), %d left the old files, %d the new\n",
                    c.name, kills, killedRuns, oldSeen, newSeen);
    }
}

}  // namespace
