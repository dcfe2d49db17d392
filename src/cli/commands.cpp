/*
 * Carries out the tool's commands on diaries: listing, creating, writing, showing, dumping a
 * header and backing up. A command on one catalogued diary gets its slot from CataloguedDiary;
 * those that only read entries then call PrepareReading, while writing opens the diary with
 * OpenDiary and closes it with CloseDiaryFiles. Slot and shown record travel in the session state,
 * from which DiaryRefOf makes the reference that the storage calls take. Stored text is in code
 * page 1252 with CR LF line ends, and is turned into UTF-8 with LF on its way out and back again
 * on its way in.
 */
#include <cstdio>
#include <fstream>
#include <istream>
#include <iterator>
#include <memory>
#include <ostream>

#include "cli/cli_context.h"
#include "cli/stream_messages.h"
#include "core/admin/backup.h"
#include "core/admin/messages.h"
#include "core/common/cp1252.h"
#include "core/common/date.h"
#include "core/common/text.h"
#include "core/formats/json.h"
#include "core/formats/open_entry.h"
#include "core/shell/catalogue.h"
#include "core/shell/close_diary.h"
#include "core/shell/create_diary.h"
#include "core/shell/diary_check.h"
#include "core/shell/entry_controller.h"
#include "core/shell/messages.h"
#include "core/shell/open_diary.h"
#include "core/storage/ciphers.h"
#include "core/storage/diary_file.h"
#include "core/storage/diary_ref.h"
#include "core/storage/entry_access.h"
#include "core/storage/entry_walk.h"
#include "core/storage/messages.h"
#include "core/storage/open_diary.h"
#include "core/storage/save_entry.h"
#include "core/windows/entry_rules.h"
#include "core/windows/messages.h"
#include "platform/os/editor.h"
#include "platform/progress.h"

