/*
 * Turns a version 1 diary, a "qmu" file described by the "GenInfo.qmr" beside it, into a diary of
 * the present format and enters it in the catalogue. CheckConvertChoice tests what the user
 * picked; ConvertOldDiary does the work. The latter takes key, owner, password and record size
 * from GenInfo, reads the old file once to check and measure it, and again to write its entries
 * under a new key into a temporary file. The header goes in last, then the file gets its final
 * name. The old file is opened for reading only, and the catalogue changes after everything else
 * has succeeded.
 */
#include "core/exchange/convert_diary.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "core/common/date.h"
#include "core/common/text.h"
#include "core/exchange/messages.h"
#include "core/exchange/record_io.h"
#include "core/shell/create_diary.h"
#include "core/shell/messages.h"
#include "core/storage/ciphers.h"
#include "core/storage/diary_file.h"

namespace core {

using platform::FileError;
namespace text = exchange_text;

namespace {

using OldKey = std::array<int, 21>;  // 1 to 20 used

// "GenInfo.qmr" is a few lines per diary; anything far larger is not one.
constexpr std::uint64_t kMaxGenInfoBytes = 4 * 1024 * 1024;
constexpr std::size_t kNameWidth = 55;

// A full disk and a drive that is not ready have messages of their own; any other error, Damaged
// included, gets the general text titled with its number.
Status Failed(FileError e) {
    return Status::Failure(
        ConvertCode::Failed, e,
        FileFailureMessage(e, FailureTexts{text::kConvertDiskFull, failure_text::kNotReadyTryAgain,
                                           text::kConvertOther}));
}

Status Refused(ConvertCode code, const text::Text& t) {
    return Status::Refusal(code, text::Box(t));
}

// Directory (with its "/") and name of a path; false without a "/".
bool SplitPath(const std::string& path, std::string& dir, std::string& name) {
    // "/home/old/diary.qmu" gives "/home/old/" and "diary.qmu". The slash stays with the directory
    // so that a name can be appended directly.
    const std::size_t cut = path.find_last_of('/');
    if (cut == std::string::npos) return false;
    dir = path.substr(0, cut + 1);
    name = path.substr(cut + 1);
    return true;
}

// "GenInfo.qmr" in `dir`, whatever the letter case of its name.
std::string GenInfoPath(const platform::FileSystem& files, const std::string& dir) {
    // The usual spelling is tried first, and the directory is searched only when that fails. An
    // empty result tells the callers that there is no such file.
    if (files.Exists(dir + std::string(text::kGenInfoName))) {
        return dir + std::string(text::kGenInfoName);
    }
    for (const std::string& name : files.List(dir, ".qmr")) {
        if (EqualsNoCase(name, text::kGenInfoName)) return dir + name;
    }
    return {};
}

FileError ReadWhole(platform::FileSystem& files, const std::string& path, std::string& bytes) {
    std::unique_ptr<platform::ByteFile> file;
    FileError e = files.Open(path, platform::OpenMode::Read, file);
    std::uint64_t size = 0;
    if (e == FileError::None) e = file->Size(size);
    // The size is checked before the buffer is made, so an oversized file costs no memory.
    if (e == FileError::None && size > kMaxGenInfoBytes) e = FileError::Damaged;
    if (e == FileError::None) {
        bytes.assign(static_cast<std::size_t>(size), '\0');
        std::size_t got = 0;
        e = file->ReadAt(0, bytes.data(), bytes.size(), got);
        // A read that came up short must not leave zero bytes at the end to be taken for text.
        bytes.resize(got);
    }
    return CloseKeepingFirst(file, e);
}

std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    // Empty lines are kept, because ReadGenInfo finds its values by line position. A break at the
    // very end adds no further line: "a", CR LF, CR LF, "b", CR LF gives "a", "" and "b".
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        at = end + 1;
    }
    return lines;
}

