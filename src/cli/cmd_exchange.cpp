// export, import and convert: the exchange dialogs' work, from a script.

#include <filesystem>
#include <ostream>

#include "cli/cli_context.h"
#include "core/common/cp1252.h"
#include "core/common/text.h"
#include "core/exchange/convert_diary.h"
#include "core/exchange/export_entries.h"
#include "core/exchange/export_file.h"
#include "core/exchange/import_entries.h"
#include "core/exchange/messages.h"
#include "core/exchange/seal_diary.h"
#include "core/formats/messages.h"
#include "core/formats/notation.h"
#include "core/formats/open_exchange.h"
#include "core/formats/open_export.h"
#include "core/formats/open_import.h"
#include "core/formats/utf8.h"
#include "core/search/details.h"
#include "core/shell/messages.h"
#include "core/shell/open_diary.h"
#include "core/storage/diary_file.h"
#include "core/storage/diary_ref.h"
#include "platform/progress.h"

namespace cli {
namespace {

namespace text = core::exchange_text;

// A path as the shell gave it, made absolute, so that a bare file name means
// the current directory as everywhere else on this platform. The floppy
// drives' "A:\..." names are left to the core.
std::string ToolPath(const std::string& utf8Path) {
    // A name such as "A:\x.dat" comes back untouched: at least three characters, a colon in second
    // place and either slash in third. "A:x.dat" has no slash there and goes on to be resolved.
    if (utf8Path.size() >= 3 && utf8Path[1] == ':' && (utf8Path[2] == '\\' || utf8Path[2] == '/'))
        return utf8Path;
    std::error_code ignored;
    std::filesystem::path p = std::filesystem::absolute(utf8Path, ignored);
    // With the error code form, absolute gives an empty path on failure instead of throwing. The
    // caller then gets its own text back, and the file access that follows reports the trouble.
    return p.empty() ? utf8Path : p.lexically_normal().string();
}

// Answers the Overwrite? question as --overwrite says.
class OverwriteAnswer final : public platform::MessageBoxes {
  public:
    // Whatever message box the export raises gets this one fixed answer. A No surfaces in
    // CommandExport as OverwriteDeclined, which becomes the refusal naming --overwrite.
    explicit OverwriteAnswer(bool yes) : yes_(yes) {}
    platform::Answer Show(const platform::Message&) override {
        return yes_ ? platform::Answer::Yes : platform::Answer::No;
    }

