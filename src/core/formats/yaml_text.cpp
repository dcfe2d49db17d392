/*
 * Writes texts as double-quoted YAML scalars and reads a subset of YAML into a json::Value tree.
 * ReadYaml clears the error and runs one YamlReader, a recursive-descent parser over a single
 * cursor (pos_) and line counter. Document starts the root block; Block chooses list, mapping or
 * scalar from the characters at the cursor, and ValueAfterIndicator leads back to it for values
 * nested below a key or dash. Block-level readers finish past the line they used up, because the
 * calling loop then compares the column of the next content with its own indent. The first failure
 * is recorded and false is passed up.
 */
#include "core/formats/yaml_text.h"

#include <cstdio>

#include "core/formats/utf8.h"

namespace core {

// Breaks, quotes, backslashes and controls become escapes, so the result stays on one line, and
// Quoted in the reader below turns each escape back. A CR LF, for instance, is written as the four
// characters \r\n.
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
                // Control characters, DEL and the byte order mark are written by number. All of
                // them lie below U+10000, so four digits are enough and the six characters plus
                // the terminator fit in buf.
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

namespace core {

namespace {

using json::Value;

// Block accepts depth 100 and refuses 101; each nested block costs stack, since the readers call
// one another.
constexpr int kMaxYamlDepth = 100;

// Holds a view of the text and a reference to the caller's error, so both must outlive it. It
// reads forward once; after a false return the Value being filled may be partial and is not to be
// used.
class YamlReader {
  public:
    YamlReader(std::string_view text, json::ParseError& error) : t_(text), error_(error) {}

