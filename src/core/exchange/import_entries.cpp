/*
 * Merges the entries of an exported file, or of a plain list, into a diary in two passes over the
 * same date-ordered walk. Measure finds the record width the result needs and the dates too long
 * to merge; Rebuild writes a complete new file and renames it over the diary. OrderedReader and
 * PlainReader offer the same Open, Next and Close, so both passes are templates on the source. The
 * measure must come from the same diary, source and options as the rebuild, since Rebuild takes
 * its width and its too-long list as given.
 */
#include "core/exchange/import_entries.h"

#include <algorithm>
#include <memory>

#include "core/common/date.h"
#include "core/common/text.h"
#include "core/exchange/messages.h"
#include "core/exchange/record_io.h"
#include "core/storage/ciphers.h"
#include "core/storage/diary_file.h"

namespace core {

using platform::FileError;
namespace text = exchange_text;

namespace {

// Also stands for a failed status that carries no file error; see ErrorOf.
const FileError kCipherError = FileError::CannotCipher;

Status Failed(FileError e) {
    return Status::Failure(ImportCode::Failed, e, ImportFailureMessage(e));
}

// One record of either file, with its date read.
struct Item {
    EntryRecord entry;
    Date date;
    std::size_t length = 0;  // of the stored record, date and flag included
    bool encrypt = true;     // for a source entry: whether it is to be stored enciphered
};

// Reads one file in order, checking that its dates are dates and ascend.
class OrderedReader {
  public:
    OrderedReader(platform::FileSystem& files, DiaryRef ref) : scanner_(files, std::move(ref)) {}
    FileError Open() {
        Status s = scanner_.Open();
        return s.Ok() ? FileError::None : ErrorOf(s);
    }
    // False at the end; `e` set on failure.
    bool Next(Item& item, FileError& e) {
        // False has two meanings, so `e` must be None on entry and be tested afterwards: an
        // untouched `e` means the end of the file.
        auto next = scanner_.NextRaw();
        if (!next.Ok()) {
            e = ErrorOf(next.status());
            return false;
        }
        if (!next->has_value()) return false;
        item.entry = std::move(**next);
        std::optional<Date> d = Date::Parse(item.entry.head.date);
        // A date equal to the previous one is refused as well, because Walk pairs at most one
        // entry of each side per date. `previous_` means nothing until `seen_` is set.
        if (!d || (seen_ && *d <= previous_)) {
            e = FileError::Damaged;
            return false;
        }
        seen_ = true;
        previous_ = *d;
        item.date = *d;
        // Ten characters of date and one of flag come before the text.
        item.length = 11 + item.entry.text.size();
        return true;
    }
    FileError Close() {
        Status s = scanner_.Close();
        return s.Ok() ? FileError::None : ErrorOf(s);
    }

  private:
    static FileError ErrorOf(const Status& s) {
        return s.error == FileError::None ? kCipherError : s.error;
    }
    EntryScanner scanner_;
    bool seen_ = false;
    Date previous_;
};

// Entries from outside the diary's own files, read as the records of a
// source file are: plain, dates checked to ascend.
class PlainReader {
  public:
    // Keeps a reference, so the list must outlive the reader.
    explicit PlainReader(const std::vector<PlainEntry>& entries) : entries_(entries) {}
    FileError Open() { return FileError::None; }
    bool Next(Item& item, FileError& e) {
        if (next_ >= entries_.size()) return false;
        const PlainEntry& p = entries_[next_++];
        std::optional<Date> d = Date::Parse(p.date);
        // `next_` has already moved on, so it is 1 for the first entry, which has no earlier date
        // to be compared with.
        if (!d || (next_ > 1 && *d <= previous_)) {
            e = FileError::Damaged;
            return false;
        }
        previous_ = *d;
        item.entry = EntryRecord{static_cast<long>(next_), EntryHead{p.date, false, '0'}, p.text};
        item.date = *d;
        item.length = 11 + p.text.size();
        item.encrypt = p.encrypt;
        return true;
    }
    FileError Close() { return FileError::None; }

