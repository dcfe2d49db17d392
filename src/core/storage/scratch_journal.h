#pragma once

#include <string>
#include <vector>

#include "platform/files.h"

namespace core {

// A note of the scratch files an operation makes outside the storage
// directory (an export's "dummyqmp.dmy" in its target folder, Learn's
// "wlearn.tmp" in the program directory, a backup's "….dbk~" and "….dbv~"
// beside it), kept in the storage directory, which the next start reads.
// A kill leaves such a file where no start would look; the note names it.
//
// The note is appended to, never rewritten: a line "+path" before the
// scratch file is made, a line "-path" once it is gone, each written
// through (flushed) before the operation goes on. A kill in the middle of a
// line leaves a torn last line, which names nothing and is passed over.
class ScratchJournal {
  public:
    // An empty `storageDir`, or one that is not there, keeps no note (the
    // operation runs as before).
    ScratchJournal(platform::FileSystem& files, std::string storageDir);

    // Notes `path` before its scratch file is made. A failure is the
    // operation's own: it stops before making a file nobody would remove.
    platform::FileError Record(const std::string& path);
    // Notes that `path` is gone; the note itself goes when it names nothing
    // any more. Failures are passed over: the next start removes the file
    // again, which is then already gone.
    void Forget(const std::string& path);

    // At the start: every scratch file the note still names is removed when
    // it is there, a regular file of this user and one of the scratch names
    // (never through a link, never a file of another kind or another name);
    // then the note goes. When a file there cannot be removed the note stays
    // for the next start.
    static void Sweep(platform::FileSystem& files, const std::string& storageDir);

    // The paths a note names that are not yet gone, in the order recorded.
    static std::vector<std::string> Pending(const std::string& bytes);

  private:
    std::string Path() const;
    platform::FileError Append(const std::string& line);

    platform::FileSystem& files_;
    std::string dir_;
};

// Notes a scratch path for as long as the file may be there: recorded
// before it is made, forgotten at the end of scope once it is gone (a file
// the operation could not remove stays noted for the next start).
class ScratchNote {
  public:
    ScratchNote(platform::FileSystem& files, const std::string& storageDir, std::string path)
        : files_(files), journal_(files, storageDir), path_(std::move(path)) {}
    platform::FileError Record() {
        const platform::FileError e = journal_.Record(path_);
        recorded_ = e == platform::FileError::None;
        return e;
    }
    ~ScratchNote() {
        if (recorded_ && !files_.Exists(path_)) journal_.Forget(path_);
    }
    ScratchNote(const ScratchNote&) = delete;
    ScratchNote& operator=(const ScratchNote&) = delete;

  private:
    platform::FileSystem& files_;
    ScratchJournal journal_;
    std::string path_;
    bool recorded_ = false;
};

}  // namespace core
