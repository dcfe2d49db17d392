/*
 * Provides in-memory versions of the platform's message boxes, clock, settings, random numbers,
 * drives, progress and files, so tests run without touching the real system. A test scripts
 * answers, values and failures beforehand and inspects what was recorded afterwards. Unexpected or
 * unused message boxes go through ReportFailure to a replaceable reporter, by default GoogleTest.
 * The file system and its open handles share one map of contents, one operation counter and one
 * write budget, which is how a failure can be placed at an exact step.
 */
#include "platform/fake/fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

// ---- failures

namespace {

// Without a running test there is nothing to mark as failed, so the text goes to stderr and the
// process stops instead of carrying on unnoticed.
void GoogleTestFailure(const std::string& what, const char* file, int line) {
    if (::testing::UnitTest::GetInstance()->current_test_info() != nullptr) {
        ADD_FAILURE_AT(file, line) << what;
        return;
    }
    std::fprintf(stderr, "%s:%d: %s\n(no running test to fail: stopping)\n", file, line,
                 what.c_str());
    std::abort();
}

// A static inside a function is set up on first use, so a report made while other globals are
// being constructed finds it ready. It returns a reference so that SetFailureReporter can assign
// through it.
FailureReporter& Reporter() {
    static FailureReporter reporter = &GoogleTestFailure;
    return reporter;
}

}  // namespace

// Passing null brings the GoogleTest reporter back, so the pointer called by ReportFailure is not
// null.
void SetFailureReporter(FailureReporter reporter) {
    Reporter() = reporter != nullptr ? reporter : &GoogleTestFailure;
}

void ReportFailure(const std::string& what, const char* file, int line) {
    Reporter()(what, file, line);
}

// ---- messages

FakeMessageBoxes::~FakeMessageBoxes() {
    // An answer left over means that a box the test expected did not appear.
    if (!answers_.empty()) {
        ReportFailure(std::to_string(answers_.size()) + " scripted answer(s) never used", __FILE__,
                      __LINE__);
    }
}

// The message is recorded and shown to the watcher before an answer is looked for, so an answer
// the watcher queues can serve this same box.
Answer FakeMessageBoxes::Show(const Message& message) {
    shown_.push_back(message);
    if (watch_) watch_(message);
    if (!answers_.empty()) {
        Answer a = answers_.front();
        answers_.pop_front();
        return a;
    }
    const bool notice = message.buttons == Buttons::Ok;
    // Boxes with just an Ok button can be allowed on their own; questions without a scripted
    // answer are still reported then.
    if (!allowUnexpected_ && !(notice && allowNotices_)) {
        ReportFailure("unexpected message box: \"" + message.title + "\": " + message.text,
                      __FILE__, __LINE__);
    }
    // Reached after a report too, so the code under test gets a usable answer and can run on.
    switch (message.buttons) {
        case Buttons::YesNo:
        case Buttons::YesNoCancel:
            return Answer::Yes;
        default:
            return Answer::Ok;
    }
}

// ---- clock

DateSetting FakeClock::SetToday(std::chrono::year_month_day day) {
    // Counted before the refusal, so a test sees the attempt even when the date stays.
    ++setCalls_;
    if (refuse_ != DateSetting::Done) return refuse_;
    today_ = day;
    return DateSetting::Done;
}

void FakeClock::Advance(int days) {
    // Goes through a day count so that months and years carry over: 31 January plus 1 is 1
    // February. Negative days go back.
    today_ = std::chrono::year_month_day{std::chrono::sys_days{today_} + std::chrono::days{days}};
}

// ---- settings

std::string FakeSettingsStore::Get(const std::string& section, const std::string& key,
                                   const std::string& fallback) const {
    auto it = values_.find({section, key});
    return it == values_.end() ? fallback : it->second;
}

