#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/printing/page_layout.h"
#include "platform/qt_pdf/qt_page_surface.h"

namespace {

namespace fs = std::filesystem;

class PdfSurface : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qm_pdf_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::unique_ptr<platform::PdfFileSurface> Open(const char* name, const char* page = "A4") {
        QString error;
        auto s = platform::PdfFileSurface::Open(QString::fromStdString((dir_ / name).string()),
                                                QString::fromLatin1(page), &error);
        EXPECT_TRUE(s) << error.toStdString();
        return s;
    }
    static std::string Read(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }
    fs::path dir_;
};

// "Arial" is found through the font configuration and measures as Arial
// (Liberation Sans has Arial's advances): "Hello" is 2278/1000 of an em.
TEST_F(PdfSurface, ArialMeasuresAsArial) {
    auto s = Open("m.pdf");
    ASSERT_TRUE(s);
    s->SetFont(core::PrintFont{"Arial", false, false, 10});
    EXPECT_NEAR(s->TextWidth("Hello"), 2.278 * 10 / 72, 0.002);
    EXPECT_NEAR(s->TextWidth("Hello") + s->TextWidth(" world"), s->TextWidth("Hello world"), 1e-9);
    const double line = s->TextHeight("Hello");
    EXPECT_GT(line, 1.1 * 10 / 72);
    EXPECT_LT(line, 1.2 * 10 / 72);
    EXPECT_EQ(s->TextHeight(""), line);
    s->SetFont(core::PrintFont{"Arial", true, false, 10});
    EXPECT_GT(s->TextWidth("Hello"), 2.278 * 10 / 72 + 0.005);  // bold is wider
    s->Discard();
}

// Watches where a layout leaves the print position after each output.
class Watch final : public core::PageSurface {
  public:
    explicit Watch(core::PageSurface& to) : to_(to) {}
    void SetFont(const core::PrintFont& f) override { to_.SetFont(f); }
    void SetColor(std::uint32_t c) override { to_.SetColor(c); }
    double TextWidth(std::string_view t) override { return to_.TextWidth(t); }
    double TextHeight(std::string_view t) override { return to_.TextHeight(t); }
    double PageHeight() const override { return to_.PageHeight(); }
    double CurrentY() const override { return to_.CurrentY(); }
    bool Print(std::string_view t, bool e) override {
        // Drawn from the current line's top: its bottom must be on the page.
        if (!t.empty()) lowest = std::max(lowest, to_.CurrentY() + to_.TextHeight(t));
        bool ok = to_.Print(t, e);
        lowest = std::max(lowest, to_.CurrentY());
        return ok;
    }
    bool NewPage() override {
        ++pages;
        return to_.NewPage();
    }
    bool End() override { return to_.End(); }
    void Discard() override { to_.Discard(); }
    double lowest = 0;
    int pages = 1;

  private:
    core::PageSurface& to_;
};

struct PageCase {
    const char* page;
    double height;  // the paper's height less half an inch at top and bottom
};

class PdfPages : public PdfSurface, public ::testing::WithParamInterface<PageCase> {};

// Every line of the layout's full page fits the printable height, with room
// for the entry's 7.5-inch lines across.
TEST_P(PdfPages, PrintableAreaHoldsTheLayoutsPage) {
    auto s = Open("p.pdf", GetParam().page);
    ASSERT_TRUE(s);
    EXPECT_NEAR(s->PageHeight(), GetParam().height, 0.01);
    Watch watch(*s);
    core::PrintLooks looks;
    looks.owner = "Ann Example";
    looks.entryFont = {"Arial", false, false, 10};
    looks.dateFont = {"Arial", true, false, 10};
    core::PageLayout layout(watch, looks, false);
    std::string text;
    for (int i = 1; i <= 3000; ++i) text += "word" + std::to_string(i) + (i % 9 ? " " : "\r\n");
    ASSERT_TRUE(layout.PrintEntry("03-05-1996", text));
    ASSERT_TRUE(layout.PrintEntry("03-06-1996", text.substr(0, 4000)));
    EXPECT_GT(watch.pages, 3);
    EXPECT_LE(watch.lowest, s->PageHeight() + 1e-6);
    // The account is not so careful that pages stay half empty.
    EXPECT_GT(watch.lowest, 0.4 * s->PageHeight());
    s->Discard();
}