  private:
    const std::vector<PlainEntry>& entries_;
    std::size_t next_ = 0;
    Date previous_;
};

// Walks the diary and the source together in date order; `diaryOnly`,
// `sourceOnly` and `both` receive the records.
template <typename Source, typename DiaryOnly, typename SourceOnly, typename Both>
FileError Walk(OrderedReader& diary, Source& source, DiaryOnly&& diaryOnly, SourceOnly&& sourceOnly,
               Both&& both) {
    // Holds one record of each side, handles the earlier date first, then reads on only where a
    // record was used. Diary dates 1 and 3 with source dates 2 and 3 give diaryOnly(1),
    // sourceOnly(2), both(3). Because each side ascends, the records come out ascending too.
    FileError e = FileError::None;
    Item a, b;
    bool haveA = diary.Next(a, e);
    if (e != FileError::None) return e;
    bool haveB = source.Next(b, e);
    if (e != FileError::None) return e;
    while (haveA || haveB) {
        // Once a side has ended, its item still holds old data, so the have-flags are tested
        // before the dates are compared.
        if (haveB && (!haveA || b.date < a.date)) {
            e = sourceOnly(b);
            if (e == FileError::None) haveB = source.Next(b, e);
        } else if (haveA && (!haveB || a.date < b.date)) {
            e = diaryOnly(a);
            if (e == FileError::None) haveA = diary.Next(a, e);
        } else {
            e = both(a, b);
            if (e == FileError::None) haveA = diary.Next(a, e);
            if (e == FileError::None) haveB = source.Next(b, e);
        }
        // A read that fails also makes its have-flag false; without this check it would pass for
        // the end of that side and the rest of its entries would be lost.
        if (e != FileError::None) return e;
    }
    return FileError::None;
}

// The exported file has a diary's record layout, so the diary's scanner reads it, with the length,
// last record and key from the file's own header.
DiaryRef SourceRef(const std::string& path, const ExportHeaderInfo& source) {
    return DiaryRef{path, source.recordLength, source.lastRecord, source.key, nullptr};
}

// The encryption choice for an imported or merged record whose text is plain.
std::string Chosen(const std::string& date, const std::string& plain, const DiaryRef& diary,
                   bool encrypt, ImportDone& done) {
    // The result is a whole record: date, flag, text. A text the key cannot encipher is no error:
    // it goes in trimmed under flag 0, and `done` counts it and collects the characters. An entry
    // that was meant to be plain is not counted.
    if (encrypt) {
        CipherResult c = EntryEncipherText(plain, diary.key);
        if (c.ok) return date + "1" + c.text;
        ++done.storedPlain;
        AddUnique(done.plainCharacters, UnshiftableCharacters(plain, diary.key));
        return date + "0" + Trim(plain);
    }
    return date + "0" + plain;
}

// The first pass only reads. `width` grows to the longest record the second pass may have to
// store, as one width has to hold them all.
template <typename Source>
Result<ImportMeasure> Measure(platform::FileSystem& files, const DiaryRef& diary, Source& b,
                              const ImportOptions& options) {
    ImportMeasure m;
    long width = 1000;
    OrderedReader a(files, diary);
    FileError e = a.Open();
    if (e == FileError::None) e = b.Open();
    if (e == FileError::None) {
        e = Walk(
            a, b,
            [&](const Item& x) {
                width = std::max<long>(width, static_cast<long>(x.length));
                return FileError::None;
            },
            [&](const Item& y) {
                width = std::max<long>(width, static_cast<long>(y.length));
                return FileError::None;
            },
            [&](const Item& x, const Item& y) {
                width = std::max<long>(width, static_cast<long>(x.length));
                // Recorded whether or not merging is on. The source entry's own length is not
                // measured here, since on a shared date it is never stored alone.
                m.sameDates.push_back(x.entry.head.date);
                if (options.merge) {
                    // The sum counts date and flag twice (22), where the merged record needs them
                    // once plus a separator of four characters (15), so it runs 7 over. Plain
                    // texts of 500 and 300 characters give 511 + 311 = 822 for a record of 815.
                    const long both = static_cast<long>(x.length + y.length);
                    if (both > kMaxMergedLength) {
                        m.tooLong.push_back(x.entry.head.date);
                    } else {
                        width = std::max(width, both);
                    }
                }
                return FileError::None;
            });
    }
    // Both are closed after success and failure alike, and the first error in this order is
    // reported: the walk, the diary, the source.
    FileError closeA = a.Close();
    FileError closeB = b.Close();
    if (e == FileError::None) e = closeA != FileError::None ? closeA : closeB;
    if (e != FileError::None) return Failed(e);
    // Keeps width + 2, the record length Rebuild uses, within 32767.
    m.width = static_cast<int>(std::min<long>(width, kMaxMergedLength));
    return m;
}

// The flag an entry kept as it is keeps: a sealed one stays sealed.
std::string StoredFlag(const EntryHead& head) {
    // Tested first, because a sealed entry would otherwise be written back under a plain 1 or 0.
    if (head.sealed) return std::string(1, seal::kSealedFlag);
    return head.enciphered ? "1" : "0";
}

// `sourceKey` deciphers the source's enciphered records; null when the
// source's texts are plain and each says how it is to be stored.
template <typename Source>
Result<ImportDone> Rebuild(platform::FileSystem& files, const DiaryRef& diary,
                           const std::string& header, std::string_view table,
                           const std::string& storageDir, Source& b,
                           const EntryKeyValues* sourceKey, const ImportOptions& options,
                           const ImportMeasure& measure, platform::Progress& progress) {
    ImportDone done;
    const int width = std::max(measure.width, 1000);
    const int newLength = width + 2;
    // Nothing is put between the two, so `storageDir` has to end in its separator.
    const std::string tmpPath = storageDir + std::string(text::kImportTempName);
    // The scale is the diary's record numbers; entries found only in the source do not move it.
    progress.Start(0, static_cast<int>(std::clamp<long>(diary.lastRecord, 0, 0x7FFFFFFF)), 0);

    OrderedReader a(files, diary);
    std::unique_ptr<platform::ByteFile> out;
    // Set only once this call has opened the temporary file, so that the cleanup at the end does
    // not delete a file it could not open.
    bool created = false;
    FileError e = a.Open();
    if (e == FileError::None) e = b.Open();
    if (e == FileError::None) {
        e = files.Open(tmpPath, platform::OpenMode::CreateTruncate, out);
        created = e == FileError::None;
    }
    // Starts at 1 for the header, which is record 1 but is written last because it needs the final
    // count. The entries begin at record 2; three of them make `written` 4, the new LastRecord.
    long written = 1;
    if (e == FileError::None) {
        RecordWriter w(*out, newLength, 2);
        auto put = [&](const std::string& record) {
            ++written;
            return w.Append(record);
        };
        // Gives the source text in the clear: a plain list's text and an exported record that is
        // not enciphered as they stand, the others through the source's own key. A text that
        // cannot be deciphered ends the rebuild.
        auto plainOf = [&](const Item& y, std::string& plain) {
            plain = y.entry.text;
            if (!y.entry.head.enciphered || sourceKey == nullptr) return FileError::None;
            CipherResult c = EntryDecipherText(y.entry.text, *sourceKey);
            if (!c.ok) return kCipherError;
            plain = std::move(c.text);
            return FileError::None;
        };
        // An exported file follows the one choice in the options, a plain list the choice made on
        // each entry.
        auto EncryptOf = [&](const Item& y) {
            return sourceKey != nullptr ? options.encrypt : y.encrypt;
        };
        std::string plain;
        e = Walk(
            a, b,
            [&](const Item& x) {
                // Entries only the diary has are copied as stored, without being deciphered.
                progress.Step(static_cast<int>(x.entry.record));
                return put(x.entry.head.date + StoredFlag(x.entry.head) + x.entry.text);
            },
            [&](const Item& y) {
                FileError r = plainOf(y, plain);
                if (r != FileError::None) return r;
                return put(Chosen(y.entry.head.date, plain, diary, EncryptOf(y), done));
            },
            [&](const Item& x, const Item& y) {
                progress.Step(static_cast<int>(x.entry.record));
                const std::string unchanged =
                    x.entry.head.date + StoredFlag(x.entry.head) + x.entry.text;
                // Without this test a merge that Measure found too long could be built wider than
                // the new file's records.
                const bool listed = std::find(measure.tooLong.begin(), measure.tooLong.end(),
                                              x.entry.head.date) != measure.tooLong.end();
                if (!options.merge || listed) return put(unchanged);
                FileError r = plainOf(y, plain);
                if (r != FileError::None) return r;
                // A copy is opened so that `x` keeps its stored form; `mine` refers into that
                // copy.
                EntryRecord opened = x.entry;
                if (!OpenEntryText(opened, diary).Ok()) return kCipherError;
                // An empty `plain` is found in any text, so it leaves the diary's entry alone too.
                const std::string& mine = opened.text;
                // Already there (imported before, or exported from this
                // diary): the entry stays as it is.
                if (mine.find(plain) != std::string::npos) return put(unchanged);
                // An entry of a plain source that joins an enciphered one
                // stays enciphered: the source's flag never uncovers a text.
                const bool encrypt =
                    EncryptOf(y) || (sourceKey == nullptr && x.entry.head.enciphered);
                // The diary's text comes first, then a blank line, then the source's. If
                // enciphered, the result uses the diary's key, whatever key the source had.
                return put(
                    Chosen(x.entry.head.date, mine + "\r\n\r\n" + plain, diary, encrypt, done));
            });
        // Done while the writer still exists; an error here counts like one from a write and
        // prevents the rename.
        if (e == FileError::None) e = w.Flush();
    }
    // The diary's reader has to be closed before the rename below, as Windows does not normally
    // let an open file be replaced.
    FileError closeA = a.Close();
    FileError closeB = b.Close();
    if (e == FileError::None) e = closeA != FileError::None ? closeA : closeB;

    if (e == FileError::None) {
        done.header = header;
        // The fields are set through `view` in done.header, so the header enciphered here is also
        // the one handed back to the caller.
        DiaryHeader view(done.header);
        if (written > 99999) e = FileError::Damaged;  // more than the header's field holds
        view.Set(field::LastRecord, std::to_string(written));
        view.Set(field::RecordLength, std::to_string(newLength));
        auto enciphered = HeaderEncipher(Trim(done.header), table);
        if (e == FileError::None && !enciphered) e = kCipherError;
        // The header is padded two short of the entries: its record then
        // ends in two bytes that carry nothing, as the import always wrote it.
        const auto headerWidth = static_cast<std::size_t>(width - 2);
        // With `e` None the optional is known to hold a value, so it can be dereferenced. A header
        // that does not fit is an error; it is not cut.
        if (e == FileError::None && enciphered->size() > headerWidth) e = FileError::Damaged;
        if (e == FileError::None)
            e = WriteRecord(*out, newLength, 1, PadRight(*enciphered, headerWidth));
    }
    e = CloseKeepingFirst(out, e);
    // One step: the diary's name holds the old file or the new one, never
    // neither.
    if (e == FileError::None) e = files.Rename(tmpPath, diary.path);
    progress.Finish();
    if (e != FileError::None) {
        // Also reached when only the rename failed: the new file is dropped, complete or not.
        if (created) (void)files.Remove(tmpPath);
        return Failed(e);
    }
    return done;
}

}  // namespace

bool ImportFailureClosesDialog(const Status& status) {
    return status.kind == StatusKind::Failed && status.error == FileError::PathFileAccess;
}

Status CheckImportPassword(const ExportHeaderInfo& source,
                           const std::optional<std::string>& typed) {
    // Comes first, so an unprotected source needs no prompt and `typed` may be empty.
    if (!source.Protected()) return Status::Success();
    if (!typed) {
        // A cancelled prompt carries an empty message, unlike a wrong password, which has a text
        // to show.
        return Status{StatusKind::Cancelled, ImportCode::PasswordCancelled, FileError::None, {}};
    }
    if (!ExportPasswordMatches(source, *typed)) {
        return Status::Refusal(ImportCode::InvalidPassword, text::Box(text::kInvalidPassword));
    }
    return Status::Success();
}

Result<ImportMeasure> MeasureImport(platform::FileSystem& files, const DiaryRef& diary,
                                    const std::string& sourcePath, const ExportHeaderInfo& source,
                                    const ImportOptions& options) {
    OrderedReader b(files, SourceRef(sourcePath, source));
    return Measure(files, diary, b, options);
}

Result<ImportMeasure> MeasureImport(platform::FileSystem& files, const DiaryRef& diary,
                                    const std::vector<PlainEntry>& source,
                                    const ImportOptions& options) {
    PlainReader b(source);
    return Measure(files, diary, b, options);
}

Result<ImportDone> RebuildWithImport(platform::FileSystem& files, const DiaryRef& diary,
                                     const std::string& header, std::string_view table,
                                     const std::string& storageDir, const std::string& sourcePath,
                                     const ExportHeaderInfo& source, const ImportOptions& options,
                                     const ImportMeasure& measure, platform::Progress& progress) {
    OrderedReader b(files, SourceRef(sourcePath, source));
    // Passing the source's key marks the source as an exported file: its enciphered texts are
    // deciphered with it, and options.encrypt applies.
    return Rebuild(files, diary, header, table, storageDir, b, &source.key, options, measure,
                   progress);
}

Result<ImportDone> RebuildWithImport(platform::FileSystem& files, const DiaryRef& diary,
                                     const std::string& header, std::string_view table,
                                     const std::string& storageDir,
                                     const std::vector<PlainEntry>& source,
                                     const ImportOptions& options, const ImportMeasure& measure,
                                     platform::Progress& progress) {
    PlainReader b(source);
    // With no source key, an entry merged into an enciphered one stays enciphered even if its own
    // `encrypt` is false.
    return Rebuild(files, diary, header, table, storageDir, b, nullptr, options, measure, progress);
}

}  // namespace core
