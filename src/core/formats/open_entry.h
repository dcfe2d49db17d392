#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/date.h"

namespace core {

// The open formats (docs/formats/open-formats.md).
enum class OpenFormat { Markdown, Json, Html, Text, RedNotebook, Jrnl, DayOne };

// The format of a name as the tool takes it ("markdown", "json", ...).
std::optional<OpenFormat> OpenFormatNamed(std::string_view name);
std::string_view NameOf(OpenFormat format);
// The names of the formats written (or read), for messages: "markdown, json, ...".
std::string ExportFormatNames();
std::string ImportFormatNames();
bool CanExport(OpenFormat format);
bool CanImport(OpenFormat format);

// One diary entry on its way out or in. Texts are Windows-1252 as stored,
// line breaks CR LF.
struct OpenEntry {
    Date date;
    std::string text;
    std::string bookmark;               // empty when none
    std::vector<std::string> keywords;  // in stored order
    bool enciphered = false;            // as stored; on the way in, as the source asks
    bool cipherGiven = false;           // on the way in: whether the source says
};

// "2026-12-16".
std::string IsoDate(const Date& date);
// "2026-12-16" exactly; nothing otherwise.
std::optional<Date> ParseIsoDate(std::string_view text);
// A date written with a diary's display pattern (Date::Format's letters,
// English names, any case): nothing unless the whole text matches.
std::optional<Date> ParsePatternDate(std::string_view text, std::string_view pattern);
// The date of a heading line as our exports write it and people type it:
// "<anything> (2026-12-16)", "2026-12-16", "12-16-2026", or the diary's
// pattern. Blanks around are ignored.
std::optional<Date> ParseHeadingDate(std::string_view text, std::string_view pattern);
// The diary's display pattern, or the program's default when it has none.
std::string PatternOrDefault(std::string_view pattern);

}  // namespace core
