/*
 * Exports entries from one diary, imports them into another and converts old-format diaries,
 * through the command line on in-memory files. The tests fill diaries, run a command and compare
 * the exit code, the exact messages and the files, often against a Snapshot taken before; show
 * reads entries back. Here code 1 stands for a refused request, 2 for wrong usage and 3 for an
 * import file that is not there. Helpers near the end encode an old diary by hand.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "cli/memory_cli.h"
#include "core/common/text.h"
#include "core/storage/ciphers.h"
#include "core/storage/diary_file.h"
#include "platform/fake/fakes.h"
#include "support/diary_bytes.h"

namespace cli {
namespace {

using Result = CliResult;

// export, import and convert, on the shared in-memory storage directory.
class ExchangeCli : public MemoryCli {
  protected:
    std::string Header(const std::string& path) {
        std::string h;
        EXPECT_EQ(core::ReadHeaderFile(fakes.memoryFiles, path, core::BuiltInHeaderTable(), h),
                  platform::FileError::None);
        return h;
    }
};

TEST_F(ExchangeCli, ExportChangesOnlyTheLastExportDate) {
    Diary("Ann", {{1, "one"}, {2, "two"}, {4, "four"}});
    const auto before = Snapshot();
    const std::string headerBefore = Header("/diaries/D0000001.qmd");
    Result r = Run({"export", "--diary", "Ann", "--to", "/out/a.qmx", "--from", "12-02-2026",
                    "--until", "12-03-2026"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Export Proceedure Successful.\n");
    EXPECT_EQ(r.err, "");
    // Records 2 on of the diary are as they were; the header differs only in
    // LastExportDate, which is the To date.
    const std::string after = File("/diaries/D0000001.qmd");
    const std::string old = before.at("/diaries/D0000001.qmd");
    // The first 1000 bytes are the header record, which is stored enciphered and is therefore
    // compared through Header instead of byte by byte.
    EXPECT_EQ(after.substr(1000), old.substr(1000));
    std::string expected = headerBefore;
    // LastExportDate is the ten characters from offset 60. It takes the end of the range, 12-03,
    // although the last entry exported is dated 12-02.
    expected.replace(60, 10, "12-03-2026");
    EXPECT_EQ(Header("/diaries/D0000001.qmd"), expected);
    auto now = Snapshot();
    now.erase("/out/a.qmx");
    now.erase("/diaries/D0000001.qmd");
    auto was = before;
    was.erase("/diaries/D0000001.qmd");
    EXPECT_EQ(now, was);
    EXPECT_EQ(File("/out/a.qmx").size(), 2000u);
}

TEST_F(ExchangeCli, ExportDatesDefaultToTheDialogsProposal) {
    Diary("Ann", {{1, "one"}, {2, "two"}, {4, "four"}});
    ASSERT_EQ(Run({"export", "--diary", "Ann", "--to", "/out/a.qmx"}).code, 0);
    // The file has one 1000-byte record for each entry and one more: three entries make 4000
    // bytes, a single one 2000.
    EXPECT_EQ(File("/out/a.qmx").size(), 4000u);
    // The next proposal starts after the last export: the last entry again.
    Result again = Run({"export", "--diary", "Ann", "--to", "/out/b.qmx"});
    ASSERT_EQ(again.code, 0);
    EXPECT_EQ(File("/out/b.qmx").size(), 2000u);
}

TEST_F(ExchangeCli, ExportRefusalsAndUsage) {
    Diary("Ann", {{1, "one"}, {4, "four"}});
    fakes.memoryFiles.Put("/out/a.qmx", "keep me");
    Result exists = Run({"export", "--diary", "Ann", "--to", "/out/a.qmx"});
    EXPECT_EQ(exists.code, 1);
    EXPECT_EQ(exists.err,
              "The file \"/out/a.qmx\" already exists; give --overwrite to replace it.\n");
    EXPECT_EQ(File("/out/a.qmx"), "keep me");
    EXPECT_EQ(Run({"export", "--diary", "Ann", "--to", "/out/a.qmx", "--overwrite"}).code, 0);

    // This range lies wholly outside the diary's dates and is an error. The one from 12-02 to
    // 12-03 further down lies between them but holds no entry, which is no error, and no file is
    // made.
    Result range = Run({"export", "--diary", "Ann", "--to", "/out/c.qmx", "--from", "01-01-2027",
                        "--until", "02-01-2027"});
    EXPECT_EQ(range.code, 1);
    EXPECT_EQ(range.err, "Please enter a valid date range. (Between 12-01-2026 and 12-04-2026.\n");
    Result date = Run({"export", "--diary", "Ann", "--to", "/out/c.qmx", "--from", "13-40-2026"});
    EXPECT_EQ(date.code, 1);
    EXPECT_EQ(date.err, "Invalid date. Please re-enter.\n");
    Result none = Run({"export", "--diary", "Ann", "--to", "/out/c.qmx", "--from", "12-02-2026",
                       "--until", "12-03-2026"});
    EXPECT_EQ(none.code, 0);
    EXPECT_EQ(none.out, "Nothing exported.\n");
    EXPECT_FALSE(fakes.memoryFiles.Exists("/out/c.qmx"));
    EXPECT_EQ(Run({"export", "--diary", "Ann"}).code, 2);
    EXPECT_EQ(Run({"export", "--diary", "Ann", "--to", "/out/d.qmx", "--password-protect"}).code,
              1);
}

TEST_F(ExchangeCli, TextExportIsPlainBlocks) {
    Diary("Ann", {{1, "one\nline two"}, {2, "two"}});
    ASSERT_EQ(Run({"export", "--diary", "Ann", "--to", "/out/a.txt", "--text"}).code, 0);
    // Each text is padded to 998 - 11 = 987 characters. The line break turns into CR LF, so the
    // first text counts 3 + 2 + 8 = 13 and gets 974 spaces; "two" gets 984.
    EXPECT_EQ(File("/out/a.txt"), "12-01-2026\r\none\r\nline two" +
                                      std::string(998 - 11 - 13, ' ') +
                                      "\r\n\r\n\r\n12-02-2026\r\ntwo" +
                                      std::string(998 - 11 - 3, ' ') + "\r\n\r\n\r\n");
}

TEST_F(ExchangeCli, ImportChangesOnlyTheDataFileAndMergesEqualDates) {
    Diary("Ann", {{1, "ann one"}, {3, "ann three"}});
    Diary("Bob", {{2, "bob two"}, {3, "bob three"}});
    ASSERT_EQ(Run({"export", "--diary", "Ann", "--to", "/out/a.qmx"}).code, 0);
    // Taken after the export, which changes Ann's header, so that only the import's changes show.
    auto before = Snapshot();
    Result r = Run({"import", "--diary", "Bob", "--from", "/out/a.qmx"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Import successful.\n");
    EXPECT_EQ(r.err, "");
    auto after = Snapshot();
    EXPECT_NE(after.at("/diaries/D0000002.qmd"), before.at("/diaries/D0000002.qmd"));
    after.erase("/diaries/D0000002.qmd");
    before.erase("/diaries/D0000002.qmd");
    EXPECT_EQ(after, before);
    Result show = Run({"show", "--diary", "Bob", "--all"});
    EXPECT_EQ(show.out,
              "12-01-2026\nann one\n\n12-02-2026\nbob two\n\n12-03-2026\nbob three\n\nann "
              "three\n\n");
    // All of Ann's dates are in Bob's diary by now, so without merging there is nothing to add.
    Result noMerge = Run({"import", "--diary", "Bob", "--from", "/out/a.qmx", "--no-merge"});
    EXPECT_EQ(noMerge.code, 0);
    EXPECT_EQ(Run({"show", "--diary", "Bob", "--all"}).out, show.out);
}

TEST_F(ExchangeCli, AProtectedFileTakesItsPasswordFromTheEnvironmentInAnyCase) {
    Diary("Ann", {{1, "ann one"}}, "Secret");
    Diary("Bob", {{2, "bob two"}});
    // Run's last two arguments are the diary's password and the export file's. Ann's "Secret" is
    // given here as "secret".
    ASSERT_EQ(
        Run({"export", "--diary", "Ann", "--to", "/out/a.qmx", "--password-protect"}, "", "secret")
            .code,
        0);
    const auto before = Snapshot();
    Result missing = Run({"import", "--diary", "Bob", "--from", "/out/a.qmx"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err,
              "The exported file is password protected: give its password in "
              "QUILLMARK_EXPORT_PASSWORD.\n");
    Result wrong =
        Run({"import", "--diary", "Bob", "--from", "/out/a.qmx"}, "", std::nullopt, "Secrets");
    EXPECT_EQ(wrong.code, 1);
    EXPECT_EQ(wrong.err, "Invalid Password. Access Denied\n");
    EXPECT_EQ(Snapshot(), before);
    // Case and the spaces at both ends do not count, but the extra letter of "Secrets" above does.
    Result right =
        Run({"import", "--diary", "Bob", "--from", "/out/a.qmx"}, "", std::nullopt, " sEcReT ");
    EXPECT_EQ(right.code, 0) << right.err;
}

TEST_F(ExchangeCli, TooLongDatesRefuseUnlessSkipped) {
    // Each entry can be stored alone; together the two on 12-01 would come to at least 33000
    // characters, past the limit.
    Diary("Ann", {{1, std::string(20000, 'a')}, {2, "short"}});
    Diary("Bob", {{1, std::string(13000, 'b')}, {3, "bob"}});
    ASSERT_EQ(Run({"export", "--diary", "Ann", "--to", "/out/a.qmx"}).code, 0);
    const auto before = Snapshot();
    Result refused = Run({"import", "--diary", "Bob", "--from", "/out/a.qmx"});
    EXPECT_EQ(refused.code, 1);
    // The dates go to standard output and the reason to standard error. Nothing is imported, not
    // even the short entry that would fit.
    EXPECT_EQ(refused.out, "12-01-2026\n");
    EXPECT_EQ(refused.err,
              "The following entry dates cannot be imported. The resulting entry length, when "
              "merged with a present entry with the same date, would exceed the maximum number of "
              "words permitted per entry by Quillmark.\n");
    EXPECT_EQ(Snapshot(), before);
    Result skipped = Run({"import", "--diary", "Bob", "--from", "/out/a.qmx", "--skip-too-long"});
    EXPECT_EQ(skipped.code, 0) << skipped.err;
    Result show = Run({"show", "--diary", "Bob", "--all"});
    // Skipping leaves Bob's own text on 12-01 and still brings in 12-02.
    EXPECT_EQ(show.out, "12-01-2026\n" + std::string(13000, 'b') +
                            "\n\n12-02-2026\nshort\n\n12-03-2026\nbob\n\n");
}

TEST_F(ExchangeCli, AFileThatIsNoExportIsRefusedWithoutChange) {
    Diary("Bob", {{2, "bob two"}});
    // 3000 bytes is a whole number of 1000-byte records, so the size alone does not give the file
    // away.
    fakes.memoryFiles.Put("/out/junk.qmx", std::string(3000, 'j'));
    const auto before = Snapshot();
    Result r = Run({"import", "--diary", "Bob", "--from", "/out/junk.qmx"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err,
              "The file you've selected is not a valid 'exported entries' Quillmark file. Cannot "
              "import.\n");
    EXPECT_EQ(Snapshot(), before);
    Result missing = Run({"import", "--diary", "Bob", "--from", "/out/none.qmx"});
    EXPECT_EQ(missing.code, 3);
    EXPECT_EQ(Run({"import", "--diary", "Bob"}).code, 2);
}

// A previous-version diary built from its format: key numbers 1..20 (each
// line three times it), texts encoded by subtracting the key.
std::string Encode(const std::string& plain) {
    // Position i takes key number i % 20 + 1, of which only the remainder by 9 is subtracted: 'P'
    // at 0 loses 1 and 'w' at 1 loses 2, so "Pw" becomes "Ou", while position 8 stays as it is.
    std::string out = plain;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(static_cast<unsigned char>(out[i]) -
                                   static_cast<int>(i % 20 + 1) % 9);
    return out;
}

std::string Record(const std::string& text, int length) {
    return testfiles::RecordBytes(text, length);
}

TEST_F(ExchangeCli, ConvertPrintsTheNewFileAndAnswersANameInUseWithName) {
    std::string gen;
    // Line k holds three times the amount Encode subtracts at position k - 1, so the two formulas
    // must change together: k = 10 gives 3.
    for (int k = 1; k <= 20; ++k) gen += std::to_string((k % 9) * 3) + "\r\n";
    gen += "\r\n" + Encode("1") + "\r\n";
    for (int i = 23; i <= 27; ++i) gen += "\r\n";
    gen += Encode("old.qmu") + "\r\n" + Encode("Cleo") + "\r\n" + Encode("Pw") + "\r\n" +
           Encode("125") + "\r\n";
    fakes.memoryFiles.AddDirectory("/old");
    fakes.memoryFiles.Put("/old/GenInfo.qmr", gen);
    // Each record is encoded on its own, beginning again at the first key number. The first one
    // holds 00002, and two entries follow, each with its text straight after the date.
    fakes.memoryFiles.Put("/old/old.qmu", Record(Encode("00002"), 1016) +
                                              Record(Encode("05-01-1995old words"), 1016) +
                                              Record(Encode("05-02-1995more"), 1016));
    Result r = Run({"convert", "/old/old.qmu"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "D0000001.qmd\n");
    EXPECT_EQ(Run({"show", "--diary", "Cleo", "--all"}, "", "pw").out,
              "05-01-1995\nold words\n\n05-02-1995\nmore\n\n");
    // The first conversion already made a diary named Cleo.
    Result clash = Run({"convert", "/old/old.qmu"});
    EXPECT_EQ(clash.code, 1);
    EXPECT_EQ(clash.err,
              "That name is already in use. Please enter a different or slighly modified name.\n");
    Result named = Run({"convert", "/old/old.qmu", "--name", "Cleo Two"});
    ASSERT_EQ(named.code, 0) << named.err;
    EXPECT_EQ(named.out, "D0000002.qmd\n");
    EXPECT_EQ(Run({"list"}).out,
              "D0000001.qmd   -   00002   -   Cleo\nD0000002.qmd   -   00002   -   Cleo Two\n");
    Result notQmu = Run({"convert", "/old/GenInfo.qmr"});
    EXPECT_EQ(notQmu.code, 1);
    EXPECT_EQ(notQmu.err, "Can only convert Quillmark 1.0 files to Quillmark 2.0 files.\n");
}

}  // namespace
}  // namespace cli
