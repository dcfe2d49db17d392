// The built tool against a second user of the machine: files planted where it
// writes, pipes handed where it reads, names that would steer the terminal,
// and a loose umask. Tests run as root, which ignores permission bits, so
// they check ownership, modes and links rather than refused access.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "cli/binary_support.h"
#include "cli/cli.h"

namespace {

using clitest::Outcome;
using clitest::Quote;
using clitest::ReadAll;
namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

class CliSecurity : public clitest::BinaryFixture {
  protected:
    void SetUp() override {
        clitest::BinaryFixture::SetUp();
        fs::create_directory(root_ / "target");
        ASSERT_EQ(::chmod((root_ / "target").c_str(), 0777), 0);
    }

    // The tool on the fixture's storage directory; `prefix` runs first in
    // the same shell (a umask).
    Outcome Cli(const std::string& args, const std::string& input = "",
                const std::string& prefix = "") {
        return Run(prefix + "env -u QUILLMARK_PASSWORD timeout 20 " + Quote(QM_CLI_BINARY) +
                       " --storage " + Quote(Store()) + " --settings " +
                       Quote((root_ / "settings.ini").string()) + " --today 12-16-2026 " + args,
                   input);
    }
    std::string Store() const { return (root_ / "store").string() + "/"; }
    std::string Target(const std::string& name) const { return (root_ / "target" / name).string(); }

    void MakeDiary() {
        ASSERT_EQ(Cli("create Ann").code, 0);
        ASSERT_EQ(Cli("write --diary Ann", "my private words").code, 0);
    }

    static mode_t Mode(const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
        return st.st_mode & 07777;
    }
    // A regular file of ours, 0600.
    static void ExpectOwnPrivateFile(const std::string& path) {
        struct stat st {};
        ASSERT_EQ(::lstat(path.c_str(), &st), 0) << path;
        EXPECT_TRUE(S_ISREG(st.st_mode)) << path;
        EXPECT_EQ(st.st_uid, ::geteuid()) << path;
        EXPECT_EQ(st.st_mode & 07777, 0600u) << path;
    }
};

// What another user leaves at a scratch name in a folder both can write to.
struct Planted {
    const char* name;
    const char* command;  // "export" or "backup"
    bool link;            // a link to the owner's file, else a file of that user, open to all
};

class CliPlanted : public CliSecurity, public ::testing::WithParamInterface<Planted> {};

TEST_P(CliPlanted, ScratchFileInTheTargetIsNeverWrittenThrough) {
    const Planted& p = GetParam();
    MakeDiary();
    const std::string victim = (root_ / "victim.txt").string();
    std::ofstream(victim) << "the owner's own file";
    const bool isExport = p.command == std::string("export");
    const std::string scratch = Target(isExport ? "dummyqmp.dmy" : "D0000001.dbk~");
    const std::string kept = (root_ / "kept").string();
    if (p.link) {
        ASSERT_EQ(::symlink(victim.c_str(), scratch.c_str()), 0);
    } else {
        std::ofstream(scratch) << "planted";
        ASSERT_EQ(::chmod(scratch.c_str(), 0666), 0);
        if (::chown(scratch.c_str(), kNobody, kNobody) != 0) {
            GTEST_SKIP() << "only root can plant another user's file";
        }
        // A second name shows whether the planted file received anything.
        ASSERT_EQ(::link(scratch.c_str(), kept.c_str()), 0);
    }

    const std::string result = Target(isExport ? "ann.qmx" : "D0000001.dbk");
    const Outcome r = isExport
                          ? Cli("export --diary Ann --plain --to " + Quote(result) +
                                " --from 01-01-1990 --until 12-31-2030")
                          : Cli("backup --diary Ann --to " + Quote((root_ / "target").string()));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadAll(victim), "the owner's own file");
    if (!p.link) {
        EXPECT_EQ(ReadAll(kept), "planted");
    }
    ExpectOwnPrivateFile(result);
    if (isExport) {
        EXPECT_NE(ReadAll(result).find("my private words"), std::string::npos);
    } else {
        EXPECT_EQ(ReadAll(result), ReadAll(Store() + "D0000001.qmd"));
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(scratch)));
}

