// A tireless user: seeded, reproducible runs of what a person does with a
// diary (type, delete, move, run commands that save first, answer the save
// question either way, set bookmarks and keywords in Details, find a word
// and go to a date or a bookmark, switch changeable entries and the save
// question in Preferences, close, reopen the same day or the next, export a
// range to a second diary of another owner and import it there, and back),
// checked after every step against a model of what must be on disk. The model is
// written from the rules of saving, not from the program: the entry on show
// is saved, or discarded after a No, before every move and command; a
// question is asked only when the diary asks before saving and the entry had
// text when shown; the closing saves what is still changed and drops an
// empty newest entry; the bookmark and keyword files hold what Details
// saved, read with a reader of their own; an import merges as the model
// merges: a date both have is joined with two CR LF pairs, or left as it was
// when the diary's entry holds the imported text already (or merging is
// off); a new date takes its place in date order; the diary exported from is
// unchanged. Files are read back with the fixture family's ciphers.
//
// QM_SOAK_SEEDS (how many seeds, from QM_SOAK_FIRST_SEED) and QM_SOAK_STEPS
// (steps per seed) make a longer run; a failure names its seed and the
// steps up to the first step that broke the promise.

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/common/cp1252.h"
#include "core/common/text.h"
#include "ui/support/modal_forms.h"
#include "ui/support/spelling_support.h"
#include "ui/windows/entry_window_harness.h"

using platform::Answer;
using testsupport::ModalForms;
using uitest::EntryWindowHarness;

namespace {

// Where the exchanges' files go: a folder of their own, outside the storage
// directory.
constexpr const char* kExchangeDir = "/exchange/";

long EnvNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::strtol(v, nullptr, 10) : fallback;
}

std::string TrimBlanks(const std::string& s) { return core::Trim(s); }

