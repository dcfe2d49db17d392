// The behaviour every FileSystem shares, run against the real one and the
// in-memory fake alike, so tests built on the fake hold for the real files.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/fake/fakes.h"
#include "platform/file_error_printer.h"
#include "platform/os/os_platform.h"

namespace platform {
namespace {

enum class Kind { Posix, Memory };

// Runs each test twice, once in a fresh temporary directory and once in memory. Tests reach the
// chosen file system through the base interface and build paths from root_, so they need not know
// which one they have.
class FileSystemContract : public ::testing::TestWithParam<Kind> {
  protected:
    void SetUp() override {
        if (GetParam() == Kind::Posix) {
            // mkdtemp writes the final name over the six X's, so it needs a writable string of its
            // own.
            std::string pattern = ::testing::TempDir() + "qm_fs_XXXXXX";
            ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
            root_ = pattern + "/";
            posix_ = std::make_unique<PosixFileSystem>();
            fs_ = posix_.get();
        } else {
            root_ = "/mem/";
            memory_ = std::make_unique<MemoryFileSystem>();
            memory_->AddDirectory(root_);
            fs_ = memory_.get();
        }
    }
    void TearDown() override {
        // The memory files vanish with their object; the real directory has to be removed.
        if (GetParam() == Kind::Posix) std::filesystem::remove_all(root_);
    }

    std::string Path(const std::string& name) const { return root_ + name; }

    void MakeDir(const std::string& name) {
        // memory_ is null in the Posix run, which then makes the directory on the disk.
        if (memory_) {
            memory_->AddDirectory(Path(name));
        } else {
            std::filesystem::create_directory(Path(name));
        }
    }

    // Closes even when the write failed, and reports the write's error ahead of the one from
    // closing.
    FileError Put(const std::string& name, const std::string& bytes) {
        std::unique_ptr<ByteFile> f;
        FileError e = fs_->Open(Path(name), OpenMode::CreateTruncate, f);
        if (e != FileError::None) return e;
        e = f->WriteAt(0, bytes.data(), bytes.size());
        FileError c = f->Close();
        return e != FileError::None ? e : c;
    }

    // Gives "<missing>" for a file that cannot be opened, so a comparison fails with a readable
    // text. The result is cut to the bytes that ReadAt delivered, in case they are fewer than Size
    // announced.
    std::string Get(const std::string& name) {
        std::unique_ptr<ByteFile> f;
        if (fs_->Open(Path(name), OpenMode::Read, f) != FileError::None) return "<missing>";
        std::uint64_t size = 0;
        EXPECT_EQ(f->Size(size), FileError::None);
        std::string bytes(size, '\0');
        std::size_t got = 0;
        EXPECT_EQ(f->ReadAt(0, bytes.data(), bytes.size(), got), FileError::None);
        EXPECT_EQ(f->Close(), FileError::None);
        bytes.resize(got);
        return bytes;
    }

    FileSystem& fs() { return *fs_; }

