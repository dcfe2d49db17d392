// The open formats' export and import as whole operations on the open
// diary, and the choices the windows make from them.

#include <gtest/gtest.h>

#include "../exchange/exchange_fixture.h"
#include "core/exchange/export_entries.h"
#include "core/formats/messages.h"
#include "core/formats/open_exchange.h"
#include "core/formats/open_export.h"
#include "core/storage/diary_ref.h"

namespace {

using core::OpenFormat;
using exchange_test::Entry;
using exchange_test::ExchangeFixture;
using exchange_test::Key;

// The path shown now, the format chosen next, and the path to propose for it.
struct Proposal {
    const char* name;
    const char* current;
    OpenFormat format;
    const char* expected;
};

class ProposedOpenTarget : public ::testing::TestWithParam<Proposal> {};

TEST_P(ProposedOpenTarget, KeepsTheFolderAndTakesTheFormatsName) {
    const Proposal& p = GetParam();
    EXPECT_EQ(core::ProposedOpenTarget(p.current, "/home/ann", p.format), p.expected);
}

// A path with a folder keeps the folder and loses its file name: /tmp/out/diary.md becomes
// /tmp/out/Exported.json. The trailing slash does not make RedNotebook the folder to keep: it is
// itself the old target, so the text file goes beside it and not inside. A bare name has no folder
// to keep and falls back on the one passed in.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProposedOpenTarget,
    ::testing::Values(
        Proposal{"NothingShownYet", "", OpenFormat::Markdown, "/home/ann/Exported.md"},
        Proposal{"FileToOtherFormat", "/tmp/out/diary.md", OpenFormat::Json,
                 "/tmp/out/Exported.json"},
        Proposal{"FileToFolder", "/tmp/out/diary.html", OpenFormat::RedNotebook,
                 "/tmp/out/RedNotebook"},
        Proposal{"FolderWithSlashToFile", "/tmp/out/RedNotebook/", OpenFormat::Text,
                 "/tmp/out/Exported.txt"},
        Proposal{"NameWithoutFolder", "diary.md", OpenFormat::Html, "/home/ann/Exported.html"}),
    [](const auto& row) { return std::string(row.param.name); });

struct Typed {
    const char* name;
    const char* from;
    const char* to;
    bool ok;
    // Tells which of the two boxes is at fault, as both refusals carry the same message.
    core::ExportCode refusal;  // when not ok
    const char* fromAfter;     // the boxes' texts afterwards
    const char* toAfter;
};

class TypedRange : public ::testing::TestWithParam<Typed> {};

TEST_P(TypedRange, IsCheckedAsTheExchangeExportChecksIt) {
    const Typed& t = GetParam();
    // Copies, because the call rewrites its arguments: a reversed range comes back with the two
    // texts exchanged, so the boxes show the order that is used.
    std::string from = t.from;
    std::string to = t.to;
    auto range = core::TypedRange(from, to);
    // Has to stop the test on a mismatch, since the lines below read either the status or the
    // range according to this answer.
    ASSERT_EQ(range.Ok(), t.ok);
    if (!t.ok) {
        EXPECT_EQ(range.status().code, t.refusal);
        EXPECT_EQ(range.status().message.text, "Invalid date. Please re-enter.");
        return;
    }
    EXPECT_EQ(from, t.fromAfter);
    EXPECT_EQ(to, t.toAfter);
    // The range must agree with the rewritten texts and not with the order typed.
    EXPECT_EQ(range->from, *core::Date::Parse(t.fromAfter));
    EXPECT_EQ(range->to, *core::Date::Parse(t.toAfter));
}