// A whole number of a key line: digits with an optional sign, blanks around.
std::optional<long> WholeNumber(const std::string& line) {
    std::string t = Trim(line);
    if (t.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(t.c_str(), &end);
    // The whole text must be used up, so "12x" fails, while "12.0" passes as 12. The range test
    // comes before the rounding, which keeps the result within a long; NaN would slip through that
    // comparison and needs the test for finite values.
    if (end == t.c_str() || *end != '\0' || !std::isfinite(value) || std::fabs(value) > 1e6)
        return std::nullopt;
    return static_cast<long>(std::lround(value));
}

// What GenInfo knows of one diary. Element 0 of the key stays unused, and size is not a byte
// count: the record length is 8 * size + 16.
struct OldDiary {
    OldKey key{};
    std::string owner;
    std::string password;
    long size = 0;  // S
};

// Reads the key and the block of `fileName` (lower case). NotListed when no
// block names it.
Result<OldDiary> ReadGenInfo(platform::FileSystem& files, const std::string& genInfo,
                             const std::string& fileName) {
    std::string bytes;
    FileError e = ReadWhole(files, genInfo, bytes);
    if (e != FileError::None) return Failed(e);
    const std::vector<std::string> lines = Lines(bytes);
    // Twenty key numbers, one line that is not read and the count at index 21 make 22 lines the
    // least that can be used.
    if (lines.size() < 22) return Failed(FileError::Damaged);
    OldDiary old;
    for (int k = 1; k <= 20; ++k) {
        std::optional<long> n = WholeNumber(lines[static_cast<std::size_t>(k - 1)]);
        if (!n) return Failed(FileError::Damaged);
        // The key numbers are stored threefold: "36" gives 12 and "-15" gives -5. They may be
        // negative, as decoding adds them to the character codes.
        old.key[static_cast<std::size_t>(k)] =
            static_cast<int>(std::lround(static_cast<double>(*n) / 3.0));
    }
    std::optional<std::string> count = DecodeVersion1(lines[21], old.key);
    if (!count) return Failed(FileError::Damaged);
    const long blocks = static_cast<long>(NumberValue(Trim(*count)));
    auto decoded = [&](std::size_t index, std::string& out) {
        if (index >= lines.size()) return false;
        std::optional<std::string> d = DecodeVersion1(Trim(lines[index]), old.key);
        if (!d) return false;
        out = Trim(*d);
        return true;
    };
    for (long b = 0; b < blocks; ++b) {
        // The blocks start at index 27 and take four lines each: file name, owner, password, size.
        // The third block (b = 2) thus starts at 27 + 8 = 35.
        const std::size_t first = 27 + static_cast<std::size_t>(b) * 4;
        std::string name;
        // A count larger than the file has blocks ends the search, and the diary is reported as
        // not listed rather than as damaged.
        if (first >= lines.size()) break;
        // A name that cannot be decoded stops the search even if the block belongs to another
        // diary, since it could have been the one sought.
        if (!decoded(first, name)) return Failed(FileError::Damaged);
        if (!EqualsNoCase(name, fileName)) continue;
        std::string size;
        if (!decoded(first + 1, old.owner) || !decoded(first + 2, old.password) ||
            !decoded(first + 3, size)) {
            return Failed(FileError::Damaged);
        }
        old.password = LowerCase(old.password);
        old.size = static_cast<long>(NumberValue(size));
        return old;
    }
    return Status::Refusal(
        ConvertCode::NotListed,
        platform::Message{text::NotListedText(fileName), std::string(text::kCannotConvertTitle),
                          platform::Icon::Exclamation, platform::Buttons::Ok});
}

// One old entry: its date and trimmed text.
struct OldEntry {
    std::string date;
    std::string text;
};

FileError ReadOldEntry(platform::ByteFile& file, int recordLength, long record, const OldKey& key,
                       OldEntry& entry) {
    std::string stored;
    FileError e = ReadRecord(file, recordLength, record, stored);
    if (e != FileError::None) return e;
    // The padding goes before decoding, because the key would turn blanks into other characters.
    // What remains is ten characters of date and then the text.
    std::optional<std::string> plain = DecodeVersion1(Trim(stored), key);
    if (!plain) return FileError::Damaged;
    entry.date = Mid(*plain, 1, 10);
    entry.text = Trim(Mid(*plain, 11));
    return FileError::None;
}

bool NameInUse(const DiaryCatalog& catalog, const std::string& name) {
    for (int i = 1; i <= catalog.count; ++i) {
        std::string header = catalog.Slot(i).header;
        if (EqualsNoCase(DiaryHeader(header).OwnerName(), Trim(name))) return true;
    }
    return false;
}

}  // namespace

