#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/printing/page_layout.h"
#include "platform/fake/fake_printer.h"

namespace {

using platform::Drawn;
using platform::RecordingSurface;

constexpr std::uint32_t kEntryColor = 0x00112233;
constexpr std::uint32_t kDateColor = 0x00445566;
constexpr double kEps = 1e-9;

core::PrintLooks Looks(double entrySize = 10, double dateSize = 10) {
    core::PrintLooks looks;
    looks.owner = "Ann Example";
    looks.entryFont = {"Arial", false, false, entrySize};
    looks.dateFont = {"Arial", true, false, dateSize};
    looks.entryColor = kEntryColor;
    looks.dateColor = kDateColor;
    looks.datePattern = "dddd, mmmm d, yyyy";
    return looks;
}

const std::string kTitle = "The following has been printed from Ann Example's Diary:";

bool IsDateLine(const std::string& t) { return t.rfind("*****  ", 0) == 0; }

// The drawn texts that are neither titles nor date lines.
std::vector<std::string> Body(const RecordingSurface& s) {
    std::vector<std::string> out;
    for (const Drawn& d : s.drawn) {
        if (d.text != kTitle && !IsDateLine(d.text)) out.push_back(d.text);
    }
    return out;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string all;
    for (const std::string& p : parts) all += p;
    return all;
}

// "p<prefix>w1 p<prefix>w2 ...", with CR LF after every `perLine` words.
std::string Words(int count, const std::string& prefix = "w", int perLine = 0) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += prefix + std::to_string(i);
        if (i == count) break;
        text += (perLine > 0 && i % perLine == 0) ? "\r\n" : " ";
    }
    return text;
}

// The text with its line breaks and blanks removed: what a reader of the
// page sees of its words, in order.
std::string Letters(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != ' ' && c != '\r' && c != '\n') out += c;
    }
    return out;
}

void ExpectAllOnPage(const RecordingSurface& s, double pageHeight) {
    for (const Drawn& d : s.drawn) {
        EXPECT_LE(d.y + d.height, pageHeight + kEps) << "\"" << d.text << "\" on page " << d.page;
        EXPECT_GE(d.y, 0.0);
    }
}

TEST(PageLayout, FirstPageBeginsWithTitleThenDateBlockThenText) {
    RecordingSurface s;
    core::PageLayout layout(s, Looks(), false);
    ASSERT_TRUE(layout.PrintEntry("03-05-1996", "Hello world"));
    const double h = 10.0 / 60;
    ASSERT_EQ(s.drawn.size(), 3u);
    EXPECT_EQ(s.drawn[0].text, kTitle);
    EXPECT_EQ(s.drawn[1].text, "*****  Tuesday, March 5, 1996  ");
    EXPECT_EQ(s.drawn[2].text, "Hello world");
    // Title, an empty line, the date line, an empty line, the text.
    EXPECT_NEAR(s.drawn[0].y, 0, kEps);
    EXPECT_NEAR(s.drawn[1].y, 2 * h, kEps);
    EXPECT_NEAR(s.drawn[2].y, 4 * h, kEps);
    EXPECT_NEAR(s.drawn[2].x, 0, kEps);
    EXPECT_EQ(s.drawn[0].font, Looks().entryFont);
    EXPECT_EQ(s.drawn[1].font, Looks().dateFont);
    EXPECT_EQ(s.drawn[2].font, Looks().entryFont);
    // The height used: the title, the three lines of the date block, the text.
    EXPECT_NEAR(layout.RunningHeight(), 5 * h, kEps);
}

TEST(PageLayout, DateLineShowsStoredDateWithoutPatternOrValidDate) {
    core::PrintLooks looks = Looks();
    EXPECT_EQ(core::DateLine("03-05-1996", looks, "(Continuation)"),
              "*****  Tuesday, March 5, 1996  (Continuation)");
    EXPECT_EQ(core::DateLine("99-99-1996", looks, ""), "*****  99-99-1996  ");
    looks.datePattern.clear();
    EXPECT_EQ(core::DateLine("03-05-1996", looks, ""), "*****  03-05-1996  ");
    looks.datePattern = "mm/dd/yyyy";
    EXPECT_EQ(core::DateLine("03-05-1996", looks, ""), "*****  03/05/1996  ");
}

struct ColourCase {
    const char* name;
    bool colors;
    std::uint32_t title, date, text;
};

class PageColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(PageColours, FollowTheSwitch) {
    const ColourCase& c = GetParam();
    RecordingSurface s;
    core::PageLayout layout(s, Looks(), c.colors);
    ASSERT_TRUE(layout.PrintEntry("03-05-1996", "Hello"));
    ASSERT_EQ(s.drawn.size(), 3u);
    EXPECT_EQ(s.drawn[0].color, c.title);
    EXPECT_EQ(s.drawn[1].color, c.date);
    EXPECT_EQ(s.drawn[2].color, c.text);
}

INSTANTIATE_TEST_SUITE_P(Switch, PageColours,
                         ::testing::Values(ColourCase{"Off", false, 0, 0, 0},
                                           ColourCase{"On", true, kEntryColor, kDateColor,
                                                      kEntryColor}),
                         [](const auto& row) { return std::string(row.param.name); });

struct WrapCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;  // the body lines drawn
};

class Wrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrapping, BreaksLinesAsExpected) {
    RecordingSurface s;  // 0.1 inch a character: 75 characters are 7.5 inches
    core::PageLayout layout(s, Looks(), false);
    ASSERT_TRUE(layout.PrintEntry("03-05-1996", GetParam().text));
    EXPECT_EQ(Body(s), GetParam().lines);
}

const std::string k74(74, 'a');

