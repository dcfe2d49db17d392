/*
 * Checks how the diaries are moved to another storage directory and how the next start finds them.
 * MoveDiaryFiles picks the files by name, refuses on a name clash, copies them all, and deletes
 * the originals only once the copies are complete. SaveStorageDirectory writes the setting, either
 * from a callback between copying and deleting or after the move, and StorageDirAtStart reads it
 * back. Throughout, a failure must leave a complete set of diaries in one directory, so most tests
 * compare the full listings of both.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/admin/storage_dir.h"
#include "platform/fake/fakes.h"

namespace core::testing {
namespace {

using platform::FileError;
using platform::Icon;

constexpr const char* kOld = "/old/";
constexpr const char* kNew = "/new/";

// Memory files whose deletions of chosen paths fail, while copying from
// them still works.
class RemoveFailingFiles final : public platform::FileSystem {
  public:
    // Keeps a reference, so the wrapped file system must outlive this object. Both see the same
    // files, and a test may inspect either one.
    explicit RemoveFailingFiles(platform::MemoryFileSystem& inner) : inner_(inner) {}
    // Full paths, compared exactly as MoveDiaryFiles builds them: directory, slash and name. Tests
    // may change the set between two calls.
    std::set<std::string> failRemoving;

    FileError Open(const std::string& p, platform::OpenMode m,
                   std::unique_ptr<platform::ByteFile>& f) override {
        return inner_.Open(p, m, f);
    }
    bool Exists(const std::string& p) const override { return inner_.Exists(p); }
    bool IsDirectory(const std::string& p) const override { return inner_.IsDirectory(p); }
    // A listed path fails before the inner store is asked, so the file stays in place with its
    // content.
    FileError Remove(const std::string& p) override {
        return failRemoving.count(p) != 0 ? FileError::PathFileAccess : inner_.Remove(p);
    }
    FileError Rename(const std::string& a, const std::string& b) override {
        return inner_.Rename(a, b);
    }
    FileError Copy(const std::string& a, const std::string& b) override {
        return inner_.Copy(a, b);
    }
    std::vector<std::string> List(const std::string& d, const std::string& s) const override {
        return inner_.List(d, s);
    }
    std::string CurrentDirectory() const override { return inner_.CurrentDirectory(); }

  private:
    platform::MemoryFileSystem& inner_;
};

// Three diaries with every kind of file, plus files that are not theirs.
class MoveFiles : public ::testing::Test {
  protected:
    MoveFiles() {
        files.AddDirectory(kOld);
        files.AddDirectory(kNew);
        // Each file holds its own name as content, so a later look at the content shows whether a
        // copy or a restore mixed files up.
        for (const char* name : kFamily) files.Put(std::string(kOld) + name, name);
        for (const char* name : kOthers) files.Put(std::string(kOld) + name, name);
    }
    // Sorted, so that listings can be compared with the expected names whatever order the store
    // returns them in.
    std::vector<std::string> In(const char* dir) {
        std::vector<std::string> names = files.List(dir, "");
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::vector<std::string> Family() { return {std::begin(kFamily), std::end(kFamily)}; }
    static std::vector<std::string> Others() { return {std::begin(kOthers), std::end(kOthers)}; }
    static std::vector<std::string> All() {
        std::vector<std::string> all = Family();
        all.insert(all.end(), std::begin(kOthers), std::end(kOthers));
        std::sort(all.begin(), all.end());
        return all;
    }

    // Keep these sorted, because Family() is compared directly with the sorted listing from In().
    // Keep each name at 12 characters too: it is also the file's content, and the disk-full case
    // counts on it. There 4 * 12 + 5 = 53 bytes let four files through and stop the fifth after
    // five bytes.
    static constexpr const char* kFamily[] = {"D0000001.dbk", "D0000001.dbv", "D0000001.qmb",
                                              "D0000001.qmd", "D0000001.qmk", "D0000001.qmp",
                                              "D0000001.qmv", "D0000002.qmd", "D0000002.qmp",
                                              "D0000003.dbk", "D0000003.qmd"};
    // Near misses that a move must leave behind: a wrong extension, a backup copy without digits
    // in its name, and names of the wrong length or ending. These are kept sorted as well.
    static constexpr const char* kOthers[] = {"D0000001.txt", "DABCDEFG.dbk", "Dx.qmd", "notes.qmd",
                                              "words.qms"};
    platform::MemoryFileSystem files;
};

TEST(DiaryFamily, NamesMatchTheDataFilePatternOrAreBackupCopies) {
    struct Case {
        const char* name;
        bool family;
    };
    // The data pattern is D, seven more characters, a dot and a three-letter extension starting
    // with q, in either case. The seven need not be digits for it, so DABCDEFG.qxy belongs. For
    // .dbk and .dbv they must be digits, so DABCDEFG.dbk does not. D0000001qqmd has the right
    // length but no dot.
    for (const Case& c :
         {Case{"D0000001.qmd", true}, Case{"d0000001.QMP", true}, Case{"DABCDEFG.qxy", true},
          Case{"D0000001.dbk", true}, Case{"D0000001.DBK", true}, Case{"DABCDEFG.dbk", false},
          Case{"D0000001.qmv", true}, Case{"D0000001.dbv", true}, Case{"DABCDEFG.dbv", false},
          Case{"D000001.qmd", false}, Case{"D00000001.qmd", false}, Case{"X0000001.qmd", false},
          Case{"D0000001.txt", false}, Case{"D0000001qqmd", false}, Case{"D0000001.qm", false}}) {
        EXPECT_EQ(IsDiaryFamilyName(c.name), c.family) << c.name;
    }
}

TEST(DiaryFamily, TheChosenDirectoryEndsInExactlyOneSlash) {
    struct Case {
        const char* path;
        const char* dir;
    };
    // Surrounding spaces go first, then any run of closing slashes becomes one. The root stays "/"
    // and does not turn into an empty path. File names are appended directly to the result, so the
    // slash has to be there.
    for (const Case& c :
         {Case{"/home/ann/diaries", "/home/ann/diaries/"},
          Case{"/home/ann/diaries/", "/home/ann/diaries/"}, Case{"  /home/ann  ", "/home/ann/"},
          Case{"/", "/"}, Case{"/media/floppy//", "/media/floppy/"}}) {
        EXPECT_EQ(ChosenDirectory(c.path), c.dir) << c.path;
    }
}

TEST_F(MoveFiles, EveryDiaryFileMovesAndNothingElse) {
    const std::string before = files.Get("/old/D0000001.qmd");
    ASSERT_TRUE(MoveDiaryFiles(files, kOld, kNew).Ok());
    EXPECT_EQ(In(kNew), Family());
    EXPECT_EQ(In(kOld), Others());
    EXPECT_EQ(files.Get("/new/D0000001.qmd"), before);
}

TEST_F(MoveFiles, ANameTakenInTheNewDirectoryIsRefusedBeforeAnythingIsCopied) {
    files.Put("/new/D0000002.qmp", "someone else's");
    // One taken name among eleven refuses the whole move. The clash is found before the first
    // copy, so the stranger's file keeps its content and no copies need to be taken back.
    Status s = MoveDiaryFiles(files, kOld, kNew);
    EXPECT_EQ(s.kind, StatusKind::Refused);
    EXPECT_EQ(s.code, MoveCode::NamesTaken);
    EXPECT_EQ(s.message.text,
              "The new directory already holds diary files of the same names (D0000002.qmp). "
              "Nothing was moved. Move or rename those files first, or choose another "
              "directory.");
    EXPECT_EQ(s.message.title, "Files Already There");
    EXPECT_EQ(In(kNew), std::vector<std::string>{"D0000002.qmp"});
    EXPECT_EQ(files.Get("/new/D0000002.qmp"), "someone else's");
    EXPECT_EQ(In(kOld), All());
}

TEST_F(MoveFiles, TheSameDirectoryIsRefusedNamingAFewOfTheFiles) {
    // Each diary file meets its own name here, so the clash check also covers this case. Without
    // the refusal, deleting the originals would delete the diaries themselves. Of the eleven names
    // the message lists five and counts the other 11 - 5 = 6.
    Status s = MoveDiaryFiles(files, kOld, kOld);
    EXPECT_EQ(s.kind, StatusKind::Refused);
    EXPECT_EQ(s.message.text,
              "The new directory already holds diary files of the same names (D0000001.dbk, "
              "D0000001.dbv, D0000001.qmb, D0000001.qmd, D0000001.qmk and 6 more). Nothing was "
              "moved. Move or rename those files first, or choose another directory.");
    EXPECT_EQ(In(kOld), All());
}

struct CopyFailure {
    const char* name;
    // The two ways of failing differ in code and wording, but the files must end up the same after
    // either.
    bool diskFills;  // else one copy fails with DeviceIo
    MoveCode code;
    const char* text;
    const char* title;
};

class MoveCopyFails : public MoveFiles, public ::testing::WithParamInterface<CopyFailure> {};

TEST_P(MoveCopyFails, RemovesTheCopiesAndLeavesEveryFileInTheOldDirectory) {
    const CopyFailure& c = GetParam();
    // Part way through the fifth file.
    if (c.diskFills)
        files.FailWritesAfter(4 * 12 + 5);
    else
        files.FailPath("/new/D0000002.qmd", FileError::DeviceIo);
    Status s = MoveDiaryFiles(files, kOld, kNew);
    EXPECT_EQ(s.kind, StatusKind::Failed);
    EXPECT_EQ(s.code, c.code);
    EXPECT_EQ(s.message.text, c.text);
    EXPECT_EQ(s.message.title, c.title);
    EXPECT_EQ(s.message.icon, Icon::Critical);
    // The half-written copy has to go as well as the finished ones, or a second attempt would be
    // refused because of names already taken.
    EXPECT_TRUE(In(kNew).empty());
    EXPECT_EQ(In(kOld), All());
    // The names alone would not show an original that had been emptied or overwritten.
    for (const char* name : kFamily) EXPECT_EQ(files.Get(std::string(kOld) + name), name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveCopyFails,
    ::testing::Values(
        CopyFailure{"DiskFull", true, MoveCode::DiskFull,
                    "Your hard drive is full. Cannot copy files to new directory.", "Disk Full"},
        CopyFailure{"Other", false, MoveCode::CopyFailed,
                    "An unexpected error has occured while trying to change Quillmark's "
                    "operating directory(s). You must restart Quillmark.",
                    "Fatal Disk/File Access Error"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(MoveFiles, ANewDirectoryThatIsNotThereCopiesNothing) {
    // "/gone/" was never added to the store. The file error behind the failure is passed on in the
    // status, next to the move's own code.
    Status s = MoveDiaryFiles(files, kOld, "/gone/");
    EXPECT_EQ(s.code, MoveCode::CopyFailed);
    EXPECT_EQ(s.error, FileError::PathNotFound);
    EXPECT_EQ(In(kOld), All());
}

TEST_F(MoveFiles, AnOriginalThatCannotBeDeletedLeavesTheNewDirectoryComplete) {
    RemoveFailingFiles failing(files);
    failing.failRemoving.insert("/old/D0000002.qmp");
    // By the time an original is deleted every copy exists, so a failure here does not undo the
    // move. The remaining originals are still deleted, and only the stuck one stays behind.
    Status s = MoveDiaryFiles(failing, kOld, kNew);
    EXPECT_EQ(s.code, MoveCode::OriginalsLeft);
    EXPECT_EQ(s.message.title, "Fatal Disk/File Access Error");
    EXPECT_EQ(In(kNew), Family());
    std::vector<std::string> left = Others();
    // Sorting follows, so the place of insertion does not matter.
    left.insert(left.begin() + 1, "D0000002.qmp");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(In(kOld), left);
}

// The dialog writes the setting between the copies and the deletions: a
// program stopped while the originals go then starts in the complete new
// directory. Should the setting not be written, the copies go again and
// every original stays where the next start looks.
TEST_F(MoveFiles, TheSettingNamesTheNewDirectoryBeforeAnyOriginalGoes) {
    // Not written first: that leaves the files as they were for the second.
    for (const bool settingFails : {true, false}) {
        SCOPED_TRACE(settingFails ? "setting not written" : "setting written");
        platform::FakeSettingsStore settings;
        // Stored before FailWrites(), which would otherwise make this write fail too.
        ASSERT_TRUE(settings.Set("FileAccess", "Directory", kOld));
        if (settingFails) settings.FailWrites();
        std::vector<std::string> moved;
        std::vector<std::string> oldAtTheSetting;
        // The list passed on is empty because no original has gone yet, so SaveStorageDirectory
        // has nothing to send back. Its failed status makes MoveDiaryFiles drop the copies and
        // stop before deleting.
        const Status s = MoveDiaryFiles(files, kOld, kNew, &moved, [&] {
            oldAtTheSetting = In(kOld);
            return SaveStorageDirectory(settings, files, kOld, kNew, {});
        });
        // Taken inside the callback, this listing proves the order: the setting is tried while
        // every original is still in the old directory.
        EXPECT_EQ(oldAtTheSetting, All());
        if (settingFails) {
            EXPECT_EQ(s.code, MoveCode::SettingNotSaved);
            EXPECT_EQ(settings.Get("FileAccess", "Directory", ""), kOld);
            EXPECT_EQ(In(kOld), All());
            EXPECT_EQ(In(kNew), std::vector<std::string>{});
            // The list reports what ended up moved, not what was copied for a while, so a caller
            // that acts on it afterwards finds nothing to restore.
            EXPECT_EQ(moved, std::vector<std::string>{});
        } else {
            EXPECT_TRUE(s.Ok());
            EXPECT_EQ(settings.Get("FileAccess", "Directory", ""), kNew);
            EXPECT_EQ(In(kNew), Family());
            EXPECT_EQ(In(kOld), Others());
        }
    }
}

TEST(StorageSetting, TheChosenDirectoryIsWrittenWithItsSlash) {
    platform::FakeSettingsStore settings;
    platform::MemoryFileSystem files;
    // The same trimming and closing slash as in ChosenDirectory apply here. Neither directory
    // exists in this store, so writing the setting does not depend on that.
    EXPECT_TRUE(SaveStorageDirectory(settings, files, "/old/", " /home/ann/diaries ", {}).Ok());
    EXPECT_EQ(settings.Get("FileAccess", "Directory", ""), "/home/ann/diaries/");
}

// The next start reads the setting, so a setting that was
// not written must not leave the diaries in the new directory, nor pass for
// success.
struct SettingCase {
    const char* name;
    bool settingFails;
    const char* originalLeft;   // an original the move could not delete, or null
    const char* copyBackFails;  // a name whose copy back fails, or null
    // Read only when the setting fails; otherwise the files are expected to stay in the new
    // directory.
    bool backInOld;             // every diary is in the old directory afterwards
};

class StorageSettingAfterMove : public MoveFiles,
                                public ::testing::WithParamInterface<SettingCase> {};

TEST_P(StorageSettingAfterMove, ANotWrittenSettingSendsTheFilesBackWhereTheNextStartLooks) {
    const SettingCase& c = GetParam();
    // Its name fits the diary pattern, yet it was not part of the move. Sending files back must
    // therefore follow the list of moved names and not everything in the new directory that looks
    // like a diary.
    files.Put("/new/D0000009.qmd", "already there, someone else's");
    RemoveFailingFiles failing(files);
    if (c.originalLeft != nullptr) failing.failRemoving.insert(std::string(kOld) + c.originalLeft);
    std::vector<std::string> moved;
    const Status move = MoveDiaryFiles(failing, kOld, kNew, &moved);
    EXPECT_EQ(move.Ok(), c.originalLeft == nullptr);
    // An original that could not be deleted is still listed, since its copy is in the new
    // directory and has to be taken away again if the move is undone.
    EXPECT_EQ(moved, Family());
    // From here on deletions work, so that the way back is tested on its own.
    failing.failRemoving.clear();

    platform::FakeSettingsStore settings;
    ASSERT_TRUE(settings.Set("FileAccess", "Directory", kOld));
    if (c.settingFails) settings.FailWrites();
    // Set after the move, on the path in the old directory, so it hits the copy back and not the
    // copy out.
    if (c.copyBackFails != nullptr)
        files.FailPath(std::string(kOld) + c.copyBackFails, FileError::DiskFull);
    const Status saved = SaveStorageDirectory(settings, failing, kOld, kNew, moved);
    // Cleared before the listings and contents are checked, so that the planned failure cannot
    // affect them.
    files.ClearFailures();

    EXPECT_EQ(saved.Ok(), !c.settingFails);
    std::vector<std::string> inNew = Family();
    inNew.push_back("D0000009.qmd");
    if (!c.settingFails) {
        EXPECT_EQ(settings.Get("FileAccess", "Directory", ""), kNew);
        EXPECT_EQ(In(kNew), inNew);
        return;
    }
    EXPECT_EQ(saved.code, MoveCode::SettingNotSaved);
    EXPECT_EQ(saved.message.text,
              "An unexpected error has occured while trying to change Quillmark's operating "
              "directory(s). You must restart Quillmark.");
    EXPECT_EQ(saved.message.title, "Fatal Disk/File Access Error");
    EXPECT_EQ(saved.message.icon, Icon::Critical);
    EXPECT_EQ(settings.Get("FileAccess", "Directory", ""), kOld);
    if (c.backInOld) {
        // With D0000002.qmp left behind, the way back meets a file of that name in the old
        // directory. That must not count as a clash, and the result is the same full listing.
        EXPECT_EQ(In(kOld), All());
        EXPECT_EQ(In(kNew), std::vector<std::string>{"D0000009.qmd"});
        EXPECT_EQ(files.Get("/old/D0000002.qmd"), "D0000002.qmd");
    } else {
        // Whole in one directory, never split between the two.
        EXPECT_EQ(In(kOld), Others());
        EXPECT_EQ(In(kNew), inNew);
    }
}

// In the last row D0000003.dbk cannot be copied back. The files already sent back are then removed
// from the old directory again, and the new one keeps the whole set.
INSTANTIATE_TEST_SUITE_P(
    Cases, StorageSettingAfterMove,
    ::testing::Values(SettingCase{"Written", false, nullptr, nullptr, false},
                      SettingCase{"RefusedAfterAMove", true, nullptr, nullptr, true},
                      SettingCase{"RefusedWithAnOriginalLeft", true, "D0000002.qmp", nullptr, true},
                      SettingCase{"RefusedAndACopyBackFails", true, nullptr, "D0000003.dbk",
                                  false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(StorageSetting, ADirectoryThatIsNotThereGivesWayToTheUserDataOneForThisRun) {
    platform::FakeSettingsStore settings;
    platform::MemoryFileSystem files;
    files.SetCurrentDirectory("/home/ann");
    files.AddDirectory("/diaries/");

    settings.Set("FileAccess", "Directory", "/diaries/");
    // The directory exists, so the setting is used as it stands and nothing is told.
    StartDirectory there =
        StorageDirAtStart(settings, files, "/home/ann/.local/share/LarkspireQuillmark");
    EXPECT_EQ(there.dir, "/diaries/");
    EXPECT_FALSE(there.note.has_value());

    settings.Set("FileAccess", "Directory", "/media/usb/diaries");
    // The setting lacks its closing slash and so does the fallback; both get one, in the result
    // and in the note. The fallback is returned although this store holds no such directory, so
    // its existence is no condition here.
    StartDirectory missing =
        StorageDirAtStart(settings, files, "/home/ann/.local/share/LarkspireQuillmark");
    EXPECT_EQ(missing.dir, "/home/ann/.local/share/LarkspireQuillmark/");
    ASSERT_TRUE(missing.note.has_value());
    EXPECT_EQ(missing.note->text,
              "The storage directory /media/usb/diaries/ cannot be found. Quillmark uses "
              "/home/ann/.local/share/LarkspireQuillmark/ for now. Choose Directory... in the "
              "File menu to select another one.");
    EXPECT_EQ(missing.note->title, "Storage Directory Not Found");
    // Kept for the run when the directory is back.
    EXPECT_EQ(settings.Get("FileAccess", "Directory", ""), "/media/usb/diaries");

    // With nothing stored, the fallback is written as the setting and no note is given. This
    // differs from the missing directory above, where the fallback serves one run and the stored
    // choice stays.
    platform::FakeSettingsStore empty;
    StartDirectory first =
        StorageDirAtStart(empty, files, "/home/ann/.local/share/LarkspireQuillmark");
    EXPECT_EQ(first.dir, "/home/ann/.local/share/LarkspireQuillmark/");
    EXPECT_FALSE(first.note.has_value());
    EXPECT_EQ(empty.Get("FileAccess", "Directory", ""),
              "/home/ann/.local/share/LarkspireQuillmark/");
}

}  // namespace
}  // namespace core::testing
