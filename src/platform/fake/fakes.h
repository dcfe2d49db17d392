#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/progress.h"

namespace platform {

// How a fake tells the running test that the test's expectations were broken
// (a box nobody scripted, an answer never used). GoogleTest binaries keep the
// default, a GoogleTest failure; a Qt Test binary installs one that fails the
// running Qt Test function, since it never looks at GoogleTest's results.
// Without a test of either kind to fail, the default aborts: a broken
// expectation is never only printed.
using FailureReporter = void (*)(const std::string& what, const char* file, int line);
void SetFailureReporter(FailureReporter reporter);
void ReportFailure(const std::string& what, const char* file, int line);

// Records every box shown and answers from a queue the test fills. A box
// that finds the queue empty is answered with its first button (OK or Yes)
// only when the test allowed it with AnswerUnexpected(); otherwise it is a
// test failure. A scripted answer left unused fails the test at destruction.
class FakeMessageBoxes final : public MessageBoxes {
  public:
    ~FakeMessageBoxes() override;
    Answer Show(const Message& message) override;
    void WillAnswer(Answer answer) { answers_.push_back(answer); }
    void AnswerUnexpected(bool allow = true) { allowUnexpected_ = allow; }
    // Boxes with only an OK button may come unscripted (the test compares
    // Shown()); a question nobody scripted still fails, so no Yes is given
    // by default to a question the flow should not have asked.
    void AnswerUnexpectedNotices() { allowNotices_ = true; }
    const std::vector<Message>& Shown() const { return shown_; }
    void Clear() { shown_.clear(); }
    // Called as each box appears: what else is on screen at that moment.
    void OnShow(std::function<void(const Message&)> watch) { watch_ = std::move(watch); }

  private:
    std::function<void(const Message&)> watch_;
    std::deque<Answer> answers_;
    std::vector<Message> shown_;
    bool allowUnexpected_ = false;
    bool allowNotices_ = false;
};

class FakeClock final : public Clock {
  public:
    explicit FakeClock(std::chrono::year_month_day today) : today_(today) {}
    std::chrono::year_month_day Today() const override { return today_; }
    DateSetting SetToday(std::chrono::year_month_day day) override;
    void Advance(int days = 1);
    void RefuseSetting(DateSetting why) { refuse_ = why; }
    int SetCalls() const { return setCalls_; }

  private:
    std::chrono::year_month_day today_;
    DateSetting refuse_ = DateSetting::Done;
    int setCalls_ = 0;
};

class FakeClipboard final : public Clipboard {
  public:
    void Clear() override { text_.clear(); }
    void SetText(const std::string& text) override { text_ = text; }
    std::string Text() const override { return text_; }

  private:
    std::string text_;
};

class FakeSettingsStore final : public SettingsStore {
  public:
    std::string Get(const std::string& section, const std::string& key,
                    const std::string& fallback) const override;
    // Stores the value, or refuses every write from FailWrites() on.
    bool Set(const std::string& section, const std::string& key, const std::string& value) override;
    bool Has(const std::string& section, const std::string& key) const;
    // From now on every Set fails and changes nothing, as a read-only store.
    void FailWrites() { failWrites_ = true; }
    const std::map<std::pair<std::string, std::string>, std::string>& Values() const {
        return values_;
    }

  private:
    std::map<std::pair<std::string, std::string>, std::string> values_;
    bool failWrites_ = false;
};

// Gives the scripted numbers in turn, then a fixed sequence from a seed.
class FakeRandom final : public Random {
  public:
    explicit FakeRandom(unsigned seed = 1) : state_(seed) {}
    int Draw(int low, int high) override;
    void WillDraw(int value) { scripted_.push_back(value); }

  private:
    std::deque<int> scripted_;
    unsigned state_;
};

class FakeDrives final : public Drives {
  public:
    FileError Directory(const std::string& drive, std::string& dir) const override;
    void Insert(const std::string& drive, const std::string& dir) { dirs_[drive] = dir; }
    void Eject(const std::string& drive) { dirs_.erase(drive); }

  private:
    std::map<std::string, std::string> dirs_;
};

class FakeHelpViewer final : public HelpViewer {
  public:
    void ShowContents(const std::string& helpFile) override {
        calls_.push_back("contents:" + helpFile);
    }
    void Search(const std::string& helpFile, const std::string& keyword) override {
        calls_.push_back("search:" + helpFile + ":" + keyword);
    }
    void HelpOnHelp() override { calls_.push_back("helponhelp"); }
    void ShowTopic(const std::string& helpFile, const std::string& topic) override {
        calls_.push_back("topic:" + helpFile + ":" + topic);
    }
    const std::vector<std::string>& Calls() const { return calls_; }