// Adds the key numbers to the character codes in turn, starting again after twenty: positions 0
// and 20 both use key[1]. With key[1] = 5 a leading "C" (67) becomes "H" (72). A sum outside 0 to
// 255 is not wrapped round but gives nothing, which callers take as a sign of damage.
std::optional<std::string> DecodeVersion1(std::string_view in, const OldKey& key) {
    std::string out(in);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int code = static_cast<unsigned char>(out[i]) + key[i % 20 + 1];
        if (code < 0 || code > 255) return std::nullopt;
        out[i] = static_cast<char>(code);
    }
    return out;
}

// The order of the tests decides which message appears when several things are wrong, the empty
// path coming first. Nothing is opened or changed here, so a Success says nothing yet about the
// contents of the files.
Status CheckConvertChoice(const platform::FileSystem& files, const std::string& path,
                          const std::string& typeText, int diaryCount) {
    const std::string p = Trim(path);
    if (p.empty()) return Refused(ConvertCode::SelectFile, text::kSelectFileFirst);
    if (typeText != text::kConvertType) return Refused(ConvertCode::SelectType, text::kSelectType);
    if (p.size() < 3 || LowerCase(p.substr(p.size() - 3)) != "qmu") {
        return Refused(ConvertCode::OnlyVersion1, text::kOnlyVersion1);
    }
    std::string dir, name;
    if (!SplitPath(p, dir, name)) {
        return Refused(ConvertCode::InvalidFileName,
                       text::Text{text::kInvalidFileName.text, text::kInvalidFileName.title,
                                  platform::Icon::Exclamation});
    }
    if (GenInfoPath(files, dir).empty()) {
        return Refused(ConvertCode::GenInfoMissing, text::kGenInfoMissing);
    }
    if (diaryCount >= kMaxDiaries) return Refused(ConvertCode::CatalogueFull, text::kCatalogueFull);
    return Status::Success();
}