bool FakeSettingsStore::Set(const std::string& section, const std::string& key,
                            const std::string& value) {
    // A failed write leaves the earlier value in place.
    if (failWrites_) return false;
    values_[{section, key}] = value;
    return true;
}

bool FakeSettingsStore::Has(const std::string& section, const std::string& key) const {
    return values_.count({section, key}) != 0;
}

// ---- random

int FakeRandom::Draw(int low, int high) {
    // Scripted values are handed out in order and unchecked against low and high, so the test has
    // to script values that fit the call.
    if (!scripted_.empty()) {
        int v = scripted_.front();
        scripted_.pop_front();
        return v;
    }
    // A linear congruential step, so the same starting state gives the same draws. The low bits of
    // such a generator repeat quickly, which is why the next line shifts them away.
    state_ = state_ * 1103515245u + 12345u;
    // Both ends are included: Draw(1, 6) takes a remainder of 0 to 5 and adds 1. `high` must not
    // be below `low`, as low - 1 would make the divisor 0.
    return low + static_cast<int>((state_ >> 8) % static_cast<unsigned>(high - low + 1));
}

// ---- drives

FileError FakeDrives::Directory(const std::string& drive, std::string& dir) const {
    auto it = dirs_.find(drive);
    // `dir` is left as it was when the drive is not ready.
    if (it == dirs_.end()) return FileError::DiskNotReady;
    dir = it->second;
    return FileError::None;
}

// ---- progress

void FakeProgress::Start(int minimum, int maximum, int value) {
    min_ = minimum;
    max_ = maximum;
    visible_ = true;
    ++starts_;
    steps_.push_back(value);
}

// ---- memory files

namespace {

// An open handle on a file in the map. It holds the path and not the bytes and looks them up on
// each access, so it sees changes made through other handles. It refers to its file system, which
// has to outlive it.
class MemoryFile final : public ByteFile {
  public:
    MemoryFile(MemoryFileSystem& fs, std::string path, bool writable)
        : fs_(fs), path_(std::move(path)), writable_(writable) {}

    FileError ReadAt(std::uint64_t offset, char* data, std::size_t size,
                     std::size_t& got) override {
        got = 0;
        if (closed_) return FileError::DeviceIo;
        if (FileError e = fs_.CountOperation(); e != FileError::None) return e;
        auto it = fs_.Files().find(path_);
        if (it == fs_.Files().end()) return FileError::FileNotFound;
        const std::string& bytes = it->second;
        // Reading at or past the end succeeds with `got` 0. Near the end the read is short: 5
        // bytes asked at offset 8 of 10 give 2.
        if (offset >= bytes.size()) return FileError::None;
        got = std::min<std::size_t>(size, bytes.size() - offset);
        std::memcpy(data, bytes.data() + offset, got);
        return FileError::None;
    }

    FileError WriteAt(std::uint64_t offset, const char* data, std::size_t size) override {
        if (closed_) return FileError::DeviceIo;
        if (!writable_) return FileError::PathFileAccess;
        if (FileError e = fs_.CountOperation(); e != FileError::None) return e;
        // Marked before the budget is asked, so a write that fails halfway still counts as
        // unflushed.
        fs_.MarkWritten(path_);
        std::size_t allowed = size;
        FileError e = fs_.ConsumeWrite(size, allowed);
        std::string& bytes = fs_.Files()[path_];
        if (allowed > 0) {
            // A gap is filled with zero bytes: 3 bytes written at offset 5 of an empty file make
            // it 8 long. On a full disk the part that fits is stored and the error is still
            // returned.
            if (bytes.size() < offset + allowed) bytes.resize(offset + allowed, '\0');
            std::memcpy(bytes.data() + offset, data, allowed);
        }
        return e;
    }

    FileError Size(std::uint64_t& size) override {
        auto it = fs_.Files().find(path_);
        size = it == fs_.Files().end() ? 0 : it->second.size();
        return FileError::None;
    }