    std::string root_;
    std::unique_ptr<PosixFileSystem> posix_;
    std::unique_ptr<MemoryFileSystem> memory_;
    // Points to whichever of the two objects above exists; it owns nothing.
    FileSystem* fs_ = nullptr;
};

TEST_P(FileSystemContract, MissingFileIs53AndMissingDirectoryIs76) {
    std::unique_ptr<ByteFile> f;
    // A missing file in an existing directory is told apart from a missing directory. The modes
    // that create files do not create the directory for them.
    EXPECT_EQ(fs().Open(Path("none.qmd"), OpenMode::Read, f), FileError::FileNotFound);
    EXPECT_EQ(fs().Open(Path("nodir/a.qmd"), OpenMode::Read, f), FileError::PathNotFound);
    EXPECT_EQ(fs().Open(Path("nodir/a.qmd"), OpenMode::ReadWrite, f), FileError::PathNotFound);
    EXPECT_EQ(fs().Open(Path("nodir/a.qmd"), OpenMode::CreateTruncate, f), FileError::PathNotFound);
    // A failed open leaves the handle empty.
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(fs().Remove(Path("none.qmd")), FileError::FileNotFound);
    EXPECT_EQ(fs().Remove(Path("nodir/a.qmd")), FileError::PathNotFound);
    EXPECT_EQ(fs().Copy(Path("none.qmd"), Path("b")), FileError::FileNotFound);
    EXPECT_EQ(fs().Copy(Path("nodir/a.qmd"), Path("b")), FileError::PathNotFound);
    EXPECT_EQ(fs().Rename(Path("none.qmd"), Path("b")), FileError::FileNotFound);
    EXPECT_EQ(fs().Rename(Path("nodir/a.qmd"), Path("b")), FileError::PathNotFound);
    ASSERT_EQ(Put("a", "x"), FileError::None);
    EXPECT_EQ(fs().Copy(Path("a"), Path("nodir/b")), FileError::PathNotFound);
    EXPECT_EQ(fs().Rename(Path("a"), Path("nodir/b")), FileError::PathNotFound);
    // The source must survive a copy or rename whose target directory is missing.
    EXPECT_EQ(Get("a"), "x");
    EXPECT_FALSE(fs().Exists(Path("nodir")));
}

TEST_P(FileSystemContract, OpenModesCreateKeepOrEmpty) {
    std::unique_ptr<ByteFile> f;
    ASSERT_EQ(fs().Open(Path("a"), OpenMode::ReadWrite, f), FileError::None);
    ASSERT_EQ(f->WriteAt(0, "hello", 5), FileError::None);
    ASSERT_EQ(f->Close(), FileError::None);
    // ReadWrite made the file above and must keep its contents now: changing the one byte at
    // offset 1 turns hello into hEllo.
    ASSERT_EQ(fs().Open(Path("a"), OpenMode::ReadWrite, f), FileError::None);
    ASSERT_EQ(f->WriteAt(1, "E", 1), FileError::None);
    ASSERT_EQ(f->Close(), FileError::None);
    EXPECT_EQ(Get("a"), "hEllo");
    ASSERT_EQ(fs().Open(Path("a"), OpenMode::CreateTruncate, f), FileError::None);
    std::uint64_t size = 99;
    EXPECT_EQ(f->Size(size), FileError::None);
    EXPECT_EQ(size, 0u);
    ASSERT_EQ(f->Close(), FileError::None);
    EXPECT_EQ(Get("a"), "");
}

TEST_P(FileSystemContract, ReadsStopAtTheEndAndWritesPastItFillWithZeros) {
    ASSERT_EQ(Put("a", "abc"), FileError::None);
    std::unique_ptr<ByteFile> f;
    ASSERT_EQ(fs().Open(Path("a"), OpenMode::ReadWrite, f), FileError::None);
    char buf[8] = {};
    std::size_t got = 99;
    // Eight bytes are requested at offset 1 of a three-byte file, so two arrive, and running into
    // the end is no error. Starting past the end is no error either and gives a count of 0.
    EXPECT_EQ(f->ReadAt(1, buf, sizeof buf, got), FileError::None);
    EXPECT_EQ(std::string(buf, got), "bc");
    EXPECT_EQ(f->ReadAt(10, buf, sizeof buf, got), FileError::None);
    EXPECT_EQ(got, 0u);
    ASSERT_EQ(f->WriteAt(5, "Z", 1), FileError::None);
    ASSERT_EQ(f->Close(), FileError::None);
    // The write at 5 skipped offsets 3 and 4, which read as zeros. The length is given because the
    // text would otherwise end at the first zero.
    EXPECT_EQ(Get("a"), std::string("abc\0\0Z", 6));
}

TEST_P(FileSystemContract, FileOpenedForReadingRefusesWritesWith75) {
    ASSERT_EQ(Put("a", "abc"), FileError::None);
    std::unique_ptr<ByteFile> f;
    ASSERT_EQ(fs().Open(Path("a"), OpenMode::Read, f), FileError::None);
    EXPECT_EQ(f->WriteAt(0, "x", 1), FileError::PathFileAccess);
    EXPECT_EQ(f->Close(), FileError::None);
    EXPECT_EQ(Get("a"), "abc");
}

TEST_P(FileSystemContract, RenameAndCopyReplaceTheTarget) {
    ASSERT_EQ(Put("new", "fresh"), FileError::None);
    // The old target is longer than its replacement, so a tail left behind would show.
    ASSERT_EQ(Put("old", "stale and longer"), FileError::None);
    EXPECT_EQ(fs().Rename(Path("new"), Path("old")), FileError::None);
    EXPECT_EQ(Get("old"), "fresh");
    EXPECT_FALSE(fs().Exists(Path("new")));
    ASSERT_EQ(Put("other", "stale and longer"), FileError::None);
    EXPECT_EQ(fs().Copy(Path("old"), Path("other")), FileError::None);
    EXPECT_EQ(Get("other"), "fresh");
    EXPECT_EQ(Get("old"), "fresh");
}

TEST_P(FileSystemContract, ListMatchesTheEndingWithoutCaseInThisDirectoryOnly) {
    for (const char* name :
         {"D0000001.qmd", "D0000002.QMD", "d0000003.Qmd", "D0000004.qmb", "qmd", "Notes.txt"}) {
        ASSERT_EQ(Put(name, "x"), FileError::None);
    }
    // A directory with the right ending must not be listed, nor the matching file inside the other
    // directory.
    MakeDir("sub.qmd");
    MakeDir("deeper");
    ASSERT_EQ(Put("deeper/D0000009.qmd", "x"), FileError::None);
    std::vector<std::string> names = fs().List(root_, ".qmd");
    // The test does not rely on an order, so it sorts first. The names come back without their
    // directory and with their upper and lower case kept.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"D0000001.qmd", "D0000002.QMD", "d0000003.Qmd"}));
    // A missing directory gives an empty list, not an error.
    EXPECT_TRUE(fs().List(Path("nodir/"), ".qmd").empty());
    // The directory may be given with or without its final "/".
    EXPECT_EQ(fs().List(Path("deeper"), ".QMD"), (std::vector<std::string>{"D0000009.qmd"}));
}

TEST_P(FileSystemContract, ExistsAndIsDirectoryTellFilesFromDirectories) {
    ASSERT_EQ(Put("a", "x"), FileError::None);
    MakeDir("sub");
    EXPECT_TRUE(fs().Exists(Path("a")));
    EXPECT_FALSE(fs().IsDirectory(Path("a")));
    // Exists is true for directories too, so IsDirectory is what tells them apart.
    EXPECT_TRUE(fs().Exists(Path("sub")));
    EXPECT_TRUE(fs().IsDirectory(Path("sub")));
    EXPECT_TRUE(fs().IsDirectory(Path("sub/")));
    EXPECT_FALSE(fs().Exists(Path("b")));
    EXPECT_EQ(fs().Remove(Path("a")), FileError::None);
    EXPECT_FALSE(fs().Exists(Path("a")));
}

INSTANTIATE_TEST_SUITE_P(Both, FileSystemContract, ::testing::Values(Kind::Posix, Kind::Memory),
                         [](const auto& row) {
                             return std::string(row.param == Kind::Posix ? "Posix" : "Memory");
                         });

}  // namespace
}  // namespace platform
