/*
 * Checks that the weekday and month names in a formatted date follow Qt's default locale, while
 * the order of the parts stays that of the pattern.
 */
#include <QLocale>
#include <QtTest>

#include "core/common/date.h"
#include "ui/windows/locale_names.h"

class LocaleNamesTest : public QObject {
    Q_OBJECT
  private slots:
    void namesFollowTheLocale_data();
    void namesFollowTheLocale();
};

void LocaleNamesTest::namesFollowTheLocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QByteArray>("formatted");  // Windows-1252
    QTest::newRow("C is English") << QLocale::c() << QByteArray("Tuesday, March 5, 1996");
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedKingdom)
                             << QByteArray("Tuesday, March 5, 1996");
    // The escape \xe4 is the single Windows-1252 byte of the a-umlaut; it ends there because "r"
    // is no hex digit.
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany)
                            << QByteArray("Dienstag, M\xe4rz 5, 1996");
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France)
                            << QByteArray("mardi, mars 5, 1996");
}

void LocaleNamesTest::namesFollowTheLocale() {
    QFETCH(QLocale, locale);
    QFETCH(QByteArray, formatted);
    // Must come before LocaleDateNames() is called. The default outlives the row, so each row sets
    // its own.
    QLocale::setDefault(locale);
    const std::string shown =
        core::Date(1996, 3, 5).Format("dddd, mmmm d, yyyy", ui::LocaleDateNames());
    QCOMPARE(QByteArray::fromStdString(shown), formatted);
}

QTEST_MAIN(LocaleNamesTest)
#include "LocaleNamesTest.moc"
