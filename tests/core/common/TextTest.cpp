/*
 * Pins down the small text helpers, the conversion between Windows-1252 and UTF-8, and the reading
 * and formatting of dates. The tests share no state; each passes literals to a function and
 * compares the result, with bad input expected to give an empty optional or, for numbers, 0.
 */
#include <gtest/gtest.h>

#include "core/common/cp1252.h"
#include "core/common/date.h"
#include "core/common/text.h"

namespace core {

TEST(Text, NumberValueReadsDigitsIgnoringBlanks) {
    EXPECT_EQ(NumberValue("1082 "), 1082);
    EXPECT_EQ(NumberValue("01082"), 1082);
    EXPECT_EQ(NumberValue("  12"), 12);
    EXPECT_EQ(NumberValue("XXXX"), 0);
    // Reading stops at the first character that is neither a digit nor a blank, so the 3 after
    // "ab" is not joined on to make 123.
    EXPECT_EQ(NumberValue("12ab3"), 12);
}

TEST(Text, TrimTouchesOnlyBlanks) {
    // The last blank goes, but trimming halts at the line feed before it, so the line break stays.
    EXPECT_EQ(Trim("  a b \r\n "), "a b \r\n");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(ZeroPad(7, 5), "00007");
    EXPECT_EQ(ZeroPad(123456, 5), "123456");
}

TEST(Text, ProperCaseCapitalisesEveryWord) {
    EXPECT_EQ(ProperCase("mary jones"), "Mary Jones");
    EXPECT_EQ(ProperCase("mARY  o'neil"), "Mary  O'neil");
    EXPECT_TRUE(EqualsNoCase("ÉCOLE",
                             "\xe9"
                             "cole") == false);  // UTF-8 input is not Windows-1252
    // The literals are split because a hex escape takes in each hex digit that follows it, and C
    // is one.
    EXPECT_TRUE(
        EqualsNoCase("\xc9"
                     "COLE",
                     "\xe9"
                     "cole"));
}

TEST(Cp1252, RoundTripsEveryDefinedByte) {
    std::string all;
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    auto utf8 = Cp1252ToUtf8(all);
    auto back = Utf8ToCp1252(utf8);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, all);
}

TEST(Cp1252, RefusesCharactersOutsideTheCodePage) {
    std::string bad;
    EXPECT_FALSE(Utf8ToCp1252("snow \xe2\x98\x83 man", &bad).has_value());
    EXPECT_EQ(bad, "\xe2\x98\x83");
    EXPECT_EQ(*Utf8ToCp1252("\xe2\x82\xac"), "\x80");  // the euro sign
    EXPECT_FALSE(Utf8ToCp1252("cut \xe2\x82").has_value());
    // C0 AF and, below, E0 80 AF are longer spellings of a plain slash, which UTF-8 allows only as
    // one byte.
    EXPECT_FALSE(Utf8ToCp1252("overlong \xc0\xaf").has_value());
    EXPECT_FALSE(Utf8ToCp1252("\xe0\x80\xaf").has_value());
}

TEST(Cp1252, LineBreaks) {
    EXPECT_EQ(ToCrLf("a\nb\r\nc"), "a\r\nb\r\nc");
    EXPECT_EQ(ToLf("a\r\nb\r\n"), "a\nb\n");
}

TEST(Date, ReadsMonthFirst) {
    auto d = Date::Parse("08-02-1996");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Month(), 8u);
    EXPECT_EQ(d->Day(), 2u);
    EXPECT_EQ(d->ToStored(), "08-02-1996");
    EXPECT_FALSE(Date::Parse("02-30-1996"));
    EXPECT_FALSE(Date::Parse("XXXXXXXXXX"));
    EXPECT_FALSE(Date::Parse(""));
    EXPECT_TRUE(Date::Parse("02-29-1996"));
    // 1900 divides by 100 but not by 400, so it is no leap year, while 1996 is.
    EXPECT_FALSE(Date::Parse("02-29-1900"));
}

TEST(Date, FormatsWithTheDiaryPattern) {
    Date d(1996, 3, 5);
    EXPECT_EQ(d.Format("dddd, mmmm d, yyyy"), "Tuesday, March 5, 1996");
    EXPECT_EQ(d.Format("m-d-yyyy"), "3-5-1996");
    EXPECT_EQ(d.Format("ddd mmm dd, yyyy"), "Tue Mar 05, 1996");
    EXPECT_EQ(d.Format("mm/dd/yy"), "03/05/96");
    EXPECT_TRUE(Date(1996, 3, 5) < Date(1996, 12, 1));
}

}  // namespace core
