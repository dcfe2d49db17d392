/*
 * Checks the fake printer: a job keeps the text, place, font and colour of what is printed, and
 * the printer can be told to decline or to fail.
 */
#include <gtest/gtest.h>

#include "platform/fake/fake_printer.h"

namespace {

TEST(FakePrinter, JobsRecordTextPlaceFontAndColour) {
    platform::FakePrinter printer;
    std::vector<int> prints;
    printer.onPrint = [&](int n) { prints.push_back(n); };
    // Starts as true so that the check below proves StartJob cleared it.
    bool declined = true;
    auto job = printer.StartJob(declined);
    ASSERT_TRUE(job);
    EXPECT_FALSE(declined);
    job->SetFont({"Arial", true, false, 12});
    job->SetColor(0x00112233);
    EXPECT_DOUBLE_EQ(job->TextWidth("abc"), 0.3);
    EXPECT_DOUBLE_EQ(job->TextHeight(""), 0.2);
    EXPECT_TRUE(job->Print("one\r", false));  // its carriage return ends the line
    EXPECT_TRUE(job->Print("", true));        // an empty line
    EXPECT_TRUE(job->Print("two", false));
    EXPECT_TRUE(job->Print("three", true));
    EXPECT_TRUE(job->NewPage());
    EXPECT_TRUE(job->Print("four", false));
    EXPECT_TRUE(job->End());
    const auto& d = printer.jobs.at(0)->drawn;
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0].text, "one");
    // A line is 0.2 high: the carriage return after "one" moves down to 0.2 and the empty line to
    // 0.4, though the empty text adds no record of its own.
    EXPECT_DOUBLE_EQ(d[1].y, 0.4);
    EXPECT_DOUBLE_EQ(d[2].x, 0.3);  // after "two" on the same line
    EXPECT_EQ(d[3].page, 1);
    EXPECT_DOUBLE_EQ(d[3].y, 0);
    EXPECT_EQ(d[0].font, (core::PrintFont{"Arial", true, false, 12}));
    EXPECT_EQ(d[0].color, 0x00112233u);
    EXPECT_EQ(printer.jobs[0]->ends, 1);
    // Five calls to Print, the empty one included.
    EXPECT_EQ(prints, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(FakePrinter, DeclinesOrFailsWhenTold) {
    platform::FakePrinter printer;
    bool declined = false;
    printer.decline = true;
    EXPECT_FALSE(printer.StartJob(declined));
    EXPECT_TRUE(declined);
    printer.decline = false;
    printer.fail = true;
    EXPECT_FALSE(printer.StartJob(declined));
    EXPECT_FALSE(declined);
    EXPECT_TRUE(printer.jobs.empty());
}

}  // namespace