    std::optional<Value> Document() {
        if (t_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        // Checked once up front, so the readers can scan byte by byte: in well-formed UTF-8 no
        // byte of a longer character can be mistaken for a colon, quote or line break.
        if (!utf8::IsValid(t_.substr(pos_))) {
            Fail("the text is not UTF-8");
            return std::nullopt;
        }
        SkipToContent();
        // The marker counts only when a blank or the end follows; "---x" is content.
        if (t_.substr(pos_, 3) == "---" && (pos_ + 3 == t_.size() || IsBlank(At(pos_ + 3)))) {
            pos_ += 3;
            SkipToContent();
        }
        Value root;
        root.line = line_;
        if (pos_ < t_.size()) {
            if (!Block(root, Column(), 0)) return std::nullopt;
            SkipToContent();
            // A root value can end before the text does. With "- a" followed by "b: 1" in the same
            // column, the list stops at b, and the remainder is refused here instead of being
            // dropped.
            if (pos_ < t_.size()) {
                Fail(t_.substr(pos_, 3) == "---" ? "more than one document"
                                                 : "text after the end of the document");
                return std::nullopt;
            }
        }
        return root;
    }

  private:
    // Past the end reads as a line break, so lookahead needs no bounds check and "key:" as the
    // very last characters still counts as a key.
    char At(std::size_t p) const { return p < t_.size() ? t_[p] : '\n'; }
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    // Keeps the first message only, which is the innermost one, and returns false so that callers
    // can write "return Fail(...)".
    bool Fail(const std::string& what) {
        if (error_.what.empty()) {
            error_.line = line_;
            error_.what = what;
        }
        return false;
    }
    // The search starts one before the cursor: a cursor standing on a line break still belongs to
    // the line which that break ends.
    std::size_t LineStart() const {
        const std::size_t nl = t_.rfind('\n', pos_ == 0 ? 0 : pos_ - 1);
        return (pos_ == 0 || nl == std::string_view::npos) ? 0 : nl + 1;
    }
    // Counted in bytes from the line start, a tab being one. Columns are compared with each other
    // to find the nesting.
    int Column() const { return static_cast<int>(pos_ - LineStart()); }
    // On a last line without a break the cursor goes to the end and the line number stays.
    void NextLine() {
        const std::size_t nl = t_.find('\n', pos_);
        pos_ = nl == std::string_view::npos ? t_.size() : nl + 1;
        if (nl != std::string_view::npos) ++line_;
    }
    void SkipSpaces() {
        while (pos_ < t_.size() && (t_[pos_] == ' ' || t_[pos_] == '\t')) ++pos_;
    }
    // A comment counts as the end of the line, so callers use this where a value or indicator is
    // already complete, not inside a plain scalar.
    bool AtLineEnd() const {
        return pos_ >= t_.size() || t_[pos_] == '\n' || t_[pos_] == '\r' || t_[pos_] == '#';
    }
    // To the first character of the next line holding something other than
    // blanks and comments (or the end).
    void SkipToContent() {
        for (;;) {
            SkipSpaces();
            if (pos_ < t_.size() && !AtLineEnd()) return;
            if (pos_ >= t_.size()) return;
            NextLine();
        }
    }

    bool Block(Value& v, int indent, int depth) {
        if (depth > kMaxYamlDepth) return Fail("nested too deeply");
        v.line = line_;
        const char c = At(pos_);
        if (c == '&' || c == '*' || c == '!') return Fail("anchors, aliases and tags are not read");
        // Must come before the key test: "- a: 1" also contains a colon and blank and would
        // otherwise become a mapping with the key "- a". The blank after the dash keeps "-5" a
        // scalar.
        if (c == '-' && IsBlank(At(pos_ + 1))) return Sequence(v, indent, depth);
        if (LineHasKey()) return Mapping(v, indent, depth);
        // One less than its own column is passed as the parent's, so later lines of a scalar may
        // start in the same column as its first.
        return Inline(v, indent - 1, depth);
    }

    // Whether the content at pos_ is "key:" followed by a blank or the end.
    bool LineHasKey() {
        std::size_t p = pos_;
        const char c = At(p);
        if (c == '"' || c == '\'') {
            // A quoted key: past its closing quote on this line.
            for (++p; p < t_.size() && t_[p] != '\n'; ++p) {
                // Steps over the escaped character, so that \" does not end the key.
                if (c == '"' && t_[p] == '\\') {
                    ++p;
                } else if (t_[p] == c) {
                    if (c == '\'' && At(p + 1) == '\'') {
                        ++p;
                        continue;
                    }
                    break;
                }
            }
            ++p;
            while (At(p) == ' ') ++p;
            // Without a colon here the quoted text is a value, even if it holds ": " inside the
            // quotes.
            return At(p) == ':' && IsBlank(At(p + 1));
        }
        // These start a flow collection or block scalar; otherwise "{a: 1}" would pass as a
        // mapping with the key "{a".
        if (c == '{' || c == '[' || c == '|' || c == '>') return false;
        for (; p < t_.size() && t_[p] != '\n'; ++p) {
            // The blank is what makes the colon an indicator: "12:30" has none after it and stays
            // text.
            if (t_[p] == ':' && IsBlank(At(p + 1))) return true;
            // A comment begins before any key colon was found, as in "a # b: c".
            if (t_[p] == '#' && p > pos_ && IsBlank(t_[p - 1])) return false;
        }
        return false;
    }

    // Call only after LineHasKey said yes: the scan for a plain key has no end test of its own and
    // relies on that colon being there. Leaves the cursor just after the colon.
    bool Key(std::string& key) {
        const char c = At(pos_);
        if (c == '"' || c == '\'') {
            if (!Quoted(key, 0)) return false;
            SkipSpaces();
        } else {
            const std::size_t start = pos_;
            while (!(At(pos_) == ':' && IsBlank(At(pos_ + 1)))) ++pos_;
            std::size_t end = pos_;
            while (end > start && (t_[end - 1] == ' ' || t_[end - 1] == '\t')) --end;
            key.assign(t_.substr(start, end - start));
        }
        if (At(pos_) != ':') return Fail("a key without a colon");
        ++pos_;
        return true;
    }

    // Reads the keys that stand exactly at indent. Members are appended in source order, and a
    // repeated key is appended again, not merged.
    bool Mapping(Value& v, int indent, int depth) {
        v.kind = Value::Kind::Object;
        for (;;) {
            SkipToContent();
            // A line further left belongs to an outer block; the cursor stays on it for the caller
            // to read.
            if (pos_ >= t_.size() || Column() < indent) return true;
            if (Column() > indent) return Fail("a line indented more than its mapping");
            if (At(pos_) == '-' && IsBlank(At(pos_ + 1))) return true;  // the parent's sequence
            if (!LineHasKey()) return Fail("a line that is not \"key: value\"");
            Value child;
            std::string key;
            child.line = line_;
            if (!Key(key) || !ValueAfterIndicator(child, indent, depth)) return false;
            v.members.emplace_back(std::move(key), std::move(child));
        }
    }

    bool Sequence(Value& v, int indent, int depth) {
        v.kind = Value::Kind::Array;
        for (;;) {
            SkipToContent();
            if (pos_ >= t_.size() || Column() < indent) return true;
            if (Column() > indent) return Fail("a line indented more than its list");
            // A list may stand in the same column as the key that owns it. With "k:", "- x", "n:
            // 1" all in column 0, the list ends at n and the mapping reads on from there.
            if (!(At(pos_) == '-' && IsBlank(At(pos_ + 1)))) return true;
            ++pos_;
            Value item;
            item.line = line_;
            SkipSpaces();
            // In "- a: 1" with the dash in column 0 the mapping's indent is 2, so a further key of
            // the same item must start in column 2.
            if (!AtLineEnd() && LineHasKey()) {
                // "- key: value" starts a mapping at the item's column.
                if (!Mapping(item, Column(), depth + 1)) return false;
            } else if (!ValueAfterIndicator(item, indent, depth)) {
                return false;
            }
            v.items.push_back(std::move(item));
        }
    }

    // The value after "key:" or "-": on the same line, or a block below.
    bool ValueAfterIndicator(Value& v, int parentIndent, int depth) {
        SkipSpaces();
        v.line = line_;
        if (AtLineEnd()) {
            NextLine();
            SkipToContent();
            // Content below is this value only if it is indented more than the parent, or is a
            // list whose dashes stand in the parent's own column.
            if (pos_ < t_.size() &&
                (Column() > parentIndent ||
                 (Column() == parentIndent && At(pos_) == '-' && IsBlank(At(pos_ + 1))))) {
                return Block(v, Column(), depth + 1);
            }
            // The next content belongs to someone else, so the value is null and keeps the line of
            // its key or dash. The cursor already stands on that content.
            v.kind = Value::Kind::Null;
            return true;
        }
        return Inline(v, parentIndent, depth + 1);
    }

    // A value that starts on the current line: flow collection, quoted,
    // block or plain scalar.
    bool Inline(Value& v, int parentIndent, int depth) {
        const char c = At(pos_);
        if (c == '&' || c == '*' || c == '!') return Fail("anchors, aliases and tags are not read");
        if (c == '{' || c == '[') {
            if (!Flow(v, depth)) return false;
        } else if (c == '"' || c == '\'') {
            v.kind = Value::Kind::String;
            if (!Quoted(v.text, parentIndent)) return false;
        } else if (c == '|' || c == '>') {
            v.kind = Value::Kind::String;
            return BlockScalar(v.text, parentIndent);
        } else {
            Plain(v, parentIndent, false);
            return true;
        }
        // Quoted and flow values stop right after their closing character, so the rest of the line
        // is checked here. Block and plain scalars have returned above, having moved past their
        // lines themselves.
        SkipSpaces();
        if (!AtLineEnd()) return Fail("text after a value");
        NextLine();
        return true;
    }

    // Numbers and words such as true stay strings; only the empty text and these spellings are
    // null. A quoted "null" never comes through here and remains a string.
    static void SetPlain(Value& v, std::string text) {
        if (text.empty() || text == "~" || text == "null" || text == "Null" || text == "NULL") {
            v.kind = Value::Kind::Null;
        } else {
            v.kind = Value::Kind::String;
            v.text = std::move(text);
        }
    }

    // A plain scalar; in a block it goes on over lines indented more than
    // its parent, folded.
    void Plain(Value& v, int parentIndent, bool inFlow) {
        std::string out;
        std::size_t breaks = 0;
        bool first = true;
        for (;;) {
            const std::size_t start = pos_;
            while (pos_ < t_.size() && t_[pos_] != '\n') {
                const char c = t_[pos_];
                // In a flow collection a colon may also be followed directly by the separator or
                // bracket, as in "{a:}". By the same rule "a:1" is a single text.
                if (c == ':' && (IsBlank(At(pos_ + 1)) ||
                                 (inFlow && (At(pos_ + 1) == ',' || At(pos_ + 1) == '}' ||
                                             At(pos_ + 1) == ']')))) {
                    break;
                }
                // Only a "#" after a blank starts a comment; "a#b" is kept whole.
                if (c == '#' && pos_ > start && IsBlank(t_[pos_ - 1])) break;
                if (inFlow && (c == ',' || c == '}' || c == ']')) break;
                ++pos_;
            }
            // The trailing blanks cut next include the CR of a CR LF ending.
            std::string_view piece = t_.substr(start, pos_ - start);
            while (!piece.empty() && IsBlank(piece.back())) piece.remove_suffix(1);
            if (!piece.empty()) {
                // breaks counts line ends since the last piece: one gives a blank, so "a" and "b"
                // on adjoining lines become "a b"; with an empty line between them it is 2 and
                // gives one line break.
                if (!first) out += breaks > 1 ? std::string(breaks - 1, '\n') : std::string(" ");
                out += piece;
                first = false;
                breaks = 0;
            }
            // A scalar cut short by a comment does not go on over the next line, and in a flow
            // collection it ends with its line at the latest.
            if (inFlow || pos_ >= t_.size() || t_[pos_] != '\n') break;
            // Continue only onto a line indented more than the parent.
            const std::size_t save = pos_;
            const int saveLine = line_;
            NextLine();
            ++breaks;
            SkipSpaces();
            while (pos_ < t_.size() && (t_[pos_] == '\n' || t_[pos_] == '\r')) {
                NextLine();
                ++breaks;
                SkipSpaces();
            }
            // Looks ahead past empty lines. A line that is not indented enough, is a comment, or
            // starts a key or list item does not continue the scalar.
            if (pos_ >= t_.size() || Column() <= parentIndent || t_[pos_] == '#' || LineHasKey() ||
                (At(pos_) == '-' && IsBlank(At(pos_ + 1)))) {
                // Undoes the lookahead, line number included, so that later messages name the
                // right line. The cursor is back on the break, which NextLine below passes.
                pos_ = save;
                line_ = saveLine;
                break;
            }
        }
        SetPlain(v, std::move(out));
        if (!inFlow && pos_ < t_.size()) NextLine();
    }

    // Reads exactly the given number of digits; the end of the text reads as a line break and so
    // fails as a bad digit. Eight digits just fill the 32 bits of cp.
    bool Hex(int digits, char32_t& cp) {
        cp = 0;
        for (int i = 0; i < digits; ++i) {
            const char h = At(pos_++);
            cp <<= 4;
            if (h >= '0' && h <= '9') {
                cp |= static_cast<char32_t>(h - '0');
            } else if ((h | 0x20) >= 'a' && (h | 0x20) <= 'f') {
                // Setting bit 0x20 turns upper case into lower: 'B' becomes 'b', which gives 1 +
                // 10 = 11.
                cp |= static_cast<char32_t>((h | 0x20) - 'a' + 10);
            } else {
                return Fail("a malformed escape");
            }
        }
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return Fail("a malformed escape");
        return true;
    }

    // A single- or double-quoted scalar, folded over lines.
    bool Quoted(std::string& out, int /*parentIndent*/) {
        const char quote = t_[pos_++];
        const int startLine = line_;
        out.clear();
        for (;;) {
            if (pos_ >= t_.size()) {
                // Names the line of the opening quote, since the end of the text would tell
                // nothing about where the quote is missing.
                line_ = startLine;
                return Fail("a quoted text that is never closed");
            }
            const char c = t_[pos_];
            if (c == quote) {
                // A doubled quote stands for one quote in single-quoted text, so it has to be
                // tested before the text is taken as closed.
                if (quote == '\'' && At(pos_ + 1) == '\'') {
                    out += '\'';
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                return true;
            }
            if (c == '\n' || c == '\r') {
                // Trailing blanks of the line go; one break folds to a blank,
                // each further empty line is a line break.
                while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
                std::size_t breaks = 0;
                // A CR is passed without counting, so CR LF is one break, and NextLine keeps the
                // line number in step.
                while (pos_ < t_.size() && (t_[pos_] == '\n' || t_[pos_] == '\r')) {
                    if (t_[pos_] == '\n') {
                        ++breaks;
                        NextLine();
                    } else {
                        ++pos_;
                    }
                    SkipSpaces();
                }
                out += breaks > 1 ? std::string(breaks - 1, '\n') : std::string(" ");
                continue;
            }
            if (quote == '"' && c == '\\') {
                ++pos_;
                const char e = At(pos_++);
                char32_t cp = 0;
                switch (e) {
                    case '0':
                        out += '\0';
                        break;
                    case 'a':
                        out += '\a';
                        break;
                    case 'b':
                        out += '\b';
                        break;
                    case 't':
                    case '\t':
                        out += '\t';
                        break;
                    case 'n':
                        out += '\n';
                        break;
                    case 'v':
                        out += '\v';
                        break;
                    case 'f':
                        out += '\f';
                        break;
                    case 'r':
                        out += '\r';
                        break;
                    case 'e':
                        out += '\x1B';
                        break;
                    case ' ':
                        out += ' ';
                        break;
                    case '"':
                        out += '"';
                        break;
                    case '/':
                        out += '/';
                        break;
                    case '\\':
                        out += '\\';
                        break;
                    case 'N':
                        utf8::Append(out, 0x85);
                        break;
                    case '_':
                        utf8::Append(out, 0xA0);
                        break;
                    case 'L':
                        utf8::Append(out, 0x2028);
                        break;
                    case 'P':
                        utf8::Append(out, 0x2029);
                        break;
                    case 'x':
                        if (!Hex(2, cp)) return false;
                        utf8::Append(out, cp);
                        break;
                    case 'u':
                        if (!Hex(4, cp)) return false;
                        utf8::Append(out, cp);
                        break;
                    case 'U':
                        if (!Hex(8, cp)) return false;
                        utf8::Append(out, cp);
                        break;
                    case '\r':
                    case '\n':
                        // An escaped line break joins the lines without a blank.
                        --pos_;
                        if (t_[pos_] == '\r') ++pos_;
                        NextLine();
                        SkipSpaces();
                        break;
                    default:
                        return Fail("an unknown escape in a double-quoted text");
                }
                continue;
            }
            out += c;
            ++pos_;
        }
    }

    // "|" or ">" with an optional chomping sign and indentation digit.
    bool BlockScalar(std::string& out, int parentIndent) {
        const bool folded = t_[pos_++] == '>';
        char chomp = ' ';
        int explicitIndent = 0;
        // Sign and digit may come in either order: "|2-" and "|-2" mean the same. Each is taken
        // once.
        for (int i = 0; i < 2; ++i) {
            const char c = At(pos_);
            if ((c == '+' || c == '-') && chomp == ' ') {
                chomp = c;
                ++pos_;
            } else if (c >= '1' && c <= '9' && explicitIndent == 0) {
                explicitIndent = c - '0';
                ++pos_;
            }
        }
        SkipSpaces();
        if (!AtLineEnd()) return Fail("text after a block indicator");
        NextLine();
        // A digit counts from the parent: 2 under a parent in column 2 gives 4. With -1 the first
        // line that is not empty sets the indent.
        int indent = explicitIndent > 0 ? parentIndent + explicitIndent : -1;
        std::vector<std::string_view> lines;
        for (;;) {
            if (pos_ >= t_.size()) break;
            std::size_t end = t_.find('\n', pos_);
            if (end == std::string_view::npos) end = t_.size();
            std::string_view line = t_.substr(pos_, end - pos_);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            const std::size_t lead = line.find_first_not_of(' ');
            if (lead == std::string_view::npos) {
                lines.emplace_back();
            } else {
                if (indent < 0) indent = static_cast<int>(lead);
                // A line to the left of the text ends the scalar and is left unread for the
                // caller. The second test covers a first line that is no deeper than the parent,
                // which makes the scalar empty.
                if (static_cast<int>(lead) < indent || indent <= parentIndent) break;
                lines.push_back(line.substr(static_cast<std::size_t>(indent)));
            }
            NextLine();
        }
        // Empty lines at the end are set aside and counted, since the chomping sign decides about
        // them and they must not take part in folding.
        std::size_t trailing = 0;
        while (!lines.empty() && lines.back().empty()) {
            lines.pop_back();
            ++trailing;
        }
        out.clear();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                // Folding joins only two neighbouring lines that both start with a non-blank: "a",
                // "b" give "a b". An indented line keeps the breaks around it, and "a", "", "b"
                // give "a", one break, "b".
                const bool plainBefore = !lines[i - 1].empty() && lines[i - 1][0] != ' ';
                if (!folded || !plainBefore) {
                    out += '\n';
                } else if (!lines[i].empty() && lines[i][0] != ' ') {
                    out += ' ';
                } else if (!lines[i].empty()) {
                    out += '\n';
                }
                // A folded break before an empty line is dropped: the empty
                // line stands for it.
            }
            out += lines[i];
        }
        if (chomp == '+') {
            // One break ends the last line and one more stands for each empty line set aside: "a"
            // and one empty line give two. Without a sign exactly one is kept, with "-" none.
            out += std::string(trailing + (lines.empty() ? 0 : 1), '\n');
        } else if (chomp == ' ' && !lines.empty()) {
            out += '\n';
        }
        return true;
    }

