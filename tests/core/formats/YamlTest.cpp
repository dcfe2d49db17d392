/*
 * Checks ReadYaml in three ways: documents it must read, documents it must refuse with the right
 * line, and damaged month data that must give either a value or an error text. Values read are
 * flattened by Compact into one line of text, so a whole tree is compared as a single string. The
 * first two groups take their cases from tables, one test a row.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/formats/json.h"
#include "core/formats/yaml_text.h"

namespace core {
namespace {

// A value in one line: {key=value,...}, [a,b], "text", null.
std::string Compact(const json::Value& v) {
    switch (v.kind) {
        case json::Value::Kind::Null:
            return "null";
        case json::Value::Kind::Object: {
            // The opening brace makes the size 1, so a size above 1 means a member is already
            // written and a comma is due.
            std::string out = "{";
            for (const auto& [k, m] : v.members)
                out += (out.size() > 1 ? "," : "") + k + "=" + Compact(m);
            return out + "}";
        }
        case json::Value::Kind::Array: {
            std::string out = "[";
            for (const auto& i : v.items) out += (out.size() > 1 ? "," : "") + Compact(i);
            return out + "]";
        }
        default:
            // The other kinds print their text in quotes, so the expected strings show scalars
            // such as the sequence item a as "a".
            return json::Quote(v.text);
    }
}

struct Doc {
    const char* name;
    std::string yaml;
    std::string value;  // Compact() of what it reads as
};
class YamlReads : public ::testing::TestWithParam<Doc> {};

TEST_P(YamlReads, WhatPyYamlWrites) {
    json::ParseError error;
    std::optional<json::Value> v = ReadYaml(GetParam().yaml, error);
    // Stops the test here on a refusal, because the comparison below dereferences v.
    ASSERT_TRUE(v) << error.line << ": " << error.what;
    EXPECT_EQ(Compact(*v), GetParam().value);
}

// The documents are what PyYAML's dump makes of RedNotebook's month data in
// its styles, and a few hand-written forms of the same.
INSTANTIATE_TEST_SUITE_P(
    Documents, YamlReads,
    ::testing::Values(
        Doc{"Empty", "", "null"},
        Doc{"BlockWithTags",
            "1:\n  text: Plain line\n2:\n  Tags:\n    home: null\n    work: null\n"
            "  text: \"Two lines\\nsecond: with colon\\n\\n  indented # not comment\"\n",
            "{1={text=\"Plain line\"},2={Tags={home=null,work=null},text=\"Two lines\\nsecond: "
            "with colon\\n\\n  indented # not comment\"}}"},
        Doc{"DoubleQuotedEscapes",
            "3:\n  text: \"q's \\\"d\\\" \\t \\xE9 \\U0001F600 \\N\\\n    \\ end\"\n",
            "{3={text=\"q's \\\"d\\\" \\t \xC3\xA9 \xF0\x9F\x98\x80 \xC2\x85 end\"}}"},
        Doc{"SingleQuotedFolded", "4:\n  text: '- dash start\n\n    ? odd ''x''\n    more'\n",
            "{4={text=\"- dash start\\n? odd 'x' more\"}}"},
        Doc{"PlainFolded", "6:\n  text: xx\n    yy\n\n    zz # note\n7: {}\n",
            "{6={text=\"xx yy\\nzz\"},7={}}"},
        Doc{"Flow", "{31: {text: 'width test\n      more '}, 1: {Tags: {a: null, b}, text: x}}\n",
            "{31={text=\"width test more \"},1={Tags={a=null,b=null},text=\"x\"}}"},
        Doc{"FlowValues", "30: {text: flow style}\n", "{30={text=\"flow style\"}}"},
        Doc{"BlockScalars", "1:\n  text: |\n    a\n     b\n\n  more: >-\n    c\n    d\n\n    e\n",
            "{1={text=\"a\\n b\\n\",more=\"c d\\ne\"}}"},
        Doc{"Sequences", "---\nlist:\n- a\n- b: c\n  d: e\n-\n  - f\n",
            "{list=[\"a\",{b=\"c\",d=\"e\"},[\"f\"]]}"}),
    [](const auto& row) { return std::string(row.param.name); });

struct BadDoc {
    const char* name;
    std::string yaml;
    // Counted from 1. An unclosed quote is expected on the line where it opens, an unclosed flow
    // mapping on the line after its last line break.
    int line;
};
class YamlRefuses : public ::testing::TestWithParam<BadDoc> {};

TEST_P(YamlRefuses, WithTheLine) {
    json::ParseError error;
    EXPECT_FALSE(ReadYaml(GetParam().yaml, error));
    EXPECT_EQ(error.line, GetParam().line) << error.what;
    EXPECT_FALSE(error.what.empty());
}

INSTANTIATE_TEST_SUITE_P(Documents, YamlRefuses,
                         ::testing::Values(BadDoc{"Unclosed", "1:\n  text: \"abc\n", 2},
                                           BadDoc{"Alias", "1: &a x\n2: *a\n", 1},
                                           BadDoc{"OverIndented", "1:\n  text: a\n    b: c\n", 3},
                                           BadDoc{"TwoDocuments", "1: a\n---\n2: b\n", 2},
                                           BadDoc{"FlowUnclosed", "1: {text: a,\n", 2},
                                           BadDoc{"NotUtf8", "1: \xFF\n", 1},
                                           BadDoc{"Deep", std::string(300, '['), 1}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Yaml, CutAndScrambledMonthsAreReportedNotFollowed) {
    // Mixes a flow mapping, double and single quotes, a folded line, a literal block and a flow
    // sequence, so that the edits strike different scalar and collection styles.
    const std::string seed =
        "1:\n  Tags: {a: null, 'b c': null}\n  text: \"x\\ny \\u00e9\"\n2:\n  text: 'one\n\n"
        "    two'\n3:\n  text: |-\n    lit\n     eral\n4: {text: [p, q]}\n";
    json::ParseError error;
    ASSERT_TRUE(ReadYaml(seed, error)) << error.what;
    std::mt19937 random(7);
    for (int round = 0; round < 5000; ++round) {
        // The first rounds, one for each character of the seed, read its prefixes from the empty
        // text upwards; later rounds start from the whole seed and edit it.
        std::string d = round < static_cast<int>(seed.size()) ? seed.substr(0, round) : seed;
        if (round >= static_cast<int>(seed.size())) {
            // Makes one to three edits, and stops early once d is empty because the modulo below
            // needs a size above zero.
            for (int k = 1 + static_cast<int>(random() % 3); k > 0 && !d.empty(); --k) {
                const std::size_t at = random() % d.size();
                if (random() % 2 == 0) {
                    // The literal has 17 characters; modulo 18 also reaches its closing zero byte,
                    // so a NUL can land in the text.
                    d[at] = "{}[],:'\"|>-# \n\\a1"[random() % 18];
                } else {
                    d.erase(at, 1 + random() % 6);
                }
            }
        }
        std::optional<json::Value> v = ReadYaml(d, error);
        // A damaged text may still be valid YAML, so a value is accepted as it is and only a
        // refusal is checked further.
        if (!v) {
            EXPECT_FALSE(error.what.empty());
        }
    }
}

}  // namespace
}  // namespace core
