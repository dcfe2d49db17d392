/*
 * Keeps a running note of scratch files as plus and minus lines, so that a start after a kill can
 * tell which of them were left behind. Record and Forget both add a line through Append, and
 * Pending replays the lines in order to find the paths still open. Forget and Sweep use that
 * replay to decide whether the note itself can go.
 */
#include "core/storage/scratch_journal.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "core/storage/messages.h"

namespace core {

namespace text = storage_messages;
using platform::FileError;

namespace {

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Only the scratch names are ever removed by the sweep: a note that was
// tampered with cannot take a diary or anything else with it.
bool IsScratchName(const std::string& path) {
    const std::string name = NameOf(path);
    if (name == text::kExportScratchName || name == text::kLearnScratchName) return true;
    for (std::string_view partial : {".dbk~", ".dbv~"}) {
        // The strict size comparison asks for a name in front of the ending: "a.dbk~" passes, a
        // bare ".dbk~" does not.
        if (name.size() > partial.size() && name.ends_with(partial)) return true;
    }
    return false;
}

// The outcome is in `e`, which callers check first: after a failed read or close the returned
// bytes may be partial or empty. The first error wins over a later one from the close.
std::string ReadAll(platform::FileSystem& files, const std::string& path, FileError& e) {
    std::unique_ptr<platform::ByteFile> file;
    e = files.Open(path, platform::OpenMode::Read, file);
    if (e != FileError::None) return {};
    std::uint64_t size = 0;
    e = file->Size(size);
    std::string bytes(e == FileError::None ? static_cast<std::size_t>(size) : 0, '\0');
    std::size_t got = 0;
    if (e == FileError::None && size > 0) e = file->ReadAt(0, bytes.data(), bytes.size(), got);
    bytes.resize(got);
    const FileError closed = file->Close();
    if (e == FileError::None) e = closed;
    return bytes;
}

}  // namespace

ScratchJournal::ScratchJournal(platform::FileSystem& files, std::string storageDir)
    : files_(files), dir_(std::move(storageDir)) {
    // Path joins directory and name by plain concatenation, so the slash has to be there.
    if (!dir_.empty() && dir_.back() != '/') dir_ += '/';
    // Without a storage directory no start would read a note.
    if (!dir_.empty() && !files_.IsDirectory(dir_)) dir_.clear();
}

std::string ScratchJournal::Path() const { return dir_ + std::string(text::kScratchJournalName); }

// A line is its length in digits, a blank, the sign and the path, then a
// line feed: a path with a line break in it cannot pass for two lines.
FileError ScratchJournal::Append(const std::string& line) {
    // The length counts the sign: for the path "/a/b" the line is "+/a/b", stored as "5 +/a/b" and
    // a line feed.
    const std::string record = std::to_string(line.size()) + " " + line + "\n";
    std::unique_ptr<platform::ByteFile> file;
    FileError e = files_.Open(Path(), platform::OpenMode::ReadWrite, file);
    if (e != FileError::None) return e;
    std::uint64_t size = 0;
    e = file->Size(size);
    if (e == FileError::None) e = file->WriteAt(size, record.data(), record.size());
    const FileError closed = file->Close();
    return e == FileError::None ? closed : e;
}

FileError ScratchJournal::Record(const std::string& path) {
    // Without a directory this reports success, so the caller's operation goes on with no note
    // kept.
    if (dir_.empty()) return FileError::None;
    return Append("+" + path);
}

void ScratchJournal::Forget(const std::string& path) {
    if (dir_.empty()) return;
    // If the minus line cannot be written, the path stays pending and the note must stay too.
    if (Append("-" + path) != FileError::None) return;
    FileError e = FileError::None;
    const std::string bytes = ReadAll(files_, Path(), e);
    if (e == FileError::None && Pending(bytes).empty()) (void)files_.Remove(Path());
}

std::vector<std::string> ScratchJournal::Pending(const std::string& bytes) {
    std::vector<std::string> pending;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t blank = bytes.find(' ', at);
        // At most nine digits are taken, which keeps `length` below 1,000,000,000 and its
        // arithmetic from overflowing.
        if (blank == std::string::npos || blank == at || blank - at > 9) break;
        std::size_t length = 0;
        bool digits = true;
        for (std::size_t i = at; i < blank; ++i) {
            digits = digits && bytes[i] >= '0' && bytes[i] <= '9';
            if (digits) length = length * 10 + static_cast<std::size_t>(bytes[i] - '0');
        }
        // A torn or foreign line ends the reading: what follows is not ours.
        if (!digits || length < 2 || blank + 1 + length >= bytes.size() ||
            bytes[blank + 1 + length] != '\n') {
            break;
        }
        const char sign = bytes[blank + 1];
        // For "5 +/a/b" at 0, the blank is at 1, the path is the 4 characters from 3, and the next
        // line starts at 1 + 2 + 5 = 8.
        const std::string path = bytes.substr(blank + 2, length - 1);
        if (sign == '+') {
            pending.push_back(path);
        } else if (sign == '-') {
            // One minus line cancels one plus line, so a path recorded twice must be forgotten
            // twice.
            const auto found = std::find(pending.begin(), pending.end(), path);
            if (found != pending.end()) pending.erase(found);
        } else {
            break;
        }
        at = blank + 2 + length;
    }
    return pending;
}

void ScratchJournal::Sweep(platform::FileSystem& files, const std::string& storageDir) {
    if (storageDir.empty()) return;
    const ScratchJournal journal(files, storageDir);
    const std::string note = journal.Path();
    if (!files.Exists(note)) return;
    FileError e = FileError::None;
    const std::string bytes = ReadAll(files, note, e);
    if (e != FileError::None) return;
    bool allGone = true;
    for (const std::string& path : Pending(bytes)) {
        // A skipped name leaves `allGone` as it is, so it does not keep the note for another
        // start.
        if (!IsScratchName(path)) continue;
        if (files.RemoveOwnFile(path) != FileError::None) allGone = false;
    }
    if (allGone) (void)files.Remove(note);
}

}  // namespace core
