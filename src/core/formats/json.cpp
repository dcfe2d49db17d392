/*
 * Turns data into indented JSON text and reads JSON text back into a tree of Value nodes. On the
 * way out, Quote does the escaping, and a small stack of flags, one per open bracket, decides
 * where commas, line breaks and indents go, so calls must nest properly and a key must come
 * directly before its value. On the way in, a recursive descent parser moves one shared position
 * through the text, counts lines as it skips blanks, and gives up at the first error. Numbers stay
 * as written, so converting them and checking their range is left to whoever reads the tree.
 */
#include "core/formats/json.h"

#include <cstdio>

#include "core/formats/utf8.h"

namespace core::json {

Value::Value() = default;
Value::Value(const Value&) = default;
Value::Value(Value&&) noexcept = default;
Value& Value::operator=(const Value&) = default;
Value& Value::operator=(Value&&) noexcept = default;
Value::~Value() = default;

std::string Quote(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 2);
    out += '"';
    for (char ch : utf8) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for
        // controls below, so UTF-8 sequences would be escaped byte by byte. The unsigned copy
        // keeps them intact.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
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
                if (c < 0x20 || c == 0x7F) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04X", c);
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
    return out;
}

// Runs before everything that starts a member or an element. A value after a key stays on the
// key's line, so only the flag is cleared. Otherwise the first entry of a level gets a line break,
// later ones a comma as well, then two blanks per open level. At the top level nothing is open and
// nothing is added.
void Writer::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!filled_.empty()) {
        out_ += filled_.back() ? ",\n" : "\n";
        filled_.back() = true;
        out_.append(2 * filled_.size(), ' ');
    }
}

// Needs an open level, since it reads the last flag. The level is popped before indenting, so the
// bracket lines up with the line that opened it; an empty level gets no line break and comes out
// as {} or [].
void Writer::Close(char bracket) {
    const bool filled = filled_.back();
    filled_.pop_back();
    if (filled) {
        out_ += '\n';
        out_.append(2 * filled_.size(), ' ');
    }
    out_ += bracket;
}

Writer& Writer::BeginObject() {
    BeforeValue();
    out_ += '{';
    // Pushed only after BeforeValue, which must still see the enclosing level to place the comma
    // and the indent.
    filled_.push_back(false);
    return *this;
}

Writer& Writer::EndObject() {
    Close('}');
    return *this;
}

Writer& Writer::BeginArray() {
    BeforeValue();
    out_ += '[';
    filled_.push_back(false);
    return *this;
}

Writer& Writer::EndArray() {
    Close(']');
    return *this;
}

// The key itself takes the comma and the indent of the new member; setting afterKey_ then keeps
// the next value from adding them again. Key "a" followed by Number 1 inside an object gives a
// line with "a": 1.
Writer& Writer::Key(std::string_view name) {
    BeforeValue();
    out_ += Quote(name);
    out_ += ": ";
    afterKey_ = true;
    return *this;
}

Writer& Writer::String(std::string_view utf8) {
    BeforeValue();
    out_ += Quote(utf8);
    return *this;
}

Writer& Writer::Number(long long value) {
    BeforeValue();
    out_ += std::to_string(value);
    return *this;
}

Writer& Writer::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
    return *this;
}

Writer& Writer::Null() {
    BeforeValue();
    out_ += "null";
    return *this;
}

// Closes no brackets, so each level must have been ended before. The text is moved out, which
// makes this the last call on a writer.
std::string Writer::Finish() {
    out_ += '\n';
    return std::move(out_);
}

// Searches in document order, so the cost grows with the number of members. The pointer leads into
// this Value and holds only as long as its members are not changed.
const Value* Value::Find(std::string_view name) const {
    if (kind != Kind::Object) return nullptr;
    for (const auto& [key, value] : members) {
        if (key == name) return &value;
    }
    return nullptr;
}

