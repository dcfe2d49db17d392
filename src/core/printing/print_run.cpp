/*
 * Runs one print job from choosing the entries to settling the surface. PrintEntries gives a
 * visitor to ForEachChosen, which reads the records and passes each one on to PageLayout until the
 * visitor answers false. Lists of record numbers are read one by one, while All and FromTo scan
 * the data file from its start. The visitor reports a cancel or a drawing failure through local
 * flags, because a walk that it stopped can still return success. EntryDateSpan and
 * CheckPrintDates serve the choice of dates before a run.
 */
#include "core/printing/print_run.h"

#include <functional>
#include <optional>

#include "core/common/date.h"
#include "core/common/text.h"
#include "core/printing/messages.h"
#include "core/storage/ciphers.h"
#include "core/storage/messages.h"

namespace core {

namespace {

enum class PrintCode { InvalidDates = 1, CantPrint, Unreadable };

Status CantPrint() {
    return Status::Failure(PrintCode::CantPrint, platform::FileError::None,
                           print_text::CantPrint());
}

// Only the code is replaced on failure; the error and message set by OpenEntryText stay, so the
// caller shows the reader's own text.
Status Decipher(EntryRecord& entry, const DiaryRef& diary) {
    Status opened = OpenEntryText(entry, diary);
    if (!opened.Ok()) opened.code = PrintCode::Unreadable;
    return opened;
}

// Calls `visit` with each chosen record, read and deciphered, in print
// order, until it answers false. A failed read ends the walk with its status.
Status ForEachChosen(platform::FileSystem& files, const DiaryRef& diary, const PrintJob& job,
                     const std::function<bool(const EntryRecord&)>& visit) {
    if (job.range == PrintRange::Current || job.range == PrintRange::SearchResults) {
        std::vector<long> records =
            job.range == PrintRange::Current ? std::vector<long>{job.currentRecord} : job.hits;
        for (long r : records) {
            // Entries start at record 2. A number outside the diary is skipped without a fault, so
            // a job left at currentRecord 0 visits nothing and still succeeds.
            if (r < 2 || r > diary.lastRecord) continue;
            Result<EntryRecord> entry = ReadEntryAt(files, diary, r);
            if (!entry.Ok()) return entry.status();
            if (!visit(*entry)) break;
        }
        return Status::Success();
    }

    EntryScanner scanner(files, diary);
    if (Status s = scanner.Open(); !s.Ok()) return s;
    std::optional<Date> from, to;
    if (job.range == PrintRange::FromTo) {
        // A text that does not parse leaves its bound unset, and an unset bound is not applied.
        from = Date::Parse(Trim(job.from));
        to = Date::Parse(Trim(job.to));
    }
    // All starts at once and so also prints records whose date cannot be read. FromTo waits for
    // the first readable date that is not before From.
    bool started = job.range == PrintRange::All;
    for (;;) {
        auto next = scanner.NextRaw();
        if (!next.Ok()) return next.status();
        if (!next->has_value()) break;
        EntryRecord& entry = **next;
        const std::optional<Date> date = Date::Parse(entry.head.date);
        if (!started) {
            // A record whose date cannot be read is not "on or after From".
            if (!date || (from && *date < *from)) continue;
            started = true;
        }
        // Deciphering comes after the start test, so records before From are passed over without
        // it.
        if (Status s = Decipher(entry, diary); !s.Ok()) return s;
        if (!visit(entry)) break;
        if (job.range == PrintRange::FromTo && date && to && *date >= *to) break;
    }
    // A walk stopped by the visitor ends here too, with the closing status as its result.
    return scanner.Close();
}

}  // namespace

// Each pass opens a scanner on a single record and takes the date from its head, so no entry text
// is deciphered.
Result<DateSpan> EntryDateSpan(platform::FileSystem& files, const DiaryRef& diary) {
    DateSpan span;
    for (long r : {2L, diary.lastRecord}) {
        EntryScanner scanner(files, diary);
        if (Status s = scanner.Open(r, r); !s.Ok()) return s;
        auto entry = scanner.NextRaw();
        if (!entry.Ok()) return entry.status();
        if (entry->has_value()) (r == 2 ? span.first : span.last) = (*entry)->head.date;
        if (Status s = scanner.Close(); !s.Ok()) return s;
    }
    return span;
}

Status CheckPrintDates(const std::string& from, const std::string& to) {
    if (Date::IsValid(Trim(from)) && Date::IsValid(Trim(to))) return Status::Success();
    return Status::Refusal(PrintCode::InvalidDates, print_text::InvalidDates());
}

Status PrintEntries(platform::FileSystem& files, const DiaryRef& diary, const PrintLooks& looks,
                    const PrintJob& job, PageSurface& surface, platform::Progress& progress) {
    PageLayout layout(surface, looks, job.colors);
    bool cancelled = false;
    bool drawn = true;
    int step = 0;
    Status read = ForEachChosen(files, diary, job, [&](const EntryRecord& entry) {
        progress.Step(++step);
        if (progress.CancelRequested()) {
            cancelled = true;
            return false;
        }
        drawn = layout.PrintEntry(entry.head.date, entry.text);
        return drawn;
    });
    // The flags are looked at before `read`, since a stopped walk may report success. When nothing
    // was visited both keep their starting values and the job goes on to End.
    if (cancelled) {
        surface.Discard();
        return Status{StatusKind::Cancelled, {}, platform::FileError::None, print_text::Canceled()};
    }
    if (!drawn) {
        surface.Discard();
        return CantPrint();
    }
    if (!read.Ok()) {
        surface.Discard();
        return read;
    }
    // A job that could not be sent on is no finished print.
    if (!surface.End()) return CantPrint();
    return Status{StatusKind::Ok, {}, platform::FileError::None, print_text::Finished()};
}

}  // namespace core