// One page of a printout as pdftotext reads it: the paper's height and the
// words' boxes, in points from the paper's top.
struct ReadPage {
    double height = 0;
    double top = 1e9;        // the highest word's top
    double bottom = 0;       // the lowest word's bottom
    bool continued = false;  // says "(Continuation)"
};

double Attribute(const std::string& tag, const std::string& name) {
    const std::size_t at = tag.find(" " + name + "=\"");
    return at == std::string::npos ? -1 : std::stod(tag.substr(at + name.size() + 3));
}

std::vector<ReadPage> ReadPages(const std::string& bboxHtml) {
    std::vector<ReadPage> pages;
    std::size_t at = 0;
    while ((at = bboxHtml.find('<', at)) != std::string::npos) {
        const std::size_t end = bboxHtml.find('>', at);
        if (end == std::string::npos) break;
        const std::string tag = bboxHtml.substr(at, end - at + 1);
        if (tag.rfind("<page ", 0) == 0) {
            pages.push_back({});
            pages.back().height = Attribute(tag, "height");
        } else if (tag.rfind("<word ", 0) == 0 && !pages.empty()) {
            ReadPage& page = pages.back();
            page.top = std::min(page.top, Attribute(tag, "yMin"));
            page.bottom = std::max(page.bottom, Attribute(tag, "yMax"));
            const std::size_t close = bboxHtml.find("</word>", end);
            if (bboxHtml.substr(end + 1, close - end - 1) == "(Continuation)") {
                page.continued = true;
            }
        }
        at = end + 1;
    }
    return pages;
}

// Through the PDF as a reader sees it: a text of one-line paragraphs fills
// every page to within one line of the printable bottom (the paper less half
// an inch), and no word reaches past the printable area.
TEST_P(PdfPages, PagesFillToWithinALineOfTheBottom) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    auto s = Open("fill.pdf", GetParam().page);
    ASSERT_TRUE(s);
    core::PrintLooks looks;
    looks.owner = "Ann Example";
    looks.entryFont = {"Arial", false, false, 10};
    looks.dateFont = {"Arial", true, false, 12};
    s->SetFont(looks.entryFont);
    const double linePoints = s->TextHeight("x") * 72;
    core::PageLayout layout(*s, looks, false);
    std::string paragraphs;
    for (int i = 1; i <= 400; ++i) paragraphs += "Paragraph " + std::to_string(i) + ".\r\n";
    std::string wrapped;
    for (int i = 1; i <= 2500; ++i) wrapped += "word" + std::to_string(i) + " ";
    ASSERT_TRUE(layout.PrintEntry("03-05-1996", paragraphs));
    ASSERT_TRUE(layout.PrintEntry("03-06-1996", wrapped));
    ASSERT_TRUE(s->End());
    const fs::path html = dir_ / "fill.html";
    ASSERT_EQ(std::system(
                  ("pdftotext -bbox '" + (dir_ / "fill.pdf").string() + "' '" + html.string() + "'")
                      .c_str()),
              0);
    const std::vector<ReadPage> pages = ReadPages(Read(html));
    ASSERT_GT(pages.size(), 8u);
    const double margin = 36;  // half an inch
    int checked = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const ReadPage& page = pages[i];
        const double printableBottom = page.height - margin;
        EXPECT_GE(page.top, margin - 0.01) << "page " << i + 1;
        EXPECT_LE(page.bottom, printableBottom + 0.01) << "page " << i + 1;
        if (i + 1 < pages.size() && pages[i + 1].continued) {
            EXPECT_GT(page.bottom, printableBottom - linePoints)
                << "page " << i + 1 << " of " << page.height << " points ends at " << page.bottom;
            ++checked;
        }
    }
    EXPECT_GT(checked, 6);
}

