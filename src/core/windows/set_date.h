#pragma once

#include "core/common/date.h"
#include "core/common/status.h"
#include "platform/clock.h"
#include "platform/messages.h"

namespace core {

enum class DateChangeCode { None = 0, Declined, NotPermitted, AutomaticSync, NoService, Failed };

// The confirmation shared by both date commands: asks whether the date is to
// change from today to `picked`; Yes asks the clock. Ok when the date
// changed; a refusal carries the message to show ("Nothing changed." after
// No, or why the system kept its date).
Status ConfirmAndSetDate(platform::MessageBoxes& boxes, platform::Clock& clock, const Date& picked);

// The message for a date the system did not set.
platform::Message DateRefusalMessage(platform::DateSetting why);

}  // namespace core
