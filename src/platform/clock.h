#pragma once

#include <chrono>

namespace platform {

// How a request to set the computer's date ended. Anything but Done leaves
// the date as it was.
enum class DateSetting {
    Done,
    NotPermitted,   // the system refused: no administrator's consent
    AutomaticSync,  // the date is kept from the network
    NoService,      // no date service to ask
    Failed,         // the service answered with another failure
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::chrono::year_month_day Today() const = 0;
    // Sets the computer's date (the day only; the time of day stays).
    virtual DateSetting SetToday(std::chrono::year_month_day day) = 0;
};

}  // namespace platform
