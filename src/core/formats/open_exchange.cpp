/*
 * Runs exports and imports on the session's open diary and supplies the lists, captions, filters
 * and paths the windows offer for them. An export gathers the entries, renders the documents in
 * memory and then writes them. An import reads the source, settles how its entries are to be
 * stored, merges them into the diary's files and finally has the session adopt the result. Each
 * step returns its status at once on failure, so a later step can count on the earlier ones. The
 * last functions prepare UTF-8 results for windows that show Windows-1252.
 */
#include "core/formats/open_exchange.h"

#include "core/common/cp1252.h"
#include "core/common/text.h"
#include "core/exchange/export_entries.h"
#include "core/exchange/seal_diary.h"
#include "core/formats/messages.h"
#include "core/formats/notation.h"
#include "core/formats/open_export.h"
#include "core/formats/open_import.h"
#include "core/formats/utf8.h"
#include "core/search/details.h"
#include "core/storage/diary_file.h"
#include "core/storage/diary_ref.h"

namespace core {

namespace text = formats_text;

// These are the formats marked `out` in kFormats, listed by hand, so a change there must be made
// here too. The static list keeps the returned reference valid after the call.
const std::vector<OpenFormat>& ExportChoices() {
    static const std::vector<OpenFormat> kChoices{OpenFormat::Markdown, OpenFormat::Json,
                                                  OpenFormat::Html, OpenFormat::Text,
                                                  OpenFormat::RedNotebook};
    return kChoices;
}

// The counterpart for formats marked `in`, to be kept in step with kFormats in the same way.
const std::vector<OpenFormat>& ImportChoices() {
    static const std::vector<OpenFormat> kChoices{OpenFormat::Json, OpenFormat::Markdown,
                                                  OpenFormat::Text, OpenFormat::RedNotebook,
                                                  OpenFormat::Jrnl, OpenFormat::DayOne};
    return kChoices;
}

std::string_view CaptionOf(OpenFormat format) {
    // Having no default label lets a compiler warn when a new format is not handled here.
    switch (format) {
        case OpenFormat::Markdown:
            return text::kMarkdownCaption;
        case OpenFormat::Json:
            return text::kJsonCaption;
        case OpenFormat::Html:
            return text::kHtmlCaption;
        case OpenFormat::Text:
            return text::kTextCaption;
        case OpenFormat::RedNotebook:
            return text::kRedNotebookCaption;
        case OpenFormat::Jrnl:
            return text::kJrnlCaption;
        case OpenFormat::DayOne:
            return text::kDayOneCaption;
    }
    return {};
}

bool IsFolderFormat(OpenFormat format) { return format == OpenFormat::RedNotebook; }

std::string_view FilterOf(OpenFormat format) {
    switch (format) {
        case OpenFormat::Markdown:
            return text::kMarkdownFilter;
        case OpenFormat::Json:
        // Three formats come as JSON files and share one filter; the choice of format, not the
        // file's name, tells them apart.
        case OpenFormat::Jrnl:
        case OpenFormat::DayOne:
            return text::kJsonFilter;
        case OpenFormat::Html:
            return text::kHtmlFilter;
        case OpenFormat::Text:
            return text::kTextFilter;
        case OpenFormat::RedNotebook:
            break;
    }
    return {};
}

namespace {

// RedNotebook has no extension because it is a folder; ProposedOpenTarget returns before asking
// for one.
std::string_view ExtensionOf(OpenFormat format) {
    switch (format) {
        case OpenFormat::Markdown:
            return ".md";
        case OpenFormat::Html:
            return ".html";
        case OpenFormat::Text:
            return ".txt";
        case OpenFormat::Json:
        case OpenFormat::Jrnl:
        case OpenFormat::DayOne:
            return ".json";
        case OpenFormat::RedNotebook:
            break;
    }
    return {};
}

}  // namespace

std::string ProposedOpenTarget(const std::string& current, const std::string& fallbackDir,
                               OpenFormat format) {
    // A folder path may end in its slash; its folder is then its parent.
    std::string path = current;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // "/home/diary/old.md" gives "/home/diary/", and so does "/home/diary/book/" once its last
    // slash is gone. The slash at the cut is kept so that a name can be added directly. A bare
    // "old.md" has no slash and takes the fallback folder.
    const std::size_t cut = path.find_last_of('/');
    const std::string folder =
        cut == std::string::npos ? WithSlash(fallbackDir) : path.substr(0, cut + 1);
    if (IsFolderFormat(format)) return folder + std::string(text::kDefaultRedNotebookFolder);
    return folder + std::string(text::kDefaultStem) + std::string(ExtensionOf(format));
}

OpenRange WholeDiary() { return OpenRange{Date(1, 1, 1), Date(9999, 12, 31)}; }

Result<OpenRange> TypedRange(std::string& fromText, std::string& toText) {
    // The check must come before the parsing: it may put the two texts in order, and the
    // dereferences below rely on it having accepted both.
    Status dates = CheckExportDates(fromText, toText);
    if (!dates.Ok()) return dates;
    return OpenRange{*Date::Parse(fromText), *Date::Parse(toText)};
}

Result<std::size_t> ExportOpenDiary(Session& session, OpenFormat format, const OpenRange& range,
                                    const std::string& path,
                                    const std::function<bool(const std::string&)>& makeDirectory,
                                    platform::Progress& progress) {
    platform::FileSystem& files = session.platform.files;
    if (IsFolderFormat(format) && !files.IsDirectory(path)) {
        if (files.Exists(path))
            return Status::Refusal({}, text::Refusal(std::string(text::kNotADirectory)));
        // The folder is looked up again after makeDirectory, so a reported success without a
        // folder still stops the export before the diary is read.
        if (!makeDirectory(path) || !files.IsDirectory(path)) {
            return Status::Failure({}, platform::FileError::PathNotFound,
                                   text::Failure(text::CannotWrite(path)));
        }
    }
    std::string header = session.Open().header;
    DiaryHeader h(header);
    const OpenDiary diary{h.OwnerName(), h.Trimmed(field::DateFormat)};
    // The entries are complete in memory before the first document is opened for writing, so a
    // cancel or a damaged list ends here with no half-written export.
    auto entries =
        ReadEntriesForExport(files, DiaryRefOf(session),
                             DetailFilesOf(session.state.StorageDir, session.Open().fileName),
                             range.from, range.to, progress);
    if (!entries.Ok()) return entries.status();
    const Status written = WriteOpenExport(files, path, RenderOpenExport(format, diary, *entries));
    if (!written.Ok()) return written;
    // Counts entries, not files: RedNotebook puts a whole month into one file. A range without
    // entries succeeds with 0.
    return entries->size();
}

Result<OpenImportDone> ImportIntoOpenDiary(Session& session, OpenFormat format,
                                           const std::string& path, bool merge, ImportCipher cipher,
                                           platform::Progress& progress) {
    std::string header = session.Open().header;
    DiaryHeader h(header);
    // The diary's own date pattern goes along because a source may date its entries the way this
    // diary shows them.
    auto read = ReadOpenSource(session.platform.files, format, path, h.Trimmed(field::DateFormat));
    if (!read.Ok()) return read.status();
    // An explicit choice overrides what the source said. Setting cipherGiven matters as much as
    // the value: without it the entry would follow the diary's "Encrypt Entries" flag, passed
    // below as the default.
    if (cipher != ImportCipher::AsSource) {
        for (OpenEntry& e : read->entries) {
            e.cipherGiven = true;
            e.enciphered = cipher == ImportCipher::Enciphered;
        }
    }
    auto done = ImportOpenSource(session.platform.files, DiaryRefOf(session), header,
                                 HeaderTable(session.platform.settings), session.state.StorageDir,
                                 DetailFilesOf(session.state.StorageDir, session.Open().fileName),
                                 *read, merge, h.Flag(field::EncryptEntries), progress);
    if (!done.Ok()) return done.status();
    // The session adopts the result only after the import has succeeded. If adopting fails, that
    // status is returned although the import itself is already done.
    if (Status adopted = AdoptImportedDiary(session, *done, progress); !adopted.Ok())
        return adopted;
    return OpenImportDone{*done, std::move(read->kept)};
}

std::string KeptNotations(const std::vector<std::string>& kept) {
    std::string out;
    std::vector<std::string> ignored;
    for (const std::string& one : kept) {
        std::size_t pos = 0;
        char32_t cp = 0;
        // An item that does not decode is left out, and because the line break depends on `out`,
        // it leaves no empty line behind.
        if (!utf8::Next(one, pos, cp)) continue;
        if (!out.empty()) out += "\r\n";
        // NotationOf gives UTF-8, while the window needs Windows-1252. Guillemets, "U+" and hex
        // digits all exist there, so the conversion adds nothing to `ignored`.
        out += ToStoredKeeping(NotationOf(cp), ignored).value_or(std::string());
    }
    return out;
}

platform::Message ForWindow(const platform::Message& message) {
    // Copying first carries the message's other fields over unchanged; just the text is replaced.
    platform::Message shown = message;
    std::vector<std::string> ignored;
    if (auto text = ToStoredKeeping(message.text, ignored)) shown.text = *text;
    return shown;
}

}  // namespace core
