#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/date.h"
#include "core/common/shared_state.h"
#include "core/common/status.h"
#include "core/exchange/import_entries.h"
#include "core/formats/open_entry.h"
#include "platform/progress.h"

// The export to and import from the open formats as whole operations on the
// open diary: what the windows "Export to Other Formats" and "Import from
// Other Formats" and the tool's `export --format` / `import --format` run.
// The windows only gather the choices and show what comes back.
namespace core {

// The formats each window lists, in the order it lists them.
const std::vector<OpenFormat>& ExportChoices();
const std::vector<OpenFormat>& ImportChoices();
// The caption a window shows for `format` (Windows-1252).
std::string_view CaptionOf(OpenFormat format);
// Whether `format` is a folder (RedNotebook's data directory) rather than
// one file: the windows then choose a folder.
bool IsFolderFormat(OpenFormat format);
// The file dialog's filters for `format`, "name|pattern|..."; empty for a
// folder format.
std::string_view FilterOf(OpenFormat format);

// The target proposed for `format`: the folder of `current` (a path the
// window showed; `fallbackDir`, with its slash, when `current` is empty or
// has no folder) with "Exported" and the format's extension, or the folder
// "RedNotebook" there.
std::string ProposedOpenTarget(const std::string& current, const std::string& fallbackDir,
                               OpenFormat format);

// The dates an export takes, both included.
struct OpenRange {
    Date from;
    Date to;
};
// Every entry.
OpenRange WholeDiary();
// The range typed in the boxes, checked as the exchange export checks it
// (the texts of the boxes are put in order when To is before From).
// Refused: InvalidFrom or InvalidTo with "Invalid date. Please re-enter."
Result<OpenRange> TypedRange(std::string& fromText, std::string& toText);

// Exports the entries of the open diary in `range` to `path` (a file, or
// for RedNotebook a folder, made by `makeDirectory` when missing), stepping
// `progress` once per record read. Gives the number of entries written.
// Nothing is written when the user cancels while the entries are read
// (Cancelled) or when a failure stops it (the reader's status, the damage
// message of a list file, Refused with kNotADirectory when the folder path
// names a file, Failed with CannotWrite). Each file takes its name only
// when complete (WriteOpenExport). The diary is not changed.
Result<std::size_t> ExportOpenDiary(Session& session, OpenFormat format, const OpenRange& range,
                                    const std::string& path,
                                    const std::function<bool(const std::string&)>& makeDirectory,
                                    platform::Progress& progress);

// What an import into the open diary did.
struct OpenImportDone {
    ImportDone import;
    // The characters written in the notation (UTF-8, each once, in order of
    // appearance).
    std::vector<std::string> kept;
};

// How an import stores the entries it brings. A text joined to an
// enciphered entry of the diary stays enciphered whatever the choice: an
// import never uncovers what the diary hid.
enum class ImportCipher {
    AsSource,    // as our JSON says of each entry, else as the diary's "Encrypt Entries"
    Enciphered,  // every one under the diary's key ("Import As Encrypted" checked)
    Plain,       // every one unenciphered (the tool's --plain, the box unchecked)
};

// Reads `path` as `format` (ReadOpenSource) and brings its entries into the
// open diary (ImportOpenSource: the merge rule, one rewrite of the data
// file, the bookmark and keyword lists), stored as `cipher` says (an entry
// the key cannot encipher is stored plain and counted in the result). The
// catalogue then holds the new header (with its LastRecord and
// RecordLength), and a sealed diary is sealed again at once. Refused (the
// message naming the line or entry) when the source is not what it claims;
// nothing is changed then, nor on any refusal of ImportOpenSource.
Result<OpenImportDone> ImportIntoOpenDiary(Session& session, OpenFormat format,
                                           const std::string& path, bool merge, ImportCipher cipher,
                                           platform::Progress& progress);

// The characters of `kept` as their notations, one per line (Windows-1252,
// CR LF between them), for a window.
std::string KeptNotations(const std::vector<std::string>& kept);

// A message of the open formats (UTF-8 texts) as a window shows it: in
// Windows-1252, a character it lacks in the notation. A text that is not
// UTF-8 is left as it is.
platform::Message ForWindow(const platform::Message& message);

}  // namespace core