// Repeats the tests for a free slot, the path and GenInfo, so it does not rely on
// CheckConvertChoice having run just before. From the first pass on, e carries the first failure
// through the steps: each further step runs only while it is None, and closing, the end of the
// progress display and the removal of the temporary file follow from it.
Result<ConvertDone> ConvertOldDiary(Session& session, const std::string& path,
                                    const Placement& mainWindow, const AskNewName& askName,
                                    platform::Progress& progress) {
    platform::FileSystem& files = session.platform.files;
    DiaryCatalog& catalog = session.catalog;
    if (catalog.count >= kMaxDiaries)
        return Refused(ConvertCode::CatalogueFull, text::kCatalogueFull);
    std::string dir, name;
    if (!SplitPath(Trim(path), dir, name)) {
        return Refused(ConvertCode::InvalidFileName,
                       text::Text{text::kInvalidFileName.text, text::kInvalidFileName.title,
                                  platform::Icon::Exclamation});
    }
    name = LowerCase(name);
    const std::string genInfo = GenInfoPath(files, dir);
    if (genInfo.empty()) return Refused(ConvertCode::GenInfoMissing, text::kGenInfoMissing);
    auto old = ReadGenInfo(files, genInfo, name);
    if (!old.Ok()) return old.status();
    // S comes from a handed file: it is bounded before it is multiplied, so
    // a huge one cannot wrap round onto a usable record length.
    constexpr long kLargestSize = (kMaxRecordLength - 16) / 8;
    if (old->size < 1 || old->size > kLargestSize) return Failed(FileError::Damaged);
    // A size of 62 gives records of 8 * 62 + 16 = 512 bytes.
    const long oldLength = 8 * old->size + 16;
    if (!IsUsableRecordLength(oldLength)) return Failed(FileError::Damaged);
    const int recordLength = static_cast<int>(oldLength);

    // First pass: the entry count, every date, and the longest new record.
    std::unique_ptr<platform::ByteFile> in;
    FileError e = files.Open(Trim(path), platform::OpenMode::Read, in);
    long entries = 0;
    std::size_t longest = 0;
    if (e == FileError::None) {
        std::string first;
        e = ReadRecord(*in, recordLength, 1, first);
        std::optional<std::string> count =
            e == FileError::None ? DecodeVersion1(Trim(first), old->key) : std::nullopt;
        if (e == FileError::None && !count) e = FileError::Damaged;
        // Record 1 starts with the number of entries in five characters; the entries themselves
        // fill records 2 to entries + 1.
        if (e == FileError::None) entries = static_cast<long>(NumberValue(Mid(*count, 1, 5)));
        std::optional<Date> previous;
        OldEntry entry;
        for (long r = 2; e == FileError::None && r <= entries + 1; ++r) {
            e = ReadOldEntry(*in, recordLength, r, old->key, entry);
            if (e != FileError::None) break;
            std::optional<Date> d = Date::Parse(entry.date);
            // Dates must rise strictly, so a repeated date counts as damage just like one out of
            // order.
            if (!d || (previous && *d <= *previous)) e = FileError::Damaged;
            previous = d;
            // Ten characters of date, one for the flag, then the text. The flag is new, so a text
            // of 500 characters needs 511, and with the 2 added below a record of 513 bytes where
            // 512 may have done before.
            longest = std::max(longest, 11 + entry.text.size());
        }
    }
    if (e != FileError::None) {
        (void)CloseKeepingFirst(in, e);
        return Failed(e);
    }

    const std::string key = GenerateEntryKey(session.platform.random);
    const EntryKeyValues keyValues = KeyValuesFromHeader(key);
    std::string header = BuildNewHeader(key, old->owner, old->password, mainWindow);
    // The new file keeps the old record length unless an entry (one
    // character longer with its flag) or the header would not fit it.
    const int newLength = static_cast<int>(std::max<std::size_t>(
        {static_cast<std::size_t>(recordLength), longest + 2, header.size() + 2}));
    // The header holds the last record's number in five digits, so entries and header together may
    // not exceed 99999 records.
    if (entries + 1 > 99999 || !IsUsableRecordLength(newLength)) {
        (void)CloseKeepingFirst(in, e);
        return Failed(FileError::Damaged);
    }

    // Written in the storage directory itself, so that the rename at the end stays within one
    // directory.
    const std::string tmpPath = session.state.StorageDir + std::string(text::kImportTempName);
    std::unique_ptr<platform::ByteFile> out;
    e = files.Open(tmpPath, platform::OpenMode::CreateTruncate, out);
    // Remembered for the clean-up: when the file could not be opened, whatever lies at that path
    // is left alone.
    const bool created = e == FileError::None;
    ConvertDone done;
    progress.Start(1, static_cast<int>(entries + 1), 1);
    if (e == FileError::None) {
        // Starts at record 2. Record 1 is filled last, once the final owner name is known.
        RecordWriter w(*out, newLength, 2);
        OldEntry entry;
        for (long r = 2; e == FileError::None && r <= entries + 1; ++r) {
            progress.Step(static_cast<int>(r));
            e = ReadOldEntry(*in, recordLength, r, old->key, entry);
            if (e != FileError::None) break;
            CipherResult c = EntryEncipherText(entry.text, keyValues);
            if (c.ok) {
                e = w.Append(entry.date + "1" + c.text);
            } else {
                // An entry the new key cannot encipher is kept in plain form with flag "0" instead
                // of "1". It is counted and its troublesome characters are collected, so the
                // caller can tell the user.
                ++done.storedPlain;
                AddUnique(done.plainCharacters, UnshiftableCharacters(entry.text, keyValues));
                e = w.Append(entry.date + "0" + entry.text);
            }
        }
        // A failure to write the last records must reach e here, before a header is written for
        // them.
        if (e == FileError::None) e = w.Flush();
    }
    // The old file is finished with, and is closed before the user may be kept waiting at a
    // question.
    e = CloseKeepingFirst(in, e);

    // The name: asked again while it is in use; nothing typed gives a
    // default name.
    std::string owner = Trim(old->owner);
    if (owner.size() > kNameWidth) owner = TrimRight(owner.substr(0, kNameWidth));
    bool stopped = false;
    if (e == FileError::None) {
        // Each answer is trimmed, cut and tested again, so a second name in use leads to another
        // question. An empty answer ends the loop and gets the default name below; no answer, or
        // no askName at all, gives up the conversion.
        while (!owner.empty() && NameInUse(catalog, owner)) {
            std::optional<std::string> answer =
                askName ? askName(owner) : std::optional<std::string>();
            if (!answer) {
                stopped = true;
                break;
            }
            owner = Trim(*answer);
            if (owner.size() > kNameWidth) owner = TrimRight(owner.substr(0, kNameWidth));
        }
    }
    // All entries are written by now, yet without a name the work is dropped: the temporary file
    // is closed, then removed, and the catalogue is as it was.
    if (stopped) {
        (void)CloseKeepingFirst(out, e);
        progress.Finish();
        (void)files.Remove(tmpPath);
        return Status::Refusal(ConvertCode::NameInUse,
                               platform::Message{std::string(shellmsg::kNameInUse.text),
                                                 std::string(shellmsg::kNameInUse.title),
                                                 shellmsg::kNameInUse.icon, platform::Buttons::Ok});
    }
    if (e == FileError::None) {
        if (owner.empty()) {
            owner = std::string(text::kDefaultNamePrefix) +
                    std::to_string(session.platform.random.Draw(1, 10000));
        }
        // These fields are set before enciphering, since header goes both into the file and, in
        // plain form, into the catalogue. Three entries give a last record of "00004", the header
        // being record 1.
        DiaryHeader view(header);
        view.Set(field::OwnerName, owner);
        view.Set(field::LastRecord, ZeroPad(entries + 1, 5));
        view.Set(field::RecordLength, ZeroPad(newLength, 5));
        auto enciphered = HeaderEncipher(Trim(header), HeaderTable(session.platform.settings));
        // The record length was chosen from the header before its final name and numbers were set,
        // so the enciphered form is measured again rather than cut.
        if (!enciphered || enciphered->size() > static_cast<std::size_t>(newLength - 2)) {
            e = FileError::CannotCipher;
        } else {
            e = WriteRecord(*out, newLength, 1,
                            PadRight(*enciphered, static_cast<std::size_t>(newLength - 2)));
        }
    }
    e = CloseKeepingFirst(out, e);
    std::string fileName;
    // Only a file that was closed without error gets a diary's name; until then it cannot be
    // mistaken for a finished one.
    if (e == FileError::None) {
        fileName = NextDataFileName(files, session.state.StorageDir);
        e = files.Rename(tmpPath, session.state.StorageDir + fileName);
    }
    progress.Finish();
    if (e != FileError::None) {
        if (created) (void)files.Remove(tmpPath);
        return Failed(e);
    }
    // Comes after the rename, so a failed conversion leaves no slot behind. The test at the start
    // left room for one more, which keeps the new count within kMaxDiaries.
    ++catalog.count;
    catalog.Slot(catalog.count) = CatalogSlot{header, fileName};
    done.slot = catalog.count;
    done.fileName = fileName;
    done.ownerName = owner;
    done.entries = entries;
    return done;
}

}  // namespace core
