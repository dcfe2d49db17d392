// What only the real operating-system services do: permissions, the error
// numbers of failed system calls, the clock, random numbers and drives.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/fake/fakes.h"
#include "platform/file_error_printer.h"
#include "platform/os/directories.h"
#include "platform/os/os_platform.h"
#include "platform/os/private_files.h"
#include "platform/os/process_setup.h"

namespace platform {
namespace {

// Tests run as root in CI, and root ignores permission bits. While one of
// these is alive the process acts as "nobody" (the saved user id stays
// root, so it can come back).
class AsOrdinaryUser {
  public:
    // Does nothing when the process is not root. Only the effective user id changes; the group ids
    // stay as they were.
    AsOrdinaryUser() {
        if (::geteuid() == 0) dropped_ = ::seteuid(kNobody) == 0;
    }
    ~AsOrdinaryUser() {
        // Only an object that dropped the rights takes them back. As a local of the test it does
        // so before TearDown, which can then remove the files as root.
        if (dropped_) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    // False when the change of user failed. Tests assert this first, because root would pass
    // through the permission bits and the expected refusals would not come.
    bool Ok() const { return ::geteuid() != 0; }

  private:
    static constexpr uid_t kNobody = 65534;
    bool dropped_ = false;
};

class PosixFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "qm_posix_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern + "/";
        // Open to everyone, so that the ordinary user meets only the
        // permissions a test sets.
        ASSERT_EQ(::chmod(root_.c_str(), 0777), 0);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::string Path(const std::string& name) const { return root_ + name; }

    // The mode is set by chmod after closing, so neither the umask nor the mode the file system
    // creates with has a say. A failed assertion here ends this helper but not the test that
    // called it.
    void Put(const std::string& name, const std::string& bytes, mode_t mode) {
        std::unique_ptr<ByteFile> f;
        ASSERT_EQ(fs_.Open(Path(name), OpenMode::CreateTruncate, f), FileError::None);
        ASSERT_EQ(f->WriteAt(0, bytes.data(), bytes.size()), FileError::None);
        ASSERT_EQ(f->Close(), FileError::None);
        ASSERT_EQ(::chmod(Path(name).c_str(), mode), 0);
    }

    // Follows a link to its target and keeps just the nine permission bits, so a sticky bit is not
    // seen here.
    mode_t Mode(const std::string& name) const {
        struct stat st {};
        EXPECT_EQ(::stat(Path(name).c_str(), &st), 0);
        return st.st_mode & 0777;
    }

