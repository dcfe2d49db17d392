#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// A font of the printed page, as the diary header names it.
struct PrintFont {
    std::string name;  // empty: the surface's default face
    bool bold = false;
    bool italic = false;
    double size = 10;  // points

    bool operator==(const PrintFont&) const = default;
};

// One print job's drawing surface, measured in inches from the top left
// corner of the printable area. Texts are Windows-1252, as the core holds
// them. The job starts with the first output; nothing reaches the printer
// (or the file) before End, and Discard drops whatever was produced.
class PageSurface {
  public:
    virtual ~PageSurface() = default;

    // Font and colour (0x00BBGGRR) of the text to come; the print position
    // stays where it is.
    virtual void SetFont(const PrintFont& font) = 0;
    virtual void SetColor(std::uint32_t bgr) = 0;

    // Printed width of `text` in the current font, and the height of the
    // line it takes (a line's height whatever the text, empty texts too).
    virtual double TextWidth(std::string_view text) = 0;
    virtual double TextHeight(std::string_view text) = 0;

    // The printable area's height.
    virtual double PageHeight() const = 0;
    virtual double CurrentY() const = 0;

    // Draws `text` at the print position, which moves to its end. A
    // trailing carriage return is not drawn: it, or `lineEnd`, moves the
    // position to the start of the next line. False when drawing failed.
    virtual bool Print(std::string_view text, bool lineEnd) = 0;
    // Ends the page; the position goes to the top of the next. False on failure.
    virtual bool NewPage() = 0;
    // Sends the job (the pages) on; false when that failed.
    virtual bool End() = 0;
    // Drops the job: nothing already produced is printed.
    virtual void Discard() = 0;
};

}  // namespace core
