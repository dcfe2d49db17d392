/*
 * Asks the user before the computer's date is changed, passes the wish to the clock and turns its
 * answer into a Status. The clock is called only after Yes, and each way of not changing the date
 * comes back as a refusal with its own code and message, which the caller shows.
 */
#include "core/windows/set_date.h"

#include "core/windows/messages.h"

namespace core {

namespace t = windows_text;
using platform::DateSetting;

platform::Message DateRefusalMessage(DateSetting why) {
    std::string_view text = t::kDateFailed;
    platform::Icon icon = platform::Icon::Exclamation;
    switch (why) {
        // Both keep the general failure text set above.
        case DateSetting::Done:
        case DateSetting::Failed:
            break;
        case DateSetting::NotPermitted:
            text = t::kDateRefused;
            break;
        case DateSetting::AutomaticSync:
            text = t::kDateAutomatic;
            // Automatic time is a setting and not an error, so the milder icon is used.
            icon = platform::Icon::Information;
            break;
        case DateSetting::NoService:
            text = t::kDateNoService;
            break;
    }
    return {std::string(text), std::string(t::kDateNotSetTitle), icon, platform::Buttons::Ok};
}

Status ConfirmAndSetDate(platform::MessageBoxes& boxes, platform::Clock& clock,
                         const Date& picked) {
    const std::string today = Date(clock.Today()).ToStored();
    // Compared with Yes and not with No, so any other answer also leaves the date alone.
    if (boxes.Show(t::DateQuestion(today, picked.ToStored())) != platform::Answer::Yes)
        return Status::Refusal(DateChangeCode::Declined, t::NothingChanged());
    const DateSetting result = clock.SetToday(picked.Ymd());
    switch (result) {
        case DateSetting::Done:
            return Status::Success();
        case DateSetting::NotPermitted:
            return Status::Refusal(DateChangeCode::NotPermitted, DateRefusalMessage(result));
        case DateSetting::AutomaticSync:
            return Status::Refusal(DateChangeCode::AutomaticSync, DateRefusalMessage(result));
        case DateSetting::NoService:
            return Status::Refusal(DateChangeCode::NoService, DateRefusalMessage(result));
        case DateSetting::Failed:
            // Leaves the switch for the general failure below, which also catches a value outside
            // the enum.
            break;
    }
    return Status::Refusal(DateChangeCode::Failed, DateRefusalMessage(result));
}

}  // namespace core
