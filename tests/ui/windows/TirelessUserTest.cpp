// A tireless user: seeded, reproducible runs of what a person does with a
// diary (type, delete, move, run commands that save first, answer the save
// question either way, close, reopen the same day or the next), checked
// after every step against a model of what must be on disk. The model is
// written from the rules of saving, not from the program: the entry on show
// is saved, or discarded after a No, before every move and command; a
// question is asked only when the diary asks before saving and the entry had
// text when shown; the closing saves what is still changed and drops an
// empty newest entry. Files are read back with the fixture family's ciphers.
//
// QM_SOAK_SEEDS (how many seeds, from QM_SOAK_FIRST_SEED) and QM_SOAK_STEPS
// (steps per seed) make a longer run; a failure names its seed and the
// steps up to the first step that broke the promise.

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/common/text.h"
#include "ui/support/modal_forms.h"
#include "ui/support/spelling_support.h"
#include "ui/windows/entry_window_harness.h"

using platform::Answer;
using testsupport::ModalForms;
using uitest::EntryWindowHarness;

namespace {

long EnvNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::strtol(v, nullptr, 10) : fallback;
}

std::string TrimBlanks(const std::string& s) { return core::Trim(s); }

std::string DateText(std::chrono::year_month_day d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u-%02u-%04d", static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()), static_cast<int>(d.year()));
    return buf;
}

// What must be true of the diary, kept from the user's side.
struct Model {
    struct Record {
        std::string date;
        std::string text;  // as stored: trimmed
    };
    std::vector<Record> records;  // records 2.. of the data file
    bool changeable = false;
    bool prompt = true;
    std::string newest;  // the newest entry's date when the diary was opened
    long shown = 0;      // record on show
    std::string box;     // the text in the window
    std::string loaded;  // the text as it was shown or last saved

    long Last() const { return static_cast<long>(records.size()) + 1; }
    Record& At(long r) { return records[static_cast<std::size_t>(r - 2)]; }
    bool Editable() { return changeable || At(shown).date == newest; }
    void Show(long r) {
        shown = r;
        box = loaded = At(r).text;
    }
};

class Run {
  public:
    Run(unsigned seed, long steps) : seed_(seed), steps_(steps), random_(seed) {}

    // False when the program broke the promise; Report() says where.
    bool Go() {
        std::bernoulli_distribution coin;
        model_.changeable = coin(random_);
        const bool changeable = model_.changeable;
        h_.MakeDiary("Tireless",
                     {{"12-10-2026", "First entry text"},
                      {"12-12-2026", "Second entry"},
                      {"12-14-2026", "Third entry"}},
                     [changeable](core::DiaryHeader& header) {
                         header.Set(core::field::ChangeableEntries, changeable ? "1" : "0");
                     });
        model_.records = {{"12-10-2026", "First entry text"},
                          {"12-12-2026", "Second entry"},
                          {"12-14-2026", "Third entry"}};
        h_.fake.memoryFiles.Put(
            std::string(uitest::kProgram) + "words.qms",
            testsupport::MainWordList({"and", "entry", "first", "garden", "ink", "letter", "rain",
                                       "second", "tea", "text", "the", "third", "walked"}));
        if (!h_.Open(1)) return Fail("the diary did not open");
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
        if (model_.records.back().date != today) model_.records.push_back({today, ""});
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
        model_.At(model_.shown).text = TrimBlanks(model_.box);
        model_.loaded = model_.box;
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
        model_.box.pop_back();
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
        ModalForms forms;
        const QString cancel = o.cancel;
        forms.Expect(o.form, [cancel](QWidget* f) { ModalForms::Click(f, cancel); });
        (W()->*o.action)->trigger();
        if (!forms.Problems().isEmpty()) problem_ = forms.Problems().join("; ").toStdString();
    }

    // Close (Ctrl+U) and open again, the same day or a later one.
    void CloseAndReopen() {
        const int days = std::uniform_int_distribution<int>(0, 2)(random_);
        log_.push_back(days == 0 ? "close, reopen"
                                 : "close, reopen " + std::to_string(days) + " days later");
        const bool changed = TrimBlanks(model_.box) != TrimBlanks(model_.loaded);
        if (model_.Editable() && changed) {
            if (!TrimBlanks(model_.loaded).empty()) {
                bool yes = true;
                if (model_.prompt) {
                    yes = std::bernoulli_distribution(0.7)(random_);
                    Answer(yes);
                }
                if (yes) model_.At(model_.shown).text = TrimBlanks(model_.box);
            } else if (!TrimBlanks(model_.box).empty()) {
                model_.At(model_.shown).text = TrimBlanks(model_.box);
            }
        }
        if (model_.records.back().text.empty()) model_.records.pop_back();

        QPointer<ui::frmTemplate> window(W());
        W()->mnuCloseDiary->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!window.isNull()) {
            problem_ = "the entry window stayed after closing";
            return;
        }
        if (!CheckDisk()) return;
        if (days > 0) h_.fake.clock.Advance(days);
        h_.main->ReopenDiary(1, nullptr);
        if (W() == nullptr) {
            problem_ = "the diary did not open again";
            return;
        }
        Opened();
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
        else if (pick < 88)
            Command();
        else if (pick < 94)
            SpellCheck();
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
        const std::string now = W()->txtEntry->toPlainText().toStdString();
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

    bool CheckDisk() {
        const std::string last = h_.HeaderField(core::field::LastRecord);
        if (core::NumberValue(last) != model_.Last())
            return Fail("LastRecord on disk " + last + ", expected " +
                        std::to_string(model_.Last()));
        std::string previous;
        for (long r = 2; r <= model_.Last(); ++r) {
            const std::string stored = h_.Record(r);
            const std::string date = stored.substr(0, 10);
            const std::string text = core::Mid(stored, 12);
            if (date != model_.At(r).date || text != model_.At(r).text)
                return Fail("record " + std::to_string(r) + " on disk is \"" + stored +
                            "\", expected " + model_.At(r).date + " \"" + model_.At(r).text + "\"");
            const std::string sortable = date.substr(6) + date.substr(0, 5);
            if (sortable <= previous) return Fail("dates not strictly ascending at " + date);
            previous = sortable;
        }
        return true;
    }

    unsigned seed_;
    long steps_;
    std::mt19937 random_;
    EntryWindowHarness h_;
    Model model_;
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