    FileError Close() override {
        if (closed_) return FileError::None;
        // Set before the operation is counted, so a second Close does nothing and reports success
        // even if the first one failed.
        closed_ = true;
        // A failed flush leaves the data unflushed, as a real disk would.
        if (FileError e = fs_.CountOperation(); e != FileError::None) return e;
        if (writable_) fs_.MarkFlushed(path_);
        return FileError::None;
    }

  private:
    MemoryFileSystem& fs_;
    std::string path_;
    bool writable_;
    bool closed_ = false;
};

}  // namespace

std::string MemoryFileSystem::Strip(const std::string& dir) {
    std::string d = dir;
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    return d;
}

// "/a/b" gives "/a", "/b" gives "/" and a bare "b" gives the empty string, which the callers take
// as no directory to check.
std::string MemoryFileSystem::DirOf(const std::string& path) {
    auto pos = path.rfind('/');
    if (pos == std::string::npos) return "";
    if (pos == 0) return "/";
    return path.substr(0, pos);
}

FileError MemoryFileSystem::PathFailure(const std::string& path) const {
    auto it = failPaths_.find(path);
    return it == failPaths_.end() ? FileError::None : it->second;
}

// Tells a missing file in a known directory from a missing directory.
FileError MemoryFileSystem::MissingPath(const std::string& path) const {
    std::string dir = DirOf(path);
    return dir.empty() || IsDirectory(dir) ? FileError::FileNotFound : FileError::PathNotFound;
}

FileError MemoryFileSystem::Open(const std::string& path, OpenMode mode,
                                 std::unique_ptr<ByteFile>& file) {
    file.reset();
    // Counts attempts, including those that fail below. A path set to fail returns before
    // CountOperation and so uses up no operation number.
    ++opens_[path];
    if (FileError e = PathFailure(path); e != FileError::None) return e;
    if (FileError e = CountOperation(); e != FileError::None) return e;
    bool exists = files_.count(path) != 0;
    if (mode == OpenMode::Read) {
        if (!exists) return MissingPath(path);
    } else {
        std::string dir = DirOf(path);
        if (!dir.empty() && !IsDirectory(dir)) return FileError::PathNotFound;
        // An existing file keeps its bytes unless the mode truncates; the index operator creates a
        // missing one.
        if (mode == OpenMode::CreateTruncate || !exists) files_[path].clear();
    }
    file = std::make_unique<MemoryFile>(*this, path, mode != OpenMode::Read);
    return FileError::None;
}

bool MemoryFileSystem::Exists(const std::string& path) const {
    return files_.count(path) != 0 || IsDirectory(path);
}

