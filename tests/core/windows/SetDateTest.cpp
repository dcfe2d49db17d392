/*
 * Checks how the computer's date is changed after a question to the user, with fakes in place of
 * the message boxes and the clock. A scripted answer is queued first, then the date change runs
 * against the fakes, and the test reads back the returned status, the box that was shown, the
 * number of attempts to set the clock and the day it ends on.
 */
#include <gtest/gtest.h>

#include "core/common/date.h"
#include "core/windows/set_date.h"
#include "platform/fake/fakes.h"

namespace {

using platform::Answer;
using platform::DateSetting;

TEST(ConfirmAndSetDate, AsksWithBothDatesAndSetsOnYes) {
    platform::FakePlatform fake;  // today is 12-16-2026
    fake.messages.WillAnswer(Answer::Yes);
    const core::Status s =
        core::ConfirmAndSetDate(fake.messages, fake.clock, core::Date(2027, 1, 2));
    EXPECT_TRUE(s.Ok());
    ASSERT_EQ(fake.messages.Shown().size(), 1u);
    const platform::Message& asked = fake.messages.Shown()[0];
    // The question writes dates as month-day-year with leading zeros, so January 2 of 2027 reads
    // 01-02-2027.
    EXPECT_EQ(asked.text,
              "You are about to change your computer's date from 12-16-2026 to 01-02-2027.\r\n\r\n"
              "Are you sure?");
    EXPECT_EQ(asked.title, "Are You Sure?");
    EXPECT_EQ(asked.icon, platform::Icon::Information);
    EXPECT_EQ(asked.buttons, platform::Buttons::YesNo);
    EXPECT_EQ(core::Date(fake.clock.Today()), core::Date(2027, 1, 2));
}

TEST(ConfirmAndSetDate, NoOrARefusingSystemLeavesTheDate) {
    struct Case {
        Answer answer;
        DateSetting system;
        core::DateChangeCode code;
        const char* text;
        int setCalls;
    };
    // The system's reply in the first row plays no part: a No ends the work before the clock is
    // asked, hence 0 calls. In the other rows the clock is asked once, and its reply picks the
    // code and the text.
    const Case cases[] = {
        {Answer::No, DateSetting::Done, core::DateChangeCode::Declined, "Nothing changed.", 0},
        {Answer::Yes, DateSetting::NotPermitted, core::DateChangeCode::NotPermitted,
         "Your computer's date was not changed: the system did not allow it. Changing the date "
         "needs an administrator's permission.",
         1},
        {Answer::Yes, DateSetting::AutomaticSync, core::DateChangeCode::AutomaticSync,
         "Your computer's date was not changed: it is set automatically from the network "
         "(automatic time synchronisation is on). Turn that off in your system's date and time "
         "settings to set the date yourself.",
         1},
        {Answer::Yes, DateSetting::NoService, core::DateChangeCode::NoService,
         "Your computer's date was not changed: this system offers no date service that Quillmark "
         "can ask (systemd's time service, timedatectl, was not found).",
         1},
        {Answer::Yes, DateSetting::Failed, core::DateChangeCode::Failed,
         "Your computer's date was not changed: the system's date service reported a failure.", 1},
    };
    for (const Case& c : cases) {
        platform::FakePlatform fake;
        fake.messages.WillAnswer(c.answer);
        fake.clock.RefuseSetting(c.system);
        const core::Status s =
            core::ConfirmAndSetDate(fake.messages, fake.clock, core::Date(2026, 12, 15));
        EXPECT_EQ(s.kind, core::StatusKind::Refused);
        EXPECT_EQ(s.code, c.code);
        EXPECT_EQ(s.message.text, c.text);
        EXPECT_EQ(s.message.title, "Date Not Set");
        EXPECT_EQ(fake.clock.SetCalls(), c.setCalls);
        // The requested day is the 15th, so still finding the 16th proves that the clock did not
        // move.
        EXPECT_EQ(core::Date(fake.clock.Today()), core::Date(2026, 12, 16));
    }
}

}  // namespace