namespace cli {
namespace {

// Both limits count characters of the stored code page, one byte each. The refusals in
// CommandCreate spell out 55 and 15, so a change here must be made there too.
constexpr std::size_t kMaxNameChars = 55;
constexpr std::size_t kMaxPasswordChars = 15;

std::string Utf8(const std::string& cp1252) { return core::Cp1252ToUtf8(cp1252); }

}  // namespace

// The main window's placement as the settings store keeps it; a tool has no
// window of its own, so a new header takes the desktop's last placement.
core::Placement PlacementFromSettings(const platform::SettingsStore& settings) {
    core::Placement p;
    // A missing, empty or "Default" value gives the fallback. The sign is taken off before
    // NumberValue and put back after it: "-60" is read as 60 and returned as -60.
    auto number = [&](const char* key, long fallback) {
        std::string v = core::Trim(settings.Get("Form", key, ""));
        if (v.empty() || v == "Default") return fallback;
        bool negative = v[0] == '-';
        long n = static_cast<long>(core::NumberValue(negative ? v.substr(1) : v));
        return negative ? -n : n;
    };
    p.top = number("Top", 0);
    p.left = number("Left", 0);
    p.height = number("Height", 4830);
    p.width = number("Width", 7380);
    // Just two states come out: "2" or a missing key gives 2, and every other value gives 0.
    p.state = settings.Get("Form", "WindowState", "2") == "2" ? 2 : 0;
    return p;
}

// Slots count from 1, so 0 is free to mean that no diary was chosen. Callers test for it and
// return code as it stands.
int CataloguedDiary(Context& c, int& code) {
    if (!c.LoadCatalogue()) {
        code = kFileFailure;
        return 0;
    }
    return c.ChooseDiary(code);
}

// Makes a slot the current diary for reading, without the changes that OpenDiary may make, such as
// appending today's record. OpenSlot must be set first, since the lines after it ask the session
// for its open diary. When the result is false the user has already been told why, so callers just
// return a failure.
bool PrepareReading(Context& c, int slot) {
    c.state.OpenSlot = slot;
    c.state.Shown.ShownRecord = core::DiaryRefOf(c.session).lastRecord;
    if (!core::DiaryFitsHeader(c.session, false)) {
        // A damaged file is said to be, with what is wrong with it, as for a
        // data file that was not catalogued.
        const std::string& name = c.session.Open().fileName;
        if (const std::optional<std::string> problem = core::DataFileProblem(
                c.platform.files, core::HeaderTable(c.platform.settings), c.session.DataPath())) {
            (void)c.Fail("quillmark-cli: " + name + ": " + *problem);
            return false;
        }
        // No fault was found in the data file taken by itself, so the general message has to do.
        c.boxes.Show(core::shellmsg::Box(core::shellmsg::kCannotOpen));
        return false;
    }
    return true;
}

// A date that does not parse is passed on as stored, so a damaged entry still shows what it holds.
// "03-09-2024" becomes "2024-03-09".
std::string JsonDate(const std::string& stored) {
    const std::optional<core::Date> d = core::Date::Parse(stored);
    return d ? core::IsoDate(*d) : Utf8(stored);
}

namespace {

// Records first..last as one JSON document.
int ShowJson(Context& c, long first, long last) {
    // The document is built whole in memory and printed only after the walk has succeeded, so a
    // failure part way leaves no broken JSON on the output. ShowAll, in contrast, prints what it
    // has.
    core::json::Writer w;
    w.BeginObject().Key("entries").BeginArray();
    const core::Status walked = core::ForEachEntry(
        c.platform.files, core::DiaryRefOf(c.session),
        [&](const core::EntryRecord& entry) -> core::Status {
            w.BeginObject()
                .Key("date")
                .String(JsonDate(entry.head.date))
                .Key("record")
                .Number(entry.record)
                .Key("text")
                .String(Utf8(core::ToLf(core::Trim(entry.text))))
                .Key("enciphered")
                .Bool(entry.head.enciphered)
                .EndObject();
            return core::Status::Success();
        },
        first, last);
    if (!walked.Ok()) return c.Report(walked);
    w.EndArray().EndObject();
    c.out << w.Finish();
    return kDone;
}

// Every entry, read in order with one open of the data file.
int ShowAll(Context& c) {
    std::string chunk;
    const core::Status walked =
        core::ForEachEntry(c.platform.files, core::DiaryRefOf(c.session),
                           [&](const core::EntryRecord& entry) -> core::Status {
                               // The layout, with the date on a line, then the text, then an empty
                               // line, is the same as in CommandShow's own loop; change them
                               // together.
                               chunk += entry.head.date;
                               chunk += '\n';
                               core::AppendUtf8Lf(chunk, core::TrimView(entry.text));
                               chunk += "\n\n";
                               // Written in pieces of some size: few writes, little memory.
                               if (chunk.size() >= 64 * 1024) {
                                   c.out << chunk;
                                   chunk.clear();
                               }
                               return core::Status::Success();
                           });
    // What was read before a failure is still shown.
    c.out << chunk;
    return c.Report(walked);
}

}  // namespace

// Needs no chosen diary and reads no entries: names, counts and owners come from the catalogue and
// the headers it holds.
int CommandList(Context& c) {
    if (!c.LoadCatalogue()) return kFileFailure;
    if (c.Json()) {
        core::json::Writer w;
        w.BeginObject().Key("diaries").BeginArray();
        for (int i = 1; i <= c.catalog->count; ++i) {
            std::string header = c.catalog->Slot(i).header;
            const core::DiaryHeader h(header);
            // Entries begin at record 2, so their number is LastRecord less one: 5 means records 2
            // to 5, four entries, and 1 means an empty diary.
            w.BeginObject()
                .Key("file")
                .String(Utf8(core::Trim(c.catalog->Slot(i).fileName)))
                .Key("entries")
                .Number(h.LastRecord() - 1)
                .Key("owner")
                .String(Utf8(h.OwnerName()))
                .EndObject();
        }
        w.EndArray().EndObject();
        c.out << w.Finish();
        return kDone;
    }
    for (int i = 1; i <= c.catalog->count; ++i) {
        c.out << PrintableUtf8(core::DiaryListItem(*c.catalog, i)) << '\n';
    }
    return kDone;
}

// Name and password are checked before the catalogue is loaded, so a refused one costs no file
// access. On success the new diary's file name is printed.
int CommandCreate(Context& c) {
    int code = kDone;
    std::optional<std::string> name = c.ToStored(c.options.operands[0], code);
    if (!name) return code;
    *name = core::ProperCase(core::Trim(*name));
    // Measured on the trimmed, stored form: an accented letter that takes two bytes in UTF-8
    // counts as one character here.
    if (name->size() > kMaxNameChars) {
        return c.Refuse("The name is too long: a diary's name has at most 55 characters.");
    }
    // Stays empty when no password is given, and the diary is then created with an empty one.
    std::string password;
    if (std::optional<std::string> typed = c.PasswordUtf8()) {
        std::optional<std::string> stored = core::Utf8ToCp1252(*typed);
        if (!stored) return c.Refuse(kPasswordNotStorable);
        // The dialog stores the password trimmed; only what is kept must fit.
        password = core::Trim(*stored);
    }
    if (password.size() > kMaxPasswordChars) {
        return c.Refuse("The password is too long: a password has at most 15 characters.");
    }
    if (!c.LoadCatalogue()) return kFileFailure;
    // The 50 in the message is written out, so it must follow kMaxDiaries.
    if (c.catalog->count >= core::kMaxDiaries) {
        return c.Refuse("The storage directory holds 50 diaries already, the most there can be.");
    }
    const core::Result<int> created = core::CreateDiary(c.session, *name, password, password,
                                                        PlacementFromSettings(c.platform.settings));
    if (!created.Ok()) return c.Report(created.status());
    c.out << c.catalog->Slot(*created).fileName << '\n';
    return kDone;
}

namespace {

// Removes the editor's file however the edit ends.
class TempFile {
  public:
    explicit TempFile(std::string path) : path_(std::move(path)) {}
    // The file holds entry text in the clear, so it has to go on every return from EditedText. The
    // result is ignored, as the editor may have removed the file itself.
    ~TempFile() { std::remove(path_.c_str()); }
    // A copy would remove the same file a second time, perhaps while the other object still needs
    // it.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// The text `write` would replace, read as stored: the newest entry's, or
// none when today's entry is still to be appended.
std::optional<std::string> TextToEdit(Context& c, int slot) {
    // No value means a failure the user has been told of; an empty string means there is no text
    // to start from. The caller must keep the two apart.
    if (!PrepareReading(c, slot)) return std::nullopt;
    const core::DiaryRef diary = core::DiaryRefOf(c.session);
    // Record 1 is not an entry, so a last record below 2 means an empty diary.
    if (diary.lastRecord < 2) return std::string();
    auto read = core::ReadEntry(c.platform.files, diary, diary.lastRecord);
    if (!read.Ok()) {
        (void)c.Report(read.status());
        return std::nullopt;
    }
    // This has to foresee what CommandWrite will find after OpenDiary. With a newest entry of
    // 03-08-2024 and today 03-09-2024, a new record will be written, so the editor starts empty.
    // If the newest entry is of today or later, or its date does not parse, its text is offered.
    const std::optional<core::Date> newest = core::Date::Parse(read->entry.head.date);
    if (newest && *newest < core::Date(c.platform.clock.Today())) return std::string();
    return core::Trim(read->entry.text);
}

// The entry's text after the user's editor: nothing, with `code` set, when
// the edit ends without a text to write (an unchanged text gives kDone).
std::optional<std::string> EditedText(Context& c, int slot, int& code) {
    // The editor setting is checked before the diary is read or a file is made, so a wrong setting
    // leaves nothing behind.
    if (!c.env.editor) {
        code = c.Refuse(kNoEditor);
        return std::nullopt;
    }
    // The setting may hold arguments as well as a program, so it is split into words; the file's
    // path is handed over separately.
    const std::optional<std::vector<std::string>> words =
        platform::SplitCommandWords(*c.env.editor);
    if (!words) {
        code = c.Refuse(kEditorUnusable);
        return std::nullopt;
    }
    const std::optional<std::string> before = TextToEdit(c, slot);
    if (!before) {
        code = kFileFailure;
        return std::nullopt;
    }
    const std::optional<std::string> made = platform::MakePrivateTempFile(".txt");
    if (!made) {
        code = c.Fail(kEditFileFailed);
        return std::nullopt;
    }
    TempFile file(*made);
    {
        std::ofstream out(file.Path(), std::ios::binary | std::ios::trunc);
        // Text gets a final line end, as editors expect; one is taken off again after the edit. An
        // empty text gives an empty file, not a blank line.
        out << Utf8(core::ToLf(*before)) << (before->empty() ? "" : "\n");
        // Flushed and tested here because the destructor, which closes the file at the end of this
        // block, could not report a failed write. The editor must not start on a file that is cut
        // short.
        if (!out.flush()) {
            code = c.Fail(kEditFileFailed);
            return std::nullopt;
        }
    }
    // Any status but 0 drops the edit, even if the file was changed, and the diary has not been
    // opened yet.
    const int status = platform::RunAndWait(*words, file.Path());
    if (status != 0) {
        code = c.Refuse(EditorFailed(status));
        return std::nullopt;
    }
    // Opened anew by its path, so the text is also found when the editor replaced the file instead
    // of writing into it.
    std::ifstream in(file.Path(), std::ios::binary);
    std::string edited((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened any more ends here; it would otherwise pass for an emptied
    // text.
    if (!in.good() && !in.eof()) {
        code = c.Fail(kEditFileFailed);
        return std::nullopt;
    }
    // Takes off one line end at most, either LF or CR LF: "text\r\n" becomes "text", while
    // "text\n\n" keeps its first line end.
    if (!edited.empty() && edited.back() == '\n') edited.pop_back();
    if (!edited.empty() && edited.back() == '\r') edited.pop_back();
    std::optional<std::string> stored = c.ToStored(edited, code);
    if (!stored) return std::nullopt;
    *stored = core::ToCrLf(core::ToLf(*stored));
    // TextToEdit returned its text trimmed, so the edited one is trimmed for the comparison too,
    // and blanks added at the ends are no change. Emptying a text that was there is a change, and
    // the empty text is returned.
    if (core::Trim(*stored) == *before) {
        code = kDone;
        return std::nullopt;
    }
    return stored;
}

}  // namespace

// Replaces the text of the shown entry, or adds to it with --append. The steps depend on their
// order: the input is complete before OpenDiary, which may append today's record, and the checks
// on the entry follow it because they look at the state it leaves.
int CommandWrite(Context& c) {
    const bool edit = c.options.Flag("--edit");
    if (edit && c.options.Flag("--append")) return c.Usage("give one of --append and --edit");
    int code = kDone;
    const int slot = CataloguedDiary(c, code);
    if (slot == 0) return code;
    // The whole input is taken and checked before the diary is touched; an
    // edit that ends without a new text leaves it untouched.
    std::optional<std::string> input = edit ? EditedText(c, slot, code) : c.InputText(code);
    // An edit that changed nothing also comes this way, with code at kDone, so the command
    // succeeds without opening the diary.
    if (!input) return code;

    core::SessionState& st = c.state;
    const core::OpenedDiary opened = core::OpenDiary(c.session, slot, st.Seal);
    // Told before the result is tested, since an opening that succeeded can carry messages too.
    core::Tell(c.boxes, opened);
    if (!opened.Ok()) return kFileFailure;
    const core::Date today(c.platform.clock.Today());
    const std::optional<core::Date> newest = core::Date::Parse(st.NewestEntryDate);
    if (newest && *newest < today) {
        // Today's record could not be appended (its message was told); the
        // text is not written into an earlier day.
        return kFileFailure;
    }
    // When the computer's clock is behind the diary, the clock message has
    // been shown as a notice and the newest entry, which may be changed, is
    // the one written, as the desktop does.

    int result = kDone;
    // From here on an outcome is kept in result and not returned at once, because the diary's
    // files must still be closed below.
    if (!core::IsEditableEntry(c.session)) {
        c.boxes.Show(core::windows_text::PastEntryTyped());
        result = kRefused;
    } else {
        std::string text = *input;
        // CR LF is the stored line end. It is put in only when there is text to add to, so an
        // empty entry does not begin with a blank line. Without --append the input takes the place
        // of the whole text.
        if (c.options.Flag("--append") && !st.Shown.LoadedText.empty()) {
            text = st.Shown.LoadedText + "\r\n" + *input;
        }
        // Sealed and plain entries have different limits. The length is tested after joining, so
        // with --append the text already there counts as well.
        const bool sealed = c.state.Seal != nullptr;
        if (!core::EntryTextFits(text, sealed)) {
            result =
                c.Refuse("The entry is too long: an entry holds at most " +
                         std::to_string(sealed ? core::kMaxSealedEntryText : core::kMaxEntryText) +
                         " characters.");
        } else if (core::Trim(text) != core::Trim(st.Shown.LoadedText)) {
            // Reached only when the text differs by more than blanks at its ends; otherwise
            // nothing is saved and result stays kDone.
            platform::NoProgress progress;
            result = core::ExitCodeFor(core::SaveShownEntry(c.session, text, progress));
        }
    }
    const int closed = core::ExitCodeFor(core::CloseDiaryFiles(c.session, nullptr));
    // A failed close counts only when all went well before it; an earlier refusal or failure keeps
    // its own code.
    if (result == kDone && closed == kFileFailure) result = kFileFailure;
    return result;
}

// Turns the selectors into a range of records, first to last, and prints that range as JSON or
// text. The options are checked before the diary is prepared, so a usage error is reported without
// touching the data file.
int CommandShow(Context& c) {
    int code = kDone;
    const int slot = CataloguedDiary(c, code);
    if (slot == 0) return code;
    // With no selector the newest entry is shown; more than one would contradict each other.
    const int selectors = (c.options.Has("--date") ? 1 : 0) + (c.options.Has("--record") ? 1 : 0) +
                          (c.options.Flag("--all") ? 1 : 0);
    if (selectors > 1) return c.Usage("give one of --date, --record and --all");
    std::optional<core::Date> wantedDate;
    if (c.options.Has("--date")) {
        wantedDate = core::Date::Parse(c.options.Value("--date"));
        if (!wantedDate) return c.Usage("--date needs a date mm-dd-yyyy");
    }
    long wantedRecord = 0;
    if (c.options.Has("--record")) {
        const std::string v = c.options.Value("--record");
        // Nine digits at most keep std::stol in range even where long has 32 bits: 999999999 is
        // below 2147483647. As only digits pass, it cannot throw for a malformed number either.
        if (v.empty() || v.size() > 9 || v.find_first_not_of("0123456789") != std::string::npos) {
            return c.Usage("--record needs a record number");
        }
        wantedRecord = std::stol(v);
    }
    if (!PrepareReading(c, slot)) return kFileFailure;

    const long lastRecord = core::DiaryRefOf(c.session).lastRecord;
    long first = lastRecord;
    long last = lastRecord;
    if (c.options.Flag("--all")) {
        // Record 2 is the first entry. In an empty diary, where lastRecord is 1, the range runs
        // from 2 to 1 and holds nothing.
        first = 2;
    } else if (wantedRecord != 0) {
        // With a last record of 5, both 1 and 6 are refused.
        if (wantedRecord < 2 || wantedRecord > lastRecord) {
            return c.Refuse("The diary has no entry record " + std::to_string(wantedRecord) +
                            " (its entries are records 2 to " + std::to_string(lastRecord) + ").");
        }
        first = last = wantedRecord;
    } else if (wantedDate) {
        const std::string dateText = wantedDate->ToStored();
        long found = 0;
        if (lastRecord >= 2) {
            const core::DiaryRef diary = core::DiaryRefOf(c.session);
            auto record = core::FindRecordByDate(c.platform.files, diary, dateText);
            // The search result is not taken on its word: the record must lie in the range of
            // entries, and its own date, read back, must be the same day. Otherwise found stays 0,
            // which leads to the refusal below.
            if (record.Ok() && *record >= 2 && *record <= lastRecord) {
                auto date = core::ReadEntryDate(c.platform.files, diary, *record);
                if (date.Ok() && core::SameDay(*date, dateText)) found = *record;
            }
        }
        if (found == 0) return c.Refuse("The diary has no entry dated " + dateText + ".");
        first = last = found;
    }

    // Comes before the test for --all, so that --all together with JSON output gets one document
    // over the whole range.
    if (c.Json()) return ShowJson(c, first, last);
    if (c.options.Flag("--all")) return ShowAll(c);
    const core::DiaryRef diary = core::DiaryRefOf(c.session);
    // Without a selector an empty diary gives first and last as 1. The test r >= 2 then keeps that
    // record from being read as an entry, and the command ends with nothing printed.
    for (long r = first; r <= last && r >= 2; ++r) {
        auto read = core::ReadEntry(c.platform.files, diary, r);
        if (!read.Ok()) return c.Report(read.status());
        // An entry can be read and still not be deciphered, so this is tested apart from the read
        // and before any of its text is printed.
        if (read->decipher.HasMessage()) return c.Report(read->decipher);
        c.out << read->entry.head.date << '\n'
              << Utf8(core::ToLf(core::Trim(read->entry.text))) << "\n\n";
    }
    return kDone;
}

// Works on a file by its name, without the catalogue, so it can also look into a file that is not
// listed there. A header that deciphers but is not valid still has its fields printed, and is
// refused only afterwards.
int CommandHeader(Context& c) {
    // A bare file name is a file of the storage directory, as with --diary;
    // a path is taken as it stands.
    const std::string& named = c.options.operands[0];
    const std::string path = named.find('/') == std::string::npos ? c.StorageDir() + named : named;
    std::string deciphered;
    platform::FileError e = core::ReadHeaderFile(
        c.platform.files, path, core::HeaderTable(c.platform.settings), deciphered);
    if (e != platform::FileError::None) {
        return c.Fail(named + ": the header cannot be read (" + platform::ErrorTitle(e) + ").");
    }
    // Deciphering reports failure through a special value of the string, so that value is excluded
    // before the header is checked.
    const bool valid = deciphered != core::kDecipherFailed && core::IsValidHeader(deciphered);
    core::json::Writer w;
    // The writer is used in JSON mode alone. Each later call on it is guarded in the same way, so
    // that the objects opened and closed stay in balance.
    if (c.Json()) w.BeginObject().Key("file").String(named).Key("valid").Bool(valid);
    if (deciphered != core::kDecipherFailed) {
        core::DiaryHeader h(deciphered);
        struct Named {
            const char* name;
            core::FieldPos pos;
        };
        namespace f = core::field;
        // These names are the labels of the text output and the keys of the JSON, in the order
        // printed; renaming one changes what readers of the output see.
        static const Named kFields[] = {
            {"EntryKey", f::EntryKey},
            {"LastExportDate", f::LastExportDate},
            {"PadWindowState", f::PadWindowState},
            {"PadLeft", f::PadLeft},
            {"PadTop", f::PadTop},
            {"PadHeight", f::PadHeight},
            {"PadWidth", f::PadWidth},
            {"LastUsedMark", f::LastUsedMark},
            {"LastRecord", f::LastRecord},
            {"RecordLength", f::RecordLength},
            {"OwnerName", f::OwnerName},
            {"Password", f::Password},
            {"AutoBackupOnExit", f::AutoBackupOnExit},
            {"AutoSpellCheckOnExit", f::AutoSpellCheckOnExit},
            {"SaveScreenOnExit", f::SaveScreenOnExit},
            {"ShowNotesAtStart", f::ShowNotesAtStart},
            {"ChangeableEntries", f::ChangeableEntries},
            {"PromptBeforeSave", f::PromptBeforeSave},
            {"EncryptEntries", f::EncryptEntries},
            {"VerifyDateAtStart", f::VerifyDateAtStart},
            {"MainWindowState", f::MainWindowState},
            {"EntryFontName", f::EntryFontName},
            {"EntryFontBold", f::EntryFontBold},
            {"EntryFontItalic", f::EntryFontItalic},
            {"EntryFontSize", f::EntryFontSize},
            {"DateFontName", f::DateFontName},
            {"DateFontBold", f::DateFontBold},
            {"DateFontItalic", f::DateFontItalic},
            {"DateFontSize", f::DateFontSize},
            {"BookmarkFontName", f::BookmarkFontName},
            {"BookmarkFontBold", f::BookmarkFontBold},
            {"BookmarkFontItalic", f::BookmarkFontItalic},
            {"BookmarkFontSize", f::BookmarkFontSize},
            {"MainTop", f::MainTop},
            {"MainLeft", f::MainLeft},
            {"MainHeight", f::MainHeight},
            {"MainWidth", f::MainWidth},
            {"EntryBackColor", f::EntryBackColor},
            {"EntryTextColor", f::EntryTextColor},
            {"PastEntryBackColor", f::PastEntryBackColor},
            {"PastEntryTextColor", f::PastEntryTextColor},
            {"BookmarkBackColor", f::BookmarkBackColor},
            {"BookmarkTextColor", f::BookmarkTextColor},
            {"DateBackColor", f::DateBackColor},
            {"DateTextColor", f::DateTextColor},
            {"EntryGraphic", f::EntryGraphic},
            {"DateFormat", f::DateFormat},
        };
        if (c.Json()) w.Key("fields").BeginObject();
        for (const Named& field : kFields) {
            std::string value = core::Trim(h.Raw(field.pos));
            // The password is replaced by as many asterisks as it has characters: four characters
            // give "****". This must stay ahead of both forms of output. A field is recognised by
            // its start position.
            if (field.pos.start == f::Password.start) value = std::string(value.size(), '*');
            if (!c.Json()) {
                c.out << field.name << ": " << PrintableUtf8(value) << '\n';
            } else if (field.pos.start == f::LastExportDate.start && !value.empty()) {
                // Only JSON gets the ISO date; the text output keeps the stored form, and an empty
                // date stays an empty string.
                w.Key(field.name).String(JsonDate(value));
            } else {
                w.Key(field.name).String(Utf8(value));
            }
        }
        if (c.Json()) w.EndObject();
    }
    if (c.Json()) c.out << w.EndObject().Finish();
    // The output is complete by now, so in JSON mode a document with "valid" false goes out along
    // with the refusal.
    if (!valid) {
        std::string why;
        // Asked first, because the value that marks a failed deciphering must not be measured as
        // if it were a header.
        if (deciphered == core::kDecipherFailed) {
            why = "it cannot be deciphered";
        } else if (deciphered.size() < static_cast<std::size_t>(core::kMinValidHeader)) {
            why = std::to_string(deciphered.size()) + " characters, at least " +
                  std::to_string(core::kMinValidHeader) + " needed";
        } else {
            // Found by elimination, so a further test in IsValidHeader would need a reason of its
            // own here.
            why = "its LastRecord or RecordLength is not a number";
        }
        return c.Refuse(named + ": not a valid diary header (" + why + ").");
    }
    return kDone;
}

int CommandBackup(Context& c) {
    // Checked first, so that a missing directory is a usage error whatever state the catalogue is
    // in.
    if (!c.options.Has("--to")) return c.Usage("\"backup\" needs --to DIR");
    int code = kDone;
    const int slot = CataloguedDiary(c, code);
    if (slot == 0) return code;
    const std::string dir = core::WithSlash(c.options.Value("--to"));
    // Only the catalogue's file name is needed, so PrepareReading is not called, and a data file
    // that does not fit its header is not turned away at this point.
    const core::Status status = core::BackupToDirectory(c.platform.files, c.state.StorageDir,
                                                        c.catalog->Slot(slot).fileName, dir);
    if (!status.Ok()) {
        c.boxes.Show(status.message);
        return core::ExitCodeFor(status);
    }
    c.out << core::adminmsg::kBackedUp.text << '\n';
    return kDone;
}

}  // namespace cli
