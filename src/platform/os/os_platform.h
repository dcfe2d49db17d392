#pragma once

#include <memory>
#include <string>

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
    FileError Rename(const std::string& from, const std::string& to) override;
    FileError Copy(const std::string& from, const std::string& to) override;
    std::vector<std::string> List(const std::string& dir, const std::string& suffix) const override;
    std::string CurrentDirectory() const override;
};

// The system clock. A fixed day (the tools' --today) overrides it.
class SystemClock final : public Clock {
  public:
    std::chrono::year_month_day Today() const override;
    FileError SetToday(std::chrono::year_month_day day) override;
    void FixToday(std::chrono::year_month_day day) {
        fixed_ = day;
        hasFixed_ = true;
    }

  private:
    std::chrono::year_month_day fixed_{};
    bool hasFixed_ = false;
};

class ClockSeededRandom final : public Random {
  public:
    int Draw(int low, int high) override;

  private:
    unsigned long draws_ = 0;
};

// Drives "A:" and "B:" as directories named in the settings store, section
// "Drives".
class SettingsDrives final : public Drives {
  public:
    explicit SettingsDrives(const SettingsStore& settings) : settings_(settings) {}
    FileError Directory(const std::string& drive, std::string& dir) const override;

  private:
    const SettingsStore& settings_;
};

}  // namespace platform
