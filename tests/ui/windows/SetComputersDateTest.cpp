/*
 * Drives the menu commands that change the computer's date, from the main window and from an open
 * entry window, against a fake clock and fake message boxes. Each row queues the answer to the
 * confirmation, lists the calendar form with ModalForms, then triggers the menu action. The checks
 * after that read the fake clock, the messages shown and the diary's records. All of the queuing
 * has to come before the trigger, since the questions are met while the action runs.
 */
#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "core/common/date.h"
#include "core/common/text.h"
#include "core/storage/diary_ref.h"
#include "ui/support/modal_forms.h"
#include "ui/windows/entry_window_harness.h"
#include "ui/windows/frmCalendar.h"

using platform::Answer;
using platform::DateSetting;
using testsupport::ModalForms;
using uitest::EntryWindowHarness;
using uitest::PastEntry;

namespace {

// Both entries lie before the fake clock's 12-16-2026, so opening the diary adds an entry for
// today as record 4.
const std::vector<PastEntry> kTwoPast = {{"12-10-2026", "First entry"},
                                         {"12-14-2026", "Second entry"}};

QString Joined(const QStringList& list) { return list.join("; "); }

// Picks day `day` of December 2026 (which starts on a Tuesday, cell 2) and
// presses OK; day 0 presses Cancel.
ModalForms::Action PickDecember(int day) {
    // `day` is captured by value because the action runs after PickDecember has returned. A failed
    // check in here leaves only the lambda; ModalForms then closes the form and the caller's own
    // checks go on.
    return [day](QWidget* form) {
        auto* calendar = qobject_cast<ui::frmCalendar*>(form);
        QVERIFY(calendar != nullptr);
        // The cell arithmetic below holds for this month only, so the caption is checked first.
        QCOMPARE(calendar->lblMonth->text(), QString("December  2026"));
        if (day == 0) {
            calendar->cmdCalCancel->click();
            return;
        }
        // Day 1 sits in cell 2, so day 18 is lblDay[19].
        QTest::mouseClick(calendar->lblDay[std::size_t(day + 1)], Qt::LeftButton);
        calendar->cmdCalOK->click();
    };
}

std::string Today(EntryWindowHarness& h) { return core::Date(h.fake.clock.Today()).ToStored(); }

}  // namespace

class SetComputersDateTest : public QObject {
    Q_OBJECT
  private slots:
    void fromTheMainWindow_data();
    void fromTheMainWindow();
    void fromTheEntryWindow_data();
    void fromTheEntryWindow();
};

void SetComputersDateTest::fromTheMainWindow_data() {
    QTest::addColumn<int>("day");
    // Held as int so that -1 can stand beside the Answer values; `refusal` uses -1 the same way,
    // for a clock that accepts the change.
    QTest::addColumn<int>("answer");  // -1: no question
    QTest::addColumn<int>("refusal");
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("message");
    QTest::newRow("Cancel changes nothing, silently") << 0 << -1 << -1 << "12-16-2026"
                                                      << "";
    QTest::newRow("No") << 18 << int(Answer::No) << -1 << "12-16-2026"
                        << "Nothing changed.";
    QTest::newRow("Yes") << 18 << int(Answer::Yes) << -1 << "12-18-2026"
                         << "";
    QTest::newRow("Yes, but synchronised from the network")
        << 18 << int(Answer::Yes) << int(DateSetting::AutomaticSync) << "12-16-2026"
        << "Your computer's date was not changed: it is set automatically from the network "
           "(automatic time synchronisation is on). Turn that off in your system's date and time "
           "settings to set the date yourself.";
    QTest::newRow("Yes, but not permitted")
        << 3 << int(Answer::Yes) << int(DateSetting::NotPermitted) << "12-16-2026"
        << "Your computer's date was not changed: the system did not allow it. Changing the date "
           "needs an administrator's permission.";
}

