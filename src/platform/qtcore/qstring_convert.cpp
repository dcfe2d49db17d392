/*
 * Converts through UTF-8 in both directions, with line breaks reduced to a plain "\n" before the
 * text is narrowed to Windows-1252.
 */
#include "platform/qtcore/qstring_convert.h"

#include "core/common/cp1252.h"

namespace platform {

QString ToQString(const std::string& cp1252) {
    return QString::fromStdString(core::ToLf(core::Cp1252ToUtf8(cp1252)));
}

std::optional<std::string> FromQString(const QString& text, QString* badChar) {
    QString lf = text;
    // The pair must go first; otherwise the next step would turn its "\r" into a second line
    // break.
    lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lf.replace(QChar(u'\r'), QChar(u'\n'));
    lf.replace(QChar(QChar::ParagraphSeparator), QChar(u'\n'));
    lf.replace(QChar(QChar::LineSeparator), QChar(u'\n'));
    std::string bad;
    std::optional<std::string> cp1252 = core::Utf8ToCp1252(lf.toStdString(), &bad);
    if (!cp1252) {
        if (badChar) *badChar = QString::fromStdString(bad);
        return std::nullopt;
    }
    return core::ToCrLf(*cp1252);
}

}  // namespace platform