  private:
    std::vector<std::string> calls_;
};

class FakeProgress final : public Progress {
  public:
    void Start(int minimum, int maximum, int value) override;
    void Step(int value) override {
        steps_.push_back(value);
        if (cancelAt_ && value >= *cancelAt_) cancel_ = true;
    }
    bool CancelRequested() const override { return cancel_; }
    void Finish() override {
        visible_ = false;
        ++finished_;
    }
    void CancelAt(int value) { cancelAt_ = value; }
    bool Visible() const { return visible_; }
    int Minimum() const { return min_; }
    int Maximum() const { return max_; }
    const std::vector<int>& Steps() const { return steps_; }
    int Starts() const { return starts_; }
    int Finishes() const { return finished_; }

  private:
    int min_ = 0, max_ = 0, starts_ = 0, finished_ = 0;
    bool visible_ = false, cancel_ = false;
    std::optional<int> cancelAt_;
    std::vector<int> steps_;
};

// An in-memory file system. Paths are plain strings; a directory exists when
// it was added or a file lies in it. Failures can be injected: after a given
// number of bytes written, or on any operation on a path.
class MemoryFileSystem final : public FileSystem {
  public:
    FileError Open(const std::string& path, OpenMode mode,
                   std::unique_ptr<ByteFile>& file) override;
    bool Exists(const std::string& path) const override;
    bool IsDirectory(const std::string& path) const override;
    FileError Remove(const std::string& path) override;
    FileError Rename(const std::string& from, const std::string& to) override;
    FileError Copy(const std::string& from, const std::string& to) override;
    std::vector<std::string> List(const std::string& dir, const std::string& suffix) const override;
    std::string CurrentDirectory() const override { return cwd_; }

    void AddDirectory(const std::string& dir) { dirs_.insert(Strip(dir)); }
    void SetCurrentDirectory(const std::string& dir) {
        cwd_ = dir;
        AddDirectory(dir);
    }
    void Put(const std::string& path, std::string bytes) { files_[path] = std::move(bytes); }
    std::string Get(const std::string& path) const;
    std::vector<std::string> AllPaths() const;

    // Every write fails with `error` once `bytes` more bytes have been
    // written (counting from now); the write that crosses the limit writes
    // what fits first.
    void FailWritesAfter(std::size_t bytes, FileError error = FileError::DiskFull);
    // Opening, renaming, copying or removing `path` fails with `error`.
    void FailPath(const std::string& path, FileError error) { failPaths_[path] = error; }
    // The k-th file operation from now (1 = the next) fails once with
    // `error`: an open, read, write, close (the flush), rename, copy or
    // remove. Operations() counts them, so a test can walk k over all the
    // operations of a piece of work.
    void FailOperation(long k, FileError error);
    // The program is killed at the k-th file operation from now: it and every
    // later one fail and change nothing, so the files stay as the kill left
    // them. ClearFailures() is the next start.
    void StopAt(long k) { stopAt_ = operations_ + k; }
    long Operations() const { return operations_; }
    // Renames whose source had been written and not yet closed (flushed):
    // such a swap can leave a renamed but empty file after a power cut.
    const std::vector<std::string>& UnflushedRenames() const { return unflushedRenames_; }
    void ClearFailures();
    // How often `path` was opened, for tests of how a file is read.
    int Opens(const std::string& path) const {
        auto it = opens_.find(path);
        return it == opens_.end() ? 0 : it->second;
    }

    // Used by the memory files.
    FileError ConsumeWrite(std::size_t size, std::size_t& allowed);
    FileError CountOperation();
    void MarkWritten(const std::string& path) { unflushed_.insert(path); }
    void MarkFlushed(const std::string& path) { unflushed_.erase(path); }
    std::map<std::string, std::string>& Files() { return files_; }

  private:
    static std::string Strip(const std::string& dir);
    static std::string DirOf(const std::string& path);
    FileError PathFailure(const std::string& path) const;
    // 53 when the file's directory exists, 76 when it does not.
    FileError MissingPath(const std::string& path) const;

    std::map<std::string, std::string> files_;
    std::set<std::string> dirs_;
    std::map<std::string, FileError> failPaths_;
    std::map<std::string, int> opens_;
    long operations_ = 0;
    long failAt_ = 0;
    long stopAt_ = 0;
    FileError failAtError_ = FileError::None;
    std::set<std::string> unflushed_;
    std::vector<std::string> unflushedRenames_;
    std::optional<std::size_t> writeBudget_;
    FileError writeError_ = FileError::DiskFull;
    std::string cwd_ = "/";
};

// A whole platform of fakes, for tests. `files` defaults to memory; a test
// that needs real files passes its own.
struct FakePlatform {
    FakeMessageBoxes messages;
    FakeClock clock{std::chrono::year_month_day{std::chrono::year{2026}, std::chrono::December,
                                                std::chrono::day{16}}};
    FakeClipboard clipboard;
    FakeSettingsStore settings;
    FakeRandom random;
    MemoryFileSystem memoryFiles;
    FakeDrives drives;
    FakeHelpViewer help;
    FileSystem* files = &memoryFiles;

    Platform Get() {
        return Platform{messages, clock, clipboard, settings, random, *files, drives, help};
    }
};

}  // namespace platform