  private:
    bool yes_;
};

// A notice, not a refusal: the entries are there, only unenciphered.
void NoticeStoredPlain(Context& c, long count, const std::string& characters) {
    // Nothing is printed for zero or less, which also keeps a negative count from turning into a
    // huge number in the cast to size_t.
    if (count <= 0) return;
    c.err << OneLine(text::StoredPlainNotice(static_cast<std::size_t>(count), characters).text)
          << '\n';
}

// The diary of --diary, checked against its header, for a command that
// reads it as stored.
int DiaryToUse(Context& c, int& code) {
    // Returns the slot, or 0 with the exit code left in code, so callers test for 0 and return
    // code. The catalogue has to be loaded before a diary can be chosen from it.
    if (!c.LoadCatalogue()) {
        code = kFileFailure;
        return 0;
    }
    const int slot = c.ChooseDiary(code);
    if (slot == 0) return 0;
    // DiaryFitsHeader is handed the session and no slot number, so the open slot must be set
    // before the check.
    c.state.OpenSlot = slot;
    if (!core::DiaryFitsHeader(c.session, false)) {
        c.boxes.Show(core::shellmsg::Box(core::shellmsg::kCannotOpen));
        code = kFileFailure;
        return 0;
    }
    return slot;
}

// The --format of export or import, when the format can go that way.
std::optional<core::OpenFormat> FormatOption(Context& c, bool out, int& code) {
    std::optional<core::OpenFormat> format = core::OpenFormatNamed(c.options.Value("--format"));
    // An unknown name and a known format that cannot go in the wanted direction end in the same
    // usage error, which lists only the names valid for that direction. The test for an empty
    // format comes first because the others dereference it.
    if (!format || !(out ? core::CanExport(*format) : core::CanImport(*format))) {
        code = c.Usage(core::formats_text::UnknownFormat(
            c.options.Value("--format"),
            out ? core::ExportFormatNames() : core::ImportFormatNames()));
        return std::nullopt;
    }
    return format;
}

// A RedNotebook data directory to write into: made when missing.
bool ReadyDirectory(Context& c, const std::string& path, int& code) {
    // An existing directory is used as it is, and anything else of that name, such as a plain
    // file, is refused rather than replaced.
    if (c.platform.files.IsDirectory(path)) return true;
    if (c.platform.files.Exists(path)) {
        code = c.Refuse(std::string(core::formats_text::kNotADirectory));
        return false;
    }
    std::error_code e;
    std::filesystem::create_directories(path, e);
    // The outcome of create_directories is not consulted: it also gives false when there was
    // nothing to make. Whether the directory is there now decides.
    if (!c.platform.files.IsDirectory(path)) {
        code = c.Fail(core::formats_text::CannotWrite(path));
        return false;
    }
    return true;
}

// The command line is checked in full before the diary is chosen, so a usage error comes up
// without touching the catalogue. The output directory is made last, after the sealed diary check,
// so a refused export leaves no new directory behind.
int ExportOpen(Context& c) {
    int code = kDone;
    const std::optional<core::OpenFormat> format = FormatOption(c, true, code);
    if (!format) return code;
    for (const char* flag : {"--plain", "--password-protect", "--text", "--overwrite"}) {
        if (c.options.Flag(flag)) return c.Usage(std::string(flag) + " does not go with --format");
    }
    if (!c.options.Has("--to")) return c.Usage("\"export\" needs --to PATH");
    // Every entry unless a range is given; a range is checked as the dialog
    // checks it.
    core::Date from(1, 1, 1);
    // Years 1 to 9999 stand for the whole diary. The texts used below for a missing end name the
    // same two days, so --from 03-01-2020 alone runs from that day to 12-31-9999.
    core::Date to(9999, 12, 31);
    if (c.options.Has("--from") || c.options.Has("--until")) {
        std::string fromText =
            c.options.Has("--from") ? c.options.Value("--from") : std::string("01-01-0001");
        std::string toText =
            c.options.Has("--until") ? c.options.Value("--until") : std::string("12-31-9999");
        core::Status dates = core::CheckExportDates(fromText, toText);
        if (!dates.Ok()) return c.Report(dates);
        // Parse is dereferenced without a test, which relies on CheckExportDates having accepted
        // both texts just before. Keep the two steps in this order.
        from = *core::Date::Parse(fromText);
        to = *core::Date::Parse(toText);
    }
    if (DiaryToUse(c, code) == 0) return code;
    if (int refused = ConfirmUnsealedExport(c); refused != kDone) return refused;
    const std::string path = ToolPath(c.options.Value("--to"));
    if (*format == core::OpenFormat::RedNotebook && !ReadyDirectory(c, path, code)) return code;

    platform::NoProgress progress;
    // The directory is ready: nothing is left to make.
    auto entries = core::ExportOpenDiary(
        c.session, *format, core::OpenRange{from, to}, path,
        [](const std::string&) { return false; }, progress);
    if (!entries.Ok()) return c.Report(entries.status());
    c.out << core::formats_text::Exported(*entries) << '\n';
    return kDone;
}

// Unlike CommandImport, there is no separate measuring pass here, which is why --skip-too-long is
// turned away. Reading, merging and storing all happen inside ImportIntoOpenDiary.
int ImportOpen(Context& c) {
    int code = kDone;
    const std::optional<core::OpenFormat> format = FormatOption(c, false, code);
    if (!format) return code;
    if (c.options.Flag("--skip-too-long"))
        return c.Usage("--skip-too-long does not go with --format");
    if (!c.options.Has("--from")) return c.Usage("\"import\" needs --from PATH");
    if (DiaryToUse(c, code) == 0) return code;
    const std::string source = ToolPath(c.options.Value("--from"));
    platform::NoProgress progress;
    // Without --plain the source decides how each entry is stored. Merging is the default, and
    // --no-merge switches it off.
    const core::ImportCipher cipher =
        c.options.Flag("--plain") ? core::ImportCipher::Plain : core::ImportCipher::AsSource;
    auto done = core::ImportIntoOpenDiary(c.session, *format, source, !c.options.Flag("--no-merge"),
                                          cipher, progress);
    if (!done.Ok()) return c.Report(done.status());
    // The notice is about entries lacking their own encipherment, so it is left out when the diary
    // is sealed as a whole.
    if (!c.state.Seal) NoticeStoredPlain(c, done->import.storedPlain, done->import.plainCharacters);
    c.out << core::formats_text::kImported << '\n';
    for (const std::string& kept : done->kept) {
        // Each kept string is UTF-8; its first code point is decoded from offset 0 so that the
        // message can show both the character and its notation.
        std::size_t pos = 0;
        char32_t cp = 0;
        (void)core::utf8::Next(kept, pos, cp);
        c.out << core::formats_text::KeptCharacter(kept, core::NotationOf(cp)) << '\n';
    }
    return kDone;
}

}  // namespace

// With --format the work goes to ExportOpen. The rest gathers an ExportRequest, fills in missing
// dates from the diary, and lets RunExport write the file, with OverwriteAnswer standing in for
// the user.
int CommandExport(Context& c) {
    if (c.options.Has("--format")) return ExportOpen(c);
    if (!c.options.Has("--to")) return c.Usage("\"export\" needs --to FILE");
    int code = kDone;
    if (DiaryToUse(c, code) == 0) return code;
    if (int refused = ConfirmUnsealedExport(c); refused != kDone) return refused;
    const core::DiaryRef diary = core::DiaryRefOf(c.session);
    // This is a copy, so the password put into it below reaches the export but not the session's
    // own header.
    std::string header = c.session.Open().header;
    // A sealed diary's header holds no password: a protected export takes
    // the one that opened the seal.
    if (c.state.Seal)
        core::DiaryHeader(header).Set(core::field::Password,
                                      core::Trim(c.PasswordStored().value_or("")));

    core::ExportRequest request;
    request.target = ToolPath(c.options.Value("--to"));
    request.asText = c.options.Flag("--text");
    // Encipherment is the default, and --text overrules the other choices: --text with
    // --password-protect gives encrypted false and passwordProtect false, so the password test
    // below is passed over as well.
    request.encrypted = !c.options.Flag("--plain") && !request.asText;
    request.passwordProtect = c.options.Flag("--password-protect") && !request.asText;
    if (request.passwordProtect && core::DiaryHeader(header).Password().empty()) {
        return c.Refuse("The diary has no password, so the exported file cannot be protected.");
    }
    // The proposal is needed only when an end of the range is missing. With --from alone, the
    // proposed start is overwritten and the proposed end stays. The check comes after this mixing,
    // so it sees the pair that will really be used.
    if (!c.options.Has("--from") || !c.options.Has("--until")) {
        auto proposal = core::ProposeExport(c.platform.files, diary, header);
        if (!proposal.Ok()) return c.Report(proposal.status());
        request.from = proposal->from;
        request.to = proposal->to;
    }
    if (c.options.Has("--from")) request.from = c.options.Value("--from");
    if (c.options.Has("--until")) request.to = c.options.Value("--until");
    core::Status dates = core::CheckExportDates(request.from, request.to);
    if (!dates.Ok()) return c.Report(dates);

    OverwriteAnswer answer(c.options.Flag("--overwrite"));
    platform::NoProgress progress;
    auto done = core::RunExport(c.platform.files, c.platform.drives, diary, header,
                                core::HeaderTable(c.platform.settings), request, answer, progress);
    if (!done.Ok()) {
        // A declined overwrite gets its own wording, with the path as it was typed rather than the
        // absolute one. Other failures keep the message of their status.
        if (done.status().code == core::ExportCode::OverwriteDeclined) {
            return c.Refuse("The file \"" + c.options.Value("--to") +
                            "\" already exists; give --overwrite to replace it.");
        }
        return c.Report(done.status());
    }
    NoticeStoredPlain(c, done->storedPlain, done->plainCharacters);
    // An export that found nothing counts as success, but returns before the last export date is
    // stored, so that date stays as it was.
    if (done->outcome != core::ExportOutcome::Exported) {
        c.out << text::kNothingExported.text << '\n';
        return kDone;
    }
    // A header that cannot be written is told, but the file is exported.
    const int result = c.Report(core::KeepLastExportDate(c.session, done->lastExportDate));
    c.out << text::kExportDone.text << '\n';
    return result;
}

// The steps build on each other: the header tells whether a password is needed, MeasureImport
// finds the entries that would not fit, RebuildWithImport uses that measure, and
// AdoptImportedDiary brings the result into the session.
int CommandImport(Context& c) {
    if (c.options.Has("--format")) return ImportOpen(c);
    if (!c.options.Has("--from")) return c.Usage("\"import\" needs --from FILE");
    int code = kDone;
    if (DiaryToUse(c, code) == 0) return code;
    const core::DiaryRef diary = core::DiaryRefOf(c.session);
    const std::string table = core::HeaderTable(c.platform.settings);
    const std::string source = ToolPath(c.options.Value("--from"));

    auto info = core::ReadExportHeader(c.platform.files, source, table);
    if (!info.Ok()) return c.Report(info.status());
    if (info->Protected()) {
        std::optional<std::string> typed;
        if (c.env.exportPassword) {
            // The password arrives as UTF-8 and is compared in the diary's code page. One that
            // cannot be converted leaves typed empty and meets the same refusal as a missing one.
            std::optional<std::string> stored = core::Utf8ToCp1252(*c.env.exportPassword);
            if (stored) typed = core::PromptAnswer(*stored);
        }
        if (!typed) {
            return c.Refuse(
                "The exported file is password protected: give its password in "
                "QUILLMARK_EXPORT_PASSWORD.");
        }
        core::Status s = core::CheckImportPassword(*info, typed);
        if (!s.Ok()) return c.Report(s);
    }

    core::ImportOptions options;
    options.encrypt = !c.options.Flag("--plain");
    options.merge = !c.options.Flag("--no-merge");
    auto measure = core::MeasureImport(c.platform.files, diary, source, *info, options);
    if (!measure.Ok()) return c.Report(measure.status());
    // The dates go to standard output, one to a line, so a script can collect them, while the
    // command refuses. This happens before the rebuild, so the diary has not been changed yet.
    if (!measure->tooLong.empty() && !c.options.Flag("--skip-too-long")) {
        for (const std::string& date : measure->tooLong) c.out << date << '\n';
        return c.Refuse(std::string(text::kTooLongLabel) + " " +
                        std::string(text::kTooLongExplained));
    }
    platform::NoProgress progress;
    auto done =
        core::RebuildWithImport(c.platform.files, diary, c.session.Open().header, table,
                                c.state.StorageDir, source, *info, options, *measure, progress);
    if (!done.Ok()) return c.Report(done.status());
    // A rebuilt diary is not the end of the import: success is told only after the session has
    // taken it over.
    if (core::Status adopted = core::AdoptImportedDiary(c.session, *done, progress); !adopted.Ok())
        return c.Report(adopted);
    if (!c.state.Seal) NoticeStoredPlain(c, done->storedPlain, done->plainCharacters);
    c.out << text::kImportDone.text << '\n';
    return kDone;
}

// The caller must have made sure of one operand. The catalogue is loaded before the check because
// its count is dereferenced there.
int CommandConvert(Context& c) {
    const std::string path = ToolPath(c.options.operands[0]);
    if (!c.LoadCatalogue()) return kFileFailure;
    core::Status check = core::CheckConvertChoice(
        c.platform.files, path, std::string(text::kConvertType), c.catalog->count);
    if (!check.Ok()) return c.Report(check);

    std::optional<std::string> name;
    if (c.options.Has("--name")) {
        int failed = kDone;
        // A name that cannot be stored ends the command here, before ConvertOldDiary has begun.
        name = c.ToStored(c.options.Value("--name"), failed);
        if (!name) return failed;
    }
    // Both variables are captured by reference, so asked keeps its value between calls: the first
    // question gets the name, a second gets nothing. Without --name even the first gets nothing.
    bool asked = false;
    auto answer = [&](const std::string&) -> std::optional<std::string> {
        // --name answers the question once; a name still in use stops.
        if (asked || !name) return std::nullopt;
        asked = true;
        return name;
    };
    platform::NoProgress progress;
    auto done = core::ConvertOldDiary(c.session, path, PlacementFromSettings(c.platform.settings),
                                      answer, progress);
    if (!done.Ok()) return c.Report(done.status());
    NoticeStoredPlain(c, done->storedPlain, done->plainCharacters);
    c.out << done->fileName << '\n';
    return kDone;
}

}  // namespace cli
