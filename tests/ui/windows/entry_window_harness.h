#pragma once

// A diary built by hand in memory and opened the way the open flow opens
// it, for the entry window's tests.

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/common/shared_state.h"
#include "core/common/text.h"
#include "core/shell/create_diary.h"
#include "core/storage/ciphers.h"
#include "core/storage/diary_file.h"
#include "platform/fake/fakes.h"
#include "ui/shell/mdiQMMain.h"
#include "ui/shell/ui_context.h"
#include "ui/support/fake_session.h"
#include "ui/windows/frmTemplate.h"

namespace uitest {

struct PastEntry {
    const char* date;
    const char* text;
};

inline constexpr const char* kStorage = "/diaries/";
inline constexpr const char* kProgram = "/prog/";
inline constexpr const char* kDataFile = "/diaries/D0000001.qmd";

// A small BMP picture, `width` by `height` pixels.
inline std::string BmpPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0x40, 0x80, 0x40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes.toStdString();
}

class EntryWindowHarness : public testsupport::FakeSession {
  public:
    std::unique_ptr<ui::mdiQMMain> main;

    EntryWindowHarness() {
        fake.memoryFiles.AddDirectory(kStorage);
        fake.memoryFiles.SetCurrentDirectory(kProgram);
        fake.memoryFiles.Put(std::string(kProgram) + "Swirl.bmp", BmpPicture(40, 120));
        state.StorageDir = kStorage;
        state.ProgramDir = kProgram;
        // Every test compares the boxes it expects with Shown().
        fake.messages.AnswerUnexpected();
    }

    ~EntryWindowHarness() {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Creates a diary for `owner` holding `entries` (plain, oldest first).
    // `adjust` may change header fields before they are written.
    bool MakeDiary(const char* owner, const std::vector<PastEntry>& entries,
                   const std::function<void(core::DiaryHeader&)>& adjust = {}) {
        if (core::CreateDiary(session, owner, "", "", core::Placement{}) !=
            core::CreateResult::Created) {
            return false;
        }
        const int slot = state.OpenSlot;
        const std::string path = std::string(kStorage) + catalog.Slot(slot).fileName;
        std::unique_ptr<platform::ByteFile> file;
        if (fake.memoryFiles.Open(path, platform::OpenMode::ReadWrite, file) !=
            platform::FileError::None) {
            return false;
        }
        long record = 1;
        for (const PastEntry& e : entries) {
            if (core::WriteRecord(*file, core::kNewRecordLength, ++record,
                                  std::string(e.date) + "0" + e.text) !=
                platform::FileError::None) {
                return false;
            }
        }
        (void)file->Close();
        core::DiaryHeader header(catalog.Slot(slot).header);
        header.SetLastRecord(record);
        if (adjust) adjust(header);
        const bool written = core::WriteHeader(session).Ok();
        state.OpenSlot = 0;
        return written;
    }

    // Loads the main window and opens diary `slot` without the open dialog.
    bool Open(int slot = 1) {
        main = std::make_unique<ui::mdiQMMain>(ctx);
        ctx.main = main.get();
        if (!main->Load()) return false;
        state.ReopenRequested = true;
        state.ReopenSlot = slot;
        main->RunOpenFlow();
        return ctx.entry != nullptr;
    }

    ui::frmTemplate* Entry() { return ctx.entry; }

    // Record `n` of the data file: date, flag and the deciphered text.
    std::string Record(long n, const char* path = kDataFile) {
        std::unique_ptr<platform::ByteFile> file;
        if (fake.memoryFiles.Open(path, platform::OpenMode::Read, file) !=
            platform::FileError::None) {
            return "<no file>";
        }
        std::string header;
        (void)ReadHeader(path, header);
        const int length = static_cast<int>(core::NumberValue(
            core::Mid(header, core::field::RecordLength.start, core::field::RecordLength.width)));
        std::string text;
        const auto e = core::ReadRecord(*file, length, n, text);
        (void)file->Close();
        if (e != platform::FileError::None) return "<unreadable>";
        text = core::Trim(text);
        if (core::Mid(text, 11, 1) != "1") return text;
        auto plain =
            core::EntryDecipherText(core::Mid(text, 12), core::KeyValuesFromHeader(header));
        return plain.ok ? core::Mid(text, 1, 11) + plain.text : "<not deciphered>";
    }

    // The header as stored on disk, deciphered.
    bool ReadHeader(const char* path, std::string& header) {
        return core::ReadHeaderFile(fake.memoryFiles, path, core::HeaderTable(fake.settings),
                                    header) == platform::FileError::None;
    }

    std::string HeaderField(core::FieldPos f, const char* path = kDataFile) {
        std::string header;
        if (!ReadHeader(path, header)) return "<unreadable>";
        return core::Mid(header, static_cast<std::size_t>(f.start),
                         static_cast<std::size_t>(f.width));
    }
};

}  // namespace uitest
