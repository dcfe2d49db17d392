/*
 * Feeds damaged copies of one small valid document per import format to ParseOpenSource. Each Seed
 * in the list at the end becomes a test of its own, which first proves that the intact document
 * parses and then hands shortened and randomly edited copies to Check. Check allows two outcomes:
 * a refusal that carries a message, or entries in strictly rising date order.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/formats/open_import.h"

namespace core {
namespace {

// Every importer fed cut and scrambled copies of a valid source: it reports,
// never crashes or hangs, and what it accepts is ready for the merge (dates
// strictly ascending, texts that fit).
struct Seed {
    const char* name;
    OpenFormat format;
    std::string document;
};
class OpenSourceHostile : public ::testing::TestWithParam<Seed> {};

// The ASSERT macros leave only this function, so a failure is recorded and the caller goes on with
// its next input.
void Check(const Seed& seed, const std::string& document) {
    auto r = ParseOpenSource(seed.format, document, "/in", "dddd, mmmm d, yyyy");
    if (!r.Ok()) {
        ASSERT_EQ(r.status().kind, StatusKind::Refused);
        ASSERT_FALSE(r.status().message.text.empty());
        return;
    }
    // Starting at 1 lets a result of no entries or one pass; the strict comparison also rejects
    // two entries of the same date.
    for (std::size_t i = 1; i < r->entries.size(); ++i) {
        ASSERT_TRUE(r->entries[i - 1].date < r->entries[i].date);
    }
}

TEST_P(OpenSourceHostile, CutAndScrambledInputIsReportedNotFollowed) {
    const Seed& seed = GetParam();
    ASSERT_TRUE(ParseOpenSource(seed.format, seed.document, "/in", "").Ok());
    // The lengths run from the empty text to the document without its last character.
    for (std::size_t n = 0; n < seed.document.size(); ++n) Check(seed, seed.document.substr(0, n));
    std::mt19937 random(1);
    for (int round = 0; round < 3000; ++round) {
        std::string d = seed.document;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < changes; ++k) {
            const std::size_t at = random() % d.size();
            switch (random() % 3) {
                case 0:
                    d[at] = static_cast<char>(random() % 256);
                    break;
                case 1:
                    // erase stops at the end of the string, so d can become empty here.
                    d.erase(at, 1 + random() % 8);
                    break;
                default:
                    d.insert(at, d.substr(random() % d.size(), 1 + random() % 16));
                    break;
            }
            // The next change takes random() modulo d.size(), which must not be zero.
            if (d.empty()) d = "x";
        }
        Check(seed, d);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, OpenSourceHostile,
    ::testing::Values(
        Seed{"Json", OpenFormat::Json,
             R"({"format": "quillmark", "version": 1, "owner": "Ann", "entries": [
 {"date": "2026-12-01", "text": "a\r\nb \u00e9", "bookmark": "B", "keywords": ["k"], "enciphered": true},
 {"date": "2026-12-03", "text": "c", "bookmark": "", "keywords": [], "enciphered": false}]})"},
        Seed{"Markdown", OpenFormat::Markdown,
             "# Diary of Ann\n\n## Tuesday, December 1, 2026 (2026-12-01)\n\n**Bookmark:** B\n"
             "**Keywords:** k l\n\ntext\n\n## 2026-12-03\nmore \xF0\x9F\x98\x80\n"},
        Seed{"Text", OpenFormat::Text, "12-01-2026\none\n\nThursday, December 3, 2026\ntwo\n"},
        Seed{"Jrnl", OpenFormat::Jrnl,
             R"({"entries": [{"date": "2026-12-01", "time": "09:00", "title": "T.", "body": " b",
 "tags": ["@x"]}, {"date": "2026-12-01", "time": "08:00", "title": "U."}]})"},
        Seed{"DayOne", OpenFormat::DayOne,
             R"({"entries": [{"creationDate": "2026-12-01T09:00:00Z", "text": "a", "tags": ["t"]},
 {"creationDate": "2026-12-02T10:00:00Z", "text": "b"}]})"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace core