    std::string root_;
    PosixFileSystem fs_;
};

TEST_F(PosixFiles, NewFilesAreForTheirOwnerOnlyWhateverTheUmask) {
    // With a umask of 0 nothing is masked out, so 0600 has to come from the file system's own
    // choice of mode. The umask belongs to the whole process; EXPECT is used until it is restored,
    // because ASSERT would return with it still at 0.
    mode_t old = ::umask(0);
    std::unique_ptr<ByteFile> f;
    EXPECT_EQ(fs_.Open(Path("a.qmd"), OpenMode::ReadWrite, f), FileError::None);
    EXPECT_EQ(f->Close(), FileError::None);
    EXPECT_EQ(fs_.Open(Path("b.qmd"), OpenMode::CreateTruncate, f), FileError::None);
    EXPECT_EQ(f->Close(), FileError::None);
    ::umask(old);
    EXPECT_EQ(Mode("a.qmd"), 0600u);
    EXPECT_EQ(Mode("b.qmd"), 0600u);
}

TEST_F(PosixFiles, CopyOfAPrivateFileStaysPrivate) {
    Put("a.qmd", "diary", 0600);
    // The mask is off again, so a copy made with wider bits, such as 0666, would show.
    mode_t old = ::umask(0);
    EXPECT_EQ(fs_.Copy(Path("a.qmd"), Path("a.dbk")), FileError::None);
    ::umask(old);
    EXPECT_EQ(Mode("a.dbk"), 0600u);
}

TEST_F(PosixFiles, ReadOnlyFileIs75ForWritingButCanBeRead) {
    // The folder is open to everyone, so a read-only file could be removed and made anew;
    // CreateTruncate must refuse instead.
    Put("a.qmd", "diary", 0444);
    AsOrdinaryUser user;
    ASSERT_TRUE(user.Ok()) << "cannot act as an ordinary user";
    std::unique_ptr<ByteFile> f;
    EXPECT_EQ(fs_.Open(Path("a.qmd"), OpenMode::ReadWrite, f), FileError::PathFileAccess);
    EXPECT_EQ(fs_.Open(Path("a.qmd"), OpenMode::CreateTruncate, f), FileError::PathFileAccess);
    EXPECT_EQ(fs_.Copy(Path("a.qmd"), Path("a.qmd")), FileError::PathFileAccess);
    ASSERT_EQ(fs_.Open(Path("a.qmd"), OpenMode::Read, f), FileError::None);
    std::uint64_t size = 0;
    EXPECT_EQ(f->Size(size), FileError::None);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(f->WriteAt(0, "x", 1), FileError::PathFileAccess);
}

TEST_F(PosixFiles, ReadOnlyDirectoryIs75ForCreatingRenamingAndRemoving) {
    ASSERT_TRUE(std::filesystem::create_directory(Path("ro")));
    // The file itself is open to everyone and is put in place before its folder is closed, so the
    // folder's bits alone cause the refusals. Creating, renaming and removing need write
    // permission on the folder, not on the file.
    Put("ro/a.qmd", "diary", 0666);
    ASSERT_EQ(::chmod(Path("ro").c_str(), 0555), 0);
    AsOrdinaryUser user;
    ASSERT_TRUE(user.Ok()) << "cannot act as an ordinary user";
    std::unique_ptr<ByteFile> f;
    EXPECT_EQ(fs_.Open(Path("ro/new.qmd"), OpenMode::ReadWrite, f), FileError::PathFileAccess);
    EXPECT_EQ(fs_.Remove(Path("ro/a.qmd")), FileError::PathFileAccess);
    EXPECT_EQ(fs_.Rename(Path("ro/a.qmd"), Path("ro/a.qm1")), FileError::PathFileAccess);
    EXPECT_EQ(fs_.Copy(Path("ro/a.qmd"), Path("ro/a.dbk")), FileError::PathFileAccess);
    EXPECT_TRUE(fs_.Exists(Path("ro/a.qmd")));
    EXPECT_FALSE(fs_.Exists(Path("ro/a.dbk")));
}

TEST_F(PosixFiles, DirectoryOpenedAsAFileIs75) {
    ASSERT_TRUE(std::filesystem::create_directory(Path("sub")));
    std::unique_ptr<ByteFile> f;
    // The system lets a directory be opened for reading, so this case needs a check beyond the
    // result of open().
    EXPECT_EQ(fs_.Open(Path("sub"), OpenMode::Read, f), FileError::PathFileAccess);
    EXPECT_EQ(fs_.Open(Path("sub"), OpenMode::ReadWrite, f), FileError::PathFileAccess);
    EXPECT_EQ(f, nullptr);
}

TEST_F(PosixFiles, FileInThePlaceOfADirectoryIs76) {
    Put("plain", "x", 0600);
    std::unique_ptr<ByteFile> f;
    // The system reports ENOTDIR here, which maps to 76 and not to 53.
    EXPECT_EQ(fs_.Open(Path("plain/a.qmd"), OpenMode::Read, f), FileError::PathNotFound);
    EXPECT_EQ(fs_.Open(Path("plain/a.qmd"), OpenMode::ReadWrite, f), FileError::PathNotFound);
}

TEST_F(PosixFiles, CurrentDirectoryIsTheProcessOne) {
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(root_);
    std::string cwd = fs_.CurrentDirectory();
    // The old directory is restored before the check, and before TearDown removes root_. The
    // comparison is by identity, so a link in the temporary path or a final slash does not matter.
    std::filesystem::current_path(before);
    EXPECT_TRUE(std::filesystem::equivalent(cwd, root_));
}

// ---- what another user may leave where the program writes

// At a scratch or target name in a folder others can write to: a link to one
// of the owner's files, or a file made there to collect what is written.
struct Planted {
    const char* name;
    bool link;       // a link to "victim", else a file of its own
    bool otherUser;  // the planted file belongs to "nobody"
    // Permission bits of a planted file; a link takes none, so its row has 0.
    mode_t mode;
};

// Takes its parameter through WithParamInterface because PosixFiles is already a Test;
// TestWithParam would bring in a second Test base.
class PlantedAtTheName : public PosixFiles, public ::testing::WithParamInterface<Planted> {
  protected:
    // Plants at `name`; a planted file keeps a second name, "kept", so that
    // a write into it shows.
    void Plant(const std::string& name) {
        const Planted& p = GetParam();
        Put("victim", "the owner's own file", 0644);
        if (p.link) {
            ASSERT_EQ(::symlink(Path("victim").c_str(), Path(name).c_str()), 0);
            return;
        }
        Put(name, "planted", p.mode);
        if (p.otherUser) {
            // Giving a file away needs root, so this row cannot be planted in an ordinary user's
            // run.
            ASSERT_EQ(::chown(Path(name).c_str(), 65534, 65534), 0);
        }
        // Both names lead to the same file. Truncating or writing it in place would change "kept"
        // too, while removing the name and creating a new file leaves it as it was.
        ASSERT_EQ(::link(Path(name).c_str(), Path("kept").c_str()), 0);
    }
    // Returns at most 4096 bytes, and an empty text when the file cannot be opened.
    std::string Read(const std::string& name) {
        std::unique_ptr<ByteFile> f;
        std::string bytes(4096, '\0');
        std::size_t got = 0;
        EXPECT_EQ(fs_.Open(Path(name), OpenMode::Read, f), FileError::None);
        if (f) {
            EXPECT_EQ(f->ReadAt(0, bytes.data(), bytes.size(), got), FileError::None);
        }
        return bytes.substr(0, got);
    }
    // The file at `name` is a regular file of ours, 0600, holding `bytes`,
    // and what was planted is untouched.
    void ExpectOwnPrivateFile(const std::string& name, const std::string& bytes) {
        struct stat st {};
        // lstat looks at the name itself: with stat, a link left in place would pass for the
        // regular file it points to.
        ASSERT_EQ(::lstat(Path(name).c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_uid, ::geteuid());
        // A wider mask than in Mode(), so set-id and sticky bits would fail the check as well.
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(Read(name), bytes);
        EXPECT_EQ(Read("victim"), "the owner's own file");
        EXPECT_EQ(Mode("victim"), 0644u);
        if (!GetParam().link) {
            EXPECT_EQ(Read("kept"), "planted");
        }
    }
};

TEST_P(PlantedAtTheName, ScratchFileIsMadeAnewNeverWrittenThrough) {
    // CreateTruncate has to put a new file at the name in each of the three rows. That includes
    // the user's own leftover, whose 0644 would otherwise stay readable by others.
    Plant("dummyqmp.dmy");
    std::unique_ptr<ByteFile> f;
    ASSERT_EQ(fs_.Open(Path("dummyqmp.dmy"), OpenMode::CreateTruncate, f), FileError::None);
    ASSERT_EQ(f->WriteAt(0, "entries", 7), FileError::None);
    ASSERT_EQ(f->Close(), FileError::None);
    ExpectOwnPrivateFile("dummyqmp.dmy", "entries");
}

TEST_P(PlantedAtTheName, CopyIsMadeAnewNeverWrittenThrough) {
    Put("D0000001.qmd", "diary", 0600);
    // The same rule holds for the target of a copy: the bytes must land in a new file, not in
    // whatever had the name.
    Plant("D0000001.dbk~");
    ASSERT_EQ(fs_.Copy(Path("D0000001.qmd"), Path("D0000001.dbk~")), FileError::None);
    ExpectOwnPrivateFile("D0000001.dbk~", "diary");
}

// The next start removes a scratch file that a kill left outside the
// storage directory only when it is the user's own regular file: a link
// stays a link (what it points to is untouched), another user's file stays.
TEST_P(PlantedAtTheName, OnlyOwnScratchFileIsRemovedNeverThroughALink) {
    Plant("wlearn.tmp");
    // True for the third row alone. The link and the other user's file give PathFileAccess and
    // stay.
    const bool own = !GetParam().link && !GetParam().otherUser;
    EXPECT_EQ(fs_.RemoveOwnFile(Path("wlearn.tmp")),
              own ? FileError::None : FileError::PathFileAccess);
    struct stat st {};
    // lstat succeeds while the name exists, so success is expected exactly when the file is not
    // the user's own.
    EXPECT_EQ(::lstat(Path("wlearn.tmp").c_str(), &st) == 0, !own);
    EXPECT_EQ(Read("victim"), "the owner's own file");
    // Nothing there is nothing to do.
    EXPECT_EQ(fs_.RemoveOwnFile(Path("gone.tmp")), FileError::None);
}

INSTANTIATE_TEST_SUITE_P(Plants, PlantedAtTheName,
                         ::testing::Values(Planted{"LinkToTheOwnersFile", true, false, 0},
                                           Planted{"AnotherUsersFileOpenToAll", false, true, 0666},
                                           Planted{"OwnLeftoverReadableByAll", false, false, 0644}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(PosixFiles, LeftoverThatCannotBeRemovedIsRefusedNotWrittenThrough) {
    // In a sticky folder (as /tmp) another user's file cannot be removed.
    ASSERT_TRUE(std::filesystem::create_directory(Path("shared")));
    // The leading 1 is the sticky bit: a file in there can be removed or renamed by its owner, the
    // folder's owner or root.
    ASSERT_EQ(::chmod(Path("shared").c_str(), 01777), 0);
    // 0666 lets the ordinary user write into the file, so falling back to truncating it in place
    // would not give the refusal expected below.
    Put("shared/dummyqmp.dmy", "planted", 0666);
    ASSERT_EQ(::chown(Path("shared/dummyqmp.dmy").c_str(), 0, 0), 0);
    AsOrdinaryUser user;
    ASSERT_TRUE(user.Ok()) << "cannot act as an ordinary user";
    std::unique_ptr<ByteFile> f;
    EXPECT_EQ(fs_.Open(Path("shared/dummyqmp.dmy"), OpenMode::CreateTruncate, f),
              FileError::PathFileAccess);
    EXPECT_EQ(f, nullptr);
}

// Opens `path` as `open` does on another thread; a pipe that makes it wait
// is given a writer after a while, so a failing test ends.
FileError WithoutWaiting(const std::string& path, const std::function<FileError()>& open) {
    // launch::async forces a thread of its own; a deferred task would not start before get(), and
    // wait_for would not report it ready.
    auto pending = std::async(std::launch::async, open);
    if (pending.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
        return pending.get();
    }
    ADD_FAILURE() << "opening the pipe waited for a writer";
    // Linux opens a pipe for both reading and writing without waiting, and that gives the blocked
    // open its writer. Without it get() would hang, and so would the destructor of the future.
    const int writer = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
    return pending.get();
}

TEST_F(PosixFiles, NamedPipeIsRefusedAtOnceNeverWaitedFor) {
    ASSERT_EQ(::mkfifo(Path("GenInfo.qmr").c_str(), 0600), 0);
    const std::string pipe = Path("GenInfo.qmr");
    std::unique_ptr<ByteFile> f;
    // A plain open of a pipe for reading waits until some process opens it for writing, so the
    // file system has to get past the open without waiting and then refuse the pipe.
    EXPECT_EQ(WithoutWaiting(pipe, [&] { return fs_.Open(pipe, OpenMode::Read, f); }),
              FileError::PathFileAccess);
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(WithoutWaiting(pipe, [&] { return fs_.Open(pipe, OpenMode::ReadWrite, f); }),
              FileError::PathFileAccess);
    EXPECT_EQ(f, nullptr);
    f.reset();  // a writer held open would make the copy wait for its data
    EXPECT_EQ(WithoutWaiting(pipe, [&] { return fs_.Copy(pipe, Path("copy")); }),
              FileError::PathFileAccess);
    // The refused copy must leave no target behind.
    EXPECT_FALSE(fs_.Exists(Path("copy")));
}

// One system error number and the classic file error it must become.
struct ErrnoCase {
    int err;
    FileError expected;
};

class ErrnoMapping : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(ErrnoMapping, GivesTheClassicNumber) {
    EXPECT_EQ(FromErrno(GetParam().err), GetParam().expected) << "errno " << GetParam().err;
}

// Several system errors share one result: a full disk, a used-up quota and a file over the size
// limit become DiskFull. ENOENT becomes FileNotFound, although open() gives the same number for a
// missing directory, so the file system has to look at the directory itself to report
// PathNotFound.
INSTANTIATE_TEST_SUITE_P(
    Errors, ErrnoMapping,
    ::testing::Values(
        ErrnoCase{0, FileError::None}, ErrnoCase{ENOSPC, FileError::DiskFull},
        ErrnoCase{EDQUOT, FileError::DiskFull}, ErrnoCase{EFBIG, FileError::DiskFull},
        ErrnoCase{ENOENT, FileError::FileNotFound}, ErrnoCase{ENOTDIR, FileError::PathNotFound},
        ErrnoCase{EACCES, FileError::PathFileAccess}, ErrnoCase{EPERM, FileError::PathFileAccess},
        ErrnoCase{EROFS, FileError::PathFileAccess}, ErrnoCase{ENXIO, FileError::DiskNotReady},
        ErrnoCase{ENOMEDIUM, FileError::DiskNotReady}, ErrnoCase{EIO, FileError::DeviceIo}));

// Test names that speak of 53, 75 and 76 mean the numbers checked here.
TEST(ErrorTitle, HasTwoBlanksBeforeTheNumber) {
    EXPECT_EQ(ErrorTitle(FileError::FileNotFound), "Error  53");
    EXPECT_EQ(ErrorTitle(FileError::DiskFull), "Error  61");
    EXPECT_EQ(ErrorTitle(FileError::PathNotFound), "Error  76");
    EXPECT_EQ(ErrorNumber(FileError::PathFileAccess), 75);
    EXPECT_EQ(ErrorNumber(FileError::DiskNotReady), 71);
}

// ---- clock, random numbers, drives

TEST(SystemClock, FixedDayOverridesTheSystemAndIsWhatSettingChanges) {
    SystemClock clock;
    const auto day = std::chrono::year_month_day{std::chrono::year{1999}, std::chrono::December,
                                                 std::chrono::day{31}};
    // Once a day is fixed, SetToday moves that day and reports Done. The step from the last day of
    // 1999 to the first of 2000 changes year, month and day together.
    clock.FixToday(day);
    EXPECT_EQ(clock.Today(), day);
    const auto next = std::chrono::year_month_day{std::chrono::year{2000}, std::chrono::January,
                                                  std::chrono::day{1}};
    EXPECT_EQ(clock.SetToday(next), DateSetting::Done);
    EXPECT_EQ(clock.Today(), next);
}

TEST(SystemClock, TodayIsAValidDateNearTheSystemClock) {
    SystemClock clock;
    const auto today = clock.Today();
    EXPECT_TRUE(today.ok());
    const auto now = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const auto diff = std::chrono::sys_days{today} - now;
    // system_clock counts days in UTC, so a local date may be one ahead or behind, and midnight
    // may pass between the two readings.
    EXPECT_LE(std::abs(diff.count()), 1);
}

TEST(ClockSeededRandom, StaysInRangeAndVaries) {
    ClockSeededRandom random;
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        int v = random.Draw(1, 6);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        seen.insert(v);
    }
    // The test does not choose the seed, so this rests on chance: a given number stays out of 300
    // draws with probability (5/6)^300, far too small to matter.
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(random.Draw(4, 4), 4);
}

TEST(SettingsDrives, DriveIsTheDirectoryNamedInTheSettingsWhenItExists) {
    std::string pattern = ::testing::TempDir() + "qm_drive_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    FakeSettingsStore settings;
    // No removable drive is mounted: only the settings name directories.
    SettingsDrives drives(settings, MountSources{"/nonexistent/mountinfo", "/nonexistent", {}});
    std::string dir = "unchanged";
    EXPECT_EQ(drives.Directory("A:", dir), FileError::DiskNotReady);
    // Set after drives was built: the settings are looked up when a drive is requested, not once
    // at the start.
    settings.Set("Drives", "A:", pattern);
    EXPECT_EQ(drives.Directory("A:", dir), FileError::None);
    // The final slash is added where the setting lacks it.
    EXPECT_EQ(dir, pattern + "/");
    EXPECT_EQ(drives.Directory("B:", dir), FileError::DiskNotReady);
    settings.Set("Drives", "B:", pattern + "/missing/");
    dir = "unchanged";
    // A mapped directory that does not exist counts as a drive with no disk, and the output text
    // stays as it was.
    EXPECT_EQ(drives.Directory("B:", dir), FileError::DiskNotReady);
    EXPECT_EQ(dir, "unchanged");
    std::filesystem::remove_all(pattern);
    // Existence is checked afresh on this call, so a directory that has gone is noticed.
    EXPECT_EQ(drives.Directory("A:", dir), FileError::DiskNotReady);
}

// A machine's mount table and block devices, built in a temporary
// directory: an internal disk, a USB stick's partition (mounted twice), a
// card reader's partition whose disk does not say it is removable but which
// the desktop mounted in the user's media folder, a whole-disk stick with a
// blank in its mount point, and a loop device.
class FakeMounts : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "qm_mounts_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // A device number such as 8:17 ties a line of the mount table to its entry in the block
        // tree, so the numbers in these calls must agree with the table below.
        Disk("devices/pci/block/sda", "0", "8:0");
        Partition("devices/pci/block/sda", "sda1", "8:1");
        Disk("devices/usb/block/sdb", "1", "8:16");
        Partition("devices/usb/block/sdb", "sdb1", "8:17");
        Disk("devices/mmc/block/mmcblk0", "0", "179:0");
        Partition("devices/mmc/block/mmcblk0", "mmcblk0p1", "179:1");
        Disk("devices/usb2/block/sdc", "1", "8:32");
        Disk("devices/virtual/block/loop0", "0", "7:0");
        for (const char* dir :
             {"mnt/usb1", "mnt/bind", "media/ann/CARD", "mnt/My Stick", "snap/x", "home"}) {
            std::filesystem::create_directories(root_ / dir);
        }
        const std::string r = root_.string();
        // In a line the third field is the device number and the fifth the mount point. The double
        // backslash puts the four characters \040 into the file, the octal escape for a blank. The
        // proc line has a number with no entry in the block tree.
        std::ofstream(root_ / "mountinfo")
            << "21 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
            << "22 21 8:1 /home " << r << "/home rw shared:2 - ext4 /dev/sda1 rw\n"
            << "23 21 7:0 / " << r << "/snap/x ro shared:3 - squashfs /dev/loop0 ro\n"
            << "24 21 8:17 / " << r << "/mnt/usb1 rw shared:4 - vfat /dev/sdb1 rw\n"
            << "25 21 179:1 / " << r << "/media/ann/CARD rw shared:5 - exfat /dev/mmcblk0p1 rw\n"
            << "26 21 8:17 / " << r << "/mnt/bind rw shared:4 - vfat /dev/sdb1 rw\n"
            << "27 21 8:32 / " << r << "/mnt/My\\040Stick rw shared:6 - vfat /dev/sdc rw\n"
            << "28 21 0:25 / /proc rw shared:7 - proc proc rw\n";
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // Points the mount search at the temporary table and tree, and names one folder as the place
    // where the desktop mounts media for the user.
    MountSources Sources() const {
        return {(root_ / "mountinfo").string(),
                (root_ / "sys").string(),
                {(root_ / "media/ann").string() + "/"}};
    }
    std::string At(const char* dir) const { return (root_ / dir).string(); }

    std::filesystem::path root_;

    // A disk as the block tree shows it, with its removable flag and its
    // number's link.
    void Disk(const std::string& path, const char* removable, const char* number) {
        std::filesystem::create_directories(root_ / "sys" / path);
        std::ofstream(root_ / "sys" / path / "removable") << removable << "\n";
        Link(path, number);
    }
    // A partition: no flag of its own, the disk's directory above it.
    void Partition(const std::string& disk, const char* name, const char* number) {
        std::filesystem::create_directories(root_ / "sys" / disk / name);
        std::ofstream(root_ / "sys" / disk / name / "partition") << "1\n";
        Link(disk + "/" + name, number);
    }
    void Link(const std::string& path, const char* number) {
        std::filesystem::create_directories(root_ / "sys/dev/block");
        // The link's text is relative to sys/dev/block, so two steps up lead to sys: 8:17 leads to
        // sys/devices/usb/block/sdb/sdb1, and the directory above that is the disk with the
        // removable flag.
        std::filesystem::create_directory_symlink("../../" + path,
                                                  root_ / "sys/dev/block" / number);
    }
};

TEST_F(FakeMounts, RemovableMountsInTableOrderEachOnce) {
    // The second mount of 8:17, at mnt/bind, is dropped and the first kept. The card counts
    // through its media folder although its disk's flag is 0; the internal disk and the loop
    // device have neither mark.
    EXPECT_EQ(RemovableMounts(Sources()),
              (std::vector<std::string>{At("mnt/usb1"), At("media/ann/CARD"), At("mnt/My Stick")}));
    MountSources unreadable = Sources();
    unreadable.mountInfo = At("no-such-table");
    // A table that cannot be read gives no mounts, not an error.
    EXPECT_TRUE(RemovableMounts(unreadable).empty());
}

// A system started from a stick: the stick's partitions (the root, the home
// folders) are no drives; the other removable drives are.
TEST_F(FakeMounts, TheSystemsOwnStickIsNoDrive) {
    // Root is on sdb1 and home on sdb2, so ruling out the root's own partition would not be
    // enough: the whole disk has to be left out.
    Partition("devices/usb/block/sdb", "sdb2", "8:18");
    const std::string r = root_.string();
    // Opening the file again empties it, so this table replaces the one from SetUp.
    std::ofstream(root_ / "mountinfo")
        << "21 1 8:17 / / rw shared:1 - ext4 /dev/sdb1 rw\n"
        << "22 21 8:18 / " << r << "/home rw shared:2 - ext4 /dev/sdb2 rw\n"
        << "25 21 179:1 / " << r << "/media/ann/CARD rw shared:5 - exfat /dev/mmcblk0p1 rw\n"
        << "27 21 8:32 / " << r << "/mnt/My\\040Stick rw shared:6 - vfat /dev/sdc rw\n";
    EXPECT_EQ(RemovableMounts(Sources()),
              (std::vector<std::string>{At("media/ann/CARD"), At("mnt/My Stick")}));
}

TEST_F(FakeMounts, DrivesAreTheRemovableMountsUnlessTheSettingsMapThem) {
    FakeSettingsStore settings;
    SettingsDrives drives(settings, Sources());
    std::string dir;
    EXPECT_EQ(drives.Directory("A:", dir), FileError::None);
    EXPECT_EQ(dir, At("mnt/usb1") + "/");
    EXPECT_EQ(drives.Directory("B:", dir), FileError::None);
    EXPECT_EQ(dir, At("media/ann/CARD") + "/");
    // Three mounts are found, yet C: is not ready: mounts are handed to A: and B: by position, but
    // not to C:.
    EXPECT_EQ(drives.Directory("C:", dir), FileError::DiskNotReady);

    // The settings' mapping wins, even when its directory is not there.
    settings.Set("Drives", "B:", At("home"));
    EXPECT_EQ(drives.Directory("B:", dir), FileError::None);
    EXPECT_EQ(dir, At("home") + "/");
    // A missing mapped directory does not fall back to the stick, which is still mounted.
    settings.Set("Drives", "A:", At("gone"));
    dir = "unchanged";
    EXPECT_EQ(drives.Directory("A:", dir), FileError::DiskNotReady);
    EXPECT_EQ(dir, "unchanged");

    // The stick goes: the card is A: now, and B: (unmapped again) is the last stick.
    settings.Set("Drives", "A:", "");
    // An empty text counts as no mapping, so both letters go back to the mounts.
    settings.Set("Drives", "B:", "");
    std::string table;
    {
        // The inner block closes the file before it is opened again for writing.
        std::ifstream in(root_ / "mountinfo");
        for (std::string line; std::getline(in, line);) {
            // The blanks around the number keep it from matching inside another field. Both lines
            // of the stick go, the one for mnt/usb1 and the one for mnt/bind.
            if (line.find(" 8:17 ") == std::string::npos) table += line + "\n";
        }
    }
    // The temporary stream is closed at the end of the statement, so the next call on the same
    // drives object finds the whole new table.
    std::ofstream(root_ / "mountinfo") << table;
    EXPECT_EQ(drives.Directory("A:", dir), FileError::None);
    EXPECT_EQ(dir, At("media/ann/CARD") + "/");
    EXPECT_EQ(drives.Directory("B:", dir), FileError::None);
    EXPECT_EQ(dir, At("mnt/My Stick") + "/");
}

// ---- directories

// Sets an environment variable for the life of the object.
class ScopedEnv {
  public:
    // A null value removes the variable. The old value is copied, since the pointer from getenv
    // may not survive a later setenv.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    // Not copied: the name must outlive the object, as the literals used here do.
    const char* name_;
    // Empty when the variable was not set before, which is different from being set to an empty
    // text.
    std::optional<std::string> old_;
};

TEST(RunProgram, DateClientGetsAMinimalEnvironmentAndNoPathSearch) {
    ScopedEnv password("QUILLMARK_PASSWORD", "secret");
    ScopedEnv exportPassword("QUILLMARK_EXPORT_PASSWORD", "other");
    ScopedEnv path("PATH", "/nowhere:/usr/bin:/bin");
    std::string output;
    // env prints the environment it was started with, one NAME=value to a line, so the output
    // shows what RunProgram passed on.
    ASSERT_EQ(RunProgram({"/usr/bin/env"}, output), 0);
    std::set<std::string> names;
    for (std::size_t at = 0; at < output.size();) {
        const std::size_t end = output.find('\n', at);
        // Without a last line break end is npos; substr then stops at the end of the text and the
        // next step ends the loop.
        const std::string line = output.substr(at, end - at);
        names.insert(line.substr(0, line.find('=')));
        at = end == std::string::npos ? output.size() : end + 1;
    }
    // TZ may or may not be passed on, so it is left out of the comparison.
    names.erase("TZ");
    EXPECT_EQ(names, (std::set<std::string>{"PATH", "LC_ALL"}));
    EXPECT_EQ(output.find("secret"), std::string::npos);
    // A PATH is passed, but not the caller's.
    EXPECT_EQ(output.find("/nowhere"), std::string::npos);
    // A bare name would be looked up through PATH, which the user controls.
    EXPECT_EQ(RunProgram({"env"}, output), -1);
    EXPECT_STREQ(SystemClock::kDateTool, "/usr/bin/timedatectl");
}

TEST(ProcessSetup, PasswordVariableIsTakenOutOfTheEnvironmentOnceRead) {
    ScopedEnv password("QUILLMARK_PASSWORD", "secret");
    // The first call returns the value and unsets the variable, so the second finds nothing.
    EXPECT_EQ(TakeEnvironmentVariable(kPasswordVariable), std::optional<std::string>("secret"));
    EXPECT_EQ(std::getenv("QUILLMARK_PASSWORD"), nullptr);
    EXPECT_EQ(TakeEnvironmentVariable(kPasswordVariable), std::nullopt);
    ScopedEnv empty("QUILLMARK_EXPORT_PASSWORD", "");
    // A variable set to an empty text is still found, unlike one that is not set.
    EXPECT_EQ(TakeEnvironmentVariable(kExportPasswordVariable), std::optional<std::string>(""));
    EXPECT_EQ(std::getenv("QUILLMARK_EXPORT_PASSWORD"), nullptr);
}

TEST(ProcessSetup, CoreDumpsAreSwitchedOff) {
    // In a child, so that this test process keeps its own settings.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Assertions made in the child would not reach the parent, so three results are folded
        // into the exit status, 0 when they hold.
        const bool done = ForbidCoreDumps();
        rlimit core{};
        // The hard limit must be 0 as well, because a process may raise its soft limit up to the
        // hard one.
        const bool noCore =
            ::getrlimit(RLIMIT_CORE, &core) == 0 && core.rlim_cur == 0 && core.rlim_max == 0;
        const bool notDumpable = ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0;
        ::_exit(done && noCore && notDumpable ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status to read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(PosixFiles, ProgramDirIsFoundFromTheExecutableNeverTheCurrentDirectory) {
    namespace fs = std::filesystem;
    // Installed: <prefix>/bin/quillmark and <prefix>/share/quillmark/.
    fs::create_directories(Path("usr/bin"));
    fs::create_directories(Path("usr/share/quillmark"));
    // A build tree: <build>/src/app/quillmark beside <build>/progdir.
    fs::create_directories(Path("build/src/app"));
    fs::create_directories(Path("build/src/cli"));
    fs::create_directories(Path("build/progdir"));
    Put("build/CMakeCache.txt", "", 0644);
    // The current directory looks like a program directory, and is ignored.
    const std::string cwd = fs::current_path().string();
    fs::current_path(Path("usr/share/quillmark"));
    EXPECT_EQ(ProgramDirFor(Path("usr/bin/quillmark")), Path("usr/share/quillmark/"));
    // From build/src/app the search has to go up two levels to find progdir; cli lies at the same
    // depth.
    EXPECT_EQ(ProgramDirFor(Path("build/src/app/quillmark")), Path("build/progdir/"));
    EXPECT_EQ(ProgramDirFor(Path("build/src/cli/quillmark-cli")), Path("build/progdir/"));
    // Not installed yet: still where the installation will put it.
    EXPECT_EQ(ProgramDirFor(Path("opt/bin/quillmark")), Path("opt/bin/../share/quillmark/"));
    // Must be reached before TearDown removes the directory the process stands in, so the checks
    // since the change do not use ASSERT.
    fs::current_path(cwd);
    EXPECT_NE(RunningExecutable().find("platform_tests"), std::string::npos);
}

TEST_F(PosixFiles, UserDataDirectoryFollowsXdgDataHome) {
    ScopedEnv home("HOME", "/home/anne");
    {
        ScopedEnv data("XDG_DATA_HOME", "/data/anne");
        EXPECT_EQ(UserDataDirectory(), "/data/anne/LarkspireQuillmark/");
    }
    // Unset, empty and relative values are set aside in favour of the folder under HOME. The cast
    // is needed because the list must deduce one type, and a bare nullptr has a type of its own.
    for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/data"}) {
        ScopedEnv data("XDG_DATA_HOME", unusable);
        EXPECT_EQ(UserDataDirectory(), "/home/anne/.local/share/LarkspireQuillmark/");
    }
}

TEST_F(PosixFiles, PrivateDirectoryIsMadeForTheOwnerOnlyWithItsParents) {
    ASSERT_EQ(::umask(022), 022u);
    const std::string dir = Path("home/.local/share/LarkspireQuillmark/");
    ASSERT_TRUE(MakePrivateDirectory(dir));
    // With a umask of 022 a plain mkdir with 0777 would give 0755, so 0700 has to be requested,
    // and for the new parents too.
    EXPECT_EQ(Mode("home/.local/share/LarkspireQuillmark"), 0700u);
    EXPECT_EQ(Mode("home"), 0700u);
    // An existing directory is left as it is.
    ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
    EXPECT_TRUE(MakePrivateDirectory(dir));
    EXPECT_EQ(Mode("home/.local/share/LarkspireQuillmark"), 0755u);
    // A file in the way is no directory.
    Put("file", "x", 0600);
    EXPECT_FALSE(MakePrivateDirectory(Path("file/sub")));
}

TEST_F(PosixFiles, StorageDirectoryAndNewFilesAreOwnerOnlyUnderUmask000) {
    // The results are kept in variables and checked after the umask is back, as an ASSERT in
    // between would leave it at 0.
    const mode_t old = ::umask(0);
    const bool made = MakePrivateDirectory(Path("data/LarkspireQuillmark/"));
    // Put sets this file's mode itself, so the checks below look at the two files made by Open and
    // Copy.
    Put("data/LarkspireQuillmark/D0000001.qmd", "diary", 0600);
    std::unique_ptr<ByteFile> f;
    const FileError opened =
        fs_.Open(Path("data/LarkspireQuillmark/D0000001.qmb"), OpenMode::ReadWrite, f);
    if (f) {
        EXPECT_EQ(f->Close(), FileError::None);
    }
    const FileError copied = fs_.Copy(Path("data/LarkspireQuillmark/D0000001.qmd"),
                                      Path("data/LarkspireQuillmark/D0000001.dbk"));
    ::umask(old);
    ASSERT_TRUE(made);
    EXPECT_EQ(opened, FileError::None);
    EXPECT_EQ(copied, FileError::None);
    EXPECT_EQ(Mode("data"), 0700u);
    EXPECT_EQ(Mode("data/LarkspireQuillmark"), 0700u);
    EXPECT_EQ(Mode("data/LarkspireQuillmark/D0000001.qmb"), 0600u);
    EXPECT_EQ(Mode("data/LarkspireQuillmark/D0000001.dbk"), 0600u);
}

TEST_F(PosixFiles, LearnedWordsGoToTheProgramDirectoryWhenWritableElseTheUserData) {
    // The temporary string lives until the end of the statement, and setenv makes its own copy.
    ScopedEnv data("XDG_DATA_HOME", Path("data").c_str());
    std::filesystem::create_directories(Path("program"));
    EXPECT_EQ(LearnedWordsDirectory(Path("program")), Path("program/"));
    // A missing directory sends the words to the user data, and that directory is made on the way,
    // for its owner only.
    EXPECT_EQ(LearnedWordsDirectory(Path("missing")), Path("data/LarkspireQuillmark/"));
    EXPECT_EQ(Mode("data/LarkspireQuillmark"), 0700u);
    // The bits are changed while the process still has its rights. Root would find the folder
    // writable in spite of 0555, hence the change of user.
    ASSERT_EQ(::chmod(Path("program").c_str(), 0555), 0);
    AsOrdinaryUser user;
    ASSERT_TRUE(user.Ok());
    EXPECT_EQ(LearnedWordsDirectory(Path("program")), Path("data/LarkspireQuillmark/"));
}

}  // namespace
}  // namespace platform