    // Inside brackets line ends, comments and indentation only separate, so no columns are
    // compared.
    void SkipFlowSpace() {
        for (;;) {
            SkipSpaces();
            if (pos_ >= t_.size()) return;
            if (t_[pos_] == '#' || t_[pos_] == '\n' || t_[pos_] == '\r') {
                NextLine();
                continue;
            }
            return;
        }
    }

    bool FlowScalar(Value& v) {
        v.line = line_;
        const char c = At(pos_);
        if (c == '{' || c == '[') return Flow(v, 1);
        if (c == '"' || c == '\'') {
            v.kind = Value::Kind::String;
            return Quoted(v.text, 0);
        }
        if (c == '&' || c == '*' || c == '!') return Fail("anchors, aliases and tags are not read");
        Plain(v, 0, true);
        return true;
    }

    bool Flow(Value& v, int depth) {
        if (depth > kMaxYamlDepth) return Fail("nested too deeply");
        const bool mapping = t_[pos_++] == '{';
        const char close = mapping ? '}' : ']';
        v.kind = mapping ? Value::Kind::Object : Value::Kind::Array;
        for (;;) {
            SkipFlowSpace();
            if (pos_ >= t_.size()) return Fail("a flow collection that is never closed");
            // Tested before each element, so "[]" is empty and "[a,]" holds one item.
            if (t_[pos_] == close) {
                ++pos_;
                return true;
            }
            Value key;
            if (At(pos_) == '{' || At(pos_) == '[') {
                if (!Flow(key, depth + 1)) return false;
            } else if (!FlowScalar(key)) {
                return false;
            }
            SkipFlowSpace();
            if (mapping) {
                Value value;
                value.line = line_;
                if (At(pos_) == ':') {
                    ++pos_;
                    SkipFlowSpace();
                    // Nothing after the colon is a null value; the separator stays for the check
                    // at the end of the loop.
                    if (At(pos_) == ',' || At(pos_) == '}') {
                        value.kind = Value::Kind::Null;
                    } else if (!FlowScalar(value)) {
                        return false;
                    }
                    SkipFlowSpace();
                }
                // Lists and mappings cannot be keys, because members are stored by text. A key
                // written as ~ is let through.
                if (!key.Is(Value::Kind::String) && !key.Is(Value::Kind::Null)) {
                    return Fail("a key that is not a text");
                }
                v.members.emplace_back(key.text, std::move(value));
            } else {
                v.items.push_back(std::move(key));
            }
            // The closing bracket is left for the top of the loop. Anything else fails, including
            // a "key: value" pair inside a list.
            if (At(pos_) == ',') {
                ++pos_;
            } else if (At(pos_) != close) {
                return Fail("a missing comma in a flow collection");
            }
        }
    }

    std::string_view t_;
    json::ParseError& error_;
    std::size_t pos_ = 0;
    // Starts at 1 and is raised only by NextLine, so a line break must not be skipped by moving
    // pos_ alone.
    int line_ = 1;
};

}  // namespace

// Clearing the error first matters, because Fail does not overwrite a message that is already
// there.
std::optional<json::Value> ReadYaml(std::string_view utf8, json::ParseError& error) {
    error = json::ParseError{};
    YamlReader reader(utf8, error);
    return reader.Document();
}

}  // namespace core