// An enciphered text is stored without blanks, line breaks or other control
// characters at its ends (the entry cipher trims them before it shifts).
std::string TrimForCipher(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

// "mm-dd-yyyy" as "yyyymmdd", which orders as the dates do.
std::string Sortable(const std::string& date) {
    return date.substr(6, 4) + date.substr(0, 2) + date.substr(3, 2);
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The items of a details file: records of `length` bytes, each a 16-bit
// little-endian count and that many characters; record 1 counts the records
// in use ("0000N"), or is "1" when saved empty. Nothing when unreadable.
std::optional<std::vector<std::string>> CompanionItems(const std::string& bytes,
                                                       std::size_t length) {
    if (bytes.size() % length != 0 || bytes.empty()) return std::nullopt;
    auto record = [&](std::size_t n) -> std::optional<std::string> {
        const std::size_t at = (n - 1) * length;
        const std::size_t count =
            static_cast<unsigned char>(bytes[at]) |
            static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
        if (count > length - 2) return std::nullopt;
        return core::Trim(bytes.substr(at + 2, count));
    };
    const auto first = record(1);
    if (!first || first->empty()) return std::nullopt;
    for (char c : *first)
        if (c < '0' || c > '9') return std::nullopt;
    const std::size_t n = std::stoul(*first);
    if (n == 0 || n > bytes.size() / length) return std::nullopt;
    std::vector<std::string> items;
    for (std::size_t r = 2; r <= n; ++r) {
        auto item = record(r);
        if (!item) return std::nullopt;
        items.push_back(*item);
    }
    return items;
}

std::string DateText(std::chrono::year_month_day d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u-%02u-%04d", static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()), static_cast<int>(d.year()));
    return buf;
}

std::chrono::sys_days DayOf(const std::string& date) {
    return std::chrono::year_month_day{
        std::chrono::year{std::stoi(date.substr(6, 4))},
        std::chrono::month{static_cast<unsigned>(std::stoi(date.substr(0, 2)))},
        std::chrono::day{static_cast<unsigned>(std::stoi(date.substr(3, 2)))}};
}

// What must be true of the diary, kept from the user's side.
struct Model {
    struct Record {
        std::string date;
        std::string text;  // as stored: trimmed
        bool enciphered = false;
    };
    std::vector<Record> records;  // records 2.. of the data file
    bool changeable = false;
    bool prompt = true;
    std::string newest;  // the newest entry's date when the diary was opened
    long shown = 0;      // record on show
    std::string box;     // the text in the window
    std::string loaded;  // the text as it was shown or last saved
    // The details files, by sortable date "yyyymmdd": the bookmark, and the
    // keywords in the order the dialog lists them (by letters, case aside).
    std::map<std::string, std::string> bookmarks;
    std::map<std::string, std::vector<std::string>> keywords;
    bool detailFiles = false;  // created the first time the dialog opens
    std::string path;          // the data file
    int slot = 1;              // its place in the catalogue
    // The To date of the last export that wrote an entry.
    std::optional<std::chrono::sys_days> lastExport;

    long Last() const { return static_cast<long>(records.size()) + 1; }
    Record& At(long r) { return records[static_cast<std::size_t>(r - 2)]; }
    bool Editable() { return changeable || At(shown).date == newest; }
    void Show(long r) {
        shown = r;
        box = loaded = At(r).text;
    }
    // What a save of the window's text stores.
    void Store() {
        const std::string trimmed = TrimBlanks(box);
        At(shown).text = At(shown).enciphered ? TrimForCipher(trimmed) : trimmed;
        loaded = box;
    }
};

class Run {
  public:
    Run(unsigned seed, long steps) : seed_(seed), steps_(steps), random_(seed) {}

    // False when the program broke the promise; Report() says where.
    bool Go() {
        std::bernoulli_distribution coin;
        model_.changeable = coin(random_);
        model_.prompt = coin(random_);
        const bool changeable = model_.changeable, prompt = model_.prompt;
        h_.MakeDiary("Tireless",
                     {{"12-10-2026", "First entry text"},
                      {"12-12-2026", "Second entry"},
                      {"12-14-2026", "Third entry"}},
                     [changeable, prompt](core::DiaryHeader& header) {
                         header.Set(core::field::ChangeableEntries, changeable ? "1" : "0");
                         header.Set(core::field::PromptBeforeSave, prompt ? "1" : "0");
                     });
        model_.records = {{"12-10-2026", "First entry text"},
                          {"12-12-2026", "Second entry"},
                          {"12-14-2026", "Third entry"}};
        // A second diary, of another owner, for the exchanges; its entries
        // share dates with the first and lie between them.
        const bool otherChangeable = coin(random_), otherPrompt = coin(random_);
        h_.MakeDiary("Other owner",
                     {{"12-09-2026", "Other rain"},
                      {"12-12-2026", "Other letter"},
                      {"12-13-2026", "Other tea."}},
                     [otherChangeable, otherPrompt](core::DiaryHeader& header) {
                         header.Set(core::field::ChangeableEntries, otherChangeable ? "1" : "0");
                         header.Set(core::field::PromptBeforeSave, otherPrompt ? "1" : "0");
                     });
        model_.path = uitest::kDataFile;
        other_.records = {{"12-09-2026", "Other rain"},
                          {"12-12-2026", "Other letter"},
                          {"12-13-2026", "Other tea."}};
        other_.changeable = otherChangeable;
        other_.prompt = otherPrompt;
        other_.path = std::string(uitest::kStorage) + "D0000002.qmd";
        other_.slot = 2;
        h_.fake.memoryFiles.AddDirectory(kExchangeDir);
        h_.fake.memoryFiles.Put(
            std::string(uitest::kProgram) + "words.qms",
            testsupport::MainWordList({"and", "entry", "first", "garden", "ink", "letter", "rain",
                                       "second", "tea", "text", "the", "third", "walked"}));
        if (!h_.Open(model_.slot)) return Fail("the diary did not open");
        Opened();
        if (!Check()) return false;
        for (long i = 0; i < steps_; ++i) {
            if (!Step()) return false;
        }
        return true;
    }

    QString Report() const {
        return QString("seed %1, failing at step %2: %3\nsteps: %4")
            .arg(seed_)
            .arg(log_.size())
            .arg(QString::fromStdString(problem_))
            .arg(QString::fromStdString(Joined()));
    }

  private:
    bool Fail(const std::string& what) {
        problem_ = what;
        return false;
    }
    std::string Joined() const {
        std::string all;
        for (const auto& s : log_) all += (all.empty() ? "" : ", ") + s;
        return all;
    }

    ui::frmTemplate* W() { return h_.Entry(); }

    // The open flow appends today's entry when the newest is older, and
    // shows the newest entry.
    void Opened() {
        const std::string today = DateText(h_.fake.clock.Today());
        if (model_.records.back().date != today)
            model_.records.push_back(
                {today, "",
                 h_.HeaderField(core::field::EncryptEntries, model_.path.c_str()) == "1"});
        model_.newest = model_.records.back().date;
        model_.Show(model_.Last());
    }

    // The save check the program runs before a move or a command.
    void ExpectSaveCheck() {
        if (TrimBlanks(model_.box) == TrimBlanks(model_.loaded) || !model_.Editable()) return;
        if (model_.prompt && !TrimBlanks(model_.loaded).empty()) {
            const bool yes = std::bernoulli_distribution(0.6)(random_);
            Answer(yes);
            if (!yes) {
                model_.box = model_.loaded;
                return;
            }
        }
        model_.Store();
    }

    void Answer(bool yes) {
        h_.fake.messages.WillAnswer(yes ? Answer::Yes : Answer::No);
        ++questions_;
        log_.back() += yes ? " (Yes)" : " (No)";
    }

    // Spell Check: saves first, then hands the text to the checker, which
    // changes every "Teh" to "The"; the checked text is an unsaved change.
    void SpellCheck() {
        log_.push_back("spell check");
        ExpectSaveCheck();
        if (!model_.Editable() || TrimBlanks(model_.box).size() < 2) {
            ++questions_;  // "Permanent Entry" or "Invalid Entry", answered OK
            W()->mnuSpelling->trigger();
            return;
        }
        auto fix = std::make_shared<std::function<void(QWidget*)>>();
        // It calls itself again for each word; a weak hold keeps it from
        // owning itself for ever.
        std::weak_ptr<std::function<void(QWidget*)>> self = fix;
        *fix = [self](QWidget* form) {
            auto* wait = form->findChild<QLabel*>("lblWait");
            auto* shown = form->findChild<QPlainTextEdit*>("txtStringDisplay");
            auto* word = form->findChild<QLineEdit*>("txtWord");
            auto* change = form->findChild<QPushButton*>("cmdChange");
            auto* ignore = form->findChild<QPushButton*>("cmdContinue");
            auto* done = form->findChild<QPushButton*>("cmdDone");
            if (!wait || !shown || !word || !change || !ignore || !done) return;
            auto finished = [wait] { return wait->text() == QString("Finished checking."); };
            ModalForms::When(
                form,
                [=] {
                    return finished() ||
                           (change->isEnabled() && !shown->textCursor().selectedText().isEmpty());
                },
                [=] {
                    if (finished()) {
                        QTest::mouseClick(done, Qt::LeftButton);
                        return;
                    }
                    // Words cut short by a backspace are let be.
                    if (shown->textCursor().selectedText() == QString("Teh")) {
                        QTest::mouseClick(change, Qt::LeftButton);
                        word->setText("The");
                        QTest::mouseClick(change, Qt::LeftButton);
                    } else {
                        QTest::mouseClick(ignore, Qt::LeftButton);
                    }
                    if (auto again = self.lock()) (*again)(form);
                });
        };
        ModalForms forms;
        forms.Expect("frmCheckSpelling", [fix](QWidget* f) { (*fix)(f); });
        W()->mnuSpelling->trigger();
        if (!forms.Problems().isEmpty()) problem_ = forms.Problems().join("; ").toStdString();
        for (std::size_t at; (at = model_.box.find("Teh")) != std::string::npos;)
            model_.box.replace(at, 3, "The");
    }

    void Type() {
        static const char* const kWords[] = {" rain",   " garden", " Teh", " letter",
                                             " walked", " ink",    " and", " tea."};
        const std::string word = kWords[std::uniform_int_distribution<int>(0, 7)(random_)];
        const bool atStart = std::bernoulli_distribution(0.2)(random_);
        // At the start the word comes before a blank, so words stay words.
        const std::string typed = atStart ? word.substr(1) + " " : word;
        log_.push_back(std::string(atStart ? "type at start \"" : "type \"") + typed + "\"");
        QPlainTextEdit* edit = W()->txtEntry;
        QTextCursor c = edit->textCursor();
        c.movePosition(atStart ? QTextCursor::Start : QTextCursor::End);
        edit->setTextCursor(c);
        QTest::keyClicks(edit, QString::fromStdString(typed));
        model_.box = atStart ? typed + model_.box : model_.box + typed;
    }

    void Erase() {
        log_.push_back("backspace");
        QPlainTextEdit* edit = W()->txtEntry;
        QTextCursor c = edit->textCursor();
        c.movePosition(QTextCursor::End);
        edit->setTextCursor(c);
        QTest::keyClick(edit, Qt::Key_Backspace);
        // A line break is one character in the window, CR LF in the model.
        model_.box.resize(model_.box.size() - (model_.box.ends_with("\r\n") ? 2 : 1));
    }

    void Move() {
        struct Option {
            const char* name;
            QAction* ui::frmTemplate::*action;
            long to;
        };
        const long s = model_.shown, last = model_.Last();
        // The moves back are there off the first entry, the moves ahead off
        // the last; nothing else is offered.
        std::vector<Option> options;
        if (s > 2) {
            options.push_back({"first entry", &ui::frmTemplate::mnuFirstEntry, 2});
            options.push_back({"back 15", &ui::frmTemplate::mnuBack15, std::max(2L, s - 15)});
            options.push_back({"back 1", &ui::frmTemplate::mnuBack1, s - 1});
        }
        if (s < last) {
            options.push_back({"last entry", &ui::frmTemplate::mnuLastEntry, last});
            options.push_back({"ahead 15", &ui::frmTemplate::mnuAhead15, std::min(last, s + 15)});
            options.push_back({"ahead 1", &ui::frmTemplate::mnuAhead1, s + 1});
        }
        if (options.empty()) {
            log_.push_back("(no move possible)");
            return;
        }
        const Option& o =
            options[std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(random_)];
        log_.push_back(o.name);
        ExpectSaveCheck();
        (W()->*o.action)->trigger();
        model_.Show(o.to);
    }

    // A command that saves first and opens its dialog, which is left with
    // Cancel: the save question belongs to that command alone.
    void Command() {
        struct Option {
            const char* name;
            QAction* ui::frmTemplate::*action;
            const char* form;
            const char* cancel;
        };
        static const Option kOptions[] = {
            {"print", &ui::frmTemplate::mnuPrint, "frmPrint", "cmdPrintCancel"},
            {"export", &ui::frmTemplate::mnuExport, "frmExport", "cmdExportCancel"},
            {"backup", &ui::frmTemplate::mnuBackUp, "frmBackup", "cmdBackupCancel"},
            {"export formats", &ui::frmTemplate::mnuExportFormats, "frmExportFormats",
             "cmdExportFormatsCancel"},
            {"import formats", &ui::frmTemplate::mnuImportFormats, "frmImportFormats",
             "cmdImportFormatsCancel"}};
        const Option& o = kOptions[std::uniform_int_distribution<std::size_t>(
            0, std::size(kOptions) - 1)(random_)];
        log_.push_back(o.name);
        ExpectSaveCheck();
        if (o.action == &ui::frmTemplate::mnuExport && AlreadyExported()) ++questions_;
        ModalForms forms;
        const QString cancel = o.cancel;
        forms.Expect(o.form, [cancel](QWidget* f) { ModalForms::Click(f, cancel); });
        (W()->*o.action)->trigger();
        if (!forms.Problems().isEmpty()) problem_ = forms.Problems().join("; ").toStdString();
    }

    // Details: the dialog shows what the files hold for the entry on show;
    // a new bookmark (or none) and keywords added or removed are written
    // to both files on Save, and nothing is on Cancel. Past entries too.
    void Details() {
        log_.push_back("details");
        ExpectSaveCheck();
        const std::string key = Sortable(model_.At(model_.shown).date);
        std::string bookmark = model_.bookmarks.count(key) ? model_.bookmarks[key] : "";
        std::vector<std::string> words =
            model_.keywords.count(key) ? model_.keywords[key] : std::vector<std::string>{};
        const std::string wasBookmark = bookmark;
        const std::vector<std::string> wasWords = words;

        static const char* const kBookmarks[] = {"", "Harbour lights", "  Spring walk  ",
                                                 "Thirty-five characters, exactly!!!!"};
        static const char* const kWords[] = {"apple", "Birch", "cedar", "Dune", "eel"};
        std::bernoulli_distribution coin;
        const bool newBookmark = coin(random_);
        if (newBookmark) bookmark = kBookmarks[std::uniform_int_distribution<int>(0, 3)(random_)];
        // Each change: add a word not yet listed, or remove a listed one.
        struct Change {
            bool add;
            std::string word;
        };
        std::vector<Change> changes;
        for (int n = std::uniform_int_distribution<int>(0, 3)(random_); n > 0; --n) {
            std::vector<std::string> absent;
            for (const char* w : kWords)
                if (std::none_of(words.begin(), words.end(),
                                 [&](const std::string& k) { return Lower(k) == Lower(w); }))
                    absent.push_back(w);
            const bool add = words.empty() || (!absent.empty() && coin(random_));
            if (add) {
                const std::string w = absent[std::uniform_int_distribution<std::size_t>(
                    0, absent.size() - 1)(random_)];
                words.push_back(w);
                std::sort(
                    words.begin(), words.end(),
                    [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
                changes.push_back({true, w});
            } else {
                const std::size_t at =
                    std::uniform_int_distribution<std::size_t>(0, words.size() - 1)(random_);
                changes.push_back({false, words[at]});
                words.erase(words.begin() + static_cast<long>(at));
            }
        }
        const bool save = std::bernoulli_distribution(0.7)(random_);
        std::string& plan = log_.back();
        if (newBookmark) plan += " bookmark \"" + bookmark + "\"";
        for (const Change& c : changes) plan += (c.add ? " +" : " -") + c.word;
        plan += save ? ", Save" : ", Cancel";

        std::string* problem = &problem_;
        ModalForms forms;
        forms.Expect("frmDetails", [=](QWidget* f) {
            auto* mark = f->findChild<QLineEdit*>("txtBookmark");
            auto* list = f->findChild<QListWidget*>("lstKey");
            if (!mark || !list) {
                *problem = "the Details window lacks its fields";
                ModalForms::Click(f, "cmdDetailCancel");
                return;
            }
            auto listed = [list] {
                std::vector<std::string> all;
                for (int i = 0; i < list->count(); ++i)
                    all.push_back(list->item(i)->text().toStdString());
                return all;
            };
            if (mark->text().toStdString() != wasBookmark || listed() != wasWords)
                *problem = "the Details window shows bookmark \"" + mark->text().toStdString() +
                           "\" and " + std::to_string(list->count()) + " keyword(s), expected \"" +
                           wasBookmark + "\" and " + std::to_string(wasWords.size());
            if (newBookmark) ModalForms::Type(f, "txtBookmark", QString::fromStdString(bookmark));
            for (const Change& c : changes) {
                if (c.add) {
                    ModalForms::Type(f, "txtKeyword", QString::fromStdString(c.word));
                    ModalForms::Click(f, "cmdAddKeyword");
                    continue;
                }
                const auto found =
                    list->findItems(QString::fromStdString(c.word), Qt::MatchExactly);
                if (found.isEmpty()) {
                    *problem = "keyword \"" + c.word + "\" is not listed";
                    continue;
                }
                const QRect at = list->visualItemRect(found.front());
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at.center());
            }
            if (listed() != words) *problem = "the Details window lists other keywords than added";
            ModalForms::Click(f, save ? "cmdDetailOK" : "cmdDetailCancel");
        });
        W()->mnuDetails->trigger();
        if (!forms.Problems().isEmpty()) problem_ = forms.Problems().join("; ").toStdString();
        model_.detailFiles = true;
        if (!save) return;
        if (TrimBlanks(bookmark).empty())
            model_.bookmarks.erase(key);
        else
            model_.bookmarks[key] = TrimBlanks(bookmark);
        if (words.empty())
            model_.keywords.erase(key);
        else
            model_.keywords[key] = words;
    }

    // Find, then Goto: a word the diary holds opens the matches viewer, one
    // it does not is answered "No matches found."; Goto a date of an entry,
    // or a bookmark, shows that entry. Nothing is written (the disk check
    // after the step holds the files to the model).
    void FindAndGoto() {
        static const char* const kTerms[] = {"garden", "TEA", "letter", "quince"};
        const std::string term = kTerms[std::uniform_int_distribution<int>(0, 3)(random_)];
        bool byBookmark = !model_.bookmarks.empty() && std::bernoulli_distribution(0.4)(random_);
        long to = 2 + std::uniform_int_distribution<long>(0, model_.Last() - 2)(random_);
        int bookmarkRow = -1;
        if (byBookmark) {
            bookmarkRow = std::uniform_int_distribution<int>(
                0, static_cast<int>(model_.bookmarks.size()) - 1)(random_);
            const std::string at = std::next(model_.bookmarks.begin(), bookmarkRow)->first;
            // A bookmark of an entry dropped when it stayed empty leads to
            // the nearest entry, which is the date search's business: the
            // date case is taken instead.
            byBookmark = false;
            for (long r = 2; r <= model_.Last(); ++r)
                if (Sortable(model_.At(r).date) == at) {
                    to = r;
                    byBookmark = true;
                }
        }
        log_.push_back(
            "find \"" + term + "\", goto " +
            (byBookmark ? "bookmark " + std::to_string(bookmarkRow + 1) : model_.At(to).date));
        ExpectSaveCheck();
        // The search reads the file: the entries as saved, case aside.
        std::vector<std::string> found;  // the texts of the hits, in record order
        for (long r = 2; r <= model_.Last(); ++r)
            if (Lower(model_.At(r).text).find(Lower(term)) != std::string::npos)
                found.push_back(model_.At(r).text);
        const bool hits = !found.empty();
        if (!hits) ++questions_;  // "No Matches", answered OK
        const int pick = hits ? std::uniform_int_distribution<int>(
                                    0, static_cast<int>(found.size()) - 1)(random_)
                              : 0;
        if (hits) log_.back() += ", match " + std::to_string(pick + 1);
        const std::string date = model_.At(to).date;
        std::string* problem = &problem_;
        ModalForms forms;
        forms.Expect("frmFind", [=](QWidget* f) {
            ModalForms::Type(f, "txtFind", QString::fromStdString(term));
            ModalForms::Click(f, "cmdFind");
            auto* tabs = f->findChild<QTabWidget*>("tabFindGotoTab");
            auto* marks = f->findChild<QListWidget*>("lstGotoBookmark");
            if (!tabs || !marks) {
                *problem = "the Find window lacks its Goto tab";
                ModalForms::Click(f, "cmdFindCancel");
                return;
            }
            tabs->setCurrentIndex(1);
            if (byBookmark) {
                if (marks->count() <= bookmarkRow) {
                    *problem =
                        "the Goto tab lists " + std::to_string(marks->count()) + " bookmark(s)";
                    ModalForms::Click(f, "cmdFindCancel");
                    return;
                }
                const QRect at = marks->visualItemRect(marks->item(bookmarkRow));
                QTest::mouseClick(marks->viewport(), Qt::LeftButton, {}, at.center());
                QTest::mouseDClick(marks->viewport(), Qt::LeftButton, {}, at.center());
                return;
            }
            ModalForms::Type(f, "txtGotoDate", QString::fromStdString(date));
            ModalForms::Click(f, "cmdGoto");
        });
        // The viewer counts the hits in its title; the user steps to one of
        // them, which shows that entry's text as saved.
        if (hits)
            forms.Expect("frmMatchesFound", [=](QWidget* f) {
                const QString title = QString("Matches Found - %1").arg(found.size());
                if (f->windowTitle() != title)
                    *problem = "the matches viewer is titled \"" + f->windowTitle().toStdString() +
                               "\", expected \"" + title.toStdString() + "\"";
                auto* dates = f->findChild<QScrollBar*>("scrDates");
                auto* text = f->findChild<QPlainTextEdit*>("txtFoundEntry");
                if (dates && text) {
                    for (int i = 0; i < pick; ++i)
                        dates->triggerAction(QAbstractSlider::SliderSingleStepAdd);
                    const std::string shown =
                        core::Trim(core::ToCrLf(text->toPlainText().toStdString()));
                    if (shown != found[static_cast<std::size_t>(pick)] && problem->empty())
                        *problem = "match " + std::to_string(pick + 1) + " shows \"" + shown +
                                   "\", expected \"" + found[static_cast<std::size_t>(pick)] + "\"";
                } else if (problem->empty()) {
                    *problem = "the matches viewer lacks its scroll bar or text";
                }
                ModalForms::Click(f, "cmdDone");
            });
        W()->mnuFind->trigger();
        if (!forms.Problems().isEmpty() && problem_.empty())
            problem_ = forms.Problems().join("; ").toStdString();
        model_.Show(to);
    }

    // Preferences: the switches for changeable past entries and for the
    // save question, saved or cancelled. The rules of saving follow what
    // was saved from the next step on.
    void Preferences() {
        std::bernoulli_distribution coin;
        const bool changeable = coin(random_), prompt = coin(random_);
        const bool save = std::bernoulli_distribution(0.7)(random_);
        log_.push_back(std::string("preferences: changeable ") + (changeable ? "on" : "off") +
                       ", prompt " + (prompt ? "on" : "off") + (save ? ", Save" : ", Cancel"));
        ExpectSaveCheck();
        const bool wasChangeable = model_.changeable, wasPrompt = model_.prompt;
        std::string* problem = &problem_;
        ModalForms forms;
        forms.Expect("frmPreferences", [=](QWidget* f) {
            auto* change = f->findChild<QCheckBox*>("chkSettings(4)");
            auto* ask = f->findChild<QCheckBox*>("chkSettings(5)");
            if (!change || !ask) {
                *problem = "the Preferences window lacks its switches";
                ModalForms::Click(f, "cmdCancelPrefs");
                return;
            }
            if (change->isChecked() != wasChangeable || ask->isChecked() != wasPrompt)
                *problem = "the Preferences window shows other switches than saved";
            if (change->isChecked() != changeable) QTest::mouseClick(change, Qt::LeftButton);
            if (ask->isChecked() != prompt) QTest::mouseClick(ask, Qt::LeftButton);
            ModalForms::Click(f, save ? "cmdSavePrefs" : "cmdCancelPrefs");
        });
        W()->mnuPrefs->trigger();
        if (!forms.Problems().isEmpty() && problem_.empty())
            problem_ = forms.Problems().join("; ").toStdString();
        if (!save) return;
        model_.changeable = changeable;
        model_.prompt = prompt;
    }

    bool CheckDetails(const Model& model) {
        const std::string base = model.path.substr(0, model.path.size() - 4);
        auto read = [&](const char* ext, std::size_t length,
                        std::vector<std::string>& items) -> bool {
            const std::string path = base + ext;
            if (!h_.fake.memoryFiles.Exists(path)) {
                if (model.detailFiles) return Fail(path + " is missing");
                return true;
            }
            auto got = CompanionItems(h_.fake.memoryFiles.Get(path), length);
            if (!got) return Fail(path + " does not read as a details file");
            items = *got;
            return true;
        };
        std::vector<std::string> marks, keys;
        if (!read(".qmb", 47, marks) || !read(".qmk", 212, keys)) return false;
        std::vector<std::string> wantMarks, wantKeys;
        for (const auto& [at, mark] : model.bookmarks)
            wantMarks.push_back(at.substr(4, 2) + "-" + at.substr(6, 2) + "-" + at.substr(0, 4) +
                                mark);
        for (const auto& [at, words] : model.keywords) {
            std::string item = at.substr(4, 2) + "-" + at.substr(6, 2) + "-" + at.substr(0, 4);
            for (const std::string& w : words) item += w + std::string(20 - w.size(), ' ');
            wantKeys.push_back(core::Trim(item));
        }
        auto show = [](const std::vector<std::string>& v) {
            std::string all;
            for (const auto& i : v) all += " [" + i + "]";
            return all.empty() ? std::string(" none") : all;
        };
        if (marks != wantMarks)
            return Fail("bookmark file holds" + show(marks) + ", expected" + show(wantMarks));
        if (keys != wantKeys)
            return Fail("keyword file holds" + show(keys) + ", expected" + show(wantKeys));
        return true;
    }

    // Closes the open diary (Ctrl+U) as the model closes it: what is still
    // changed is saved or asked about, an empty newest entry is dropped.
    bool CloseDiary() {
        const bool changed = TrimBlanks(model_.box) != TrimBlanks(model_.loaded);
        if (model_.Editable() && changed) {
            if (!TrimBlanks(model_.loaded).empty()) {
                bool yes = true;
                if (model_.prompt) {
                    yes = std::bernoulli_distribution(0.7)(random_);
                    Answer(yes);
                }
                if (yes) model_.Store();
            } else if (!TrimBlanks(model_.box).empty()) {
                model_.Store();
            }
        }
        if (model_.records.back().text.empty()) model_.records.pop_back();

        QPointer<ui::frmTemplate> window(W());
        W()->mnuCloseDiary->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!window.isNull()) return Fail("the entry window stayed after closing");
        return CheckDisk();
    }

    // Opens the diary of the model (the other one after a swap).
    bool OpenDiary() {
        h_.main->ReopenDiary(model_.slot, nullptr);
        if (W() == nullptr) return Fail("the diary did not open again");
        Opened();
        return true;
    }

    // Close (Ctrl+U) and open again, the same day or a later one.
    void CloseAndReopen() {
        const int days = std::uniform_int_distribution<int>(0, 2)(random_);
        log_.push_back(days == 0 ? "close, reopen"
                                 : "close, reopen " + std::to_string(days) + " days later");
        if (!CloseDiary()) return;
        if (days > 0) h_.fake.clock.Advance(days);
        (void)OpenDiary();
    }

    // Export a range of the open diary through its dialog, close it, open
    // the other diary and import the file there through its dialog; the
    // user then goes on in that diary, so the next exchange goes back.
    void Exchange() {
        const std::string from0 = model_.records.front().date;
        const std::chrono::sys_days first = DayOf(from0);
        auto pick = [&](std::chrono::sys_days low, std::chrono::sys_days high) {
            const int span = static_cast<int>((high - low).count());
            return low + std::chrono::days{std::uniform_int_distribution<int>(0, span)(random_)};
        };
        log_.push_back("exchange:");
        ExpectSaveCheck();
        const std::chrono::sys_days last = DayOf(model_.records.back().date);
        const std::chrono::sys_days from = pick(first - std::chrono::days{3}, last);
        const std::chrono::sys_days to = pick(from, last + std::chrono::days{3});
        const bool swapped = std::bernoulli_distribution(0.2)(random_);
        const bool merge = std::bernoulli_distribution(0.8)(random_);
        const std::string fromText = DateText(swapped ? to : from);
        const std::string toText = DateText(swapped ? from : to);
        const std::string target =
            std::string(kExchangeDir) + "x" + std::to_string(++exchanges_) + ".qmx";
        log_.back() += " " + fromText + " to " + toText + " into " + target +
                       (merge ? ", merging" : ", not merging");

        // What the export takes: the entries dated within the range, as
        // saved; a range wholly outside the entries is refused.
        std::vector<Model::Record> taken;
        for (const Model::Record& r : model_.records)
            if (DayOf(r.date) >= from && DayOf(r.date) <= to) taken.push_back(r);
        const bool refused = (from > last && to > last) || (from < first && to < first);
        if (AlreadyExported()) ++questions_;
        ++questions_;  // "Invalid Dates", "Nothing exported." or "Export Proceedure Successful."
        std::string* problem = &problem_;
        {
            ModalForms forms;
            forms.Expect("frmExport", [=](QWidget* f) {
                auto* label = f->findChild<QLabel*>("lblExportTo");
                if (label == nullptr) {
                    *problem = "the Export window lacks its target";
                    ModalForms::Click(f, "cmdExportCancel");
                    return;
                }
                label->setText(QString::fromStdString(target));
                ModalForms::Type(f, "txtExportDateFrom", QString::fromStdString(fromText));
                ModalForms::Type(f, "txtExportDateTo", QString::fromStdString(toText));
                ModalForms::Click(f, "cmdExportOK");
                // A refused range leaves the dialog open.
                if (f->isVisible()) ModalForms::Click(f, "cmdExportCancel");
            });
            W()->mnuExport->trigger();
            if (!forms.Problems().isEmpty() && problem_.empty())
                problem_ = forms.Problems().join("; ").toStdString();
        }  // the export's helper goes before the import's comes
        if (!problem_.empty()) return;
        const bool written = !refused && !taken.empty();
        if (written != h_.fake.memoryFiles.Exists(target)) {
            problem_ = written ? "the export wrote no file" : "the export wrote a file";
            return;
        }
        if (!written) return;
        model_.lastExport = to;
        if (!Check()) return;

        // To the other diary.
        if (!CloseDiary()) return;
        std::swap(model_, other_);
        if (!OpenDiary()) return;
        if (!CheckDisk()) return;
        ++questions_;  // "Import successful."
        ModalForms imports;
        imports.Expect("frmImport", [=](QWidget* f) {
            auto* label = f->findChild<QLabel*>("lblImportFrom");
            auto* merging = f->findChild<QCheckBox*>("chkImportOptions(1)");
            if (label == nullptr || merging == nullptr) {
                *problem = "the Import window lacks its source or its switch";
                ModalForms::Click(f, "cmdImportCancel");
                return;
            }
            label->setText(QString::fromStdString(target));
            if (merging->isChecked() != merge) QTest::mouseClick(merging, Qt::LeftButton);
            ModalForms::Click(f, "cmdImportOK");
        });
        W()->mnuImport->trigger();
        if (!imports.Problems().isEmpty() && problem_.empty())
            problem_ = imports.Problems().join("; ").toStdString();
        Merge(taken, merge);
        model_.Show(model_.Last());
    }

    // The export dialog says "Already Exported" when it opens after an
    // export up to the last entry or beyond.
    bool AlreadyExported() const {
        return model_.lastExport && *model_.lastExport >= DayOf(model_.records.back().date);
    }

    // The merge rule, from the user's side.
    void Merge(const std::vector<Model::Record>& taken, bool merge) {
        for (const Model::Record& b : taken) {
            auto at = std::find_if(
                model_.records.begin(), model_.records.end(),
                [&](const Model::Record& d) { return DayOf(d.date) >= DayOf(b.date); });
            // "Import As Encrypted" stays on: what comes in or is joined is
            // stored enciphered.
            const std::string text = TrimForCipher(b.text);
            if (at == model_.records.end() || at->date != b.date) {
                model_.records.insert(at, {b.date, text, true});
            } else if (merge && at->text.find(text) == std::string::npos) {
                at->text = TrimForCipher(at->text + "\r\n\r\n" + text);
                at->enciphered = true;
            }
        }
    }

    bool Step() {
        const std::size_t before = h_.fake.messages.Shown().size();
        questions_ = 0;
        const int pick = std::uniform_int_distribution<int>(0, 99)(random_);
        const bool editable = model_.Editable();
        if (pick < 45 && editable)
            Type();
        else if (pick < 55 && editable && !model_.box.empty())
            Erase();
        else if (pick < 80)
            Move();
        else if (pick < 86)
            Command();
        else if (pick < 90)
            SpellCheck();
        else if (pick < 93)
            Details();
        else if (pick < 95)
            FindAndGoto();
        else if (pick < 96)
            Preferences();
        else if (pick < 98)
            Exchange();
        else
            CloseAndReopen();
        if (!problem_.empty()) return false;
        const std::size_t asked = h_.fake.messages.Shown().size() - before;
        if (asked != static_cast<std::size_t>(questions_)) {
            std::string shown;
            for (std::size_t i = before; i < h_.fake.messages.Shown().size(); ++i)
                shown += " \"" + h_.fake.messages.Shown()[i].title + "\"";
            return Fail("expected " + std::to_string(questions_) +
                        " question(s), the program showed " + std::to_string(asked) + ":" + shown);
        }
        return Check();
    }

    // What the user sees and what the disk holds.
    bool Check() {
        if (QApplication::activeModalWidget() != nullptr)
            return Fail("a dialog was left open: " +
                        ModalForms::Describe(QApplication::activeModalWidget()).toStdString());
        if (h_.state.Shown.ShownRecord != model_.shown)
            return Fail("record " + std::to_string(h_.state.Shown.ShownRecord) +
                        " on show, expected " + std::to_string(model_.shown));
        // The window's line breaks as the program stores them, CR LF.
        const std::string now = core::ToCrLf(W()->txtEntry->toPlainText().toStdString());
        const std::string box = core::Trim(now);
        if (box != TrimBlanks(model_.box))
            return Fail("the window shows \"" + box + "\", expected \"" + TrimBlanks(model_.box) +
                        "\"");
        // Blanks at the ends are no content (every comparison and every save
        // trims them), so the model takes the window's: the checker and a
        // discarded change may leave them either way.
        model_.box = now;
        return CheckDisk();
    }

    // Both diaries: the one open and the one closed, which only an import
    // into it changes.
    bool CheckDisk() { return CheckDiary(model_) && CheckDiary(other_); }

    bool CheckDiary(const Model& model) {
        const char* path = model.path.c_str();
        const std::string switches = h_.HeaderField(core::field::ChangeableEntries, path) +
                                     h_.HeaderField(core::field::PromptBeforeSave, path);
        const std::string want =
            std::string(model.changeable ? "1" : "0") + (model.prompt ? "1" : "0");
        if (switches != want)
            return Fail(model.path + ": changeable and prompt switches on disk \"" + switches +
                        "\", expected \"" + want + "\"");
        const std::string last = h_.HeaderField(core::field::LastRecord, path);
        if (core::NumberValue(last) != model.Last())
            return Fail(model.path + ": LastRecord on disk " + last + ", expected " +
                        std::to_string(model.Last()));
        std::string previous;
        for (long r = 2; r <= model.Last(); ++r) {
            const std::string stored = h_.Record(r, path);
            const std::string date = stored.substr(0, 10);
            const std::string text = core::Mid(stored, 12);
            const Model::Record& expected = model.records[static_cast<std::size_t>(r - 2)];
            if (date != expected.date || text != expected.text)
                return Fail(model.path + ": record " + std::to_string(r) + " on disk is \"" +
                            stored + "\", expected " + expected.date + " \"" + expected.text +
                            "\"");
            const std::string sortable = date.substr(6) + date.substr(0, 5);
            if (sortable <= previous) return Fail("dates not strictly ascending at " + date);
            previous = sortable;
        }
        return CheckDetails(model);
    }

    unsigned seed_;
    long steps_;
    std::mt19937 random_;
    EntryWindowHarness h_;
    Model model_;  // the diary open
    Model other_;  // the other diary, closed
    int exchanges_ = 0;
    std::vector<std::string> log_;
    std::string problem_;
    int questions_ = 0;
};

}  // namespace

class TirelessUserTest : public QObject {
    Q_OBJECT
  private slots:
    void keepsEverySavedWord_data();
    void keepsEverySavedWord();
};

void TirelessUserTest::keepsEverySavedWord_data() {
    QTest::addColumn<unsigned>("seed");
    const long first = EnvNumber("QM_SOAK_FIRST_SEED", 1);
    const long seeds = EnvNumber("QM_SOAK_SEEDS", 10);
    for (long s = first; s < first + seeds; ++s)
        QTest::newRow(qPrintable(QString("seed %1").arg(s))) << static_cast<unsigned>(s);
}

void TirelessUserTest::keepsEverySavedWord() {
    QFETCH(unsigned, seed);
    Run run(seed, EnvNumber("QM_SOAK_STEPS", 150));
    if (!run.Go()) QFAIL(qPrintable(run.Report()));
}

QTEST_MAIN(TirelessUserTest)
#include "TirelessUserTest.moc"
