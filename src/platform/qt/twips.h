#pragma once

namespace platform {

// Sizes and positions are kept in twips, 1440 to the inch; the screen's
// logical resolution turns them into pixels.
inline constexpr int kTwipsPerInch = 1440;

// Rounded to the nearest whole number, halves away from zero.
int TwipsToPixels(int twips, double dotsPerInch);
int PixelsToTwips(int pixels, double dotsPerInch);

// The primary screen's logical resolution; 96 when there is no screen (no
// QGuiApplication yet, as in the command-line tool).
double ScreenDpiX();
double ScreenDpiY();

inline int TwipsToPixelsX(int twips) { return TwipsToPixels(twips, ScreenDpiX()); }
inline int TwipsToPixelsY(int twips) { return TwipsToPixels(twips, ScreenDpiY()); }
inline int PixelsToTwipsX(int pixels) { return PixelsToTwips(pixels, ScreenDpiX()); }
inline int PixelsToTwipsY(int pixels) { return PixelsToTwips(pixels, ScreenDpiY()); }

}  // namespace platform
