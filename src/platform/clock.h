#pragma once

#include <chrono>

#include "platform/file_errors.h"

namespace platform {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::chrono::year_month_day Today() const = 0;
    // Sets the computer's date. May be refused (no privilege): then the
    // result names the failure and nothing changes.
    virtual FileError SetToday(std::chrono::year_month_day day) = 0;
};

}  // namespace platform
