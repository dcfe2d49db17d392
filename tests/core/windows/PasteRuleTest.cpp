/*
 * Checks where ApplyPasteRule puts the trimmed clipboard text and which caret position it returns,
 * one row of text, caret and clipboard at a time.
 */
#include <gtest/gtest.h>

#include "core/windows/paste_rule.h"

namespace core {
namespace {

struct PasteCase {
    const char* name;
    const char* text;
    std::size_t caret;
    const char* clipboard;
    const char* expectedText;
    // At the end of the text this is the new length. Elsewhere it is caret + inserted length + 1,
    // as in 3 + 2 + 1 = 6, and a blank clipboard still moves it by that 1. The end is decided
    // first: an empty text with caret 0 gives 2, not 3.
    std::size_t expectedCaret;
};

class PasteRule : public ::testing::TestWithParam<PasteCase> {};

TEST_P(PasteRule, InsertsTrimmedClipboardTextAsTheRuleSays) {
    const PasteCase& c = GetParam();
    PasteResult r = ApplyPasteRule(c.text, c.caret, c.clipboard);
    EXPECT_EQ(r.text, c.expectedText);
    EXPECT_EQ(r.caret, c.expectedCaret);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PasteRule,
    ::testing::Values(
        PasteCase{"AtEndAppends", "abc", 3, "  XY ", "abcXY", 5},
        PasteCase{"EmptyTextAppends", "", 0, "XY", "XY", 2},
        PasteCase{"AtZeroGoesInFront", "abcdef", 0, "XY", "XYabcdef", 3},
        PasteCase{"AtOneStillGoesInFront", "abcdef", 1, "XY", "XYabcdef", 4},
        PasteCase{"InTheMiddleInserts", "abcdef", 3, " XY", "abcXYdef", 6},
        PasteCase{"BeforeLineBreakDoublesIt", "ab\r\ncd", 2, "XY", "abXY\r\n\r\ncd", 5},
        PasteCase{"BeforeLastLineBreak", "abc\r\n", 3, "Q", "abcQ\r\n\r\n", 5},
        PasteCase{"AfterLineBreakInsertsPlainly", "ab\r\ncd", 4, "XY", "ab\r\nXYcd", 7},
        PasteCase{"CaretBeyondTextCountsAsEnd", "abc", 9, "XY", "abcXY", 5},
        PasteCase{"BlankClipboardChangesNothingButCaret", "abcdef", 3, "   ", "abcdef", 4},
        PasteCase{"ClipboardLineBreaksKept", "abcdef", 3, "x\r\ny", "abcx\r\nydef", 8}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace core
