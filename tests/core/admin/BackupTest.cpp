/*
 * Checks the backup of a diary's data file to a drive, first on in-memory files and fake drives,
 * then on a real temporary directory with a made-up mount table. The fixture sets up a diary and a
 * disk in B:, and ToB runs the backup between them. The failure cases each break one thing before
 * that call and compare the whole report, and they also require that an earlier backup survives.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/admin/backup.h"
#include "core/exchange/export_entries.h"
#include "platform/fake/fakes.h"
#include "platform/os/os_platform.h"

namespace core::testing {
namespace {

using platform::FileError;
using platform::Icon;

// The .qmp file beside the data file is there to show that it is not copied along. Each test gets
// a fresh fixture, so an ejected drive or a failing path does not carry over.
class Backup : public ::testing::Test {
  protected:
    Backup() {
        files.AddDirectory("/diaries/");
        files.AddDirectory("/floppy/");
        files.Put("/diaries/D0000012.qmd", std::string(3000, 'x'));
        files.Put("/diaries/D0000012.qmp", "note");
        drives.Insert("B:", "/floppy/");
    }
    Status ToB() { return BackupToDrive(files, drives, "B:", "/diaries/", "D0000012.qmd"); }
    platform::MemoryFileSystem files;
    platform::FakeDrives drives;
};

// The exact listing of the disk proves two things: the .qmp file stayed behind and no temporary
// file is left. The last check shows that blanks around the name are trimmed before .qmd turns
// into .dbk.
TEST_F(Backup, CopiesTheDataFileAloneUnderItsBackupNameAndReplacesAnEarlierCopy) {
    files.Put("/floppy/D0000012.dbk", "an earlier copy");
    ASSERT_TRUE(ToB().Ok());
    EXPECT_EQ(files.Get("/floppy/D0000012.dbk"), std::string(3000, 'x'));
    EXPECT_EQ(files.List("/floppy/", ""), std::vector<std::string>{"D0000012.dbk"});
    EXPECT_EQ(BackupFileName(" D0000012.qmd "), "D0000012.dbk");
}

// One way to break the backup, with the error and the message expected for it; name becomes the
// last part of the test's name.
struct FailureCase {
    const char* name;
    enum { Ejected, DirectoryGone, DiskFills, DeviceFails } how;
    FileError error;
    const char* text;
    const char* title;
    Icon icon;
};

class BackupFails : public Backup, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(BackupFails, ReportsWithTheDialogsWordsAndKeepsTheEarlierCopy) {
    const FailureCase& c = GetParam();
    // The earlier copy goes in before anything is broken, since the limit on writes or the failing
    // path is meant to hit the backup alone.
    files.Put("/floppy/D0000012.dbk", "an earlier copy");
    switch (c.how) {
        case FailureCase::Ejected:
            drives.Eject("B:");
            break;
        case FailureCase::DirectoryGone:
            // The drive has a disk, but its directory does not exist. The report is the same as
            // for an empty drive.
            drives.Insert("B:", "/nowhere/");
            break;
        case FailureCase::DiskFills:
            // The limit of 1000 lies below the 3000 bytes to be copied, so space runs out during
            // the copy.
            files.FailWritesAfter(1000);
            break;
        case FailureCase::DeviceFails:
            // The new copy is written under the name with a tilde first, so a failure there has
            // not yet touched the .dbk file.
            files.FailPath("/floppy/D0000012.dbk~", FileError::DeviceIo);
            break;
    }
    Status s = ToB();
    EXPECT_EQ(s.kind, StatusKind::Failed);
    EXPECT_EQ(s.error, c.error);
    EXPECT_EQ(s.message.text, c.text);
    EXPECT_EQ(s.message.title, c.title);
    EXPECT_EQ(s.message.icon, c.icon);
    EXPECT_EQ(files.Get("/floppy/D0000012.dbk"), "an earlier copy");
    // No half-written copy may remain beside the earlier one.
    EXPECT_EQ(files.List("/floppy/", ""), std::vector<std::string>{"D0000012.dbk"});
}

// Texts and titles are compared character for character, the two blanks in "Error  57" included.
// The function at the end names the tests, so each name must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackupFails,
    ::testing::Values(
        FailureCase{"NoDisk", FailureCase::Ejected, FileError::DiskNotReady,
                    "Disk not ready. Please correct problem, then try again.", "Disk Not Ready",
                    Icon::Critical},
        FailureCase{"DirectoryMissing", FailureCase::DirectoryGone, FileError::DiskNotReady,
                    "Disk not ready. Please correct problem, then try again.", "Disk Not Ready",
                    Icon::Critical},
        FailureCase{"DiskFull", FailureCase::DiskFills, FileError::DiskFull,
                    "You are out of disk space. Cannot backup.", "Disk Full", Icon::Exclamation},
        FailureCase{"Other", FailureCase::DeviceFails, FileError::DeviceIo,
                    "An unexpected error has occured while trying to backup your diary entries. "
                    "Cannot backup.",
                    "Error  57", Icon::Critical}),
    [](const auto& row) { return std::string(row.param.name); });

// The not-ready answer is not remembered: the same drives object works again once a disk is in.
TEST_F(Backup, ADiskInsertedAfterANotReadyCanBeBackedUpTo) {
    drives.Eject("B:");
    EXPECT_EQ(ToB().error, FileError::DiskNotReady);
    drives.Insert("B:", "/floppy/");
    EXPECT_TRUE(ToB().Ok());
    EXPECT_TRUE(files.Exists("/floppy/D0000012.dbk"));
}

// With nothing in the settings, drive A: is the USB stick the desktop
// mounted: the backup lands on it, and so does the export's default target;
// B: (no second stick) is not ready.
TEST(FloppyDrives, BackupAndExportTargetReachTheFirstMountedStick) {
    namespace fs = std::filesystem;
    // mkdtemp overwrites the six X in place, so the string must be writable and afterwards holds
    // the real path.
    std::string pattern = ::testing::TempDir() + "qm_stick_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    const fs::path stick = root / "media/ann/STICK";
    fs::create_directories(stick);
    fs::create_directories(root / "diaries");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // backup reads it.
    std::ofstream(root / "diaries/D0000012.qmd") << std::string(3000, 'x');
    // Two mounts in the kernel's mountinfo format: the root file system, and a vfat stick, the
    // only one below media/ann/.
    std::ofstream(root / "mountinfo")
        << "21 1 8:1 / / rw shared:1 - ext4 /dev/sda1 rw\n"
        << "40 21 8:17 / " << stick.string() << " rw shared:9 - vfat /dev/sdb1 rw\n";
    platform::FakeSettingsStore settings;
    platform::SettingsDrives drives(
        settings,
        {(root / "mountinfo").string(), (root / "sys").string(), {(root / "media/ann/").string()}});

    std::string resolved;
    EXPECT_EQ(ResolveDrivePath(drives, "A:\\Exported.qmx", resolved), FileError::None);
    EXPECT_EQ(resolved, stick.string() + "/Exported.qmx");

    platform::PosixFileSystem files;
    // The storage directory is passed with its closing slash, as in the fixture above.
    const std::string storage = (root / "diaries").string() + "/";
    ASSERT_TRUE(BackupToDrive(files, drives, "A:", storage, "D0000012.qmd").Ok());
    std::ifstream copy(stick / "D0000012.dbk", std::ios::binary);
    std::ostringstream copied;
    copied << copy.rdbuf();
    EXPECT_EQ(copied.str(), std::string(3000, 'x'));

    const Status b = BackupToDrive(files, drives, "B:", storage, "D0000012.qmd");
    EXPECT_EQ(b.error, FileError::DiskNotReady);
    EXPECT_EQ(b.message.title, "Disk Not Ready");
    fs::remove_all(root);
}

}  // namespace
}  // namespace core::testing
