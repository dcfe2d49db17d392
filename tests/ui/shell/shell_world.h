#pragma once

#include <QImage>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/shell/catalogue.h"
#include "core/shell/create_diary.h"
#include "core/shell/open_diary.h"
#include "core/storage/diary_file.h"
#include "platform/fake/fakes.h"
#include "platform/os/os_platform.h"
#include "ui/shell/ui_context.h"

// The real files, with reads that a test can make fail (a drive that goes
// away while the program runs).
class ReadFailingFiles final : public platform::FileSystem {
  public:
    explicit ReadFailingFiles(platform::FileSystem& real) : real_(real) {}
    platform::FileError failReads = platform::FileError::None;

    platform::FileError Open(const std::string& path, platform::OpenMode mode,
                             std::unique_ptr<platform::ByteFile>& file) override {
        if (mode == platform::OpenMode::Read && failReads != platform::FileError::None)
            return failReads;
        return real_.Open(path, mode, file);
    }
    bool Exists(const std::string& path) const override { return real_.Exists(path); }
    bool IsDirectory(const std::string& path) const override { return real_.IsDirectory(path); }
    platform::FileError Remove(const std::string& path) override { return real_.Remove(path); }
    platform::FileError Rename(const std::string& from, const std::string& to) override {
        return real_.Rename(from, to);
    }
    platform::FileError Copy(const std::string& from, const std::string& to) override {
        return real_.Copy(from, to);
    }
    std::vector<std::string> List(const std::string& dir,
                                  const std::string& suffix) const override {
        return real_.List(dir, suffix);
    }
    std::string CurrentDirectory() const override { return real_.CurrentDirectory(); }

  private:
    platform::FileSystem& real_;
};

// The surroundings of a window test: real files in a temporary storage
// directory and program directory (holding the default margin graphic),
// fakes for every other service, and a fresh session as the program would
// have it before the main window loads.
struct ShellWorld {
    QTemporaryDir storage;
    QTemporaryDir program;
    platform::FakePlatform fake;
    platform::PosixFileSystem posix;
    ReadFailingFiles files{posix};
    platform::Platform platform;
    core::SessionState state;
    core::DiaryCatalog catalog;
    core::Session session{state, catalog, platform};
    ui::UiContext ctx{session, platform};

    ShellWorld() : platform(Bind(fake, files)) {
        state.StorageDir = storage.path().toStdString() + "/";
        state.ProgramDir = program.path().toStdString() + "/";
        QImage swirl(16, 64, QImage::Format_RGB32);
        swirl.fill(Qt::white);
        swirl.save(program.filePath("Swirl.bmp"), "BMP");
    }

    static platform::Platform Bind(platform::FakePlatform& fake, platform::FileSystem& files) {
        fake.files = &files;
        return fake.Get();
    }

    // A session of its own on the same files, as an earlier run would have
    // had: what it writes is on disk, the test's session knows nothing of it.
    struct EarlierRun {
        core::SessionState state;
        core::DiaryCatalog catalog;
        core::Session session;
        EarlierRun(ShellWorld& world) : session{state, catalog, world.platform} {
            state.StorageDir = world.state.StorageDir;
            state.ProgramDir = world.state.ProgramDir;
            (void)core::ScanDiaries(session);
        }
    };

    // Diaries left by an earlier run: names with their passwords.
    bool MakeDiaries(const std::vector<std::pair<std::string, std::string>>& diaries) {
        EarlierRun earlier(*this);
        for (const auto& [name, password] : diaries) {
            if (core::CreateDiary(earlier.session, name, password, password, core::Placement{}) !=
                core::CreateResult::Created)
                return false;
        }
        return true;
    }

    // Opens the diary of `name` once in an earlier run, which gives it the
    // record of the clock's day.
    bool OpenOnce(const std::string& name) {
        EarlierRun earlier(*this);
        earlier.state.OpenSlot = core::FindDiary(earlier.catalog, name);
        return earlier.state.OpenSlot > 0 && core::OpenDiaryFiles(earlier.session);
    }

    // Sets one header field of a diary on disk.
    bool SetHeaderField(const std::string& name, core::FieldPos field, const std::string& value) {
        EarlierRun earlier(*this);
        earlier.state.OpenSlot = core::FindDiary(earlier.catalog, name);
        if (earlier.state.OpenSlot == 0) return false;
        core::DiaryHeader(earlier.session.Open().header).Set(field, value);
        return core::WriteHeader(earlier.session).Ok();
    }

    // Sets the last-used mark of one diary on disk.
    bool MarkLastUsed(const std::string& name) {
        EarlierRun earlier(*this);
        earlier.state.OpenSlot = core::FindDiary(earlier.catalog, name);
        if (earlier.state.OpenSlot == 0) return false;
        core::DiaryHeader(earlier.session.Open().header).Set(core::field::LastUsedMark, "1");
        return core::WriteHeader(earlier.session).Ok();
    }

    // Record `n` of a data file as stored (untrimmed); a marker text when it
    // cannot be read.
    std::string Record(const std::string& fileName, long n, int recordLength = 1000) {
        std::unique_ptr<platform::ByteFile> file;
        if (posix.Open(state.StorageDir + fileName, platform::OpenMode::Read, file) !=
            platform::FileError::None)
            return "<no file>";
        std::string text;
        const platform::FileError error = core::ReadRecord(*file, recordLength, n, text);
        (void)file->Close();
        return error == platform::FileError::None ? text : "<no record>";
    }

    // The header of a data file, deciphered, as the scan reads it.
    std::string HeaderOnDisk(const std::string& fileName) {
        std::string header;
        (void)core::ReadHeaderFile(posix, state.StorageDir + fileName,
                                   core::HeaderTable(fake.settings), header);
        return header;
    }
};
