#pragma once

#include "core/common/date.h"

namespace platform {

// Month and weekday names of the user's language settings for date
// patterns, the calendar and printouts; English when the locale is C or
// English, or when a name cannot be held in the diaries' code page.
const core::Date::Names& LocaleDateNames();

}  // namespace platform
