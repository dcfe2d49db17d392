// A fault at every file operation of a save: the k-th open, read, write,
// flush, rename or remove fails with each classic error, for every k up to
// the operations of a run without fault. After each failure the diary must
// read back as it was or as it was meant to become, the user must have been
// told of that error, and every swap by rename must have flushed its new
// file first.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/admin/backup.h"
#include "core/admin/name_password.h"
#include "core/admin/remove_diary.h"
#include "core/admin/storage_dir.h"
#include "core/exchange/convert_diary.h"
#include "core/exchange/export_entries.h"
#include "core/exchange/export_file.h"
#include "core/exchange/import_entries.h"
#include "core/exchange/seal_diary.h"
#include "core/search/details.h"
#include "core/shell/catalogue.h"
#include "core/shell/close_diary.h"
#include "core/shell/create_diary.h"
#include "core/spelling/word_lists.h"
#include "core/storage/seal.h"
#include "core/windows/scratchpad.h"
#include "storage_fixture.h"
#include "support/old_diary_bytes.h"

namespace {

using platform::FileError;
using namespace storage_test;

using testfiles::DecodeDiary;

const std::vector<Entry> kBefore = {{"06-01-1996", true, "first entry"},
                                    {"06-02-1996", false, "second entry"},
                                    {"06-03-1996", true, "third entry"}};

struct SaveCase {
    const char* name;
    std::string text;  // what the user saves into the newest entry
};

const std::vector<SaveCase> kSaves = {
    {"in place", "third entry, and a line more"},
    {"with growth", std::string(1200, 'w') + " end"},
};

const FileError kErrors[] = {FileError::DiskFull, FileError::DiskNotReady,
                             FileError::PathFileAccess, FileError::DeviceIo};

class FaultWalk : public DiaryFixture {
  public:
    void Fresh() {
        fake.memoryFiles.ClearFailures();
        for (const auto& p : fake.memoryFiles.AllPaths()) fake.memoryFiles.Files().erase(p);
        fake.messages.Clear();
        fake.messages.AnswerUnexpected();
        fake.clipboard.Clear();
        state.Seal.reset();
        MakeDiary(kBefore, 1000, {7, 33, 60, 1});
        state.Shown.ShownRecord = 4;
        state.Shown.EntryDate = "06-03-1996";
        state.Shown.EntryEnciphered = true;
    }
    using DiaryFixture::catalog;
    using DiaryFixture::Diary;
    using DiaryFixture::fake;
    using DiaryFixture::File;
    using DiaryFixture::Header;
    using DiaryFixture::MakeDiary;
    using DiaryFixture::session;
    using DiaryFixture::state;
    platform::FakeProgress progress;
};

TEST_F(FaultWalk, EverySaveFailureLeavesTheOldOrTheNewDiaryAndIsTold) {
    for (const SaveCase& c : kSaves) {
        std::vector<Entry> after = kBefore;
        after.back().text = testfiles::TrimBlanks(c.text);

        // A run without fault, to count its operations.
        Fresh();
        const long start = fake.memoryFiles.Operations();
        ASSERT_TRUE(SaveShown(session, c.text, progress)) << c.name;
        const long operations = fake.memoryFiles.Operations() - start;
        ASSERT_EQ(DecodeDiary(File()), after) << c.name;
        ASSERT_GT(operations, 2) << c.name;

        for (FileError error : kErrors) {
            for (long k = 1; k <= operations; ++k) {
                SCOPED_TRACE(std::string(c.name) + ", error " +
                             std::to_string(platform::ErrorNumber(error)) + ", operation " +
                             std::to_string(k) + " of " + std::to_string(operations));
                Fresh();
                fake.memoryFiles.FailOperation(k, error);
                const bool saved = SaveShown(session, c.text, progress);

                const auto now = DecodeDiary(File());
                ASSERT_TRUE(now.has_value()) << "the diary no longer reads";
                EXPECT_TRUE(*now == kBefore || *now == after);
                if (saved) {
                    // Only a failure of the header write may follow a saved
                    // entry, and it must be told.
                    EXPECT_EQ(*now, after);
                } else {
                    // A failed flush may or may not have reached the disk;
                    // either way the text stays on show and the user knows.
                    EXPECT_FALSE(fake.messages.Shown().empty()) << "a failed save told nobody";
                }
                // The next start puts away whatever the growth left behind.
                ASSERT_TRUE(core::ScanDiaries(session));
                for (const auto& p : fake.memoryFiles.AllPaths())
                    EXPECT_EQ(p, kDataPath) << "left behind after the next start";
                EXPECT_EQ(DecodeDiary(File()), now);
                EXPECT_TRUE(fake.memoryFiles.UnflushedRenames().empty())
                    << fake.memoryFiles.UnflushedRenames().front();
            }
        }
    }
}

// ---- every file as before or as after

using Files = std::map<std::string, std::string>;

// What each file means; a diary the classic reader cannot decode (a sealed
// one) by its bytes, so that a torn one still differs from a whole one.
Files Snapshot(platform::MemoryFileSystem& fs) {
    Files all;
    for (const auto& p : fs.AllPaths()) {
        std::string meaning = testfiles::FileMeaning(p, fs.Get(p));
        if (meaning == "<unreadable diary>") meaning = "bytes:" + fs.Get(p);
        all[p] = meaning;
    }
    return all;
}

// Whether one of `shown` tells of `error`: the error's number, or the
// operation's own text for a full disk, a drive that is not ready or a file
// that cannot be written, or `anyError`, a text the operation shows for every
// failure alike.
bool TellsOf(const std::vector<platform::Message>& shown, FileError error, const char* anyError) {
    for (const platform::Message& m : shown) {
        const std::string all = m.title + " " + m.text;
        auto has = [&](const std::string& part) { return all.find(part) != std::string::npos; };
        if (has(std::to_string(platform::ErrorNumber(error)))) return true;
        if (anyError != nullptr && has(anyError)) return true;
        if (error == FileError::DiskFull && (has("disk space") || m.title == "Disk Full"))
            return true;
        if (error == FileError::DiskNotReady && has("ot ready")) return true;
        if (error == FileError::PathFileAccess && has("'Read Only'")) return true;
    }
    return false;
}

std::string Listed(const std::vector<platform::Message>& shown) {
    std::string s;
    for (const platform::Message& m : shown) s += " [" + m.title + ": " + m.text + "]";
    return s.empty() ? " nothing" : s;
}

std::string Describe(const Files& files) {
    std::string s;
    for (const auto& [p, bytes] : files) s += " " + p + " (" + std::to_string(bytes.size()) + ")";
    return s;
}

// A piece of work over the files: `prepare` lays out the files and the
// session afresh, `work` runs it and says whether it reported success.
struct Work {
    const char* name;
    std::function<void(FaultWalk&)> prepare;
    std::function<bool(FaultWalk&)> work;
    // The text the work shows for every failure alike, if it has one; ""
    // when it shows nothing itself (its caller tells).
    const char* anyError = nullptr;
    // Whether a file a successful run could not remove is left for the next
    // start to put away.
    bool tidiedAtStart = false;
};

// Walks a fault over every file operation of `w` with every classic error.
// After each: every file holds what it held before or what the run without
// fault left there; no content that the work keeps somewhere is lost
// everywhere; success means exactly the outcome of the run without fault;
// and, after the next start's repairs, nothing else is left.
void WalkEveryFault(FaultWalk& t, const Work& w) {
    w.prepare(t);
    const Files before = Snapshot(t.fake.memoryFiles);
    const long start = t.fake.memoryFiles.Operations();
    ASSERT_TRUE(w.work(t)) << w.name << " fails without a fault";
    const long operations = t.fake.memoryFiles.Operations() - start;
    const Files after = Snapshot(t.fake.memoryFiles);
    ASSERT_NE(before, after) << w.name << " changed nothing";
    EXPECT_TRUE(t.fake.memoryFiles.UnflushedRenames().empty())
        << w.name << ": " << t.fake.memoryFiles.UnflushedRenames().front();

    for (FileError error : kErrors) {
        for (long k = 1; k <= operations; ++k) {
            SCOPED_TRACE(std::string(w.name) + ", error " +
                         std::to_string(platform::ErrorNumber(error)) + ", operation " +
                         std::to_string(k) + " of " + std::to_string(operations));
            w.prepare(t);
            t.fake.memoryFiles.FailOperation(k, error);
            t.fake.messages.Clear();
            const bool ok = w.work(t);
            t.fake.memoryFiles.ClearFailures();
            Files now = Snapshot(t.fake.memoryFiles);
            if (ok && w.tidiedAtStart) {
                (void)core::ScanDiaries(t.session);
                now = Snapshot(t.fake.memoryFiles);
            }
            if (ok) {
                EXPECT_EQ(now, after) << "reported success with" << Describe(now);
                continue;
            }
            if (w.anyError == nullptr || *w.anyError != '\0') {
                EXPECT_TRUE(TellsOf(t.fake.messages.Shown(), error, w.anyError))
                    << "a failure told" << Listed(t.fake.messages.Shown());
            }
            for (const auto& [path, bytes] : before) {
                const bool kept = now.count(path) != 0 && now[path] == bytes;
                bool keptElsewhere = false;
                for (const auto& [q, b] : now) keptElsewhere = keptElsewhere || b == bytes;
                bool meantToStay = false;
                for (const auto& [q, b] : after) meantToStay = meantToStay || b == bytes;
                if (meantToStay) {
                    EXPECT_TRUE(kept || keptElsewhere) << path << " lost everywhere";
                }
                if (!kept && now.count(path) != 0) {
                    // A backup copy made after an earlier step failed copies
                    // the diary as that step left it: still a whole copy.
                    const bool copyOfDiary =
                        path.ends_with(".dbk") && now[path] == t.fake.memoryFiles.Get(kDataPath);
                    EXPECT_TRUE((after.count(path) != 0 && now[path] == after.at(path)) ||
                                copyOfDiary)
                        << path << " is neither as before nor as after";
                }
            }
            // The next start puts away what an interrupted rewrite left.
            (void)core::ScanDiaries(t.session);
            now = Snapshot(t.fake.memoryFiles);
            for (const auto& [path, bytes] : now) {
                EXPECT_TRUE(before.count(path) != 0 || after.count(path) != 0)
                    << path << " left behind";
            }
        }
    }
}

// Shows a failure's message as the windows do; whether the work was done.
bool Told(FaultWalk& t, const core::Status& status) {
    core::ShowIfAny(t.fake.messages, status);
    return status.Ok();
}

const std::string kTarget = "/floppy/";
const std::string kLearned = "/prog/wlearn.qms";
const std::string kNewDir = "/newhome/";

void DiaryWithCompanions(FaultWalk& t) {
    t.Fresh();
    t.fake.memoryFiles.AddDirectory(kTarget);
    t.fake.memoryFiles.AddDirectory(kNewDir);
    t.fake.memoryFiles.Put(std::string(kDir) + "D0000001.qmb",
                           RecordBytes("00002", 47) + RecordBytes("06-02-1996A walk", 47));
    t.fake.memoryFiles.Put(std::string(kDir) + "D0000001.qmk", RecordBytes("00001", 212));
    t.fake.memoryFiles.Put(kTarget + "D0000001.dbk", "an earlier backup");
}

testfiles::KeyValues KeyOf(FaultWalk& t) { return testfiles::KeyOf(t.Header()); }

core::Status SealOpenDiary(FaultWalk& t);

// The same diary sealed, its details with it; the same nonces at every run,
// so that runs can be compared.
void SealedDiaryWithCompanions(FaultWalk& t) {
    DiaryWithCompanions(t);
    ASSERT_TRUE(SealOpenDiary(t).Ok());
    // The seal lists the bookmark the sealing wrote.
    ASSERT_FALSE(core::ReadOpenDiaryDetails(t.session).damage.has_value());
}

// An exported file, written from the format, with entries before, between
// and after the diary's.
void ImportSource(FaultWalk& t) {
    DiaryWithCompanions(t);
    t.fake.memoryFiles.AddDirectory("/out");
    const std::vector<Entry> entries = {{"05-30-1996", true, "before them all"},
                                        {"06-02-1996", false, "the same day"},
                                        {"07-04-1996", true, "after them all"}};
    const std::string key = testfiles::KeyText({3, 5, 8});
    t.fake.memoryFiles.Put(
        "/out/in.qmx", testfiles::ExportBytes(testfiles::ExportHeaderText(4, "01000", key), entries,
                                              1000, testfiles::KeyOf(key)));
}

TEST_F(FaultWalk, EveryOtherWriteLeavesEachFileAsBeforeOrAsAfter) {
    const Work kWorks[] = {
        {"name and password", DiaryWithCompanions,
         [](FaultWalk& t) {
             return Told(t, core::ChangeNameAndPassword(t.session, {"Ann Other", "newer"}));
         }},
        {"backup", DiaryWithCompanions,
         [](FaultWalk& t) {
             return Told(t, core::BackupToDirectory(t.fake.memoryFiles, kDir, kDataName, kTarget));
         },
         nullptr, true},
        {"details files", DiaryWithCompanions,
         [](FaultWalk& t) {
             const auto paths = core::DetailFilesOf(kDir, kDataName);
             core::DetailLists lists = core::ReadDetailFiles(t.fake.memoryFiles, paths, nullptr);
             core::StoreDetails(lists, "06-03-1996", "Rain at last", {"rain", "garden"});
             return Told(t, core::WriteDetailFiles(t.fake.memoryFiles, paths, lists, nullptr));
         }},
        {"sealed details files", SealedDiaryWithCompanions,
         [](FaultWalk& t) {
             // The seal file lists the items: it is written with them.
             const auto paths = core::DetailFilesOf(kDir, kDataName);
             core::DetailLists lists =
                 core::ReadDetailFiles(t.fake.memoryFiles, paths, t.state.Seal.get());
             core::StoreDetails(lists, "06-03-1996", "Rain at last", {"rain", "garden"});
             return Told(t, core::WriteDetailFiles(t.fake.memoryFiles, paths, lists,
                                                   t.state.Seal.get(), &t.fake.settings));
         }},
        {"storage directory move", DiaryWithCompanions,
         [](FaultWalk& t) {
             const core::Status moved = core::MoveDiaryFiles(t.fake.memoryFiles, kDir, kNewDir);
             return Told(t, moved);
         },
         "Fatal Disk/File Access Error"},
        {"scratchpad", DiaryWithCompanions,
         [](FaultWalk& t) {
             t.fake.memoryFiles.Put(
                 std::string(kDir) + "D0000001.qmp",
                 RecordBytes(testfiles::EntryEncipher("old note", KeyOf(t)), 1000));
             return Told(t, core::WritePadNote(t.session, "a new note for later"));
         }},
        {"learn",
         [](FaultWalk& t) {
             DiaryWithCompanions(t);
             t.fake.memoryFiles.AddDirectory("/prog");
             ASSERT_TRUE(core::spelling::CreateLearnedList(t.fake.memoryFiles, kLearned).Ok());
             ASSERT_TRUE(core::spelling::Learn(t.fake.memoryFiles, kLearned, "zebra").Ok());
         },
         [](FaultWalk& t) {
             auto learned = core::spelling::Learn(t.fake.memoryFiles, kLearned, "quillmark", kDir);
             return learned.Ok() || Told(t, learned.status());
         },
         nullptr, true},
        {"export", DiaryWithCompanions,
         [](FaultWalk& t) {
             t.fake.memoryFiles.AddDirectory("/out");
             core::ExportRequest r{"01-01-1996", "12-31-1996", "/out/Exported.qmx"};
             platform::NoProgress none;
             auto done = core::RunExport(t.fake.memoryFiles, t.fake.drives, t.Diary(), t.Header(),
                                         core::BuiltInHeaderTable(), r, t.fake.messages, none);
             if (!done.Ok()) return Told(t, done.status());
             return done->outcome == core::ExportOutcome::Exported;
         },
         nullptr, true},
        {"import", ImportSource,
         [](FaultWalk& t) {
             const std::string source = "/out/in.qmx";
             auto info =
                 core::ReadExportHeader(t.fake.memoryFiles, source, core::BuiltInHeaderTable());
             if (!info.Ok()) return Told(t, info.status());
             auto measure = core::MeasureImport(t.fake.memoryFiles, t.Diary(), source, *info, {});
             if (!measure.Ok()) return Told(t, measure.status());
             platform::NoProgress none;
             auto done = core::RebuildWithImport(t.fake.memoryFiles, t.Diary(), t.Header(),
                                                 core::BuiltInHeaderTable(), kDir, source, *info,
                                                 {}, *measure, none);
             return done.Ok() || Told(t, done.status());
         }},
        {"backup copy at closing",
         [](FaultWalk& t) {
             DiaryWithCompanions(t);
             t.fake.memoryFiles.Put(std::string(kDir) + "D0000001.dbk", "yesterday's copy");
         },
         [](FaultWalk& t) {
             return core::CopyBackup(t.session, kDir) == platform::FileError::None;
         },
         ""},
        {"remove diary", DiaryWithCompanions,
         [](FaultWalk& t) {
             t.state.OpenSlot = 0;
             return Told(t, core::RemoveDiary(t.fake.memoryFiles, kDir, t.catalog, 1));
         }},
    };
    for (const Work& w : kWorks) WalkEveryFault(*this, w);
}

// A kill at any file operation of the work that makes a scratch file
// outside the storage directory (the export's in its target folder, Learn's
// beside the learned list, the backup's beside its copy) may leave it there,
// where no start looks; the note the work keeps in the storage directory
// lets the next start remove it, and the note goes too.
TEST_F(FaultWalk, AKillLeavesNoScratchFileAfterTheNextStart) {
    struct KillWork {
        const char* name;
        std::function<void(FaultWalk&)> prepare;
        std::function<void(FaultWalk&)> work;
        std::string scratch;
    };
    const KillWork kWorks[] = {
        {"export",
         [](FaultWalk& t) {
             DiaryWithCompanions(t);
             t.fake.memoryFiles.AddDirectory("/out");
         },
         [](FaultWalk& t) {
             core::ExportRequest r{"01-01-1996", "12-31-1996", "/out/Exported.qmx"};
             platform::NoProgress none;
             (void)core::RunExport(t.fake.memoryFiles, t.fake.drives, t.Diary(), t.Header(),
                                   core::BuiltInHeaderTable(), r, t.fake.messages, none);
         },
         "/out/dummyqmp.dmy"},
        {"learn",
         [](FaultWalk& t) {
             DiaryWithCompanions(t);
             t.fake.memoryFiles.AddDirectory("/prog");
             ASSERT_TRUE(core::spelling::CreateLearnedList(t.fake.memoryFiles, kLearned).Ok());
         },
         [](FaultWalk& t) {
             (void)core::spelling::Learn(t.fake.memoryFiles, kLearned, "quillmark", kDir);
         },
         "/prog/wlearn.tmp"},
        {"backup", DiaryWithCompanions,
         [](FaultWalk& t) {
             (void)core::BackupToDirectory(t.fake.memoryFiles, kDir, kDataName, kTarget);
         },
         kTarget + "D0000001.dbk~"},
    };
    for (const KillWork& w : kWorks) {
        w.prepare(*this);
        const Files before = Snapshot(fake.memoryFiles);
        const long start = fake.memoryFiles.Operations();
        w.work(*this);
        const long operations = fake.memoryFiles.Operations() - start;
        const Files after = Snapshot(fake.memoryFiles);
        int leftScratch = 0;
        for (long k = 1; k <= operations; ++k) {
            SCOPED_TRACE(std::string(w.name) + ", killed at operation " + std::to_string(k) +
                         " of " + std::to_string(operations));
            w.prepare(*this);
            fake.memoryFiles.StopAt(k);
            w.work(*this);
            if (fake.memoryFiles.Exists(w.scratch)) ++leftScratch;
            fake.memoryFiles.ClearFailures();
            ASSERT_TRUE(core::ScanDiaries(session));
            for (const auto& p : fake.memoryFiles.AllPaths())
                EXPECT_TRUE(before.count(p) != 0 || after.count(p) != 0)
                    << p << " left behind after the next start";
        }
        EXPECT_GT(leftScratch, 0) << w.name << ": no kill left " << w.scratch;
    }
}

// The same random bytes on every run, so that a run's new seal can be
// compared with the run without fault.
core::seal::RandomBytes Repeatable() {
    return [n = 0u](unsigned char* out, std::size_t size) mutable {
        for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<unsigned char>(n++ * 37u + 11u);
    };
}

core::Status SealOpenDiary(FaultWalk& t) {
    platform::NoProgress none;
    return core::SealDiary(t.session, 1, core::seal::TestLimits(), Repeatable(), none);
}

// A diary of the previous version beside its "GenInfo.qmr".
void OldDiaryBeside(FaultWalk& t) {
    DiaryWithCompanions(t);
    const testfiles::OldFiles old;
    t.fake.memoryFiles.AddDirectory("/old");
    t.fake.memoryFiles.Put("/old/GenInfo.qmr", old.GenInfo({{"ann.qmu", "Ann Old", "Pw", "125"}}));
    t.fake.memoryFiles.Put("/old/ann.qmu", old.Qmu({{"06-01-1995", "first old entry"},
                                                    {"06-02-1995", "second\r\nold entry"},
                                                    {"06-07-1995", "third"}},
                                                   125));
}

// The open diary as the closing finds it: an empty newest entry to drop,
// another diary that was last used, the backup at closing on, an earlier
// backup copy to replace.
void DiaryToClose(FaultWalk& t) {
    DiaryWithCompanions(t);
    std::vector<Entry> entries = kBefore;
    entries.push_back({"06-04-1996", false, ""});
    t.MakeDiary(entries, 1000, {7, 33, 60, 1});
    std::string bytes = t.File();
    bytes.replace(4 * 1000, 1000, testfiles::TightRecordBytes("06-04-19960", 1000));
    t.fake.memoryFiles.Put(kDataPath, bytes);
    std::string other = NewHeaderText(KeyText({2, 4}));
    core::DiaryHeader h(other);
    h.Set(core::field::OwnerName, "Bo Other");
    h.Set(core::field::LastUsedMark, "1");
    t.catalog.count = 2;
    t.catalog.Slot(2) = core::CatalogSlot{other, "D0000002.qmd"};
    t.fake.memoryFiles.Put(std::string(kDir) + "D0000002.qmd",
                           testfiles::DiaryBytes(other, {{"01-01-1997", false, "bo"}}, 1000));
    t.fake.memoryFiles.Put(std::string(kDir) + "D0000001.dbk", "yesterday's copy");
    ASSERT_TRUE(core::DiaryHeader(t.Header()).Flag(core::field::AutoBackupOnExit));
}

bool Close(FaultWalk& t) {
    const core::Placement window{120, 240, 5000, 8000, 0};
    return core::CloseDiaryFiles(t.session, &window).Ok();
}

TEST_F(FaultWalk, CreatingConvertingClosingAndSealingLeaveEachFileAsBeforeOrAsAfter) {
    const Work kWorks[] = {
        {"create diary", DiaryWithCompanions,
         [](FaultWalk& t) {
             auto made = core::CreateDiary(t.session, "New Diary", "pw", "pw", core::Placement{});
             return made.Ok() || Told(t, made.status());
         }},
        {"conversion", OldDiaryBeside,
         [](FaultWalk& t) {
             platform::NoProgress none;
             auto done = core::ConvertOldDiary(
                 t.session, "/old/ann.qmu", core::Placement{},
                 [](const std::string&) { return std::optional<std::string>(); }, none);
             return done.Ok() || Told(t, done.status());
         }},
        {"closing", DiaryToClose, Close, "Error On Backup"},
        {"closing a sealed diary",
         [](FaultWalk& t) {
             DiaryToClose(t);
             ASSERT_TRUE(SealOpenDiary(t).Ok());
         },
         Close, "Error On Backup"},
        {"seal", DiaryWithCompanions, [](FaultWalk& t) { return Told(t, SealOpenDiary(t)); }},
        {"unseal",
         [](FaultWalk& t) {
             DiaryWithCompanions(t);
             ASSERT_TRUE(SealOpenDiary(t).Ok());
         },
         [](FaultWalk& t) {
             platform::NoProgress none;
             return Told(t, core::UnsealDiary(t.session, 1, "secret", none));
         },
         nullptr, true},
    };
    for (const Work& w : kWorks) WalkEveryFault(*this, w);
}

}  // namespace