INSTANTIATE_TEST_SUITE_P(Paper, PdfPages,
                         ::testing::Values(PageCase{"Letter", 10.0}, PageCase{"A4", 10.69}),
                         [](const auto& row) { return std::string(row.param.page); });

TEST_F(PdfSurface, FileAppearsOnlyWhenTheJobEnds) {
    auto s = Open("out.pdf");
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->Print("Some words\r", false));
    ASSERT_TRUE(s->NewPage());
    ASSERT_TRUE(s->Print("more", true));
    EXPECT_FALSE(fs::exists(dir_ / "out.pdf"));
    ASSERT_TRUE(s->End());
    const std::string pdf = Read(dir_ / "out.pdf");
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    EXPECT_EQ(fs::status(dir_ / "out.pdf").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(PdfSurface, DiscardedOrEmptyJobLeavesTheOldFileAlone) {
    std::ofstream(dir_ / "old.pdf") << "earlier printout";
    auto s = Open("old.pdf");
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->Print("Some words\r", false));
    s->Discard();
    EXPECT_EQ(Read(dir_ / "old.pdf"), "earlier printout");
    auto empty = Open("new.pdf");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->End());
    EXPECT_FALSE(fs::exists(dir_ / "new.pdf"));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
    EXPECT_EQ(files, 1u);  // no temporary file left behind
}

TEST_F(PdfSurface, UnwritableTargetIsRefusedAtOpen) {
    QString error;
    auto s = platform::PdfFileSurface::Open(
        QString::fromStdString((dir_ / "no" / "such" / "dir.pdf").string()), "A4", &error);
    EXPECT_FALSE(s);
    EXPECT_FALSE(error.isEmpty());
}

// What may stand at the printout's name when another user can write to its
// folder: a link to one of the owner's files, or a file that user made to
// collect the printout.
struct Planted {
    const char* name;
    bool link;       // a link to "victim", else a file of its own
    bool otherUser;  // the planted file belongs to another user ("nobody")
    mode_t mode;
};

class PdfPlanted : public PdfSurface, public ::testing::WithParamInterface<Planted> {};

TEST_P(PdfPlanted, PrintoutIsANewPrivateFileAndWhatStoodThereIsUntouched) {
    const Planted& p = GetParam();
    const fs::path victim = dir_ / "victim.txt";
    std::ofstream(victim) << "the owner's own file";
    ASSERT_EQ(::chmod(victim.c_str(), 0644), 0);
    const fs::path target = dir_ / "out.pdf";
    const fs::path kept = dir_ / "planted-kept";
    if (p.link) {
        fs::create_symlink(victim, target);
    } else {
        std::ofstream(target) << "planted";
        if (p.otherUser && ::chown(target.c_str(), 65534, 65534) != 0) {
            GTEST_SKIP() << "only root can plant another user's file";
        }
        ASSERT_EQ(::chmod(target.c_str(), p.mode), 0);
        // A second name for the planted file shows whether it was written.
        fs::create_hard_link(target, kept);
    }

    auto s = Open("out.pdf");
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->Print("Private words\r", false));
    ASSERT_TRUE(s->End());

    EXPECT_EQ(Read(victim), "the owner's own file");
    if (!p.link) {
        EXPECT_EQ(Read(kept), "planted");
    }
    struct stat st {};
    ASSERT_EQ(::lstat(target.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(Read(target).rfind("%PDF", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(AtTheTarget, PdfPlanted,
                         ::testing::Values(Planted{"LinkToTheOwnersFile", true, false, 0},
                                           Planted{"AnotherUsersOpenFile", false, true, 0666},
                                           Planted{"OwnersEarlierPrintoutReadableByAll", false,
                                                   false, 0644}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
