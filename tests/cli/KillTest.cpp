// The real tool killed with SIGKILL at random moments of each operation that
// rewrites a file (and kill_driver, for the two dialogs' operations the tool
// does not offer): afterwards, and after the next start, every diary passes
// `verify` and every file the operation touches holds exactly its old or its
// new content. QM_CRASH_KILLS (kills per operation) and QM_CRASH_ENTRIES (the
// diary's size) make the long run of `make crash`; QM_CRASH_SEED fixes the
// moments, QM_CRASH_CASES names the cases to run (all by default).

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
#include "core/exchange/seal_diary.h"
#include "core/shell/catalogue.h"
#include "core/storage/diary_file.h"
#include "core/storage/seal.h"
#include "platform/fake/fakes.h"
#include "platform/os/os_platform.h"
#include "support/diary_bytes.h"
#include "support/old_diary_bytes.h"
#include "support/session_on_disk.h"

namespace {

namespace fs = std::filesystem;
using clitest::ReadAll;

long EnvNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::strtol(v, nullptr, 10) : fallback;
}

// A diary of `count` entries, one every other day from 1 January 1990, half
// of them enciphered, written from the record format.
std::string DiaryFile(const std::string& owner, long count, const std::string& password = "") {
    testfiles::NewHeader h;
    h.key = testfiles::KeyText({4, 9, 13, 27});
    h.lastRecord = count + 1;
    h.owner = owner;
    h.password = password;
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

// The previous version's files of a diary of `count` entries, one a day
// from 1 March 1980.
void OldDiary(const fs::path& dir, long count) {
    const testfiles::OldFiles old;
    std::vector<std::pair<std::string, std::string>> entries;
    std::chrono::sys_days day = std::chrono::sys_days{std::chrono::year{1980} / 3 / 1};
    for (long i = 0; i < count; ++i, day += std::chrono::days{1}) {
        const std::chrono::year_month_day ymd{day};
        entries.emplace_back(core::ZeroPad(static_cast<unsigned>(ymd.month()), 2) + "-" +
                                 core::ZeroPad(static_cast<unsigned>(ymd.day()), 2) + "-" +
                                 std::to_string(static_cast<int>(ymd.year())),
                             "an old day " + std::to_string(i) + std::string(300, '-'));
    }
    Write(dir / "GenInfo.qmr", old.GenInfo({{"old.qmu", "Old Timer", "Pw", "125"}}));
    Write(dir / "old.qmu", old.Qmu(entries, 125));
}

// The password of the protected diary "Locked"; it reaches the tool on its
// standard input, never on a command line.
const std::string kPassword = "Secret";

// Seals "Locked" in `store` as the tool would, with the cheapest derivation
// so that reading it back stays quick; true when sealed.
bool SealLocked(const fs::path& store) {
    testfiles::SessionOnDisk disk(store.string() + "/");
    const int slot = disk.SlotOf("Locked");
    if (slot == 0) return false;
    platform::NoProgress none;
    return core::SealDiary(disk.session, slot, core::seal::TestLimits(), core::seal::SystemRandom(),
                           none)
        .Ok();
}

struct KillCase {
    const char* name;
    // The tool's arguments after the global options, and its standard input.
    std::vector<std::string> args;
    std::string input;
    // Files (relative to the test's root) the operation may change.
    std::vector<std::string> touched;
    // The world the run starts from: "pristine", or "sealed" (the same with
    // "Locked" sealed).
    const char* world = "pristine";
    // When the new files differ from run to run (a seal's fresh salt and
    // nonces), the tool's own readings of them, with the password, stand
    // for their content instead of the files.
    std::vector<std::vector<std::string>> readings = {};
    // The password those readings give, on standard input.
    std::string readPassword = kPassword;
    // Kills in the short run of `make test` (QM_CRASH_KILLS sets them all);
    // 0 leaves the case to the long run.
    long shortKills = 6;
    // Run by kill_driver (a dialog's operation the tool does not offer)
    // instead of the tool, with `args` alone.
    bool driver = false;
    // The tool finds the storage directory in the settings store, as the
    // next start after a move does, instead of being told it.
    bool storageFromSettings = false;
};

class Kill : public clitest::BinaryFixture {
  protected:
    std::vector<std::string> Global(bool storage = true) const {
        std::vector<std::string> g = {"--settings=" + (root_ / "settings.ini").string(),
                                      "--program-dir=" + (root_ / "prog").string(),
                                      "--today=12-16-2026"};
        if (storage) g.insert(g.begin(), "--storage=" + (root_ / "store").string() + "/");
        return g;
    }

    // The program and its whole command line for `c`.
    std::vector<std::string> CommandOf(const KillCase& c) const {
        if (c.driver) {
            std::vector<std::string> all = {QM_KILL_DRIVER};
            all.insert(all.end(), c.args.begin(), c.args.end());
            return all;
        }
        std::vector<std::string> all = {QM_CLI_BINARY};
        for (const std::string& a : Global(!c.storageFromSettings)) all.push_back(a);
        all.insert(all.end(), c.args.begin(), c.args.end());
        return all;
    }

    // The world every run starts from: three diaries (one protected), an
    // exported file of the second, a learned list, an earlier backup and a
    // diary of the previous version.
    void Lay(const std::string& world = "pristine") {
        fs::remove_all(root_ / "work");
        fs::create_directories(root_ / "work");
        Write(root_ / "settings.ini",
              "[FileAccess]\nDirectory=" + (root_ / "store").string() + "/\n");
        for (const char* d : kWorld) {
            fs::remove_all(root_ / d);
            fs::copy(root_ / world / d, root_ / d, fs::copy_options::recursive);
        }
    }
    static constexpr const char* kWorld[] = {"store",  "prog", "exports",
                                             "backup", "old",  "newhome"};

    void MakePristine(long entries) {
        const fs::path p = root_ / "pristine";
        for (const char* d : kWorld) fs::create_directories(p / d);
        Write(p / "store" / "D0000001.qmd", DiaryFile("Mine", entries));
        Write(p / "store" / "D0000002.qmd", DiaryFile("Theirs", entries / 2));
        Write(p / "store" / "D0000003.qmd", DiaryFile("Locked", entries / 4, kPassword));
        Write(p / "backup" / "D0000001.dbk", "an earlier backup");
        OldDiary(p / "old", entries / 4);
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
        fs::copy(p, root_ / "sealed", fs::copy_options::recursive);
        ASSERT_TRUE(SealLocked(root_ / "sealed" / "store"));
    }

    // What the tool reads of the world through `readings`: each one's exit
    // code and output.
    // A move changes where the diaries are, not what they hold: the setting
    // that says where is read with them.
    std::string Readings(const KillCase& c) {
        std::string all;
        for (const auto& args : c.readings) {
            const int code = Tool(args, c.readPassword + "\n", !c.storageFromSettings);
            all += std::to_string(code) + ":" + ReadAll(root_ / "out") + "\n";
        }
        if (c.storageFromSettings) all += ReadAll(root_ / "settings.ini");
        return all;
    }

    int Tool(const std::vector<std::string>& args, const std::string& input = "",
             bool storage = true) {
        std::string cmd = clitest::Quote(QM_CLI_BINARY);
        for (const std::string& a : Global(storage)) cmd += " " + clitest::Quote(a);
        for (const std::string& a : args) cmd += " " + clitest::Quote(a);
        return Run(cmd, input).code;
    }

    int Finished(const KillCase& c) {
        std::string cmd;
        for (const std::string& a : CommandOf(c))
            cmd += (cmd.empty() ? "" : " ") + clitest::Quote(a);
        return Run(cmd, c.input).code;
    }

    // Starts the tool, lets it run for `after`, then kills it; false when it
    // had finished already.
    bool StartAndKill(const KillCase& c, std::chrono::nanoseconds after) {
        Write(root_ / "work" / "in", c.input);
        std::fflush(nullptr);  // what the test printed must not be printed again by the child
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::vector<std::string> all = CommandOf(c);
            std::vector<char*> argv;
            for (std::string& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            const std::string program = all.front();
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
    const long longKills = EnvNumber("QM_CRASH_KILLS", 0);
    std::mt19937 random(static_cast<unsigned>(EnvNumber("QM_CRASH_SEED", 2026)));
    MakePristine(entries);
    if (HasFatalFailure()) return;
    const std::string longText = std::string(1500, 'g') + " a long day";
    // Sealed or not, every entry of "Locked" as the tool shows it, and its
    // seal whole when it has one.
    const std::vector<std::vector<std::string>> sealReadings = {
        {"header", "D0000003.qmd"},
        {"--password-stdin", "show", "--diary", "Locked", "--all"},
        {"--password-stdin", "verify", "--diary", "Locked"}};
    // Every file of the storage directory, where it is and where a move
    // puts it.
    std::vector<std::string> moving;
    for (const auto& e : fs::directory_iterator(root_ / "pristine" / "store")) {
        moving.push_back("store/" + e.path().filename().string());
        moving.push_back("newhome/" + e.path().filename().string());
    }
    std::vector<KillCase> cases = {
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
        // A converted diary takes a new random key: the tool's reading of it
        // stands for it.
        {"convert",
         {"convert", (root_ / "old/old.qmu").string()},
         "",
         {"store/D0000004.qmd"},
         "pristine",
         {{"list"}, {"--password-stdin", "show", "--diary", "Old Timer", "--all"}},
         "pw",
         2},
        // Sealing derives its key at full strength, seconds a run: the long
        // run kills it; the short one has unsealing and the fault walks.
        {"seal",
         {"--password-stdin", "seal", "--diary", "Locked"},
         kPassword + "\n",
         {"store/D0000003.qmd", "store/D0000003.qmv"},
         "pristine",
         sealReadings,
         kPassword,
         0},
        {"unseal",
         {"--password-stdin", "unseal", "--diary", "Locked"},
         kPassword + "\n",
         {"store/D0000003.qmd", "store/D0000003.qmv"},
         "sealed",
         sealReadings,
         kPassword,
         2},
        {.name = "name and password",
         .args = {"name", (root_ / "store").string() + "/", "Mine", "Mine Renamed"},
         .input = "Newpass\n",
         .touched = {"store/D0000001.qmd"},
         .shortKills = 2,
         .driver = true},
        {.name = "storage directory move",
         .args = {"move", (root_ / "settings.ini").string(), (root_ / "store").string() + "/",
                  (root_ / "newhome").string() + "/"},
         .input = "",
         .touched = moving,
         .readings = {{"list"},
                      {"show", "--diary", "Mine", "--all"},
                      {"--password-stdin", "show", "--diary", "Locked", "--all"}},
         .shortKills = 3,
         .driver = true,
         .storageFromSettings = true},
    };
    // QM_CRASH_CASES="seal,unseal" runs only the cases named.
    const char* only = std::getenv("QM_CRASH_CASES");
    for (const KillCase& c : cases) {
        if (only != nullptr && *only != '\0' &&
            ("," + std::string(only) + ",").find("," + std::string(c.name) + ",") ==
                std::string::npos)
            continue;
        SCOPED_TRACE(c.name);
        const long kills = longKills > 0 ? longKills : c.shortKills;
        if (kills == 0) continue;
        const auto caseStarted = std::chrono::steady_clock::now();
        // The finished operation, timed, for its outcome.
        Lay(c.world);
        const auto before = Contents(root_);
        const std::string readBefore = Readings(c);
        const auto started = std::chrono::steady_clock::now();
        ASSERT_EQ(Finished(c), 0) << ReadAll(root_ / "err");
        const auto full = std::chrono::steady_clock::now() - started;
        const auto after = Contents(root_);
        const std::string readAfter = Readings(c);
        bool changed = false;
        for (const std::string& f : c.touched)
            changed = changed || Meant(before, f) != Meant(after, f);
        ASSERT_TRUE(changed) << "the operation changed none of its files";
        ASSERT_EQ(c.readings.empty(), readBefore == readAfter) << readAfter.substr(0, 300);
        const bool storage = !c.storageFromSettings;

        int oldSeen = 0, newSeen = 0, killedRuns = 0;
        std::uniform_real_distribution<double> moment(0.0, 1.1);
        for (long i = 0; i < kills; ++i) {
            Lay(c.world);
            const double at = moment(random);
            SCOPED_TRACE("kill at " + std::to_string(at) + " of the run");
            if (StartAndKill(c, std::chrono::duration_cast<std::chrono::nanoseconds>(full * at)))
                ++killedRuns;
            // The next start puts leftovers right; then every diary verifies.
            ASSERT_EQ(Tool({"list"}, "", storage), 0);
            ASSERT_EQ(Tool({"verify"}, "", storage), 0)
                << ReadAll(root_ / "out") << ReadAll(root_ / "err");
            const auto now = Contents(root_);
            bool allOld = true, allNew = true;
            if (c.readings.empty()) {
                for (const std::string& f : c.touched) {
                    const bool isOld = Meant(now, f) == Meant(before, f);
                    const bool isNew = Meant(now, f) == Meant(after, f);
                    EXPECT_TRUE(isOld || isNew)
                        << f << " is neither old nor new: " << Meant(now, f);
                    allOld = allOld && isOld;
                    allNew = allNew && isNew;
                }
            } else {
                const std::string read = Readings(c);
                allOld = read == readBefore;
                allNew = read == readAfter;
                EXPECT_TRUE(allOld || allNew)
                    << "read neither old nor new: " << read.substr(0, 300);
            }
            // Nor is anything new left, in the storage directory or in the
            // folders the operation wrote to (an export's target folder, the
            // program directory, a backup's folder), but the operation's own
            // files: the next start put the rest away, scratch files outside
            // the storage directory by the note kept in it.
            for (const auto& [f, bytes] : now) {
                if (f.rfind("work/", 0) == 0 || f.rfind("pristine/", 0) == 0 ||
                    f.rfind("sealed/", 0) == 0 || f.find('/') == std::string::npos)
                    continue;
                EXPECT_TRUE(before.count(f) != 0 ||
                            std::find(c.touched.begin(), c.touched.end(), f) != c.touched.end())
                    << f << " left behind";
            }
            // Nothing else changed but scratch files the next run removes.
            for (const auto& [f, bytes] : before) {
                if (std::find(c.touched.begin(), c.touched.end(), f) != c.touched.end()) continue;
                if (f.rfind("work/", 0) == 0 || f.rfind("pristine/", 0) == 0 ||
                    f.rfind("sealed/", 0) == 0)
                    continue;
                EXPECT_TRUE(now.count(f) && now.at(f) == bytes) << f << " changed";
            }
            oldSeen += allOld ? 1 : 0;
            newSeen += allNew && !allOld ? 1 : 0;
        }
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::steady_clock::now() - caseStarted)
                                 .count();
        std::printf(
            "%s: %ld kills (%d during the run), %d left the old files, %d the new, %lld s\n",
            c.name, kills, killedRuns, oldSeen, newSeen, static_cast<long long>(seconds));
    }
}

}  // namespace