INSTANTIATE_TEST_SUITE_P(
    Cases, Wrapping,
    ::testing::Values(WrapCase{"ShortLine", "one two", {"one two"}},
                      WrapCase{"BreakAfterLastBlank", k74 + " b", {k74 + " ", "b"}},
                      WrapCase{"BlankBeforeLimitKeepsWordWhole",
                               "ab " + std::string(72, 'x') + "yz",
                               {"ab ", std::string(72, 'x') + "yz"}},
                      WrapCase{"LastCharacterNotMeasured", k74 + "b", {k74 + "b"}},
                      WrapCase{"OverlongWordIsCut",
                               std::string(200, 'x'),
                               {std::string(74, 'x'), std::string(74, 'x'), std::string(52, 'x')}},
                      WrapCase{"OverlongWordAfterBlank",
                               "ab " + std::string(100, 'x'),
                               {"ab ", std::string(74, 'x'), std::string(26, 'x')}},
                      WrapCase{"OwnLineBreaksKept", "one\r\ntwo\r\nthree", {"one", "two", "three"}},
                      WrapCase{"LineFeedAloneStillBreaks", "one\ntwo", {"one", "two"}},
                      WrapCase{"TextEndingInLineBreak", "one\r\n", {"one"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(PageLayout, TwoLineBreaksPrintOneEmptyLine) {
    RecordingSurface s;
    core::PageLayout layout(s, Looks(), false);
    ASSERT_TRUE(layout.PrintEntry("03-05-1996", "one\r\n\r\ntwo"));
    ASSERT_EQ(Body(s), (std::vector<std::string>{"one", "two"}));
    const double h = 10.0 / 60;
    EXPECT_NEAR(s.drawn.back().y - s.drawn[2].y, 2 * h, kEps);
}

// Where each drawn text of an entry's body stands below the first, by text.
std::vector<std::pair<std::string, double>> BodyPlaces(const std::string& text) {
    RecordingSurface s;
    core::PageLayout layout(s, Looks(), false);
    EXPECT_TRUE(layout.PrintEntry("03-05-1996", text));
    std::vector<std::pair<std::string, double>> out;
    for (const Drawn& d : s.drawn) {
        if (d.text != kTitle && !IsDateLine(d.text)) out.emplace_back(d.text, d.y - s.drawn[2].y);
    }
    return out;
}

struct LineFeedCase {
    const char* name;
    std::string text;
    std::string asPairs;  // the same text with CR LF line breaks
};

class LineFeeds : public ::testing::TestWithParam<LineFeedCase> {};

// A line feed without its carriage return breaks (and leaves an empty line)
// exactly as the pair does, and one after its carriage return adds no room.
TEST_P(LineFeeds, BreakAsPairsDo) {
    EXPECT_EQ(BodyPlaces(GetParam().text), BodyPlaces(GetParam().asPairs));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineFeeds,
    ::testing::Values(LineFeedCase{"Alone", "one\ntwo", "one\r\ntwo"},
                      LineFeedCase{"EmptyLineOfTwo", "one\n\ntwo", "one\r\n\r\ntwo"},
                      LineFeedCase{"AfterPair", "one\r\n\ntwo", "one\r\n\r\ntwo"},
                      LineFeedCase{"Leading", "\none", "\r\none"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(PageLayout, TwoHundredWordsWrapBelowTheLimit) {
    RecordingSurface s(10.0, 0.07);
    core::PageLayout layout(s, Looks(), false);
    const std::string text = Words(200);
    ASSERT_TRUE(layout.PrintEntry("03-05-1996", text));
    std::vector<std::string> lines = Body(s);
    ASSERT_GT(lines.size(), 5u);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        // The ink: a trailing blank is part of the line but prints nothing.
        const std::string ink = lines[i].substr(0, lines[i].find_last_not_of(' ') + 1);
        EXPECT_LT(static_cast<double>(ink.size()) * 0.07, 7.5) << lines[i];
        EXPECT_EQ(lines[i].back(), ' ') << "broken at a blank: " << lines[i];
        // The next word would not have fitted.
        const std::string next = lines[i + 1].substr(0, lines[i + 1].find(' ') + 1);
        EXPECT_GE(static_cast<double>((lines[i] + next).size()) * 0.07, 7.5 - kEps);
    }
    EXPECT_EQ(Joined(lines), text);
}

TEST(PageLayout, EmptyEntryPrintsNothing) {
    RecordingSurface s;
    core::PageLayout layout(s, Looks(), false);
    ASSERT_TRUE(layout.PrintEntry("03-05-1996", ""));
    EXPECT_TRUE(s.drawn.empty());
    ASSERT_TRUE(layout.PrintEntry("03-06-1996", "next"));
    EXPECT_EQ(s.Texts(),
              (std::vector<std::string>{kTitle, "*****  Wednesday, March 6, 1996  ", "next"}));
}

struct PageCase {
    const char* name;
    double pageHeight;  // printable height, inches
    double entrySize;
    double dateSize;
};

class PageBreaks : public ::testing::TestWithParam<PageCase> {};

// Twelve entries, long and short, some of one-line paragraphs, some of
// lines of nine words, some wrapped; the texts printed, joined.
std::string PrintManyEntries(core::PageLayout& layout) {
    std::string all;
    for (int e = 1; e <= 12; ++e) {
        const std::string prefix = "e" + std::to_string(e) + "w";
        const int perLine = e % 4 == 1 ? 1 : e % 2 == 0 ? 9 : 0;
        const std::string text = Words(e % 3 == 0 ? 900 : 40 * e, prefix, perLine);
        EXPECT_TRUE(layout.PrintEntry(core::Date(1996, 3, 1).AddDays(e).ToStored(), text));
        all += text;
    }
    return all;
}

bool IsContinued(const std::string& dateLine) {
    return dateLine.size() > 14 &&
           dateLine.compare(dateLine.size() - 14, 14, "(Continuation)") == 0;
}

// Many entries, long and short, with line breaks: every line lies inside the
// printable area, every page begins with the title, no word is lost or
// doubled, and only a page that begins inside an entry says "(Continuation)".
TEST_P(PageBreaks, EveryLineOnThePageAndNoneLost) {
    const PageCase& c = GetParam();
    RecordingSurface s(c.pageHeight, 0.08);
    core::PageLayout layout(s, Looks(c.entrySize, c.dateSize), false);
    const std::string all = PrintManyEntries(layout);
    ExpectAllOnPage(s, c.pageHeight);
    EXPECT_EQ(Letters(Joined(Body(s))), Letters(all));
    ASSERT_GT(s.Pages(), 2);

    std::string lastBody;
    int page = -1;
    for (std::size_t i = 0; i < s.drawn.size(); ++i) {
        const Drawn& d = s.drawn[i];
        if (d.page != page) {
            page = d.page;
            EXPECT_EQ(d.text, kTitle) << "page " << page;
            EXPECT_NEAR(d.y, 0, kEps);
            ASSERT_LT(i + 2, s.drawn.size());
            const std::string& dateLine = s.drawn[i + 1].text;
            ASSERT_TRUE(IsDateLine(dateLine));
            const std::string& firstBody = s.drawn[i + 2].text;
            const std::string entryNow = firstBody.substr(0, firstBody.find('w'));
            const std::string entryBefore = lastBody.substr(0, lastBody.find('w'));
            const bool continued = IsContinued(dateLine);
            if (page > 0) {
                EXPECT_EQ(continued, entryNow == entryBefore)
                    << "page " << page << ": " << dateLine << " / " << lastBody << " / "
                    << firstBody;
            }
        }
        if (d.text != kTitle && !IsDateLine(d.text)) lastBody = d.text;
    }
}

// A page ends only when the next line would pass the printable area: inside
// an entry the page is filled to within one entry line of its bottom; before
// an entry, to within that entry's date block (three date lines) and its
// first line.
TEST_P(PageBreaks, PagesFillToWithinALineOfTheBottom) {
    const PageCase& c = GetParam();
    RecordingSurface s(c.pageHeight, 0.08);
    core::PageLayout layout(s, Looks(c.entrySize, c.dateSize), false);
    (void)PrintManyEntries(layout);
    const double entryLine = c.entrySize / 60;
    const double dateLine = c.dateSize / 60;
    ASSERT_GT(s.Pages(), 2);
    std::vector<double> bottom(static_cast<std::size_t>(s.Pages()), 0.0);
    std::vector<std::string> firstDateLine(static_cast<std::size_t>(s.Pages()));
    for (const Drawn& d : s.drawn) {
        const auto page = static_cast<std::size_t>(d.page);
        bottom[page] = std::max(bottom[page], d.y + d.height);
        if (IsDateLine(d.text) && firstDateLine[page].empty()) firstDateLine[page] = d.text;
    }
    int continued = 0;
    for (std::size_t page = 0; page + 1 < bottom.size(); ++page) {
        const bool inside = IsContinued(firstDateLine[page + 1]);
        continued += inside ? 1 : 0;
        const double room = inside ? entryLine : 3 * dateLine + entryLine;
        EXPECT_LE(bottom[page], c.pageHeight + kEps) << "page " << page;
        EXPECT_GT(bottom[page], c.pageHeight - room) << "page " << page << " ends early";
    }
    EXPECT_GT(continued, 0);
}

// A text of one-line paragraphs takes a line a paragraph: a page holds as
// many as fit under its title and date block.
TEST(PageLayout, OneLineParagraphsFillThePage) {
    constexpr double kPage = 10.0;
    constexpr double kLine = 10.0 / 60;
    RecordingSurface s(kPage, 0.1);
    core::PageLayout layout(s, Looks(), false);
    ASSERT_TRUE(layout.PrintEntry("03-05-1996", Words(200, "p", 1)));
    const auto perPage = static_cast<int>((kPage - 4 * kLine) / kLine + kEps);
    std::vector<int> lines(static_cast<std::size_t>(s.Pages()), 0);
    for (const Drawn& d : s.drawn) {
        if (d.text != kTitle && !IsDateLine(d.text)) ++lines[static_cast<std::size_t>(d.page)];
    }
    ASSERT_EQ(s.Pages(), (200 + perPage - 1) / perPage);
    for (std::size_t page = 0; page + 1 < lines.size(); ++page) {
        EXPECT_EQ(lines[page], perPage) << "page " << page;
    }
    EXPECT_EQ(lines.back(), 200 - perPage * (s.Pages() - 1));
}

INSTANTIATE_TEST_SUITE_P(Pages, PageBreaks,
                         ::testing::Values(PageCase{"LetterTen", 10.0, 10, 10},
                                           PageCase{"A4Ten", 10.69, 10, 10},
                                           PageCase{"LetterSmall", 10.0, 8, 8},
                                           PageCase{"A4Large", 10.69, 24, 14},
                                           PageCase{"LetterBigDateFont", 10.0, 8, 40},
                                           PageCase{"A4TinyEntryBigDate", 10.69, 4, 30}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(PageLayout, ContinuedEntryShowsMarkOnceAtTheTopOfTheNextPage) {
    RecordingSurface s(10.0, 0.1);
    core::PageLayout layout(s, Looks(), false);
    // 100 one-line paragraphs: more than the 56 a page holds under its title
    // and date block, and the rest leaves room for the next entry.
    ASSERT_TRUE(layout.PrintEntry("03-05-1996", Words(100, "a", 1)));
    ASSERT_TRUE(layout.PrintEntry("03-06-1996", "after"));
    ASSERT_EQ(s.Pages(), 2);
    std::vector<std::string> dateLines;
    for (const Drawn& d : s.drawn) {
        if (IsDateLine(d.text)) dateLines.push_back(d.text);
    }
    EXPECT_EQ(dateLines, (std::vector<std::string>{"*****  Tuesday, March 5, 1996  ",
                                                   "*****  Tuesday, March 5, 1996  (Continuation)",
                                                   "*****  Wednesday, March 6, 1996  "}));
}

TEST(PageLayout, FontTooLargeForAnyPageStillEnds) {
    RecordingSurface s(10.0, 0.1);
    core::PageLayout layout(s, Looks(999, 999), false);
    ASSERT_TRUE(layout.PrintEntry("03-05-1996", "big\r\nwords\r\nhere"));
    EXPECT_EQ(Body(s), (std::vector<std::string>{"big", "words", "here"}));
}

TEST(PageLayout, SurfaceFailureIsReported) {
    RecordingSurface s;
    s.FailPrintAt(2);
    core::PageLayout layout(s, Looks(), false);
    EXPECT_FALSE(layout.PrintEntry("03-05-1996", Words(500)));
    EXPECT_LE(s.drawn.size(), 2u);
}

}  // namespace