void SetComputersDateTest::fromTheMainWindow() {
    QFETCH(int, day);
    QFETCH(int, answer);
    QFETCH(int, refusal);
    QFETCH(QString, today);
    QFETCH(QString, message);
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kTwoPast));
    h.main = std::make_unique<ui::mdiQMMain>(h.ctx);
    h.ctx.main = h.main.get();
    QVERIFY(h.main->Load());
    // Casts back to the enum only when the row has an answer; the Cancel row queues none, as no
    // question may appear.
    if (answer >= 0) h.fake.messages.WillAnswer(Answer(answer));
    if (refusal >= 0) h.fake.clock.RefuseSetting(DateSetting(refusal));
    ModalForms forms;
    forms.Expect("frmCalendar", PickDecember(day));
    h.main->mnuMDIDate->trigger();
    // trigger() is expected to return only after the calendar has closed, so a step still listed
    // here was never reached. Looking at Problems() also keeps the helper's destructor from
    // reporting the same thing twice.
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    QCOMPARE(QString::fromStdString(Today(h)), today);
    const auto& shown = h.fake.messages.Shown();
    // Counts the messages accounted for and doubles as the index of the next one: for "No" the
    // question is shown[0] and the notice shown[1], for a plain "Yes" the question stands alone,
    // for Cancel there is none. The final size comparison catches any extra box.
    std::size_t expected = 0;
    if (answer >= 0) {
        QVERIFY(!shown.empty());
        QCOMPARE(shown[0].text, "You are about to change your computer's date from 12-16-2026 to " +
                                    core::Date(2026, 12, unsigned(day)).ToStored() +
                                    ".\r\n\r\nAre you sure?");
        QCOMPARE(shown[0].title, std::string("Are You Sure?"));
        ++expected;
    }
    if (!message.isEmpty()) {
        QVERIFY(shown.size() > expected);
        QCOMPARE(QString::fromStdString(shown[expected].text), message);
        QCOMPARE(shown[expected].title, std::string("Date Not Set"));
        ++expected;
    }
    QCOMPARE(shown.size(), expected);
    // Started from the main window, the command must not leave an entry window open.
    QVERIFY(h.ctx.entry == nullptr);
}

void SetComputersDateTest::fromTheEntryWindow_data() {
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("answer");
    QTest::addColumn<long>("lastRecord");
    QTest::addColumn<QString>("entryDate");
    QTest::addColumn<bool>("clockWarning");
    QTest::newRow("Cancel reopens on the newest entry") << 0 << -1 << 4L << "12-16-2026" << false;
    QTest::newRow("No reopens on the newest entry")
        << 17 << int(Answer::No) << 4L << "12-16-2026" << false;
    // Moving from the 16th to the 17th makes reopening add record 5; the other rows stay at record
    // 4.
    QTest::newRow("a day forward adds that day's entry")
        << 17 << int(Answer::Yes) << 5L << "12-17-2026" << false;
    // The 12th is earlier than the newest entry, the 16th, so the reopened window still shows
    // record 4.
    QTest::newRow("back before the newest entry warns and adds nothing")
        << 12 << int(Answer::Yes) << 4L << "12-16-2026" << true;
}

void SetComputersDateTest::fromTheEntryWindow() {
    QFETCH(int, day);
    QFETCH(int, answer);
    QFETCH(long, lastRecord);
    QFETCH(QString, entryDate);
    QFETCH(bool, clockWarning);
    EntryWindowHarness h;
    // A protected diary: the reopening asks for no password.
    QVERIFY(h.MakeDiary("Mary", kTwoPast, [](core::DiaryHeader& header) {
        header.Set(core::field::Password, "pw");
    }));
    QVERIFY(h.Open());
    QCOMPARE(core::DiaryRefOf(h.session).lastRecord, 4L);  // today's entry was added
    // A QPointer turns null when the window is destroyed, which is how the test later proves that
    // the old window went.
    QPointer<ui::frmTemplate> before = h.Entry();
    QTest::keyClicks(before->txtEntry, "Typed today");
    if (answer >= 0) h.fake.messages.WillAnswer(Answer(answer));
    ModalForms forms;
    forms.Expect("frmCalendar", PickDecember(day));
    before->mnuSetDate->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    // Closed with its closing work (the typed text saved), then opened again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(before.isNull());
    QVERIFY(h.Entry() != nullptr);
    QCOMPARE(core::DiaryRefOf(h.session).lastRecord, lastRecord);
    QCOMPARE(h.state.Shown.ShownRecord, lastRecord);
    QCOMPARE(QString::fromStdString(h.state.Shown.EntryDate), entryDate);
    // Checked in every row, Cancel included: the text typed before the command must have reached
    // today's record, whatever was chosen.
    QCOMPARE(h.Record(4), std::string("12-16-20261Typed today"));
    bool warned = false;
    // Searches by title, as the confirmation may stand in the list before the warning.
    for (const platform::Message& m : h.fake.messages.Shown())
        warned = warned || m.title == "Computer's Clock Incorrect";
    QCOMPARE(warned, clockWarning);
    QCOMPARE(h.main->lblDate->text().isEmpty(), false);
}

QTEST_MAIN(SetComputersDateTest)
#include "SetComputersDateTest.moc"
