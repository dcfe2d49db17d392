#include "core/formats/yaml_text.h"

#include <cstdio>

#include "core/formats/utf8.h"

namespace core {

std::string YamlQuote(std::string_view utf8) {
    std::string out = "\"";
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t from = pos;
        char32_t cp = 0;
        if (!utf8::Next(utf8, pos, cp)) {
            cp = 0xFFFD;  // not reached for texts made by Cp1252ToUtf8
            pos = from + 1;
        }
        switch (cp) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0xFEFF) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(cp));
                    out += buf;
                } else {
                    out.append(utf8.substr(from, pos - from));
                }
        }
    }
    out += '"';
    return out;
}

}  // namespace core
