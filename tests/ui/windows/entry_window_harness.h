#pragma once

// A diary built from the file format in memory (support/diary_bytes.h) and
// opened the way the open flow opens it, for the entry window's tests.

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/common/shared_state.h"
#include "core/common/text.h"
#include "core/storage/diary_file.h"
#include "platform/fake/fakes.h"
#include "support/diary_bytes.h"
#include "ui/common/ui_context.h"
#include "ui/shell/mdiQMMain.h"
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
        // Notices are compared with Shown() by each test; every question
        // must be scripted.
        fake.messages.AnswerUnexpectedNotices();
    }

    ~EntryWindowHarness() {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Puts a diary for `owner` (no password) holding `entries` (plain,
    // oldest first) into the storage directory under the first free name,
    // built from the file format. `adjust` may change header fields before
    // the file is written.
    bool MakeDiary(const char* owner, const std::vector<PastEntry>& entries,
                   const std::function<void(core::DiaryHeader&)>& adjust = {}) {
        std::string name;
        for (long n = 1; name.empty() || fake.memoryFiles.Exists(kStorage + name); ++n)
            name = "D" + testfiles::Digits(n, 7) + ".qmd";
        std::string header = testfiles::HeaderText(
            {testfiles::KeyText(), "01000", static_cast<long>(entries.size()) + 1, owner, ""});
        if (adjust) {
            core::DiaryHeader fields(header);
            adjust(fields);
        }
        std::vector<testfiles::Entry> records;
        for (const PastEntry& e : entries) records.push_back({e.date, false, e.text});
        fake.memoryFiles.Put(kStorage + name, testfiles::DiaryBytes(header, records, 1000));
        // Catalogued as a scan would have it, for tests that use the diary
        // without loading the main window.
        ++catalog.count;
        catalog.Slot(catalog.count) = core::CatalogSlot{header, name};
        return true;
    }

    // Loads the main window and opens diary `slot` without the open dialog.
    bool Open(int slot = 1) {
        main = std::make_unique<ui::mdiQMMain>(ctx);
        ctx.main = main.get();
        if (!main->Load()) return false;
        main->ReopenDiary(slot, nullptr);
        return ctx.entry != nullptr;
    }

    ui::frmTemplate* Entry() { return ctx.entry; }

    // Record `n` of the data file: date, flag and the deciphered text.
    std::string Record(long n, const char* path = kDataFile) {
        if (!fake.memoryFiles.Exists(path)) return "<no file>";
        std::string header;
        (void)ReadHeader(path, header);
        const int length = static_cast<int>(core::NumberValue(
            core::Mid(header, core::field::RecordLength.start, core::field::RecordLength.width)));
        const auto stored = testfiles::RecordText(fake.memoryFiles.Get(path), length, n);
        if (!stored) return "<unreadable>";
        const std::string text = core::Trim(*stored);
        if (core::Mid(text, 11, 1) != "1") return text;
        auto plain = testfiles::EntryDecipher(core::Mid(text, 12), testfiles::KeyOf(header));
        return plain ? core::Mid(text, 1, 11) + *plain : "<not deciphered>";
    }

    // The header as stored on disk, deciphered.
    bool ReadHeader(const char* path, std::string& header) {
        if (!fake.memoryFiles.Exists(path)) return false;
        const auto stored = testfiles::RecordText(fake.memoryFiles.Get(path), 1, 1);
        if (!stored) return false;
        auto plain = testfiles::HeaderDecipher(core::Trim(*stored));
        if (!plain) return false;
        header = *plain;
        return true;
    }

    std::string HeaderField(core::FieldPos f, const char* path = kDataFile) {
        std::string header;
        if (!ReadHeader(path, header)) return "<unreadable>";
        return core::Mid(header, static_cast<std::size_t>(f.start),
                         static_cast<std::size_t>(f.width));
    }
};

}  // namespace uitest
