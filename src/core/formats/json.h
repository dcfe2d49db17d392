#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core::json {

// The one JSON reader and writer of the program: the open formats and the
// tool's --json output. Texts are UTF-8 on both sides.

// A JSON text of `utf8`, quoted; controls, quotes and backslashes escaped,
// everything else as it is (the output is UTF-8).
std::string Quote(std::string_view utf8);

// Writes one JSON document, two blanks of indent per level, members in the
// order they are written, so that the same data always gives the same bytes.
class Writer {
  public:
    Writer& BeginObject();
    Writer& EndObject();
    Writer& BeginArray();
    Writer& EndArray();
    // The name of the next member of an object.
    Writer& Key(std::string_view name);
    Writer& String(std::string_view utf8);
    Writer& Number(long long value);
    Writer& Bool(bool value);
    Writer& Null();
    // The document, ending in a line break.
    std::string Finish();

  private:
    void BeforeValue();
    void Close(char bracket);
    std::string out_;
    // Per open level: whether it has a member or element yet.
    std::vector<bool> filled_;
    bool afterKey_ = false;
};

struct Value {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    // Out of line: `members` names Value inside its own definition, which
    // clang with libstdc++ cannot instantiate until the type is complete.
    Value();
    Value(const Value&);
    Value(Value&&) noexcept;
    Value& operator=(const Value&);
    Value& operator=(Value&&) noexcept;
    ~Value();

    Kind kind = Kind::Null;
    bool boolean = false;
    std::string text;  // a string's UTF-8, or a number as written
    std::vector<Value> items;
    std::vector<std::pair<std::string, Value>> members;  // in document order
    int line = 1;                                        // where the value starts

    bool Is(Kind k) const { return kind == k; }
    // The member `name` of an object (the first when repeated); null when
    // absent or when this is no object.
    const Value* Find(std::string_view name) const;
};

// Where and why a text is not JSON.
struct ParseError {
    int line = 0;
    std::string what;
};

// Parses a whole document (RFC 8259; nesting deeper than 200 levels is
// refused rather than followed). Strings must be valid UTF-8; \u escapes,
// surrogate pairs included, come out as UTF-8. Nothing, with `error` set,
// when the text is not one JSON value.
std::optional<Value> Parse(std::string_view text, ParseError& error);

}  // namespace core::json
