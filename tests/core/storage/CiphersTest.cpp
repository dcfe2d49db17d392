/*
 * Pins down the two character-shift ciphers of the storage core and the key generator with
 * hand-worked values. The header cipher adds two-digit offsets read from a 60-digit table and
 * leaves blanks as they are. The entry cipher trims its text, then adds 30 key values in turn, to
 * blanks and line breaks inside it too. Neither wraps past 0 or 255: one character that does not
 * fit makes the whole call fail. The key tests read a generated key back through the parser that
 * also supplies the entry cipher tests.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/storage/ciphers.h"
#include "core/storage/messages.h"
#include "storage_fixture.h"

namespace {

using namespace storage_test;
namespace msg = core::storage_messages;

// Offsets at positions 2, 4, ... are 23, 45, 67, 89, 1, 23, ...; at 1, 3,
// ... they are 12, 34, 56, 78, 90, 12, ...; position 29 reads "90".
constexpr std::string_view kTable = "123456789012345678901234567890000000000000000000000000000000";

// Position p counts from 1 and names two neighbouring digits, so the pairs overlap: p = 2 reads
// "23" and p = 3 reads "34". With 60 digits p may go up to 59, as the pair needs one more digit
// behind it.
int TableOffset(int p) { return (kTable[p - 1] - '0') * 10 + (kTable[p] - '0'); }

// ---- HeaderCipher

struct Known {
    const char* name;
    std::string plain;
    std::string enciphered;
};
class HeaderCipherKnown : public ::testing::TestWithParam<Known> {};

TEST_P(HeaderCipherKnown, EnciphersAndDeciphers) {
    auto out = core::HeaderEncipher(GetParam().plain, kTable);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(*out, GetParam().enciphered);
    EXPECT_EQ(core::HeaderDecipher(GetParam().enciphered, kTable), GetParam().plain);
}

// Letters works out as 65 + 23 = 88 'X', 65 + 45 = 110 'n', 65 + 67 = 132 and 65 + 89 = 154. In
// BlankInside the blank is kept but still uses up the offset 45, so the second A gets 67.
INSTANTIATE_TEST_SUITE_P(
    Table, HeaderCipherKnown,
    ::testing::Values(Known{"Empty", "", ""}, Known{"Blanks", "     ", "     "},
                      Known{"Letters", "AAAA", "Xn\x84\x9A"}, Known{"BlankInside", "A A", "X \x84"},
                      Known{"Digits", "01",
                            std::string{static_cast<char>('0' + 23), static_cast<char>('1' + 45)}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(HeaderCipher, PositionsRunEvenThenOddOverAndOver) {
    std::string plain(60, 'A');
    plain[20] = ' ';  // a blank still moves the position on
    auto out = core::HeaderEncipher(plain, kTable);
    ASSERT_TRUE(out.has_value());
    for (int i = 1; i <= 60; ++i) {
        if (i == 21) {
            EXPECT_EQ((*out)[20], ' ');
            continue;
        }
        // The even positions 2 to 28 serve once, for characters 1 to 14; from character 15 on, the
        // odd positions 1 to 29 repeat every 15 characters. So character 15 takes position 1,
        // character 29 position 29 and character 30 position 1 again.
        int p = i <= 14 ? 2 * i : 2 * ((i - 15) % 15) + 1;
        EXPECT_EQ(static_cast<unsigned char>((*out)[static_cast<std::size_t>(i - 1)]),
                  'A' + TableOffset(p))
            << "character " << i;
    }
    EXPECT_EQ(static_cast<unsigned char>((*out)[28]), 'A' + 90);  // 29th: position 29
    EXPECT_EQ(core::HeaderDecipher(*out, kTable), plain);
}

TEST(HeaderCipher, FailsInsteadOfWrappingAround) {
    EXPECT_FALSE(core::HeaderEncipher("\xF0", kTable).has_value());  // 240 + 23
    EXPECT_TRUE(core::HeaderEncipher("\xE8", kTable).has_value());   // 232 + 23 = 255
    EXPECT_EQ(core::HeaderDecipher("\x16", kTable), "Something");    // 22 - 23
    // 23 - 23 = 0 still fits, so a NUL is a proper result. The expected string needs its explicit
    // length, since a "\0" literal would become an empty string.
    EXPECT_EQ(core::HeaderDecipher("\x17", kTable), std::string(1, '\0'));
    EXPECT_EQ(core::HeaderDecipher("AAAAA\x05", kTable), "Something");
    EXPECT_EQ(core::kDecipherFailed, "Something");
}

TEST(HeaderCipher, RoundTripOfAWholeHeader) {
    std::string header = core::Trim(NewHeaderText());
    auto out = core::HeaderEncipher(header, core::BuiltInHeaderTable());
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->size(), header.size());
    EXPECT_NE(*out, header);
    EXPECT_EQ(core::HeaderDecipher(*out, core::BuiltInHeaderTable()), header);
}

// ---- EntryCipher

core::EntryKeyValues Key(std::vector<int> values = {}) {
    return core::KeyValuesFromHeader(KeyText(values));
}

// Trimming comes before the key is applied: with the two blanks left in, 'a' would meet key value
// 3 and not 1. Character i takes key value (i - 1) % 30 + 1.
TEST(EntryCipher, KnownValuesAndKeyCycle) {
    auto key = Key();  // 1, 2, ..., 30
    EXPECT_EQ(core::EntryEncipherText("abc", key).text, "bdf");
    EXPECT_EQ(core::EntryEncipherText("  abc  ", key).text, "bdf");
    std::string plain(60, 'A');
    auto out = core::EntryEncipherText(plain, key);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.text[29], 'A' + 30);
    EXPECT_EQ(out.text[30], 'A' + 1);   // 31st: key value 1 again
    EXPECT_EQ(out.text[59], 'A' + 30);  // 60th: key value 30
    EXPECT_EQ(core::EntryDecipherText(out.text, key).text, plain);
    EXPECT_EQ(core::EntryEncipherText("", key).text, "");
    EXPECT_TRUE(core::EntryEncipherText("", key).ok);
    EXPECT_EQ(core::EntryDecipherText("", key).text, "");
}

TEST(EntryCipher, BlanksAndLineBreaksInsideAreTransformed) {
    auto key = Key();
    EXPECT_EQ(core::EntryEncipherText("a b", key).text, std::string("b") + char(' ' + 2) + "e");
    EXPECT_EQ(core::EntryEncipherText("a\r\nb", key).text,
              std::string("b") + char('\r' + 2) + char('\n' + 3) + "f");
}

TEST(EntryCipher, FailsInsteadOfWrappingAround) {
    auto key = Key({10});
    auto out = core::EntryEncipherText(" \xFA ", key);  // 250 + 10
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.text, "\xFA");                           // the trimmed input
    EXPECT_TRUE(core::EntryEncipherText("\xF5", key).ok);  // 245 + 10 = 255

    // 'A' alone would decipher to '@', yet the failed call returns the text as it stood, without
    // the blanks at its end, and no half-deciphered mix.
    auto back = core::EntryDecipherText("A\x05  ", Key({1, 6}));  // 5 - 6
    EXPECT_FALSE(back.ok);
    EXPECT_EQ(back.text, "A\x05");
}

// A control character at either end that meets the key value turning it
// into a blank (LF + 22, CR + 19, TAB + 23) would be lost to the readers'
// trimming and shift every later character onto the wrong key value.
struct EdgeCase {
    const char* name;
    std::string text;
    std::vector<int> key;
    std::string readBack;
};
class EntryCipherEdges : public ::testing::TestWithParam<EdgeCase> {};

// The text expected back lacks the control characters at its ends because the encipher drops them
// before it applies the key, so in LeadingLf 'H' itself meets the value 22. Inside the text they
// stay: a stored blank between other characters survives the trim.
TEST_P(EntryCipherEdges, ReadsBackAsWrittenThroughTheReadersTrim) {
    auto key = Key(GetParam().key);
    auto stored = core::EntryEncipherText(GetParam().text, key);
    ASSERT_TRUE(stored.ok);
    // As a record holds it: padded with blanks, then trimmed by the reader.
    std::string record = core::Trim(core::PadRight(stored.text, 200));
    auto back = core::EntryDecipherText(record, key);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.text, GetParam().readBack);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EntryCipherEdges,
    ::testing::Values(EdgeCase{"LeadingLf", "\nHello", {22}, "Hello"},
                      EdgeCase{"LeadingCrLf", "\r\nHello", {19, 22}, "Hello"},
                      EdgeCase{"LeadingTab", "\tHello", {23}, "Hello"},
                      EdgeCase{"TrailingLf", "Hello\n", {1, 1, 1, 1, 1, 22}, "Hello"},
                      EdgeCase{"TrailingCrLf", "Hi\r\n", {1, 1, 19, 22}, "Hi"},
                      EdgeCase{"TrailingTab", "Hey\t  ", {1, 1, 1, 23}, "Hey"},
                      EdgeCase{"InsideLf", "Hi\nthere", {1, 1, 22}, "Hi\nthere"},
                      EdgeCase{"InsideTabBeforeEnd", "a\tb", {1, 23}, "a\tb"},
                      EdgeCase{"SecondCharBecomesBlank", "x\ny", {1, 22}, "x\ny"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(EntryCipher, RandomTextsSurviveStorage) {
    std::mt19937 gen(1996);
    std::uniform_int_distribution<int> keyValue(1, 60);
    // Codes stop at 190 and key values at 60, so the highest sum is 250 and the encipher cannot
    // fail here for want of room.
    std::uniform_int_distribution<int> ch(0, 190);
    std::uniform_int_distribution<int> len(0, 80);
    for (int round = 0; round < 500; ++round) {
        std::vector<int> values;
        for (int k = 0; k < 30; ++k) values.push_back(keyValue(gen));
        auto key = Key(values);
        std::string text;
        int n = len(gen);
        for (int i = 0; i < n; ++i) {
            int c = ch(gen);
            // About a third of the draws turn into CR, LF, tab or blank, which often puts one at
            // an end: 6 is divisible by 3 and 6 % 4 = 2 picks the tab, while 65 stays 'A'.
            text += static_cast<char>(c % 3 == 0 ? "\r\n\t "[c % 4] : c);
        }
        std::string expected = text;
        // The cast matters where char is signed: codes from 128 up would be negative, count as
        // below a blank and be stripped by mistake.
        while (!expected.empty() && static_cast<unsigned char>(expected.front()) <= ' ')
            expected.erase(0, 1);
        while (!expected.empty() && static_cast<unsigned char>(expected.back()) <= ' ')
            expected.pop_back();
        auto stored = core::EntryEncipherText(text, key);
        ASSERT_TRUE(stored.ok);
        auto back = core::EntryDecipherText(core::Trim(core::PadRight(stored.text, 100)), key);
        ASSERT_TRUE(back.ok);
        ASSERT_EQ(back.text, expected) << "round " << round;
    }
}

// ---- EntryKey

class RecordingRandom final : public platform::Random {
  public:
    // Notes the range first, so the n-th call returns the n-th value; a call beyond the values
    // supplied throws from at() and fails the test.
    int Draw(int low, int high) override {
        ranges.emplace_back(low, high);
        return values.at(ranges.size() - 1);
    }
    std::vector<int> values;
    std::vector<std::pair<int, int>> ranges;
};

TEST(EntryKey, ThirtyDrawsFromOneTo60AsTwoDigits) {
    RecordingRandom random;
    for (int k = 0; k < 30; ++k) random.values.push_back(k == 0 ? 7 : k == 1 ? 60 : 1);
    std::string key = core::GenerateEntryKey(random);
    ASSERT_EQ(key.size(), 60u);
    EXPECT_EQ(key.substr(0, 6), "076001");
    EXPECT_EQ(random.ranges.size(), 30u);
    for (auto r : random.ranges) EXPECT_EQ(r, std::make_pair(1, 60));
    // The X characters behind the 60 digits must not disturb the parse. Values are indexed from 1,
    // so the draws 7 and 60 land in values[1] and values[2].
    auto values = core::KeyValuesFromHeader(key + "XXXXXXXXXX");
    EXPECT_EQ(values[1], 7);
    EXPECT_EQ(values[2], 60);
    EXPECT_EQ(values[30], 1);
}

TEST(EntryKey, FromFakeRandomEveryValueInRange) {
    platform::FakeRandom random(42);
    std::string key = core::GenerateEntryKey(random);
    ASSERT_EQ(key.size(), 60u);
    auto values = core::KeyValuesFromHeader(key);
    for (std::size_t k = 1; k <= 30; ++k) {
        EXPECT_GE(values[k], 1);
        EXPECT_LE(values[k], 60);
        EXPECT_EQ(key.substr(2 * k - 2, 2), core::ZeroPad(values[k], 2));
    }
}

}  // namespace
