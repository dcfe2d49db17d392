/*
 * Round-trips a document through the JSON writer and parser, then feeds the parser escapes and
 * broken texts. A parse gives an optional value and reports failure through the ParseError passed
 * in. A refused text has to yield no value, the line of the trouble and a non-empty reason.
 */
#include <gtest/gtest.h>

#include "core/formats/json.h"

namespace core::json {
namespace {

TEST(Json, WriterOutputParsesBackToTheSameTexts) {
    // The NUL is appended as a single char, because a literal turned into a std::string would end
    // at it.
    const std::string tricky = std::string("quote \" backslash \\ tab \t nul ") + '\0' +
                               " del \x7F crlf \r\n \xC3\xA9 \xF0\x9F\x98\x80";
    Writer w;
    w.BeginObject().Key("t").String(tricky).Key("n").Number(-42).Key("b").Bool(true);
    w.Key("list").BeginArray().String("a").Null().BeginObject().EndObject().EndArray();
    w.Key("empty").BeginArray().EndArray().EndObject();
    const std::string doc = w.Finish();
    // The NUL must leave the writer as an escape; find on a std::string looks past embedded NULs,
    // so a raw one would be seen.
    EXPECT_EQ(doc.find('\0'), std::string::npos);
    ParseError error;
    std::optional<Value> v = Parse(doc, error);
    ASSERT_TRUE(v) << error.line << ": " << error.what;
    EXPECT_EQ(v->Find("t")->text, tricky);
    // A number is kept as its spelling, so it is compared as text.
    EXPECT_EQ(v->Find("n")->text, "-42");
    EXPECT_TRUE(v->Find("b")->boolean);
    ASSERT_EQ(v->Find("list")->items.size(), 3u);
    EXPECT_TRUE(v->Find("list")->items[1].Is(Value::Kind::Null));
    EXPECT_TRUE(v->Find("empty")->items.empty());
    EXPECT_EQ(v->Find("missing"), nullptr);
}

TEST(Json, EscapesBecomeUtf8) {
    ParseError error;
    std::optional<Value> v = Parse(R"(["\u00e9\ud83d\ude00\/\n"])", error);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->items[0].text, "\xC3\xA9\xF0\x9F\x98\x80/\n");
}

struct Broken {
    const char* name;
    std::string text;
    int line;
};
class JsonRefuses : public ::testing::TestWithParam<Broken> {};

TEST_P(JsonRefuses, WithTheLine) {
    ParseError error;
    EXPECT_FALSE(Parse(GetParam().text, error));
    EXPECT_EQ(error.line, GetParam().line);
    EXPECT_FALSE(error.what.empty());
}

INSTANTIATE_TEST_SUITE_P(Texts, JsonRefuses,
                         ::testing::Values(Broken{"Empty", "", 1}, Broken{"Trailing", "{}\n\nx", 3},
                                           Broken{"Unclosed", "[\n\"a\"", 2},
                                           Broken{"BadEscape", "[\"\\x\"]", 1},
                                           Broken{"LoneSurrogate", "[\"\\ud83d\"]", 1},
                                           Broken{"ControlInString", "[\"a\nb\"]", 1},
                                           Broken{"NotUtf8", "[\"\xFF\"]", 1},
                                           Broken{"LeadingZero", "[01]", 1},
                                           Broken{"MissingColon", "{\n\"a\" 1}", 2},
                                           Broken{"TooDeep", std::string(500, '['), 1}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace core::json
