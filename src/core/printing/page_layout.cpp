/*
 * Breaks diary entries into lines and places them on pages, drawing and measuring through a
 * PageSurface. PrintEntry cuts the text at line ends and at the width limit and hands each line to
 * PrintLine, which adds the page title, the date line and the page breaks. The position on the
 * page outlives a call, so the next entry continues below the previous one. After the first failed
 * drawing call ok_ is false, nothing more is drawn and PrintEntry returns false.
 */
#include "core/printing/page_layout.h"

#include <algorithm>

#include "core/common/text.h"
#include "core/printing/messages.h"
#include "core/storage/diary_file.h"

namespace core {

namespace {
// Heights are summed as floating-point numbers; this tolerance keeps a rounding error from pushing
// off a line that exactly fills the page.
constexpr double kEpsilon = 1e-9;
constexpr std::uint32_t kBlack = 0;
}  // namespace

PrintLooks LooksFromHeader(std::string headerText, const Date::Names& names) {
    DiaryHeader h(headerText);
    namespace f = field;
    PrintLooks looks;
    looks.owner = h.OwnerName();
    looks.entryFont = PrintFont{h.Trimmed(f::EntryFontName), h.FontStyle(f::EntryFontBold),
                                h.FontStyle(f::EntryFontItalic), h.FontSize(f::EntryFontSize)};
    looks.dateFont = PrintFont{h.Trimmed(f::DateFontName), h.FontStyle(f::DateFontBold),
                               h.FontStyle(f::DateFontItalic), h.FontSize(f::DateFontSize)};
    looks.entryColor = h.Color(f::EntryTextColor);
    looks.dateColor = h.Color(f::DateTextColor);
    looks.datePattern = h.Trimmed(f::DateFormat);
    // Only the address is kept, so `names` must outlive the looks and any PageLayout that holds
    // them.
    looks.names = &names;
    return looks;
}

std::string PrintTitle(std::string_view owner) {
    return std::string(print_text::kTitleBefore) + Trim(owner) +
           std::string(print_text::kTitleAfter);
}

// The date is printed as stored when there is no pattern or when Date::Parse does not accept it.
// With a pattern set, looks.names must not be null.
std::string DateLine(std::string_view storedDate, const PrintLooks& looks, std::string_view mark) {
    std::string shown(storedDate);
    if (!looks.datePattern.empty()) {
        if (std::optional<Date> d = Date::Parse(storedDate)) {
            shown = d->Format(looks.datePattern, *looks.names);
        }
    }
    return std::string(print_text::kDateLineStart) + shown + std::string(print_text::kDateLineGap) +
           std::string(mark);
}

PageLayout::PageLayout(PageSurface& surface, PrintLooks looks, bool colors)
    : surface_(surface), looks_(std::move(looks)), colors_(colors) {}

void PageLayout::SelectEntryFont() {
    surface_.SetFont(looks_.entryFont);
    surface_.SetColor(colors_ ? looks_.entryColor : kBlack);
}

void PageLayout::SelectDateFont() {
    surface_.SetFont(looks_.dateFont);
    surface_.SetColor(colors_ ? looks_.dateColor : kBlack);
}

bool PageLayout::Fits(double height) const {
    return running_ + height <= surface_.PageHeight() + kEpsilon;
}

void PageLayout::Out(std::string_view text, bool lineEnd) {
    // Nothing more is drawn once the surface failed.
    if (ok_ && !surface_.Print(text, lineEnd)) ok_ = false;
}

void PageLayout::StartNewPage() {
    running_ = 0;
    pageStarted_ = false;
    if (ok_ && !surface_.NewPage()) ok_ = false;
    // The title is printed and measured in the entry font, so that font is selected again here.
    // The title itself is left to the next pass of PrintLine.
    SelectEntryFont();
}

void PageLayout::PrintLine(std::string_view line) {
    while (ok_) {
        if (!pageStarted_) {
            Out(title_, true);
            running_ = surface_.TextHeight(title_);
            pageStarted_ = true;
            // Set on every new page, so an entry that runs on gets its date line again.
            entryStart_ = true;
            pageHasBody_ = false;
        }
        // Measured while the entry font is still selected; after SelectDateFont the height would
        // be wrong.
        const double height = surface_.TextHeight(line);
        if (entryStart_) {
            const std::string dateLine = DateLine(date_, looks_, continuation_);
            SelectDateFont();
            const double block = 3 * surface_.TextHeight(dateLine);
            // The test of pageHasBody_ lets a fresh page take the line whatever its height.
            // Without it, a line that fits no page would start new pages forever.
            if (pageHasBody_ && !Fits(block + height)) {
                // Too low on the page for its date and a first line: the
                // entry starts on the next page, with its ordinary date line.
                StartNewPage();
                continue;
            }
            Out("", true);
            Out(dateLine, true);
            Out("", true);
            SelectEntryFont();
            running_ += block;
            // The mark is used once, so the next entry's date line comes without it.
            continuation_.clear();
            entryStart_ = false;
        } else if (pageHasBody_ && !Fits(height)) {
            continuation_ = std::string(print_text::kContinuation);
            StartNewPage();
            continue;
        }
        // No line end is asked for, because every line PrintEntry passes already ends in a
        // carriage return.
        Out(line, false);
        running_ += height;
        pageHasBody_ = true;
        return;
    }
}

// An empty text prints nothing, not even its date line.
bool PageLayout::PrintEntry(std::string_view storedDate, std::string_view text) {
    title_ = PrintTitle(looks_.owner);
    date_ = std::string(storedDate);
    entryStart_ = true;
    SelectEntryFont();

    const std::size_t n = text.size();
    std::size_t lineStart = 0;
    std::size_t breakAt = 0;  // the buffer's length up to its last blank
    std::size_t i = 0;
    while (i < n && ok_) {
        const char c = text[i];
        const std::size_t length = i - lineStart + 1;
        const std::string_view buffer = text.substr(lineStart, length);
        if (c == '\n') {
            // After its carriage return a line feed adds nothing: the line
            // has ended. Alone it ends the line as the pair would.
            if (i == 0 || text[i - 1] != '\r') {
                PrintLine(std::string(buffer.substr(0, length - 1)) + '\r');
            }
            lineStart = ++i;
            breakAt = 0;
            continue;
        }
        if (c == '\r') {
            PrintLine(buffer);
            lineStart = ++i;
            breakAt = 0;
            continue;
        }
        // The blank is counted in, so it stays at the end of the line and the next line begins
        // with a word.
        if (c == ' ') breakAt = length;
        if (i + 1 == n) {
            PrintLine(std::string(buffer) + '\r');
            lineStart = ++i;
            breakAt = 0;
            continue;
        }
        if (surface_.TextWidth(buffer) >= kLineWidthLimit) {
            // A word wider than the line has no blank to break at: it is
            // cut before the character that made it too wide.
            std::size_t cut = breakAt;
            // Cuts at least one character, even if that one alone is too wide; otherwise the loop
            // would not advance.
            if (cut == 0) cut = length > 1 ? length - 1 : 1;
            PrintLine(std::string(buffer.substr(0, cut)) + '\r');
            lineStart += cut;
            // Goes back to measure the carried-over characters again: if "one two th" is too wide,
            // "one two " is printed and the scan resumes at the "t" of "th".
            i = lineStart;
            breakAt = 0;
            continue;
        }
        ++i;
    }
    return ok_;
}

}  // namespace core
