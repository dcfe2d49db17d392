/*
 * Supplies month and weekday names in the user's language as the plain C string pointers that
 * core::Date::Names holds. LocaleDateNames keeps one static table and refills it through Fill when
 * the locale's name differs from the one it was last built for. If any name converts to nothing,
 * the English set is used as a whole, so a date never mixes two languages.
 */
#include "ui/windows/locale_names.h"

#include <QLocale>
#include <array>
#include <string>

#include "platform/qtcore/qstring_convert.h"

namespace ui {
namespace {

// The pointer arrays point into the string arrays of the same object, and `names` points at the
// pointer arrays. A copied or moved table would still point at the old one, so it stays in place
// as a static.
struct NameTable {
    std::array<std::string, 12> months, monthsAbbr;
    std::array<std::string, 7> weekdays, weekdaysAbbr;
    std::array<const char*, 12> monthPtrs{}, monthAbbrPtrs{};
    std::array<const char*, 7> weekdayPtrs{}, weekdayAbbrPtrs{};
    core::Date::Names names{};
};

bool Convert(const QString& name, std::string& out) {
    auto converted = platform::FromQString(name);
    if (!converted || converted->empty()) return false;
    out = *converted;
    return true;
}

// Builds the table from `locale`; false when any name is unusable.
bool Fill(NameTable& t, const QLocale& locale) {
    for (int m = 0; m < 12; ++m) {
        if (!Convert(locale.monthName(m + 1, QLocale::LongFormat), t.months[m]) ||
            !Convert(locale.monthName(m + 1, QLocale::ShortFormat), t.monthsAbbr[m])) {
            return false;
        }
        t.monthPtrs[m] = t.months[m].c_str();
        t.monthAbbrPtrs[m] = t.monthsAbbr[m].c_str();
    }
    for (int d = 0; d < 7; ++d) {
        // The table starts its week on Sunday: index 0 asks Qt for day 7, index 1 for day 1
        // (Monday), index 6 for day 6 (Saturday).
        int qtDay = d == 0 ? 7 : d;  // Qt counts Monday 1 ... Sunday 7
        if (!Convert(locale.dayName(qtDay, QLocale::LongFormat), t.weekdays[d]) ||
            !Convert(locale.dayName(qtDay, QLocale::ShortFormat), t.weekdaysAbbr[d])) {
            return false;
        }
        t.weekdayPtrs[d] = t.weekdays[d].c_str();
        t.weekdayAbbrPtrs[d] = t.weekdaysAbbr[d].c_str();
    }
    t.names = core::Date::Names{t.monthPtrs.data(), t.monthAbbrPtrs.data(), t.weekdayPtrs.data(),
                                t.weekdayAbbrPtrs.data()};
    return true;
}

}  // namespace

const core::Date::Names& LocaleDateNames() {
    static NameTable table;
    static QString builtFor;
    static const core::Date::Names* names = nullptr;
    const QLocale locale;  // the user's settings, or the default a test sets
    if (names != nullptr && builtFor == locale.name()) return *names;
    // Noted before the table is filled, so a locale that fell back to English is remembered too
    // and not tried again on every call.
    builtFor = locale.name();
    if (locale.language() == QLocale::C || locale.language() == QLocale::English) {
        names = &core::Date::EnglishNames();
    } else {
        names = Fill(table, locale) ? &table.names : &core::Date::EnglishNames();
    }
    return *names;
}

}  // namespace ui
