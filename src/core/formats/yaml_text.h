#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/formats/json.h"

namespace core {

// The little of YAML that RedNotebook's month files use.

// A double-quoted YAML scalar of `utf8` that every YAML reader takes back
// unchanged (controls, C1 characters and the byte order mark escaped).
std::string YamlQuote(std::string_view utf8);

// Reads a YAML document of the kind PyYAML writes for plain data: block and
// flow mappings and sequences, plain, single- and double-quoted scalars
// over several lines, literal and folded block scalars, comments. Scalars
// are strings (null, ~ and nothing are Null); anchors, aliases, tags and
// several documents are refused. Nothing, with the line and reason in
// `error`, when the text is not such a document. Nesting deeper than 100
// levels is refused.
std::optional<json::Value> ReadYaml(std::string_view utf8, json::ParseError& error);

}  // namespace core
