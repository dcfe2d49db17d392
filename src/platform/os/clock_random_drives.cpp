#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <random>

#include "platform/os/os_platform.h"

namespace platform {

std::chrono::year_month_day SystemClock::Today() const {
    if (hasFixed_) return fixed_;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                       std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

FileError SystemClock::SetToday(std::chrono::year_month_day day) {
    if (hasFixed_) {
        fixed_ = day;
        return FileError::None;
    }
    // Keep the time of day; change only the date.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_year = static_cast<int>(day.year()) - 1900;
    local.tm_mon = static_cast<int>(static_cast<unsigned>(day.month())) - 1;
    local.tm_mday = static_cast<int>(static_cast<unsigned>(day.day()));
    local.tm_isdst = -1;
    std::time_t target = std::mktime(&local);
    if (target == static_cast<std::time_t>(-1)) return FileError::DeviceIo;
    timespec ts{target, 0};
    if (::clock_settime(CLOCK_REALTIME, &ts) != 0) return FromErrno(errno);
    return FileError::None;
}

int ClockSeededRandom::Draw(int low, int high) {
    // Seeded afresh before every draw, from the clock and a counter, so two
    // draws in the same tick still differ.
    auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seq{static_cast<unsigned long>(ticks), ++draws_,
                      static_cast<unsigned long>(std::random_device{}())};
    std::mt19937 gen(seq);
    std::uniform_int_distribution<int> dist(low, high);
    return dist(gen);
}

FileError SettingsDrives::Directory(const std::string& drive, std::string& dir) const {
    std::string d = settings_.Get("Drives", drive, "");
    if (d.empty()) return FileError::DiskNotReady;
    std::string probe = d;
    if (probe.back() != '/') probe += '/';
    // A directory that is not there is a drive without a disk.
    if (::access(probe.c_str(), F_OK) != 0) return FileError::DiskNotReady;
    dir = probe;
    return FileError::None;
}

}  // namespace platform
