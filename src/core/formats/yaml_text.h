#pragma once

#include <string>
#include <string_view>

namespace core {

// The little of YAML that RedNotebook's month files use.

// A double-quoted YAML scalar of `utf8` that every YAML reader takes back
// unchanged (controls, C1 characters and the byte order mark escaped).
std::string YamlQuote(std::string_view utf8);

}  // namespace core
