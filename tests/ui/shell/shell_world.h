#pragma once

#include <QImage>
#include <QTemporaryDir>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/common/text.h"
#include "core/shell/catalogue.h"
#include "core/shell/open_diary.h"
#include "core/storage/diary_file.h"
#include "platform/fake/fakes.h"
#include "platform/os/os_platform.h"
#include "support/diary_bytes.h"
#include "ui/common/ui_context.h"
#include "ui/shell/shell_commands.h"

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
    ui::UiContext ctx{session, platform, nullptr, &ui::TheShellCommands()};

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

    // Diaries left by an earlier run, built from the file format: names with
    // their passwords, each under the first free data-file name.
    bool MakeDiaries(const std::vector<std::pair<std::string, std::string>>& diaries) {
        for (const auto& [name, password] : diaries) {
            std::string file;
            for (long n = 1; file.empty() || posix.Exists(state.StorageDir + file); ++n)
                file = "D" + testfiles::Digits(n, 7) + ".qmd";
            const std::string header = testfiles::HeaderText(
                {testfiles::KeyText(), "01000", 1, core::Trim(name), core::Trim(password)});
            if (!PutBytes(file, testfiles::DiaryBytes(header, {}, 1000))) return false;
        }
        return true;
    }

    // Opens the diary of `name` once in an earlier run, which gives it the
    // record of the clock's day.
    bool OpenOnce(const std::string& name) {
        EarlierRun earlier(*this);
        earlier.state.OpenSlot = core::FindDiary(earlier.catalog, name);
        return earlier.state.OpenSlot > 0 && core::OpenDiaryFiles(earlier.session).Ok();
    }

    // Sets one header field of a diary on disk.
    bool SetHeaderField(const std::string& name, core::FieldPos field, const std::string& value) {
        const std::string file = FileOf(name);
        std::string header = HeaderOnDisk(file);
        if (file.empty() || header.empty()) return false;
        core::DiaryHeader(header).Set(field, value);
        return PutHeader(file, header);
    }

    // Sets the last-used mark of one diary on disk.
    bool MarkLastUsed(const std::string& name) {
        return SetHeaderField(name, core::field::LastUsedMark, "1");
    }

    // Record `n` of a data file as stored (untrimmed); a marker text when it
    // cannot be read.
    std::string Record(const std::string& fileName, long n, int recordLength = 1000) {
        if (!posix.Exists(state.StorageDir + fileName)) return "<no file>";
        return testfiles::RecordText(Bytes(fileName), recordLength, n).value_or("<no record>");
    }

    // The header of a data file, deciphered and trimmed, as the scan reads
    // it; empty when it cannot be read.
    std::string HeaderOnDisk(const std::string& fileName) {
        const auto stored = testfiles::RecordText(Bytes(fileName), 1, 1);
        if (!stored) return {};
        return testfiles::HeaderDecipher(core::Trim(*stored)).value_or(std::string());
    }

    std::string Bytes(const std::string& fileName) const {
        std::ifstream in(state.StorageDir + fileName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

  private:
    bool PutBytes(const std::string& fileName, const std::string& bytes) {
        std::ofstream out(state.StorageDir + fileName, std::ios::binary | std::ios::trunc);
        out << bytes;
        return static_cast<bool>(out.flush());
    }

    // Record 1 of a data file replaced by `header`, enciphered.
    bool PutHeader(const std::string& fileName, const std::string& header) {
        std::string bytes = Bytes(fileName);
        const int length = static_cast<int>(core::NumberValue(
            core::Mid(header, core::field::RecordLength.start, core::field::RecordLength.width)));
        const auto enciphered = testfiles::HeaderEncipher(core::Trim(header));
        if (!enciphered || bytes.size() < static_cast<std::size_t>(length)) return false;
        bytes.replace(0, static_cast<std::size_t>(length),
                      testfiles::RecordBytes(*enciphered, length));
        return PutBytes(fileName, bytes);
    }

    // The data file of the diary of owner `name`, as a scan finds it.
    std::string FileOf(const std::string& name) {
        EarlierRun earlier(*this);
        const int slot = core::FindDiary(earlier.catalog, name);
        return slot > 0 ? earlier.catalog.Slot(slot).fileName : std::string();
    }
};
