/*
 * Checks the print command on two levels. CliPrint runs it in-process on in-memory files and swaps
 * the PDF surface for a fake printer, so a test can look at every drawn text and colour.
 * CliPrintPdf runs the built tool, has pdftotext turn the PDF back into text and looks for titles,
 * dates and words there. The in-process tests share a diary of four dated entries that the
 * fixture's constructor writes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/binary_support.h"
#include "cli/cli.h"
#include "cli/memory_cli.h"
#include "core/common/text.h"
#include "core/storage/ciphers.h"
#include "core/storage/diary_file.h"
#include "platform/fake/fake_printer.h"
#include "platform/fake/fakes.h"
#include "support/diary_bytes.h"

namespace cli {
namespace {

constexpr const char* kDir = "/diaries/";
const std::string kTitle = "The following has been printed from Ann Example's Diary:";

using Outcome = clitest::Outcome;

// Holds the diary "Ann Example" with four entries and records what print draws. The constructor
// must set env.pdfSurface before a print runs, as this is what leads the drawing to `printer`.
class CliPrint : public MemoryCli {
  protected:
    CliPrint() {
        // Stands in for opening the PDF file. It notes the path it was asked for, and for one
        // agreed path it fails as an unwritable file would, with a null surface and the reason in
        // `error`. Other paths start a job on the fake printer.
        env.pdfSurface = [this](const std::string& path, std::string& error) {
            pdfPath = path;
            if (path == "/no/such/dir/out.pdf") {
                error = "cannot be written";
                return std::unique_ptr<core::PageSurface>();
            }
            bool declined = false;
            return printer.StartJob(declined);
        };
        Run({"create", "Ann Example"});
        // Written in rising order of date, so "fourth" is the newest entry. The gaps between the
        // days matter to the range cases below, whose bounds fall between them.
        for (const auto& [day, text] :
             std::vector<std::pair<std::string, std::string>>{{"03-01-1996", "first"},
                                                              {"03-10-1996", "second"},
                                                              {"03-15-1996", "third"},
                                                              {"03-20-1996", "fourth"}}) {
            EXPECT_EQ(Run({"--today", day, "write", "--diary", "Ann Example"}, text).code, 0);
        }
    }

    // Hides the base class's Run and repacks its result as an Outcome, so that the in-process
    // tests and those on the built tool read results in the same form.
    Outcome Run(std::vector<std::string> args, const std::string& input = "",
                std::optional<std::string> password = std::nullopt) {
        const CliResult r = MemoryCli::Run(std::move(args), input, std::move(password));
        return Outcome{r.code, r.out, r.err};
    }

    // Stores another date colour in the diary's header.
    void SetDateColour(const std::string& colour) {
        const std::string path = std::string(kDir) + "D0000001.qmd";
        // Reads the header in clear, changes one field, enciphers it again and writes it back over
        // the first record. A failed ASSERT leaves this helper but not the calling test.
        std::string h;
        ASSERT_EQ(core::ReadHeaderFile(fakes.memoryFiles, path, core::BuiltInHeaderTable(), h),
                  platform::FileError::None);
        core::DiaryHeader(h).Set(core::field::DateTextColor, colour);
        std::optional<std::string> enc = testfiles::HeaderEncipher(h);
        ASSERT_TRUE(enc.has_value());
        std::string bytes = fakes.memoryFiles.Get(path);
        // The header is exactly the first 1000 bytes. Replacing them with a record of the same
        // length keeps the entries behind it where they are.
        bytes.replace(0, 1000, testfiles::RecordBytes(*enc, 1000));
        fakes.memoryFiles.Put(path, bytes);
    }

    // Leaves the entry texts: the title and the lines that begin with "*****", which carry the
    // dates, are dropped. The order of drawing is kept.
    std::vector<std::string> Body() const {
        std::vector<std::string> body;
        for (const auto& d : Surface().drawn) {
            if (d.text != kTitle && d.text.rfind("*****", 0) != 0) body.push_back(d.text);
        }
        return body;
    }

    platform::FakePrinter printer;
    // The one job's drawing; empty before a job started.
    const platform::RecordingSurface& Surface() const {
        static const platform::RecordingSurface none;
        // The latest job counts, so after a second print a test sees that one's drawing. The
        // static empty surface gives the returned reference something lasting to refer to when no
        // job has started.
        return printer.jobs.empty() ? none : *printer.jobs.back();
    }
    // The path print last asked a surface for; empty until it does.
    std::string pdfPath;
};

// One range of entries to print. `name` becomes part of the test's name, so it may hold only
// letters, digits and underscores; `args` follows the common arguments; `printed` is the expected
// texts in order.
struct PrintCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> printed;
};

class CliPrintRanges : public CliPrint, public ::testing::WithParamInterface<PrintCase> {};

// The path is checked as well as the texts, so the value of --pdf must reach the surface
// unchanged, without a directory put before it.
TEST_P(CliPrintRanges, PrintTheChosenEntries) {
    std::vector<std::string> args = {"print", "--diary", "Ann Example", "--pdf", "out.pdf"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    Outcome r = Run(args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Finished printing.\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(pdfPath, "out.pdf");
    EXPECT_EQ(Body(), GetParam().printed);
}

// In FromTo neither bound is a day with an entry. From 03-05 begins at the entry of 03-10, and to
// 03-12 runs on to the next entry, 03-15, so "second" and "third" are expected. A range after the
// last entry prints no text but still ends with success and "Finished printing."
INSTANTIATE_TEST_SUITE_P(
    Ranges, CliPrintRanges,
    ::testing::Values(
        PrintCase{"AllByDefault", {}, {"first", "second", "third", "fourth"}},
        PrintCase{"All", {"--all"}, {"first", "second", "third", "fourth"}},
        PrintCase{"CurrentIsTheNewest", {"--current"}, {"fourth"}},
        PrintCase{"FromTo", {"--from", "03-05-1996", "--to", "03-12-1996"}, {"second", "third"}},
        PrintCase{"FromAfterEverything", {"--from", "04-01-1996", "--to", "04-02-1996"}, {}}),
    [](const auto& row) { return std::string(row.param.name); });

// Without --colors everything is drawn in 0, black, although the header names another colour; the
// switch alone brings it in.
TEST_F(CliPrint, ColorsSwitchesTheHeadersColoursOn) {
    SetDateColour("&H00800080&");
    ASSERT_EQ(Run({"print", "--diary", "Ann Example", "--pdf", "o.pdf", "--current"}).code, 0);
    for (const auto& d : Surface().drawn) EXPECT_EQ(d.color, 0u) << d.text;
    ASSERT_EQ(
        Run({"print", "--diary", "Ann Example", "--pdf", "o.pdf", "--current", "--colors"}).code,
        0);
    // One entry makes three drawn texts: the title, the date line and the entry. Index 1 is
    // therefore the date line, whose colour was changed.
    ASSERT_EQ(Surface().drawn.size(), 3u);
    EXPECT_EQ(Surface().drawn[1].color, 0x00800080u);
}

// A command line that must be refused, with its exit code. An empty `err` leaves the message
// unchecked, as for the usage errors.
struct Failing {
    const char* name;
    std::vector<std::string> args;
    int code;
    const char* err;  // the whole standard error when not empty
};

class CliPrintRefusals : public CliPrint, public ::testing::WithParamInterface<Failing> {};

// A refusal must come before any drawing. `ends` staying 0 means that no job was brought to its
// end either, so no half-made document is passed off as finished.
TEST_P(CliPrintRefusals, ExitWithTheirCode) {
    Outcome r = Run(GetParam().args);
    EXPECT_EQ(r.code, GetParam().code);
    EXPECT_EQ(r.out, "");
    if (*GetParam().err != '\0') {
        EXPECT_EQ(r.err, GetParam().err);
    }
    EXPECT_TRUE(Surface().drawn.empty());
    EXPECT_EQ(Surface().ends, 0);
}

// The codes tell the kinds apart: 2 for a command line that does not fit together, 1 for a value
// that is refused, 3 for a file that cannot be written. February 30 exists in no year, so that
// case fails on the date and not on the range. The last message joins the path with the text the
// fixture's surface gives.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliPrintRefusals,
    ::testing::Values(
        Failing{"NoPdf", {"print", "--diary", "Ann Example"}, 2, ""},
        Failing{"FromWithoutTo",
                {"print", "--diary", "Ann Example", "--pdf", "o", "--from", "03-01-1996"},
                2,
                ""},
        Failing{"TwoRanges",
                {"print", "--diary", "Ann Example", "--pdf", "o", "--all", "--current"},
                2,
                ""},
        Failing{"InvalidDate",
                {"print", "--diary", "Ann Example", "--pdf", "o", "--from", "02-30-1996", "--to",
                 "03-01-1996"},
                1,
                "Please enter valid date(s).\n"},
        Failing{"FileNotWritable",
                {"print", "--diary", "Ann Example", "--pdf", "/no/such/dir/out.pdf"},
                3,
                "quillmark-cli: /no/such/dir/out.pdf: cannot be written\n"}),
    [](const auto& row) { return std::string(row.param.name); });

// With the wrong password no job may start, so nothing is drawn. The same command with the right
// one then succeeds, which shows that the password was the reason.
TEST_F(CliPrint, ProtectedDiaryNeedsItsPassword) {
    ASSERT_EQ(Run({"create", "Bob"}, "", "Pass").code, 0);
    Outcome wrong = Run({"print", "--diary", "Bob", "--pdf", "o.pdf"}, "", "nope");
    EXPECT_EQ(wrong.code, 1);
    EXPECT_EQ(wrong.err, "Incorrect Password. Access Denied.\n");
    EXPECT_TRUE(Surface().drawn.empty());
    EXPECT_EQ(Run({"print", "--diary", "Bob", "--pdf", "o.pdf"}, "", "Pass").code, 0);
}

// ---- the real tool, its print module and the PDF it writes

namespace fs = std::filesystem;
using clitest::Quote;
using clitest::ReadAll;

// Runs shell commands on a private storage directory. Sh removes the password variable from the
// environment, and Cli adds the tool with its storage and settings; no day is set here, so each
// test gives --today where the date matters.
class CliPrintPdf : public clitest::BinaryFixture {
  protected:
    Outcome Sh(const std::string& command, const std::string& input = "") {
        return Run("env -u QUILLMARK_PASSWORD " + command, input);
    }
    Outcome Cli(const std::string& args, const std::string& input = "") {
        return Sh(Quote(QM_CLI_BINARY) + " --storage " + Quote((root_ / "store").string()) +
                      " --settings " + Quote((root_ / "s.ini").string()) + " " + args,
                  input);
    }
};

// Two entries, one short and one running over several pages, are printed and read back from the
// finished PDF.
TEST_F(CliPrintPdf, PrintedFileReadsBackWithTitleDatesAndEveryWord) {
    // The PDF is read back with an outside program; where it is missing the test is skipped and
    // not failed.
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    ASSERT_EQ(Cli("create 'Ann Example'").code, 0);
    std::string longText;
    // Gives lines of 40 words. 1500 is no multiple of 40, so word1500 ends in a blank and the run
    // of x follows it on the same line as a word of its own.
    for (int i = 1; i <= 1500; ++i) {
        longText += "word" + std::to_string(i) + (i % 40 == 0 ? "\n" : " ");
    }
    longText += std::string(160, 'x');  // one word wider than a line
    ASSERT_EQ(Cli("--today 03-05-1996 write --diary 'Ann Example'", "Short first entry.").code, 0);
    ASSERT_EQ(Cli("--today 03-06-1996 write --diary 'Ann Example'", longText).code, 0);
    const fs::path pdf = root_ / "out.pdf";
    Outcome r = Cli("print --diary 'Ann Example' --all --pdf " + Quote(pdf.string()));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Finished printing.\n");
    EXPECT_EQ(r.err, "");
    struct stat st {};
    ASSERT_EQ(::stat(pdf.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The dash sends the text to standard output, which is then read from "out" under root_.
    ASSERT_EQ(Sh("pdftotext " + Quote(pdf.string()) + " -").code, 0);
    // pdftotext gives a run of blanks as one.
    std::string text;
    for (char c : ReadAll(root_ / "out")) {
        if (c == ' ' && !text.empty() && text.back() == ' ') continue;
        text += c;
    }
    // Position 0: the title is the very first text of the document.
    EXPECT_EQ(text.find("The following has been printed from Ann Example's Diary:"), 0u);
    EXPECT_NE(text.find("***** Tuesday, March 5, 1996\n"), std::string::npos)
        << text.substr(0, 300);
    // The date line is repeated with this mark where the long entry goes on after a page break.
    EXPECT_NE(text.find("***** Wednesday, March 6, 1996 (Continuation)"), std::string::npos);
    EXPECT_NE(text.find("Short first entry."), std::string::npos);
    // Every word of the long entry, in order, none lost at a line or page break.
    std::istringstream words(text);
    std::string w;
    int next = 1;
    std::string xs;
    while (words >> w) {
        // `next` moves on only when the word it waits for turns up. If word700 were lost, it would
        // stay at 700 to the end, so 1501 proves that all 1500 came, in order. Titles and dates
        // between them are passed over.
        if (w == "word" + std::to_string(next)) ++next;
        // The word of 160 letters is wider than a line and has to be broken. Its pieces consist of
        // x alone, so they are joined here and must give the full length again.
        if (w.find_first_not_of('x') == std::string::npos) xs += w;
    }
    EXPECT_EQ(next, 1501);
    EXPECT_EQ(xs, std::string(160, 'x'));
    // Several pages, each beginning with the title.
    std::size_t titles = 0;
    // Each search starts one place after the last hit; without that step the same title would be
    // found for ever.
    for (std::size_t at = 0; (at = text.find("has been printed from", at)) != std::string::npos;
         ++at) {
        ++titles;
    }
    EXPECT_GE(titles, 3u);
}

// The drawing code is loaded by print alone.
TEST_F(CliPrintPdf, OnlyPrintLoadsTheDrawingModule) {
    ASSERT_EQ(Cli("create 'Ann Example'").code, 0);
    // LD_DEBUG=files makes the dynamic loader report the files it loads on standard error. The
    // list command's report must not name the module and the print command's must; the second
    // check also proves that the report works, since an empty one would pass the first.
    Outcome list = Sh("env LD_DEBUG=files " + Quote(QM_CLI_BINARY) + " --storage " +
                      Quote((root_ / "store").string()) + " list");
    ASSERT_EQ(list.code, 0);
    EXPECT_EQ(list.err.find("quillmark-pdf.so"), std::string::npos);
    Outcome print =
        Sh("env LD_DEBUG=files " + Quote(QM_CLI_BINARY) + " --storage " +
           Quote((root_ / "store").string()) + " --settings " + Quote((root_ / "s.ini").string()) +
           " print --diary 'Ann Example' --pdf " + Quote((root_ / "o.pdf").string()));
    ASSERT_EQ(print.code, 0);
    EXPECT_NE(print.err.find("quillmark-pdf.so"), std::string::npos);
}

TEST_F(CliPrintPdf, DatesFollowTheLanguageSettings) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    ASSERT_EQ(Cli("create 'Ann Example'").code, 0);
    ASSERT_EQ(Cli("--today 03-05-1996 write --diary 'Ann Example'", "Guten Tag").code, 0);
    const fs::path pdf = root_ / "de.pdf";
    // The language variables are set for this command alone. Month and weekday are translated
    // while the English order of month, day and year stays, hence "Dienstag, März 5, 1996".
    Outcome r = Sh("env LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 LANGUAGE=de " + Quote(QM_CLI_BINARY) +
                   " --storage " + Quote((root_ / "store").string()) + " --settings " +
                   Quote((root_ / "s.ini").string()) + " print --diary 'Ann Example' --pdf " +
                   Quote(pdf.string()));
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(Sh("pdftotext " + Quote(pdf.string()) + " -").code, 0);
    EXPECT_NE(ReadAll(root_ / "out").find("Dienstag, M\xC3\xA4rz 5, 1996"), std::string::npos)
        << ReadAll(root_ / "out");
}

}  // namespace
}  // namespace cli
