/*
 * Converts between twips and pixels at a given resolution and reads that resolution from the
 * primary screen. A resolution of zero or less counts as 96 dots per inch.
 */
#include "platform/qt/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace platform {
namespace {

constexpr double kFallbackDpi = 96.0;

const QScreen* PrimaryScreen() {
    if (QGuiApplication::instance() == nullptr) return nullptr;
    return QGuiApplication::primaryScreen();
}

}  // namespace

int TwipsToPixels(int twips, double dotsPerInch) {
    if (dotsPerInch <= 0) dotsPerInch = kFallbackDpi;
    return static_cast<int>(std::lround(twips * dotsPerInch / kTwipsPerInch));
}

int PixelsToTwips(int pixels, double dotsPerInch) {
    if (dotsPerInch <= 0) dotsPerInch = kFallbackDpi;
    // At 96 dots per inch a pixel is 15 twips: 100 twips give 6.67, rounded to 7 pixels, which
    // turn back into 105 twips.
    return static_cast<int>(std::lround(pixels * kTwipsPerInch / dotsPerInch));
}

double ScreenDpiX() {
    const QScreen* screen = PrimaryScreen();
    return screen ? screen->logicalDotsPerInchX() : kFallbackDpi;
}

double ScreenDpiY() {
    const QScreen* screen = PrimaryScreen();
    return screen ? screen->logicalDotsPerInchY() : kFallbackDpi;
}

}  // namespace platform
