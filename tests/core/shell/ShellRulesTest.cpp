// The main window's start-up placement and the password prompt's caption,
// without windows.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/shell/shell_rules.h"
#include "platform/fake/fakes.h"

namespace core {
namespace {

// A fixed screen size, passed to the rule as arguments, makes the centred positions below exact
// numbers.
constexpr long kScreenWidth = 19200;
constexpr long kScreenHeight = 14400;

// Both arrays run in the same order and the test reads them by position. The states are 0 for
// normal, 1 for minimised and 2 for maximised.
struct PlacementCase {
    const char* name;
    std::array<const char*, 5> stored;  // Top, Left, Height, Width, WindowState; nullptr = none
    std::array<long, 5> expected;       // top, left, height, width, state
    bool firstRun;
};

class StartPlacementRule : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(StartPlacementRule, ReadsTheStoreOrWritesTheFirstRun) {
    const PlacementCase& c = GetParam();
    platform::FakeSettingsStore settings;
    // The order must match PlacementCase::stored, since the loop pairs key and value by index.
    const char* keys[] = {"Top", "Left", "Height", "Width", "WindowState"};
    // Counts the keys put in beforehand; the same number afterwards shows that reading added none.
    std::size_t storedCount = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        if (c.stored[i] == nullptr) continue;
        settings.Set("Form", keys[i], c.stored[i]);
        ++storedCount;
    }
    const StartPlacement start = ReadStartPlacement(settings, kScreenWidth, kScreenHeight);
    EXPECT_EQ(start.firstRun, c.firstRun);
    EXPECT_EQ(start.placement.top, c.expected[0]);
    EXPECT_EQ(start.placement.left, c.expected[1]);
    EXPECT_EQ(start.placement.height, c.expected[2]);
    EXPECT_EQ(start.placement.width, c.expected[3]);
    EXPECT_EQ(static_cast<long>(start.placement.state), c.expected[4]);
    // Only a first run writes, and then all five keys.
    EXPECT_EQ(settings.Values().size(), c.firstRun ? std::size_t{5} : storedCount);
    // A first run stores the placement it returns, so the top and left expected here are the same
    // numbers as above.
    if (c.firstRun) {
        EXPECT_EQ(settings.Get("Form", "WindowState", "?"), "2");
        EXPECT_EQ(settings.Get("Form", "Top", "?"), std::to_string(c.expected[0]));
        EXPECT_EQ(settings.Get("Form", "Left", "?"), std::to_string(c.expected[1]));
        EXPECT_EQ(settings.Get("Form", "Height", "?"), "4140");
        EXPECT_EQ(settings.Get("Form", "Width", "?"), "7290");
    }
}

// Centring is (screen - window) / 2: a first run gets top (14400 - 4140) / 2 = 5130 and left
// (19200 - 7290) / 2 = 5955. A left of "Default" centres by the stored width, (19200 - 9000) / 2 =
// 5100. One unreadable value, "30x", discards the other four as well and gives the default size,
// centred and normal in spite of the stored 2. A missing state alone is no first run: it is read
// as maximised and nothing is written.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartPlacementRule,
    ::testing::Values(
        PlacementCase{"FirstRunCentredAndMaximised",
                      {nullptr, nullptr, nullptr, nullptr, nullptr},
                      {(kScreenHeight - 4140) / 2, (kScreenWidth - 7290) / 2, 4140, 7290, 2},
                      true},
        PlacementCase{
            "StoredNormal", {"300", "450", "6000", "9000", "0"}, {300, 450, 6000, 9000, 0}, false},
        PlacementCase{"WideScreenValuesKeptWhole",
                      {"1200", "12000", "9000", "19200", "0"},
                      {1200, 12000, 9000, 19200, 0},
                      false},
        PlacementCase{"MinimisedComesBackNormal",
                      {"300", "450", "6000", "9000", "1"},
                      {300, 450, 6000, 9000, 0},
                      false},
        PlacementCase{"StateMissingIsMaximised",
                      {"300", "450", "6000", "9000", nullptr},
                      {300, 450, 6000, 9000, 2},
                      false},
        PlacementCase{"LeftDefaultCentres",
                      {"300", "Default", "6000", "9000", "0"},
                      {300, (kScreenWidth - 9000) / 2, 6000, 9000, 0},
                      false},
        PlacementCase{"WindowAboveAndLeftOfTheScreen",
                      {"-60", "-45", "6000", "9000", "0"},
                      {-60, -45, 6000, 9000, 0},
                      false},
        PlacementCase{"DamagedValueCentresNormal",
                      {"30x", "450", "6000", "9000", "2"},
                      {(kScreenHeight - 4140) / 2, (kScreenWidth - 7290) / 2, 4140, 7290, 0},
                      false}),
    [](const auto& row) { return std::string(row.param.name); });

// The catalogue is left empty, because the caption for an exported file names no diary.
TEST(ShellRules, PasswordCaptionOfAnExportedFile) {
    DiaryCatalog catalog;
    EXPECT_EQ(PasswordCaption(catalog, PasswordFor::ExportedFile),
              "This Exported Entries file is password protected. Please enter password now.");
}

}  // namespace
}  // namespace core