namespace {

// The outermost value has depth 0; a value at depth 200 is still read, one at 201 is refused. This
// bounds the recursion, so that a long run of opening brackets cannot exhaust the stack.
constexpr int kMaxDepth = 200;

// Each parsing method starts at pos_ and, on success, leaves it just behind what it read; on
// failure it returns false and the callers pass that straight up. pos_ never goes beyond the end
// of the text, which the substr calls and the subtraction in Hex4 rely on.
class Parser {
  public:
    Parser(std::string_view text, ParseError& error) : text_(text), error_(error) {}

    std::optional<Value> Document() {
        // A byte order mark is not JSON, but editors write one.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        Value v;
        if (!ParseValue(v, 0)) return std::nullopt;
        SkipBlanks();
        if (pos_ != text_.size()) {
            Fail("text after the end of the document");
            return std::nullopt;
        }
        return v;
    }

  private:
    // Returns false so that callers can report and leave in one statement. Only the first message
    // is kept, with the line reached at that moment.
    bool Fail(const std::string& what) {
        if (error_.what.empty()) {
            error_.line = line_;
            error_.what = what;
        }
        return false;
    }

    // The only place that counts lines. That is enough, because a raw line break inside a string
    // is refused and no other token can contain one.
    void SkipBlanks() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n') {
                ++line_;
            } else if (c != ' ' && c != '\t' && c != '\r') {
                return;
            }
            ++pos_;
        }
    }

    // Looks only at the word's own length. In "truex" the word is accepted, and the x is then
    // refused by the enclosing array, object or document.
    bool Literal(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return Fail("not a JSON value");
        pos_ += word.size();
        return true;
    }

    bool ParseValue(Value& v, int depth) {
        if (depth > kMaxDepth) return Fail("nested too deeply");
        SkipBlanks();
        // Taken after the blanks, so it is the line of the value itself; for a member that can be
        // a later line than its name.
        v.line = line_;
        if (pos_ >= text_.size()) return Fail("the document ends where a value was expected");
        const char c = text_[pos_];
        if (c == '{') return ParseObject(v, depth);
        if (c == '[') return ParseArray(v, depth);
        if (c == '"') {
            v.kind = Value::Kind::String;
            return ParseString(v.text);
        }
        if (c == 't' || c == 'f') {
            v.kind = Value::Kind::Bool;
            v.boolean = c == 't';
            return Literal(c == 't' ? "true" : "false");
        }
        if (c == 'n') {
            v.kind = Value::Kind::Null;
            return Literal("null");
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            v.kind = Value::Kind::Number;
            return ParseNumber(v.text);
        }
        return Fail("not a JSON value");
    }

    // False when there is not a single digit, which is how "-", "1." and "1e" are refused.
    bool Digits() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
        return pos_ > start;
    }

    bool ParseNumber(std::string& out) {
        const std::size_t start = pos_;
        if (text_[pos_] == '-') ++pos_;
        // A leading zero stands alone: of "01" only the 0 is read, and the 1 left over is an error
        // for the caller.
        if (pos_ < text_.size() && text_[pos_] == '0') {
            ++pos_;
        } else if (!Digits()) {
            return Fail("a malformed number");
        }
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            if (!Digits()) return Fail("a malformed number");
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            if (!Digits()) return Fail("a malformed number");
        }
        out.assign(text_.substr(start, pos_ - start));
        return true;
    }

    // Reads exactly four digits, highest first, shifting four bits for each: 00E9 gives 0xE9.
    // Setting bit 0x20 folds A to F onto a to f.
    bool Hex4(char32_t& value) {
        if (text_.size() - pos_ < 4) return Fail("a cut \\u escape");
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = text_[pos_++];
            value <<= 4;
            if (h >= '0' && h <= '9') {
                value |= static_cast<char32_t>(h - '0');
            } else if ((h | 0x20) >= 'a' && (h | 0x20) <= 'f') {
                value |= static_cast<char32_t>((h | 0x20) - 'a' + 10);
            } else {
                return Fail("a malformed \\u escape");
            }
        }
        return true;
    }

    bool ParseString(std::string& out) {
        ++pos_;  // the opening quote
        out.clear();
        while (true) {
            if (pos_ >= text_.size()) return Fail("a string that is never closed");
            const auto c = static_cast<unsigned char>(text_[pos_]);
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (c < 0x20) return Fail("a control character inside a string");
            if (c == '\\') {
                if (++pos_ >= text_.size()) return Fail("a string that is never closed");
                const char e = text_[pos_++];
                switch (e) {
                    case '"':
                        out += '"';
                        break;
                    case '\\':
                        out += '\\';
                        break;
                    case '/':
                        out += '/';
                        break;
                    case 'b':
                        out += '\b';
                        break;
                    case 'f':
                        out += '\f';
                        break;
                    case 'n':
                        out += '\n';
                        break;
                    case 'r':
                        out += '\r';
                        break;
                    case 't':
                        out += '\t';
                        break;
                    case 'u': {
                        char32_t cp = 0;
                        if (!Hex4(cp)) return false;
                        // A low half may only follow a high one, so it is refused when it comes
                        // first.
                        if (cp >= 0xDC00 && cp <= 0xDFFF) return Fail("a lone surrogate escape");
                        if (cp >= 0xD800 && cp <= 0xDBFF) {
                            char32_t low = 0;
                            if (text_.substr(pos_, 2) != "\\u") {
                                return Fail("a lone surrogate escape");
                            }
                            pos_ += 2;
                            if (!Hex4(low)) return false;
                            if (low < 0xDC00 || low > 0xDFFF) {
                                return Fail("a lone surrogate escape");
                            }
                            // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D <<
                            // 10) + 0x200 = 0x1F600.
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        }
                        utf8::Append(out, cp);
                        break;
                    }
                    default:
                        return Fail("an unknown escape inside a string");
                }
                continue;
            }
            char32_t cp = 0;
            const std::size_t from = pos_;
            // Decoding serves only to check the sequence and move pos_ past it; the original bytes
            // are then copied unchanged.
            if (!utf8::Next(text_, pos_, cp)) return Fail("a string that is not valid UTF-8");
            out.append(text_.substr(from, pos_ - from));
        }
    }

    bool ParseArray(Value& v, int depth) {
        v.kind = Value::Kind::Array;
        ++pos_;
        SkipBlanks();
        if (pos_ < text_.size() && text_[pos_] == ']') {
            ++pos_;
            return true;
        }
        while (true) {
            Value item;
            // A comma must be followed by a value, so "[1,]" fails here on the closing bracket.
            if (!ParseValue(item, depth + 1)) return false;
            v.items.push_back(std::move(item));
            SkipBlanks();
            if (pos_ >= text_.size()) return Fail("an array that is never closed");
            const char c = text_[pos_++];
            if (c == ']') return true;
            if (c != ',') return Fail("a missing comma in an array");
        }
    }

    bool ParseObject(Value& v, int depth) {
        v.kind = Value::Kind::Object;
        ++pos_;
        SkipBlanks();
        if (pos_ < text_.size() && text_[pos_] == '}') {
            ++pos_;
            return true;
        }
        while (true) {
            SkipBlanks();
            // Also catches a trailing comma: in {"a":1,} the closing brace stands where a name is
            // required.
            if (pos_ >= text_.size() || text_[pos_] != '"') return Fail("a member without a name");
            std::string name;
            if (!ParseString(name)) return false;
            SkipBlanks();
            if (pos_ >= text_.size() || text_[pos_] != ':') return Fail("a missing colon");
            ++pos_;
            Value member;
            if (!ParseValue(member, depth + 1)) return false;
            // Repeated names are all kept, in order, and are not an error.
            v.members.emplace_back(std::move(name), std::move(member));
            SkipBlanks();
            if (pos_ >= text_.size()) return Fail("an object that is never closed");
            const char c = text_[pos_++];
            if (c == '}') return true;
            if (c != ',') return Fail("a missing comma in an object");
        }
    }

    std::string_view text_;
    ParseError& error_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

}  // namespace

std::optional<Value> Parse(std::string_view text, ParseError& error) {
    // Fail keeps an existing message, so one left from an earlier call would hide the new error.
    // The returned tree owns its strings and does not need the text afterwards.
    error = ParseError{};
    Parser parser(text, error);
    return parser.Document();
}

}  // namespace core::json
