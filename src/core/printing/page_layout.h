#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/common/date.h"
#include "core/printing/page_surface.h"

namespace core {

// Where a line of the printed page is broken, and how much text a page takes.
inline constexpr double kLineWidthLimit = 7.5;  // inches
// The running height of a page, as the layout accounts it, never passes
// this; the measure (see PageLayout) scales it onto the page's real height.
inline constexpr double kPageHeightLimit = 23.0;

// What the printed page takes from the open diary's header, trimmed.
struct PrintLooks {
    std::string owner;
    PrintFont entryFont;
    PrintFont dateFont;
    std::uint32_t entryColor = 0;  // 0x00BBGGRR
    std::uint32_t dateColor = 0;
    std::string datePattern;
    const Date::Names* names = &Date::EnglishNames();
};

// The looks of a deciphered header text; month and weekday names from `names`.
PrintLooks LooksFromHeader(std::string headerText, const Date::Names& names = Date::EnglishNames());

// "The following has been printed from <owner>'s Diary:".
std::string PrintTitle(std::string_view owner);
// "*****  " + the date in the diary's pattern + "  " + `mark`; a date that
// is no valid date, or an empty pattern, shows the date as stored.
std::string DateLine(std::string_view storedDate, const PrintLooks& looks, std::string_view mark);

// Lays entries out one after another on a surface, keeping the print
// position state of one run (running height, entry start, continuation).
//
// The height measure: a text's height is the height of the line it takes in
// the current font (empty texts and a trailing carriage return included),
// scaled by 23 inches over the page's printable height, so that a page the
// layout accounts as full is at most the printable area. Because a line
// break (CR LF) accounts two heights and a date block five entry lines, the
// account runs ahead of the drawn page; a date font more than 5/3 the entry
// font's height could outrun it, so before a line or a date block is drawn
// the real position is checked as well, and a page that it would overflow
// is ended as if the account had passed 23.
class PageLayout {
  public:
    PageLayout(PageSurface& surface, PrintLooks looks, bool colors);

    // Prints one entry: its stored date and its plain text (CR LF line
    // breaks). An empty text prints nothing. False when the surface failed;
    // the caller then discards the job.
    bool PrintEntry(std::string_view storedDate, std::string_view text);

    double RunningHeight() const { return running_; }

  private:
    void SelectEntryFont();
    void SelectDateFont();
    double Measure(std::string_view text);
    bool Fits(double realHeight) const;
    void PrintLine(std::string_view line);
    void StartNewPage();
    void Out(std::string_view text, bool lineEnd);

    PageSurface& surface_;
    PrintLooks looks_;
    bool colors_;
    std::string title_;
    std::string date_;
    double running_ = 0;
    bool entryStart_ = false;
    bool pageHasBody_ = false;
    std::string continuation_;
    bool ok_ = true;
};

}  // namespace core