INSTANTIATE_TEST_SUITE_P(
    Planted, CliPlanted,
    ::testing::Values(Planted{"ExportScratchIsALink", "export", true},
                      Planted{"ExportScratchIsAnotherUsersFile", "export", false},
                      Planted{"BackupPartialIsALink", "backup", true},
                      Planted{"BackupPartialIsAnotherUsersFile", "backup", false}),
    [](const auto& row) { return std::string(row.param.name); });

// A named pipe handed as input is refused at once as a file failure; the
// tool never waits for a writer ("timeout" would end it with 124).
TEST_F(CliSecurity, NamedPipeGivenAsInputIsRefusedAtOnce) {
    MakeDiary();
    const std::string pipe = Target("pipe.qmx");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    fs::create_directory(root_ / "old");
    ASSERT_EQ(::mkfifo((root_ / "old" / "GenInfo.qmr").c_str(), 0666), 0);
    std::ofstream(root_ / "old" / "ann.qmu") << std::string(1016, ' ');
    const std::vector<std::string> commands = {
        "header " + Quote(pipe),
        "import --diary Ann --from " + Quote(pipe),
        "convert " + Quote((root_ / "old" / "ann.qmu").string()),
    };
    for (const std::string& command : commands) {
        const Outcome r = Cli(command);
        EXPECT_EQ(r.code, 3) << command << ": " << r.err;
        EXPECT_NE(r.err, "") << command;
    }
}

// An owner name is data from a file: its control characters are printed as
// "\x" escapes, never sent raw to the terminal.
TEST_F(CliSecurity, ControlCharactersOfAnOwnerNameArePrintedEscaped) {
    ASSERT_EQ(Cli("create " + Quote("ann\x1b]0;owned\x07\x1b[2J")).code, 0);
    const Outcome list = Cli("list");
    EXPECT_EQ(list.out, "D0000001.qmd   -   00000   -   Ann\\x1b]0;owned\\x07\\x1b[2j\n");
    const Outcome header = Cli("header D0000001.qmd");
    EXPECT_NE(header.out.find("OwnerName: Ann\\x1b]0;owned\\x07\\x1b[2j\n"), std::string::npos)
        << header.out;
    EXPECT_EQ(header.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(list.out.find('\x07'), std::string::npos);
}

// Under a loose umask every file and folder the tool makes is still the
// owner's alone: the diary and its companion files, the closing's backup
// copy, the export and the backup.
TEST_F(CliSecurity, EverythingMadeUnderUmask000IsOwnerOnly) {
    const std::string loose = "umask 000; ";
    ASSERT_EQ(Cli("create Ann", "", loose).code, 0);
    ASSERT_EQ(Cli("write --diary Ann", "words", loose).code, 0);
    ASSERT_EQ(
        Cli("details --diary Ann --date 12-16-2026 --bookmark Mark --keyword k", "", loose).code,
        0);
    ASSERT_EQ(Cli("scratchpad --diary Ann --set", "note", loose).code, 0);
    ASSERT_EQ(Cli("export --diary Ann --to " + Quote(Target("a.qmx")) +
                      " --from 01-01-1990 --until 12-31-2030",
                  "", loose)
                  .code,
              0);
    ASSERT_EQ(Cli("backup --diary Ann --to " + Quote((root_ / "target").string()), "", loose).code,
              0);
    std::vector<std::string> files = {Target("a.qmx"), Target("D0000001.dbk")};
    for (const auto& e : fs::directory_iterator(root_ / "store")) files.push_back(e.path());
    EXPECT_GE(files.size(), 6u);  // data, backup copy, bookmarks, keywords, scratchpad
    for (const std::string& f : files) ExpectOwnPrivateFile(f);
}

// The passwords are read once and taken out of the environment, so that no
// program the tool starts (the date service's client) inherits them.
TEST(CliEnvironment, PasswordsAreTakenOutOfTheEnvironmentOnceRead) {
    ASSERT_EQ(::setenv("QUILLMARK_PASSWORD", "secret", 1), 0);
    ASSERT_EQ(::setenv("QUILLMARK_EXPORT_PASSWORD", "other", 1), 0);
    const cli::Environment env = cli::EnvironmentFromProcess("/prog/");
    EXPECT_EQ(env.password, std::optional<std::string>("secret"));
    EXPECT_EQ(env.exportPassword, std::optional<std::string>("other"));
    EXPECT_EQ(std::getenv("QUILLMARK_PASSWORD"), nullptr);
    EXPECT_EQ(std::getenv("QUILLMARK_EXPORT_PASSWORD"), nullptr);
}

}  // namespace
