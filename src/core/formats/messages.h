#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/exchange/messages.h"
#include "platform/messages.h"

// Every text the open formats give the user, in one place so that the tool
// and the tests use the same words. Texts are UTF-8: they describe files
// outside the diary.
namespace core::formats_text {

// The same words for every count: scripts read the number out of it.
inline std::string Exported(std::size_t count) {
    return "Exported " + std::to_string(count) + " entries.";
}
inline constexpr std::string_view kImported = "Import successful.";

// One line per character that entered the diary in its notation.
inline std::string KeptCharacter(std::string_view utf8Char, std::string_view notation) {
    return std::string(utf8Char) + " kept as " + std::string(notation);
}

inline std::string UnknownFormat(std::string_view name, std::string_view known) {
    return "Unknown format \"" + std::string(name) + "\"; the formats are " + std::string(known) +
           ".";
}
inline std::string CannotWrite(std::string_view path) {
    return "The export could not be written to \"" + std::string(path) + "\".";
}
inline std::string CannotRead(std::string_view path) {
    return "\"" + std::string(path) + "\" could not be read.";
}
inline constexpr std::string_view kNotADirectory =
    "A RedNotebook data directory is a directory: the path names a file.";

// A source that is not what it claims: the file (UTF-8 path), where, why.
inline std::string NotOfFormat(std::string_view path, std::string_view format,
                               std::string_view where, std::string_view why) {
    return "\"" + std::string(path) + "\" is not a valid " + std::string(format) + " file (" +
           std::string(where) + "): " + std::string(why) + ". Nothing was imported.";
}
inline std::string AtLine(int line) { return "line " + std::to_string(line); }
inline std::string AtEntry(std::size_t n) { return "entry " + std::to_string(n); }

inline std::string TooLongTogether(std::string_view date) {
    return "The entry of " + std::string(date) +
           " would be too long once merged. Nothing was imported.";
}
inline std::string TooManyKeywords(std::string_view date) {
    return "The entry of " + std::string(date) +
           " would have more than ten keywords once merged. Nothing was imported.";
}
inline std::string TooManyEntries() {
    return "The diary cannot hold that many entries (at most 99998). Nothing was imported.";
}

inline platform::Message Refusal(std::string text) {
    return platform::Message{std::move(text), "Import", platform::Icon::Exclamation,
                             platform::Buttons::Ok};
}
inline platform::Message Failure(std::string text) {
    return platform::Message{std::move(text), "Error", platform::Icon::Critical,
                             platform::Buttons::Ok};
}

// ---- The windows "Export to Other Formats" and "Import from Other
// Formats". Captions and the messages they show are Windows-1252, as every
// text a window shows; ForWindow turns the UTF-8 texts above into it.
inline constexpr std::string_view kExportMenu = "Expor&t to Other Formats...";
inline constexpr std::string_view kImportMenu = "Import &from Other Formats...";
inline constexpr std::string_view kExportTitle = "Export to Other Formats";
inline constexpr std::string_view kImportTitle = "Import from Other Formats";
inline constexpr std::string_view kFormatLabel = "&Format:";
inline constexpr std::string_view kEntriesLabel = "Entries:";
inline constexpr std::string_view kAllEntries = "&All entries";
inline constexpr std::string_view kDateRange = "Entries &dated";
inline constexpr std::string_view kFromLabel = "From:";
inline constexpr std::string_view kToLabel = "To:";
inline constexpr std::string_view kExportToLabel = "Export to:";
inline constexpr std::string_view kImportFromLabel = "Import from:";
inline constexpr std::string_view kBrowseButton = "...";
inline constexpr std::string_view kMergeLabel = "&Merge entries of dates the diary already has";
// The same switch, in the same words, as Import Entries offers.
inline constexpr std::string_view kEncryptedLabel = exchange_text::kImportEncrypted;
inline constexpr std::string_view kOkButton = "&OK";
inline constexpr std::string_view kCancelButton = "&Cancel";
inline constexpr std::string_view kWorkingCancel = "Cance&l";
inline constexpr std::string_view kExportingLabel = "Exporting your entries, please wait...";
inline constexpr std::string_view kImportingLabel = "Importing your entries, please wait...";

// What each format is called in the windows' lists.
inline constexpr std::string_view kMarkdownCaption = "Markdown (.md)";
inline constexpr std::string_view kJsonCaption = "Quillmark JSON (.json)";
inline constexpr std::string_view kHtmlCaption = "Web page (.html)";
inline constexpr std::string_view kTextCaption = "Plain text (.txt)";
inline constexpr std::string_view kRedNotebookCaption = "RedNotebook data folder";
inline constexpr std::string_view kJrnlCaption = "jrnl JSON export (.json)";
inline constexpr std::string_view kDayOneCaption = "Day One JSON export (.json)";
// The file dialogs' filters ("name|pattern|..."), the format's own first.
inline constexpr std::string_view kMarkdownFilter = "Markdown (*.md)|*.md|All Files (*.*)|*.*";
inline constexpr std::string_view kJsonFilter = "JSON (*.json)|*.json|All Files (*.*)|*.*";
inline constexpr std::string_view kHtmlFilter =
    "Web page (*.html *.htm)|*.html *.htm|All Files (*.*)|*.*";
inline constexpr std::string_view kTextFilter = "Text (*.txt)|*.txt|All Files (*.*)|*.*";
// The proposed names: a file "Exported" with the format's extension, or
// the folder "RedNotebook".
inline constexpr std::string_view kDefaultStem = "Exported";
inline constexpr std::string_view kDefaultRedNotebookFolder = "RedNotebook";

inline platform::Message NoTarget() {
    return platform::Message{"Please choose where the export is to be written.",
                             std::string(kExportTitle), platform::Icon::Exclamation,
                             platform::Buttons::Ok};
}
inline platform::Message NoSource() {
    return platform::Message{"Please choose the file or folder to import.",
                             std::string(kImportTitle), platform::Icon::Exclamation,
                             platform::Buttons::Ok};
}
// A sealed diary: the export goes on only on Yes.
inline platform::Message SealedExportQuestion() {
    return platform::Message{
        "This diary is sealed. The exported file will hold its entries as plain text, readable "
        "by anyone who has the file.\r\n\r\nExport all the same?",
        std::string(kExportTitle), platform::Icon::Question, platform::Buttons::YesNo};
}
// The tool's words, but for one entry: a window reads as a sentence.
inline platform::Message ExportedBox(std::size_t count) {
    return platform::Message{count == 1 ? std::string("Exported 1 entry.") : Exported(count),
                             std::string(kExportTitle), platform::Icon::Information,
                             platform::Buttons::Ok};
}
inline platform::Message ExportCanceledBox() {
    return platform::Message{"Export canceled at your request. Nothing was written.",
                             std::string(kExportTitle), platform::Icon::Exclamation,
                             platform::Buttons::Ok};
}
inline platform::Message ImportedBox() {
    return platform::Message{std::string(kImported), std::string(kImportTitle),
                             platform::Icon::Information, platform::Buttons::Ok};
}
// The characters that entered the diary in the notation, one line each
// ("«U+1F600»", Windows-1252).
inline platform::Message KeptBox(const std::string& notations) {
    return platform::Message{
        "Some characters of the imported text cannot be held by a diary. They were kept as "
        "their code point written between \xAB and \xBB, which every export to other formats "
        "turns back into the character:\r\n\r\n" +
            notations,
        std::string(kImportTitle), platform::Icon::Information, platform::Buttons::Ok};
}

}  // namespace core::formats_text
