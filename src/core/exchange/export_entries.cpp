/*
 * Copies a diary's entries within a date range into a new file, either as records under an
 * enciphered header or as text. ProposeExport suggests the range, CheckExportDates vets what was
 * typed, RunExport does the copying and hands back a date, and KeepLastExportDate stores that date
 * in the header, where the next ProposeExport reads it. Both date searches rely on record 1 being
 * the header and the entries from record 2 on having ascending dates. File errors travel as a
 * FileError until Failure turns them, with the stage reached, into the Status the dialog sees.
 */
#include "core/exchange/export_entries.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "core/common/date.h"
#include "core/common/text.h"
#include "core/exchange/export_file.h"
#include "core/exchange/messages.h"
#include "core/exchange/record_io.h"
#include "core/storage/ciphers.h"
#include "core/storage/diary_file.h"
#include "core/storage/scratch_journal.h"

namespace core {

using platform::FileError;
namespace text = exchange_text;

namespace {

// Only Analysing changes what Failure returns; Preparing and Writing lead to the same codes and
// messages.
enum class Stage { Analysing, Preparing, Writing };

// Stands for a text or header that will not go through the cipher. Failure has no case of its own
// for it, so outside the analysing stage it comes out as ExportCode::Other.
const FileError kCipherError = FileError::CannotCipher;

// The order of the tests matters: an access error is reported as ReadOnly at any stage, even while
// analysing, and only then does the stage decide between the numbered analysing message and the
// codes by cause.
Status Failure(Stage stage, FileError e) {
    if (e == FileError::PathFileAccess) {
        return Status::Failure(ExportCode::ReadOnly, e, text::Box(text::kReadOnly));
    }
    if (stage == Stage::Analysing) {
        return Status::Failure(ExportCode::Analyse, e,
                               NumberedError(text::kExportAnalyse, platform::ErrorNumber(e)));
    }
    const ExportCode code = e == FileError::DiskFull       ? ExportCode::DiskFull
                            : e == FileError::DiskNotReady ? ExportCode::NotReady
                                                           : ExportCode::Other;
    return Status::Failure(
        code, e,
        FileFailureMessage(e, FailureTexts{text::kExportDiskFull, failure_text::kNotReadyTryAgain,
                                           text::kExportOther}));
}

// The date of one record of an open file; Damaged when it is no date.
FileError DateOf(platform::ByteFile& file, int recordLength, long record, Date& date) {
    std::string stored;
    FileError e = ReadRecord(file, recordLength, record, stored);
    if (e != FileError::None) return e;
    // The caller's date is assigned only after a successful parse, so on an error it keeps its
    // former value.
    std::optional<Date> d = Date::Parse(ParseEntryHead(Trim(stored)).date);
    if (!d) return FileError::Damaged;
    date = *d;
    return FileError::None;
}

// The name after the path's last separator.
std::string FileNameOf(const std::string& path) {
    // Both separators count, because the name may come from a typed path such as "A:\x.qmd" as
    // well as from a resolved one with "/". A path ending in a separator gives an empty name.
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The lowest and highest record numbers within the range. Entries start at record 2, so last == 0
// can mean that no entry was found.
struct Run {
    long first = 0;
    long last = 0;
    std::string firstDate;
    std::string lastDate;
};

// The first and last dates, the range check and the run, read from the top
// down with one open of the data file.
Result<std::optional<Run>> FindRun(platform::FileSystem& files, const DiaryRef& diary,
                                   const Date& from, const Date& to) {
    if (!IsUsableRecordLength(diary.recordLength))
        return Failure(Stage::Analysing, FileError::Damaged);
    std::unique_ptr<platform::ByteFile> file;
    FileError e = files.Open(diary.path, platform::OpenMode::Read, file);
    Date first, last;
    if (e == FileError::None) e = DateOf(*file, diary.recordLength, 2, first);
    if (e == FileError::None) e = DateOf(*file, diary.recordLength, diary.lastRecord, last);
    if (e != FileError::None) {
        (void)CloseKeepingFirst(file, e);
        return Failure(Stage::Analysing, e);
    }
    // Refused only when the whole range lies on one side of the diary's dates. A range that merely
    // overlaps them passes, and so does one that falls into a gap between two entries; that one
    // ends below as an empty run.
    if ((from > last && to > last) || (from < first && to < first)) {
        (void)CloseKeepingFirst(file, FileError::None);
        return Status::Refusal(ExportCode::InvalidRange,
                               text::InvalidRange(first.ToStored(), last.ToStored()));
    }
    Run run;
    bool damaged = false;
    // Going down, the first hit fixes run.last and each further hit lowers run.first. With records
    // 2 to 6 dated the 1st, 3rd, 5th, 7th and 9th and a range from the 3rd to the 8th, record 6 is
    // skipped, record 5 sets last, record 4 lowers first, and record 3 equals from and ends the
    // scan: the run is 3 to 5.
    e = ReadRecordsDown(*file, diary.recordLength, 2, diary.lastRecord,
                        [&](long record, const std::string& stored) {
                            std::optional<Date> d = Date::Parse(ParseEntryHead(stored).date);
                            if (!d) {
                                // The callback can only stop the scan, not return an error, so the
                                // flag carries the bad date out to the check after it.
                                damaged = true;
                                return false;
                            }
                            if (*d > to) return true;     // above the run
                            if (*d < from) return false;  // below it: the scan ends
                            if (run.last == 0) {
                                run.last = record;
                                run.lastDate = d->ToStored();
                            }
                            run.first = record;
                            run.firstDate = d->ToStored();
                            return *d != from;
                        });
    if (e == FileError::None && damaged) e = FileError::Damaged;
    e = CloseKeepingFirst(file, e);
    if (e != FileError::None) return Failure(Stage::Analysing, e);
    if (run.last == 0) return std::optional<Run>();
    return std::optional<Run>(run);
}

// Prepares one output record: the flag the export asks for, the text
// enciphered or deciphered under the diary's key to match it. A text the key
// cannot encipher stays plain under flag "0".
FileError OutputRecord(const EntryRecord& stored, const DiaryRef& diary, bool encrypted,
                       std::string& flag, std::string& out, bool& storedPlain) {
    storedPlain = false;
    // A sealed entry leaves in the classic form: opened first, then treated
    // as a plain one.
    EntryRecord opened;
    // Clearing both flags on the opened copy sends it through the plain branches below; otherwise
    // the opened text would be taken for one enciphered under the diary's key.
    if (stored.head.sealed) {
        opened = stored;
        if (!OpenEntryText(opened, diary).Ok()) return kCipherError;
        opened.head.sealed = false;
        opened.head.enciphered = false;
    }
    const EntryRecord& entry = stored.head.sealed ? opened : stored;
    out = entry.text;
    if (encrypted) {
        flag = "1";
        // A text already enciphered is passed on untouched under flag "1". That works because the
        // exported header carries the diary's own entry key.
        if (!entry.head.enciphered) {
            CipherResult c = EntryEncipherText(entry.text, diary.key);
            if (c.ok) {
                out = std::move(c.text);
            } else {
                flag = "0";
                out = Trim(entry.text);
                storedPlain = true;
            }
        }
        return FileError::None;
    }
    flag = "0";
    if (entry.head.enciphered) {
        CipherResult c = EntryDecipherText(entry.text, diary.key);
        // Unlike a failed enciphering, which falls back to plain text, a failed deciphering ends
        // the export: there is no readable text to write instead.
        if (!c.ok) return kCipherError;
        out = std::move(c.text);
    }
    return FileError::None;
}

}  // namespace

bool ExportFailureClosesDialog(const Status& status) {
    const bool closing = status.code == ExportCode::ReadOnly ||
                         status.code == ExportCode::Analyse || status.code == ExportCode::DiskFull;
    // The kind is tested as well, so a refusal or a cancelled question leaves the dialog open
    // whatever its code.
    return closing && status.kind == StatusKind::Failed;
}

Result<ExportProposal> ProposeExport(platform::FileSystem& files, const DiaryRef& diary,
                                     const std::string& header) {
    ExportProposal p;
    // No entries: both dates stay empty and alreadyExported false, and the file is not opened.
    if (diary.lastRecord < 2) return p;
    if (!IsUsableRecordLength(diary.recordLength))
        return Failure(Stage::Analysing, FileError::Damaged);
    std::unique_ptr<platform::ByteFile> file;
    FileError e = files.Open(diary.path, platform::OpenMode::Read, file);
    Date first, last;
    if (e == FileError::None) e = DateOf(*file, diary.recordLength, 2, first);
    if (e == FileError::None) e = DateOf(*file, diary.recordLength, diary.lastRecord, last);
    std::string headerCopy = header;
    const std::string lastExport = DiaryHeader(headerCopy).Raw(field::LastExportDate);
    // A field that does not parse as a date counts as never exported, and the proposal stays at
    // the first entry.
    std::optional<Date> exported = Date::Parse(lastExport);
    Date proposed = first;
    if (e == FileError::None && exported) {
        p.alreadyExported = *exported >= last;
        // Nothing is newer than the last export, so the last entry alone is proposed, with From
        // and To equal.
        if (*exported >= last) {
            proposed = last;
        } else if (*exported >= first) {
            // The first entry dated after the last export: a binary search
            // over the ascending dates.
            long low = 2, high = diary.lastRecord;  // date(low) <= exported < date(high)
            // With records 2 to 9 and a last export dated between records 5 and 6, mid is 5 (low =
            // 5), then 7 (high = 7), then 6 (high = 6). The bounds are now neighbours and high is
            // the first newer entry. A read error ends the loop through e, so the bounds set after
            // it are not used.
            while (e == FileError::None && high - low > 1) {
                const long mid = low + (high - low) / 2;
                Date d;
                e = DateOf(*file, diary.recordLength, mid, d);
                if (d <= *exported) {
                    low = mid;
                } else {
                    high = mid;
                }
            }
            if (e == FileError::None) e = DateOf(*file, diary.recordLength, high, proposed);
        }
    }
    e = CloseKeepingFirst(file, e);
    if (e != FileError::None) return Failure(Stage::Analysing, e);
    p.from = proposed.ToStored();
    p.to = last.ToStored();
    return p;
}

Status CheckExportDates(std::string& from, std::string& to) {
    std::optional<Date> f = Date::Parse(Trim(from));
    if (!f) return Status::Refusal(ExportCode::InvalidFrom, text::Box(text::kInvalidDate));
    std::optional<Date> t = Date::Parse(Trim(to));
    if (!t) return Status::Refusal(ExportCode::InvalidTo, text::Box(text::kInvalidDate));
    // The texts themselves are exchanged, just as typed and untrimmed; the parsed dates serve only
    // for the comparison.
    if (*t < *f) std::swap(from, to);
    return Status::Success();
}

// With the drive's directory "/mnt/a", the path "a:\sub\x.qmd" becomes "/mnt/a/sub/x.qmd". Paths
// that do not start with drive A or B keep their backslashes. When the drive's directory cannot be
// had, resolved still holds the path as given.
FileError ResolveDrivePath(const platform::Drives& drives, const std::string& path,
                           std::string& resolved) {
    resolved = path;
    if (path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) {
        const char letter =
            static_cast<char>(path[0] >= 'a' && path[0] <= 'z' ? path[0] - 32 : path[0]);
        if (letter == 'A' || letter == 'B') {
            std::string dir;
            FileError e = drives.Directory(std::string(1, letter) + ":", dir);
            if (e != FileError::None) return e;
            dir = WithSlash(dir);
            std::string rest = path.substr(3);
            for (char& c : rest) {
                if (c == '\\') c = '/';
            }
            resolved = dir + rest;
        }
    }
    return FileError::None;
}

Result<ExportDone> RunExport(platform::FileSystem& files, const platform::Drives& drives,
                             const DiaryRef& diary, const std::string& header,
                             std::string_view table, const ExportRequest& request,
                             platform::MessageBoxes& ask, platform::Progress& progress) {
    const std::string typed = Trim(request.target);
    std::string target;
    // The error is only kept here and reported after the date, range and file name checks. Until
    // then, each step that would touch the target tests it first.
    const FileError driveError = ResolveDrivePath(drives, typed, target);

    // A diary's data file is never the target: the overwrite would delete it.
    auto same = [](const std::string& a, const std::string& b) {
        // Compares the normalised spellings, so "/d/./x" equals "/d/x"; the disk is not consulted.
        return std::filesystem::path(a).lexically_normal() ==
               std::filesystem::path(b).lexically_normal();
    };
    // Keeps the trailing slash. Without any slash, find_last_of gives npos, and npos + 1 wraps to
    // 0, which makes the directory an empty string.
    const std::string diaryDir = diary.path.substr(0, diary.path.find_last_of('/') + 1);
    const std::string targetDir = target.substr(0, target.find_last_of('/') + 1);
    const std::string targetName = FileNameOf(target);
    if (driveError == FileError::None &&
        (same(target, diary.path) ||
         (same(targetDir, diaryDir) && targetName.size() > 4 &&
          EqualsNoCase(targetName.substr(targetName.size() - 4), ".qmd")))) {
        return Status::Refusal(ExportCode::TargetIsDiary, text::Box(text::kTargetIsDiary));
    }

    // Overwrite? The old file goes at once, before anything else is checked.
    if (driveError == FileError::None && !target.empty() && files.Exists(target) &&
        !files.IsDirectory(target)) {
        if (ask.Show(text::OverwriteQuestion(FileNameOf(typed))) != platform::Answer::Yes) {
            return Status{
                StatusKind::Cancelled, ExportCode::OverwriteDeclined, FileError::None, {}};
        }
        FileError e = files.Remove(target);
        if (e != FileError::None) {
            return Status::Failure(ExportCode::CannotErase, e, text::Box(text::kCannotErase));
        }
    }

    std::optional<Date> from = Date::Parse(Trim(request.from));
    std::optional<Date> to = Date::Parse(Trim(request.to));
    if (!from) return Status::Refusal(ExportCode::InvalidFrom, text::Box(text::kInvalidDate));
    if (!to) return Status::Refusal(ExportCode::InvalidTo, text::Box(text::kInvalidDate));
    // Exchanges the local dates only; the request stays as it was. From here on, to is the later
    // date, which FindRun and lastExportDate both rely on.
    if (*to < *from) std::swap(from, to);

    ExportDone done;
    if (diary.lastRecord < 2) return done;  // a diary without entries has nothing to give
    auto found = FindRun(files, diary, *from, *to);
    if (!found.Ok()) return found.status();

    // The target must name a directory and a file.
    if (typed.find_first_of("/\\") == std::string::npos) {
        return Status::Refusal(ExportCode::InvalidFileName, text::Box(text::kInvalidFileName));
    }
    // Returns the default outcome, NothingExported, as a success; no scratch file has been created
    // yet.
    if (!found->has_value()) return done;  // no entry within the range
    const Run run = **found;
    if (driveError != FileError::None) return Failure(Stage::Preparing, driveError);
    // The scratch file shares the target's directory, so the final rename does not have to move
    // data between drives.
    const std::string dir = target.substr(0, target.find_last_of('/') + 1);
    const std::string scratch = dir + std::string(text::kScratchName);

    // A single-record run would give equal bounds, so the lower one is moved down: for record 7
    // alone the bounds are 6 and 7.
    progress.Start(static_cast<int>(run.first == run.last ? run.first - 1 : run.first),
                   static_cast<int>(run.last), static_cast<int>(run.first));

    // A first write into the target's directory: a drive that is not there,
    // a full disk or a read-only place show here, before any entry is read.
    // The target's folder is no place a start looks: the note in the
    // storage directory (the diary's) tells the next start of the scratch.
    ScratchNote note(files, diaryDir, scratch);
    std::unique_ptr<platform::ByteFile> out;
    // The note comes before the file is created, so the scratch file does not exist at any moment
    // without being noted.
    FileError e = note.Record();
    if (e == FileError::None) e = files.Open(scratch, platform::OpenMode::CreateTruncate, out);
    if (e == FileError::None) {
        const std::string probe = RecordImage(std::string(2000, ' '), 2002);
        e = out->WriteAt(0, probe.data(), probe.size());
    }
    e = CloseKeepingFirst(out, e);
    Stage stage = Stage::Preparing;
    const int R = diary.recordLength;
    EntryScanner scanner(files, DiaryRef{diary.path, R, diary.lastRecord, diary.key, diary.seal});
    bool cancelled = false;
    if (e == FileError::None) {
        Status s = scanner.Open(run.first, run.last);
        // The steps below look only at e. A failed status without a file error must therefore
        // become Damaged, or it would pass for success.
        if (!s.Ok()) e = s.error == FileError::None ? FileError::Damaged : s.error;
    }
    // The file is written under the scratch name, from an empty file.
    if (e == FileError::None) e = files.Open(scratch, platform::OpenMode::CreateTruncate, out);
    if (e == FileError::None) {
        stage = Stage::Writing;
        // Entries go from record 2 on; record 1 is left for the header, which needs the final
        // count.
        RecordWriter records(*out, R, 2);
        StreamWriter stream(*out);
        std::string flag, body;
        for (;;) {
            auto next = scanner.NextRaw();
            if (!next.Ok()) {
                e = next.status().error == FileError::None ? FileError::Damaged
                                                           : next.status().error;
                break;
            }
            if (!next->has_value()) break;
            const EntryRecord& entry = **next;
            bool plain = false;
            // A text export is always deciphered, whatever request.encrypted says, so plain can
            // become true only for an encrypted record export.
            e = OutputRecord(entry, diary, request.encrypted && !request.asText, flag, body, plain);
            if (e != FileError::None) break;
            if (plain) {
                ++done.storedPlain;
                AddUnique(done.plainCharacters, UnshiftableCharacters(entry.text, diary.key));
            }
            if (request.asText) {
                e = stream.Append(TextExportBlock(entry.head.date, body, R));
            } else {
                e = records.Append(entry.head.date + flag + body);
            }
            if (e != FileError::None) break;
            ++done.entries;
            progress.Step(static_cast<int>(entry.record));
            // Tested after the entry is counted, so a cancel on the very last entry still discards
            // the whole file.
            if (progress.CancelRequested()) {
                cancelled = true;
                break;
            }
        }
        if (e == FileError::None) e = request.asText ? stream.Flush() : records.Flush();
        if (e == FileError::None && !cancelled && !request.asText) {
            std::string h = header;
            DiaryHeader view(h);
            std::optional<std::string_view> password;
            // Must be a named string: password is only a view into it and is read when the header
            // is built.
            const std::string passwordField = view.Raw(field::Password);
            if (request.passwordProtect) password = passwordField;
            auto enciphered =
                HeaderEncipher(BuildExportHeader(done.entries + 1, view.Raw(field::RecordLength),
                                                 view.Raw(field::EntryKey), password),
                               table);
            // The header must fit into one record, whose text may take R - 2 characters; a shorter
            // one is padded to that length.
            if (!enciphered || enciphered->size() > static_cast<std::size_t>(R - 2)) {
                e = kCipherError;
            } else {
                e = WriteRecord(*out, R, 1, PadRight(*enciphered, static_cast<std::size_t>(R - 2)));
            }
        }
    }
    (void)scanner.Close();
    e = CloseKeepingFirst(out, e);
    // Runs only after the close, so an error that shows up in the last flush or the close keeps
    // the target's name from appearing.
    if (e == FileError::None && !cancelled) e = files.Rename(scratch, target);
    if (e != FileError::None || cancelled) {
        progress.Finish();
        (void)files.Remove(scratch);
        // An error outranks a cancel: if the flush or close failed after the user cancelled, the
        // failure is reported.
        if (cancelled && e == FileError::None) {
            done.outcome = ExportOutcome::Cancelled;
            done.entries = 0;
            return done;
        }
        return Failure(stage, e);
    }
    progress.Finish();
    done.outcome = ExportOutcome::Exported;
    // Keeps the requested end of the range, not the date of the last entry written. With a last
    // entry on the 5th and To on the 8th, the 8th is kept, and the next proposal looks for entries
    // after it.
    done.lastExportDate = to->ToStored();
    return done;
}

Status KeepLastExportDate(Session& session, const std::string& date) {
    // Without an open diary there is no header to change, and that counts as success.
    if (session.state.OpenSlot < 1) return Status::Success();
    DiaryHeader(session.Open().header).Set(field::LastExportDate, date);
    return WriteHeader(session);
}

}  // namespace core
