#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/common/date.h"
#include "core/printing/page_surface.h"

namespace core {

// Where a line of the printed page is broken.
inline constexpr double kLineWidthLimit = 7.5;  // inches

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
// position state of one run (the height used on the page, entry start,
// continuation).
//
// Every text is measured with the surface's real line height in its own
// font: the title and each body line one line of the entry font, an entry's
// date block three lines of the date font. A line feed that follows a
// carriage return takes no room, since the carriage return already ended the
// line. A page ends when the next line would pass the printable area, so a
// page that ends inside an entry is filled to within one line of its bottom
// and the next page says "(Continuation)"; an entry starts on a page only
// when its date block and first line fit there, else it starts on the next
// page with its ordinary date line. A page that holds nothing but its title
// takes its line whatever it measures, so a font too large for any page still
// ends.
class PageLayout {
  public:
    PageLayout(PageSurface& surface, PrintLooks looks, bool colors);

    // Prints one entry: its stored date and its plain text (CR LF line
    // breaks). An empty text prints nothing. False when the surface failed;
    // the caller then discards the job.
    bool PrintEntry(std::string_view storedDate, std::string_view text);

    // The height, in inches, taken on the current page so far.
    double RunningHeight() const { return running_; }

  private:
    void SelectEntryFont();
    void SelectDateFont();
    bool Fits(double height) const;
    void PrintLine(std::string_view line);
    void StartNewPage();
    void Out(std::string_view text, bool lineEnd);

    PageSurface& surface_;
    PrintLooks looks_;
    bool colors_;
    std::string title_;
    std::string date_;
    double running_ = 0;
    bool pageStarted_ = false;
    bool entryStart_ = false;
    bool pageHasBody_ = false;
    std::string continuation_;
    bool ok_ = true;
};

}  // namespace core
