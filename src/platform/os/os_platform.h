#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/settings_store.h"

namespace platform {

// Files through POSIX calls; new files are private to their owner.
class PosixFileSystem final : public FileSystem {
  public:
    FileError Open(const std::string& path, OpenMode mode,
                   std::unique_ptr<ByteFile>& file) override;
    bool Exists(const std::string& path) const override;
    bool IsDirectory(const std::string& path) const override;
    FileError Remove(const std::string& path) override;
    FileError RemoveOwnFile(const std::string& path) override;
    FileError Rename(const std::string& from, const std::string& to) override;
    FileError Copy(const std::string& from, const std::string& to) override;
    std::vector<std::string> List(const std::string& dir, const std::string& suffix) const override;
    std::string CurrentDirectory() const override;
};

// The system clock. A fixed day (the tools' --today) overrides it. The date
// is set by systemd's time service, asked through its command-line client
// (which brings up the administrator's consent); `dateTool` names that
// client by its absolute path and exists for tests, which give a stand-in
// that sets nothing.
class SystemClock final : public Clock {
  public:
    explicit SystemClock(std::string dateTool = kDateTool) : dateTool_(std::move(dateTool)) {}
    std::chrono::year_month_day Today() const override;
    DateSetting SetToday(std::chrono::year_month_day day) override;
    void FixToday(std::chrono::year_month_day day) {
        fixed_ = day;
        hasFixed_ = true;
    }

    // Where the system installs the date service's client; never looked up
    // through PATH, which the user's environment may point anywhere.
    static constexpr const char* kDateTool = "/usr/bin/timedatectl";

  private:
    std::string dateTool_;
    std::chrono::year_month_day fixed_{};
    bool hasFixed_ = false;
};

// What the date service's answer means: the exit status of its client
// (-1 when it could not be started) and what it printed.
DateSetting ClassifyDateAnswer(int exitStatus, const std::string& output);

// Runs the program named by its absolute path in argv[0] with its arguments
// (no shell, no PATH search), standard input empty, standard output and error
// collected in `output`. It gets a minimal environment of its own (a system
// PATH, the C locale, the time zone), never the program's, which may hold a
// password. The exit status, or -1 when the program could not be run.
int RunProgram(const std::vector<std::string>& argv, std::string& output);

class ClockSeededRandom final : public Random {
  public:
    int Draw(int low, int high) override;

  private:
    unsigned long draws_ = 0;
};

// Where the mounted removable drives are found: the kernel's mount table,
// the block devices' tree, and the folders under which the desktop mounts
// the user's sticks and cards by itself (each ending in "/").
struct MountSources {
    std::string mountInfo = "/proc/self/mountinfo";
    std::string sysfs = "/sys";
    std::vector<std::string> mediaDirs;

    // This system's, with the media folders of the user running the process.
    static MountSources System();
};

// The mount points of the removable drives that are mounted, in the order of
// the mount table, each once: a mount whose block device (or the disk it is a
// partition of) is removable, or one below a media folder; never one on the
// disk that holds the root of the file system (a system started from a
// stick). An unreadable table gives none.
std::vector<std::string> RemovableMounts(const MountSources& sources);

// Drives "A:" and "B:": each is the directory the settings store names for it
// (section "Drives"), when it names one; otherwise "A:" is the first mounted
// removable drive and "B:" the second. Looked up at every use, so a stick put
// in while the program runs is found.
class SettingsDrives final : public Drives {
  public:
    explicit SettingsDrives(const SettingsStore& settings)
        : SettingsDrives(settings, MountSources::System()) {}
    SettingsDrives(const SettingsStore& settings, MountSources sources)
        : settings_(settings), sources_(std::move(sources)) {}
    FileError Directory(const std::string& drive, std::string& dir) const override;

  private:
    const SettingsStore& settings_;
    MountSources sources_;
};

}  // namespace platform
