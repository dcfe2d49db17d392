// The main window's start-up placement and the password prompt's caption,
// without windows.

#include <QtTest>

#include "platform/fake/fakes.h"
#include "ui/shell/shell_rules.h"

namespace {
// Both sizes go to ReadStartPlacement, and the centred rows are worked out from them: top (14400 -
// 4140) / 2 = 5130 and left (19200 - 7290) / 2 = 5955.
constexpr long kScreenWidth = 19200;
constexpr long kScreenHeight = 14400;
}  // namespace

class ShellRulesTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test pairs this slot with startPlacement by its name and runs startPlacement once for
    // each row.
    void startPlacement_data();
    void startPlacement();
    void passwordCaption();
};

void ShellRulesTest::startPlacement_data() {
    QTest::addColumn<QStringList>("stored");    // Top, Left, Height, Width, WindowState; "-" = none
    QTest::addColumn<QList<long>>("expected");  // top, left, height, width, state
    QTest::addColumn<bool>("firstRun");
    // With all five values missing the start counts as a first run: a 4140 by 7290 window,
    // centred, with state 2.
    QTest::newRow("first run centred and maximised")
        << QStringList{"-", "-", "-", "-", "-"}
        << QList<long>{(kScreenHeight - 4140) / 2, (kScreenWidth - 7290) / 2, 4140, 7290, 2}
        << true;
    QTest::newRow("stored normal") << QStringList{"300", "450", "6000", "9000", "0"}
                                   << QList<long>{300, 450, 6000, 9000, 0} << false;
    QTest::newRow("wide screen values kept whole")
        << QStringList{"1200", "12000", "9000", "19200", "0"}
        << QList<long>{1200, 12000, 9000, 19200, 0} << false;
    // Only the state changes on the way in: stored 1 is read as 0, while position and size stay as
    // stored.
    QTest::newRow("minimised comes back normal") << QStringList{"300", "450", "6000", "9000", "1"}
                                                 << QList<long>{300, 450, 6000, 9000, 0} << false;
    // One missing value does not make a first run. The stored geometry is kept and just the state
    // falls back to 2.
    QTest::newRow("state missing is maximised") << QStringList{"300", "450", "6000", "9000", "-"}
                                                << QList<long>{300, 450, 6000, 9000, 2} << false;
    // "Default" centres across the stored width, not the first-run width: (19200 - 9000) / 2 =
    // 5100. Top keeps its 300.
    QTest::newRow("left default centres")
        << QStringList{"300", "Default", "6000", "9000", "0"}
        << QList<long>{300, (kScreenWidth - 9000) / 2, 6000, 9000, 0} << false;
    QTest::newRow("window above and left of the screen")
        << QStringList{"-60", "-45", "6000", "9000", "0"} << QList<long>{-60, -45, 6000, 9000, 0}
        << false;
    // One value that is not a number drops the whole stored geometry, the good 450, 6000 and 9000
    // included. The state becomes 0 although 2 was stored, and the run is still not a first run.
    QTest::newRow("damaged value centres, normal")
        << QStringList{"30x", "450", "6000", "9000", "2"}
        << QList<long>{(kScreenHeight - 4140) / 2, (kScreenWidth - 7290) / 2, 4140, 7290, 0}
        << false;
}

void ShellRulesTest::startPlacement() {
    QFETCH(QStringList, stored);
    QFETCH(QList<long>, expected);
    QFETCH(bool, firstRun);
    platform::FakeSettingsStore settings;
    const char* keys[] = {"Top", "Left", "Height", "Width", "WindowState"};
    for (int i = 0; i < 5; ++i) {
        // A "-" leaves its key unset, which differs from storing an empty text. The count of
        // stored values checked below relies on this.
        if (stored[i] != "-") settings.Set("Form", keys[i], stored[i].toStdString());
    }
    const ui::StartPlacement start = ui::ReadStartPlacement(settings, kScreenWidth, kScreenHeight);
    QCOMPARE(start.firstRun, firstRun);
    QCOMPARE(start.placement.top, expected[0]);
    QCOMPARE(start.placement.left, expected[1]);
    QCOMPARE(start.placement.height, expected[2]);
    QCOMPARE(start.placement.width, expected[3]);
    QCOMPARE(static_cast<long>(start.placement.state), expected[4]);
    // Only a first run writes, and then all five keys.
    QCOMPARE(settings.Values().size(),
             firstRun ? std::size_t{5} : static_cast<std::size_t>(5 - stored.count("-")));
    // The values written must be the very ones returned, as decimal text, so that the next start
    // reads back the same placement.
    if (firstRun) {
        QCOMPARE(settings.Get("Form", "WindowState", "?"), std::string("2"));
        QCOMPARE(settings.Get("Form", "Top", "?"), std::to_string(expected[0]));
        QCOMPARE(settings.Get("Form", "Left", "?"), std::to_string(expected[1]));
        QCOMPARE(settings.Get("Form", "Height", "?"), std::string("4140"));
        QCOMPARE(settings.Get("Form", "Width", "?"), std::string("7290"));
    }
}

void ShellRulesTest::passwordCaption() {
    core::DiaryCatalog catalog;
    QCOMPARE(ui::PasswordCaption(catalog, ui::PasswordFor::ExportedFile),
             std::string("This Exported Entries file is password protected. Please enter "
                         "password now."));
}

QTEST_MAIN(ShellRulesTest)
#include "ShellRulesTest.moc"
