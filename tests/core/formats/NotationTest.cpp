/*
 * Checks the notation that carries characters outside Windows-1252 through stored text, and the
 * reading of dates from heading lines. ToStoredKeeping turns UTF-8 into Windows-1252, writes a
 * character that has no byte there as U+ and hex digits in guillemets, and lists it in kept;
 * ToUtf8Restoring turns such notations back. A text must survive both steps unchanged, so a
 * spelling the first would not write is left alone by the second.
 */
#include <gtest/gtest.h>

#include "core/formats/notation.h"
#include "core/formats/open_entry.h"

namespace core {
namespace {

struct Way {
    const char* name;
    std::string utf8;
    std::string stored;  // Windows-1252
    // The characters that became notations, in UTF-8, once each in order of first appearance: the
    // Emoji row holds its character twice and lists it once.
    std::vector<std::string> kept;
};
class NotationWay : public ::testing::TestWithParam<Way> {};

TEST_P(NotationWay, InAndBackOut) {
    std::vector<std::string> kept;
    std::optional<std::string> stored = ToStoredKeeping(GetParam().utf8, kept);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, GetParam().stored);
    EXPECT_EQ(kept, GetParam().kept);
    EXPECT_EQ(ToUtf8Restoring(*stored), GetParam().utf8);
}

// The Emoji literals are split because \x takes every hex digit that follows, so \x80 and b would
// run together. U+00E9 in guillemets is not read as a notation, since that letter has its own
// Windows-1252 byte, E9; U+1F6 has too few digits.
INSTANTIATE_TEST_SUITE_P(
    Texts, NotationWay,
    ::testing::Values(Way{"Plain", "caf\xC3\xA9 \xE2\x82\xAC", "caf\xE9 \x80", {}},
                      Way{"Emoji",
                          "a\xF0\x9F\x98\x80"
                          "b\xF0\x9F\x98\x80",
                          "a\xABU+1F600\xBB"
                          "b\xABU+1F600\xBB",
                          {"\xF0\x9F\x98\x80"}},
                      Way{"FourDigits",
                          "\xE4\xB8\xAD\xE2\x9C\x93",
                          "\xABU+4E2D\xBB\xABU+2713\xBB",
                          {"\xE4\xB8\xAD", "\xE2\x9C\x93"}},
                      // Guillemets of the user's own stay what they are.
                      Way{"OwnGuillemets",
                          "\xC2\xAB"
                          "U+00E9\xC2\xBB \xC2\xAB"
                          "U+1F6\xC2\xBB",
                          "\xABU+00E9\xBB \xABU+1F6\xBB",
                          {}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Notation, RefusesBrokenUtf8AndLeavesOtherSpellingsAlone) {
    std::vector<std::string> kept;
    // F0 announces four bytes and two are there; the whole text is refused, the good start
    // included.
    EXPECT_FALSE(ToStoredKeeping("ok \xF0\x9F", kept));
    // Small hex digits, a leading zero too many, a surrogate: not ours.
    EXPECT_EQ(ToUtf8Restoring("\xABU+1f600\xBB"), "\xC2\xABU+1f600\xC2\xBB");
    // The guillemets are still recoded, from the one byte AB to C2 AB; only the spelling between
    // them stays.
    EXPECT_EQ(ToUtf8Restoring("\xABU+01F600\xBB"), "\xC2\xABU+01F600\xC2\xBB");
    EXPECT_EQ(ToUtf8Restoring("\xABU+D800\xBB"), "\xC2\xABU+D800\xC2\xBB");
}

struct Heading {
    const char* text;
    // A further spelling to accept; the rows with an empty one show what is read without it.
    const char* pattern;
    const char* iso;  // empty: no date
};
class HeadingDate : public ::testing::TestWithParam<Heading> {};

TEST_P(HeadingDate, ReadsWhatExportsAndPeopleWrite) {
    std::optional<Date> d = ParseHeadingDate(GetParam().text, GetParam().pattern);
    // The failure message may dereference d, as it is built only when d holds a date.
    if (*GetParam().iso == '\0') {
        EXPECT_FALSE(d) << IsoDate(*d);
    } else {
        ASSERT_TRUE(d);
        EXPECT_EQ(IsoDate(*d), GetParam().iso);
    }
}

// An ISO date in parentheses at the end counts whatever stands before it, even when the pattern
// does not fit the line. No date comes from a day that does not exist (2026-02-30), a missing
// year, or words after a written-out date.
INSTANTIATE_TEST_SUITE_P(
    Lines, HeadingDate,
    ::testing::Values(Heading{"Wednesday, December 16, 2026 (2026-12-16)", "", "2026-12-16"},
                      Heading{"anything at all (2026-02-28)", "mm/dd/yy", "2026-02-28"},
                      Heading{"  2026-12-16 ", "", "2026-12-16"},
                      Heading{"12-16-2026", "", "2026-12-16"},
                      Heading{"Wednesday, December 16, 2026", "", "2026-12-16"},
                      Heading{"wed, dec 16, 2026", "ddd, mmm d, yyyy", "2026-12-16"},
                      Heading{"16.12.26", "dd.mm.yy", "2026-12-16"}, Heading{"2026-02-30", "", ""},
                      Heading{"December 16", "", ""}, Heading{"Notes", "", ""},
                      Heading{"Wednesday, December 16, 2026 and more", "", ""}));

}  // namespace
}  // namespace core