bool MemoryFileSystem::IsDirectory(const std::string& path) const {
    std::string d = Strip(path);
    if (dirs_.count(d) != 0) return true;
    // A directory exists as soon as a file lies below it. The added slash keeps "/a" from matching
    // a file such as "/ab".
    std::string prefix = d == "/" ? "/" : d + "/";
    for (const auto& [p, bytes] : files_) {
        if (p.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

FileError MemoryFileSystem::Remove(const std::string& path) {
    if (FileError e = PathFailure(path); e != FileError::None) return e;
    if (FileError e = CountOperation(); e != FileError::None) return e;
    unflushed_.erase(path);
    return files_.erase(path) != 0 ? FileError::None : MissingPath(path);
}

FileError MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
    if (FileError e = PathFailure(from); e != FileError::None) return e;
    if (FileError e = PathFailure(to); e != FileError::None) return e;
    if (FileError e = CountOperation(); e != FileError::None) return e;
    auto it = files_.find(from);
    if (it == files_.end()) return MissingPath(from);
    std::string dir = DirOf(to);
    if (!dir.empty() && !IsDirectory(dir)) return FileError::PathNotFound;
    // The unflushed mark moves along with the contents, and the rename is noted so that a test can
    // find data renamed into place before it was flushed. Flushed contents clear the mark the
    // replaced target may have had.
    if (unflushed_.erase(from) != 0) {
        unflushedRenames_.push_back(from + " -> " + to);
        unflushed_.insert(to);
    } else {
        unflushed_.erase(to);
    }
    // Taken out before the erase, which ends the iterator's life. Storing after the erase also
    // lets a file be renamed to its own name.
    std::string bytes = std::move(it->second);
    files_.erase(it);
    files_[to] = std::move(bytes);
    return FileError::None;
}

FileError MemoryFileSystem::Copy(const std::string& from, const std::string& to) {
    if (FileError e = PathFailure(from); e != FileError::None) return e;
    if (FileError e = PathFailure(to); e != FileError::None) return e;
    if (FileError e = CountOperation(); e != FileError::None) return e;
    auto it = files_.find(from);
    if (it == files_.end()) return MissingPath(from);
    std::string dir = DirOf(to);
    if (!dir.empty() && !IsDirectory(dir)) return FileError::PathNotFound;
    std::size_t allowed = it->second.size();
    // When the budget runs out the target is left with the part that fitted, beside the error.
    FileError e = ConsumeWrite(it->second.size(), allowed);
    files_[to] = it->second.substr(0, allowed);
    return e;
}

std::vector<std::string> MemoryFileSystem::List(const std::string& dir,
                                                const std::string& suffix) const {
    std::vector<std::string> names;
    std::string d = Strip(dir);
    for (const auto& [p, bytes] : files_) {
        // Lists direct children, not files in deeper directories. The suffix is compared without
        // regard to case, so ".qmp" also finds "X.QMP".
        if (DirOf(p) != d) continue;
        std::string name = p.substr(p.rfind('/') + 1);
        if (name.size() < suffix.size()) continue;
        std::string tail = name.substr(name.size() - suffix.size());
        bool match =
            std::equal(tail.begin(), tail.end(), suffix.begin(), suffix.end(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            });
        if (match) names.push_back(name);
    }
    return names;
}

std::string MemoryFileSystem::Get(const std::string& path) const {
    auto it = files_.find(path);
    // A missing file and an empty one look alike here; Exists tells them apart.
    return it == files_.end() ? std::string() : it->second;
}

std::vector<std::string> MemoryFileSystem::AllPaths() const {
    std::vector<std::string> out;
    for (const auto& [p, bytes] : files_) out.push_back(p);
    return out;
}

void MemoryFileSystem::FailWritesAfter(std::size_t bytes, FileError error) {
    writeBudget_ = bytes;
    writeError_ = error;
}

// The operation counter is not reset, which does no harm because FailOperation counts from its
// present value.
void MemoryFileSystem::ClearFailures() {
    writeBudget_.reset();
    failPaths_.clear();
    failAt_ = 0;
    stopAt_ = 0;
}

void MemoryFileSystem::FailOperation(long k, FileError error) {
    // Counted from now: k = 1 fails the very next operation.
    failAt_ = operations_ + k;
    failAtError_ = error;
}

FileError MemoryFileSystem::CountOperation() {
    ++operations_;
    // From stopAt_ on each operation fails, as if the disk had gone, while failAt_ hits a single
    // one. Zero turns either off, since the counter is at least 1 here.
    if (stopAt_ != 0 && operations_ >= stopAt_) return FileError::DeviceIo;
    return operations_ == failAt_ ? failAtError_ : FileError::None;
}

FileError MemoryFileSystem::ConsumeWrite(std::size_t size, std::size_t& allowed) {
    allowed = size;
    if (!writeBudget_) return FileError::None;
    // The budget is shared by all files. With 10 bytes, a write of 6 leaves 4; another of 6 is
    // allowed 4 and gets the error, and after that nothing more fits.
    if (size <= *writeBudget_) {
        *writeBudget_ -= size;
        return FileError::None;
    }
    allowed = *writeBudget_;
    *writeBudget_ = 0;
    return writeError_;
}

}  // namespace platform