// 02-30-2026 has the right shape but names no day, so it is refused like a word. The refused rows
// leave the last two columns empty because the test returns before comparing them.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedRange,
    ::testing::Values(
        Typed{"InOrder", "12-01-2026", "12-31-2026", true, {}, "12-01-2026", "12-31-2026"},
        Typed{"Reversed", "12-31-2026", "12-01-2026", true, {}, "12-01-2026", "12-31-2026"},
        Typed{"FromNotADate", "soon", "12-31-2026", false, core::ExportCode::InvalidFrom, "", ""},
        Typed{"ToNotADate", "12-01-2026", "02-30-2026", false, core::ExportCode::InvalidTo, "",
              ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(OpenExchange, KeptCharactersAreListedAsTheirNotationsForAWindow) {
    // U+1F600 and U+2713 in UTF-8, as the import gives them back.
    EXPECT_EQ(core::KeptNotations({"\xF0\x9F\x98\x80", "\xE2\x9C\x93"}),
              "\xABU+1F600\xBB\r\n\xABU+2713\xBB");
    EXPECT_EQ(core::KeptNotations({}), "");
}

TEST(OpenExchange, AMessageForAWindowIsWindows1252) {
    const platform::Message utf8{"\"/tmp/caf\xC3\xA9 \xF0\x9F\x98\x80.json\" is not valid",
                                 "Import", platform::Icon::Exclamation, platform::Buttons::Ok};
    // The accented letter has a byte of its own, so C3 A9 shrinks to E9; the emoji has none and is
    // spelled as its notation.
    EXPECT_EQ(core::ForWindow(utf8).text, "\"/tmp/caf\xE9 \xABU+1F600\xBB.json\" is not valid");
    EXPECT_EQ(core::ForWindow(utf8).title, "Import");
    // Already Windows-1252 (not UTF-8): left as it is.
    const platform::Message stored{"caf\xE9", "Error", platform::Icon::Critical,
                                   platform::Buttons::Ok};
    // E9 would open a three-byte sequence in UTF-8 and nothing follows it, so the text cannot be
    // UTF-8 and the whole message comes back equal.
    EXPECT_EQ(core::ForWindow(stored), stored);
}

// The Markdown document byte for byte where texts differ in kind: accented
// letters and CR LF, a lone CR, the notation in text, bookmark and keyword,
// a text in guillemets that is no notation, an empty text.
TEST(OpenExchange, MarkdownHoldsEachTextAsWritten) {
    // Takes its texts as a diary stores them, in Windows-1252 with notations, and sets every date
    // in December 2026.
    auto entry = [](unsigned day, std::string text, std::string bookmark,
                    std::vector<std::string> keywords) {
        core::OpenEntry e;
        e.date = core::Date(2026, 12, day);
        e.text = std::move(text);
        e.bookmark = std::move(bookmark);
        e.keywords = std::move(keywords);
        return e;
    };
    const std::vector<core::OpenEntry> entries{
        entry(1, "Caf\xE9\r\nline\rtwo", "", {}),
        entry(2, "smile \xABU+1F600\xBB and \xABU+00E9\xBB", "Mark \xABU+2713\xBB",
              {"tea", "\xABU+1F600\xBB"}),
        entry(3, "", "", {"only"}),
    };
    const auto documents =
        core::RenderOpenExport(OpenFormat::Markdown, core::OpenDiary{"Ann", ""}, entries);
    // Markdown puts all entries into a single document; the second half of the pair is its
    // content.
    ASSERT_EQ(documents.size(), 1u);
    // CR LF becomes LF while a lone CR stays. The bookmark and keyword lines appear only when
    // there is something to show: December 1 has neither, December 3 has keywords alone. Keywords
    // are joined by a space. An entry with an empty text still gets its heading.
    EXPECT_EQ(documents[0].second,
              "# Diary of Ann\n"
              "\n## Tuesday, December 1, 2026 (2026-12-01)\n\n"
              "Caf\xC3\xA9\nline\rtwo\n"
              "\n## Wednesday, December 2, 2026 (2026-12-02)\n\n"
              "**Bookmark:** Mark \xE2\x9C\x93\n"
              "**Keywords:** tea \xF0\x9F\x98\x80\n\n"
              "smile \xF0\x9F\x98\x80 and \xC2\xABU+00E9\xC2\xBB\n"
              "\n## Thursday, December 3, 2026 (2026-12-03)\n\n"
              "**Keywords:** only\n\n");
}

// Asks to stop after `after` steps, as the panel's Cancel does.
class StopAfter final : public platform::Progress {
  public:
    // With 1, the first Step already turns the answer of CancelRequested to true; with 0 it would
    // be true from the start.
    explicit StopAfter(int after) : after_(after) {}
    // Does not reset the count, so steps add up across several starts and a cancel, once asked
    // for, stays asked for.
    void Start(int, int, int) override {}
    void Step(int) override { ++steps_; }
    bool CancelRequested() const override { return steps_ >= after_; }
    void Finish() override {}

  private:
    int after_;
    int steps_ = 0;
};

// An open diary of three days in December 2026, the middle one enciphered. The header is record 1
// and the entries are records 2 to 4, so the last record is 4 before any import.
class OpenExchangeDiary : public ExchangeFixture {
  protected:
    OpenExchangeDiary() {
        // Exports and import sources live here, apart from the diary's own directory.
        fake.memoryFiles.AddDirectory("/out/");
        slot_ = AddDiary("Ann", Key(3),
                         {Entry{"12-01-2026", false, "first"}, Entry{"12-02-2026", true, "second"},
                          Entry{"12-03-2026", false, "third"}});
        // The operations under test receive the session and no slot, so the diary has to be marked
        // open first.
        Open(slot_);
    }
    int slot_ = 0;
};

TEST_F(OpenExchangeDiary, ExportWritesTheRangeAndChangesNothingInTheDiary) {
    const std::string before = Bytes(Path(slot_));
    platform::NoProgress none;
    // Both ends of the range are included, which makes two entries. The lambda answers for a
    // missing folder; its false does not hinder an export to a single file.
    auto done = core::ExportOpenDiary(
        session, OpenFormat::Text,
        core::OpenRange{*core::Date::Parse("12-02-2026"), *core::Date::Parse("12-03-2026")},
        "/out/ann.txt", [](const std::string&) { return false; }, none);
    ASSERT_TRUE(done.Ok()) << done.status().message.text;
    EXPECT_EQ(*done, 2u);
    const std::string text = Bytes("/out/ann.txt");
    // This entry is enciphered in the diary and must come out readable.
    EXPECT_NE(text.find("(2026-12-02)\nsecond\n"), std::string::npos) << text;
    EXPECT_NE(text.find("(2026-12-03)\nthird\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("first"), std::string::npos) << text;
    // Compares the whole file, so even a changed header byte would show.
    EXPECT_EQ(Bytes(Path(slot_)), before);
}

TEST_F(OpenExchangeDiary, CancelledExportWritesNothing) {
    // Asks to stop after the first step, with the diary's other entries still to come.
    StopAfter stop(1);
    auto done = core::ExportOpenDiary(
        session, OpenFormat::Markdown, core::WholeDiary(), "/out/ann.md",
        [](const std::string&) { return false; }, stop);
    ASSERT_FALSE(done.Ok());
    // A cancel comes back as a failed result, but one a caller can tell from an error.
    EXPECT_TRUE(done.status().IsCancelled());
    EXPECT_FALSE(Exists("/out/ann.md"));
    // The .part name beside the target must be gone as well, or a cancelled export would leave a
    // fragment behind.
    EXPECT_FALSE(Exists("/out/ann.md.part"));
}

TEST_F(OpenExchangeDiary, RedNotebookFolderIsMadeWhenMissingAndRefusedWhenAFile) {
    platform::NoProgress none;
    std::string asked;
    // The callback gets the missing folder's path, makes the folder and says so by returning true;
    // the export then writes into it. All three entries fall in one month and share the file
    // 2026-12.txt.
    auto made = core::ExportOpenDiary(
        session, OpenFormat::RedNotebook, core::WholeDiary(), "/out/rn",
        [&](const std::string& dir) {
            asked = dir;
            fake.memoryFiles.AddDirectory(dir);
            return true;
        },
        none);
    ASSERT_TRUE(made.Ok()) << made.status().message.text;
    EXPECT_EQ(asked, "/out/rn");
    EXPECT_TRUE(Exists("/out/rn/2026-12.txt"));

    fake.memoryFiles.Put("/out/file", "mine");
    // The path exists but is a file. The callback would agree to anything, yet the export is
    // refused and the file keeps its content.
    auto refused = core::ExportOpenDiary(
        session, OpenFormat::RedNotebook, core::WholeDiary(), "/out/file",
        [](const std::string&) { return true; }, none);
    ASSERT_FALSE(refused.Ok());
    EXPECT_EQ(refused.status().message.text, core::formats_text::kNotADirectory);
    EXPECT_EQ(Bytes("/out/file"), "mine");

    // A false from the callback means the folder was not made, and the refusal names that folder.
    auto unmade = core::ExportOpenDiary(
        session, OpenFormat::RedNotebook, core::WholeDiary(), "/out/none",
        [](const std::string&) { return false; }, none);
    ASSERT_FALSE(unmade.Ok());
    EXPECT_EQ(unmade.status().message.text, core::formats_text::CannotWrite("/out/none"));
}

TEST_F(OpenExchangeDiary, ImportMergesAndTheSessionFollowsTheNewFile) {
    // December 2 is already in the diary, so its text has to join that entry; December 5 is a new
    // day and needs a record of its own.
    fake.memoryFiles.Put(
        "/out/in.json",
        "{\"format\": \"quillmark\", \"version\": 1, \"entries\": ["
        "{\"date\": \"2026-12-02\", \"text\": \"more \xF0\x9F\x98\x80\", "
        "\"enciphered\": false},"
        "{\"date\": \"2026-12-05\", \"text\": \"fifth\", \"enciphered\": false}]}");
    platform::NoProgress none;
    auto done = core::ImportIntoOpenDiary(session, OpenFormat::Json, "/out/in.json", true,
                                          core::ImportCipher::AsSource, none);
    ASSERT_TRUE(done.Ok()) << done.status().message.text;
    // The emoji has no Windows-1252 byte, so it is stored as a notation and reported back as the
    // original character.
    EXPECT_EQ(done->kept, std::vector<std::string>{"\xF0\x9F\x98\x80"});
    // The header and four entries make five records. The session and the catalogue's header must
    // both show the new count, or the added record would lie beyond what they take for the end.
    EXPECT_EQ(core::DiaryRefOf(session).lastRecord, 5);
    EXPECT_EQ(core::DiaryHeader(catalog.Slot(slot_).header).LastRecord(), 5);
    // Read back from the file's bytes. The joined text follows the old one after a blank line, and
    // the entry stays enciphered although the source says false.
    EXPECT_EQ(EntriesOf(slot_),
              (std::vector<Entry>{Entry{"12-01-2026", false, "first"},
                                  Entry{"12-02-2026", true, "second\r\n\r\nmore \xABU+1F600\xBB"},
                                  Entry{"12-03-2026", false, "third"},
                                  Entry{"12-05-2026", false, "fifth"}}));
}

// Each choice of how the imported entries are stored, on the diary's plain
// and enciphered entries and on new days; the source's own flags ask the
// opposite of the forced choices where they can.
struct CipherChoice {
    const char* name;
    core::ImportCipher cipher;
    // Whether each entry should be enciphered afterwards: December 1 and 2, which the import
    // joins, then December 4, for which the source asks it, and December 5, for which it does not.
    bool mergedIntoPlain, mergedIntoEnciphered, newAsked, newNotAsked;
};

// The fixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ImportCipherChoice : public OpenExchangeDiary,
                           public ::testing::WithParamInterface<CipherChoice> {};

TEST_P(ImportCipherChoice, StoresEachEntryAsChosen) {
    const CipherChoice& c = GetParam();
    // December 3 is left out, so that entry must stay as it was under every choice.
    fake.memoryFiles.Put("/out/in.json",
                         "{\"format\": \"quillmark\", \"version\": 1, \"entries\": ["
                         "{\"date\": \"2026-12-01\", \"text\": \"m1\", \"enciphered\": false},"
                         "{\"date\": \"2026-12-02\", \"text\": \"m2\", \"enciphered\": false},"
                         "{\"date\": \"2026-12-04\", \"text\": \"n4\", \"enciphered\": true},"
                         "{\"date\": \"2026-12-05\", \"text\": \"n5\", \"enciphered\": false}]}");
    platform::NoProgress none;
    auto done =
        core::ImportIntoOpenDiary(session, OpenFormat::Json, "/out/in.json", true, c.cipher, none);
    ASSERT_TRUE(done.Ok()) << done.status().message.text;
    // Stays 0 under AllPlain too, where both new days are stored plain, so it does not count
    // entries that are plain by choice.
    EXPECT_EQ(done->import.storedPlain, 0);
    EXPECT_EQ(EntriesOf(slot_),
              (std::vector<Entry>{Entry{"12-01-2026", c.mergedIntoPlain, "first\r\n\r\nm1"},
                                  Entry{"12-02-2026", c.mergedIntoEnciphered, "second\r\n\r\nm2"},
                                  Entry{"12-03-2026", false, "third"},
                                  Entry{"12-04-2026", c.newAsked, "n4"},
                                  Entry{"12-05-2026", c.newNotAsked, "n5"}}));
}

// An entry has one flag for its whole text. AllEnciphered therefore also covers the old plain
// words of December 1, and AllPlain has to leave December 2 enciphered, new words included.
INSTANTIATE_TEST_SUITE_P(
    Choices, ImportCipherChoice,
    ::testing::Values(
        CipherChoice{"AsTheSourceSays", core::ImportCipher::AsSource, false, true, true, false},
        CipherChoice{"AllEnciphered", core::ImportCipher::Enciphered, true, true, true, true},
        // The diary's enciphered entry is not uncovered by what joins it.
        CipherChoice{"AllPlain", core::ImportCipher::Plain, false, true, false, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(OpenExchangeDiary, RefusedSourceChangesNothing) {
    fake.memoryFiles.Put("/out/bad.md", "Some words before any dated heading\n");
    // The file and the catalogue's header are both kept for comparison, because a successful
    // import changes both.
    const std::string before = Bytes(Path(slot_));
    const std::string header = catalog.Slot(slot_).header;
    platform::NoProgress none;
    auto done = core::ImportIntoOpenDiary(session, OpenFormat::Markdown, "/out/bad.md", true,
                                          core::ImportCipher::AsSource, none);
    ASSERT_FALSE(done.Ok());
    EXPECT_EQ(done.status().message.title, "Import");
    // Searches for the part that names the path, the format and the line, and leaves room for a
    // reason after it.
    EXPECT_NE(
        done.status().message.text.find("\"/out/bad.md\" is not a valid Markdown file (line 1)"),
        std::string::npos)
        << done.status().message.text;
    EXPECT_EQ(Bytes(Path(slot_)), before);
    EXPECT_EQ(catalog.Slot(slot_).header, header);
    // Still the header and three entries.
    EXPECT_EQ(core::DiaryRefOf(session).lastRecord, 4);
}

}  // namespace
