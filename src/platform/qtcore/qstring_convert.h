#pragma once

#include <QString>
#include <optional>
#include <string>

namespace platform {

// The one crossing between the core's texts (Windows-1252, CR LF line
// breaks) and Qt's (Unicode, "\n" line breaks). Windows and platform code
// use nothing else.

// Every Windows-1252 text has a Unicode form, so this cannot fail.
QString ToQString(const std::string& cp1252);

// Returns nothing when the text holds a character Windows-1252 cannot hold;
// `badChar` then receives the first such character so the user can be told.
// Any line break Qt may hand over ("\n", "\r\n", a lone "\r", the paragraph
// and line separators of rich text) becomes CR LF.
std::optional<std::string> FromQString(const QString& text, QString* badChar = nullptr);

}  // namespace platform
