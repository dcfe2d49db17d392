/*
 * Tests the scratchpad window inside a running main window, with an in-memory diary that
 * MakeAndOpen builds and opens. The pad is opened from the entry window's menu, the toolbar or a
 * header switch, and is reached through ctx.scratchpad, which is null again once it closes. What
 * it saves is then read back from two places: the note from the .qmp file by StoredNote, and the
 * window state and placement from the diary header by StoredPlacement. Both decipher the stored
 * bytes, so they show what was really written.
 */
#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QtTest>

#include "core/common/text.h"
#include "core/storage/ciphers.h"
#include "core/windows/scratchpad.h"
#include "platform/qt/twips.h"
#include "ui/windows/entry_window_harness.h"
#include "ui/windows/frmScratchpad.h"

using uitest::EntryWindowHarness;
using uitest::PastEntry;
namespace field = core::field;

namespace {

const std::vector<PastEntry> kOnePast = {{"12-10-2026", "First entry"}};
// The pad's file shares the diary's base name. The storage directory starts empty, so MakeDiary
// takes the first number, D0000001.
const std::string kPad = std::string(uitest::kStorage) + "D0000001.qmp";

// The note as the scratchpad file holds it, deciphered.
std::string StoredNote(EntryWindowHarness& h) {
    // A good file is 2002 bytes: two leading bytes, then 2000 of enciphered note. Problems come
    // back as text in angle brackets, so that a failed comparison shows the reason.
    const std::string bytes = h.fake.memoryFiles.Get(kPad);
    if (bytes.size() != 2002) return "<" + std::to_string(bytes.size()) + " bytes>";
    std::string header;
    if (!h.ReadHeader(uitest::kDataFile, header)) return "<no header>";
    // The note has no key of its own; the key values come from the diary's header, which is why
    // that is read first.
    const core::CipherResult plain =
        core::EntryDecipherText(bytes.substr(2), core::KeyValuesFromHeader(header));
    return plain.ok ? plain.text : "<not deciphered>";
}

// The stored state and placement: 17 characters from position 71.
std::string StoredPlacement(EntryWindowHarness& h) {
    std::string header;
    if (!h.ReadHeader(uitest::kDataFile, header)) return "<no header>";
    // One digit of state, then left, top, height and width at four digits each: 1 + 4 * 4 = 17.
    // Positions in Mid count from 1.
    return core::Mid(header, 71, 17);
}

// Types at the end, each line break with the Enter key; `text` arrives in
// one key event, as an input method gives a character with no key.
void TypeInto(QPlainTextEdit* edit, const QString& text) {
    edit->setFocus();
    QTextCursor cursor = edit->textCursor();
    cursor.movePosition(QTextCursor::End);
    // textCursor() gives a copy, so the moved cursor has to be set back to take effect.
    edit->setTextCursor(cursor);
    const QStringList lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Enter goes between lines only: "a\n\nb" sends a, Enter, Enter, b.
        if (i > 0) QTest::keyClick(edit, Qt::Key_Return);
        if (lines[i].isEmpty()) continue;
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, lines[i]);
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack.
        QApplication::sendEvent(edit, &press);
    }
}

// `adjust` changes the header before the diary is written, so the windows open with those values
// already in place.
bool MakeAndOpen(EntryWindowHarness& h,
                 const std::function<void(core::DiaryHeader&)>& adjust = {}) {
    return h.MakeDiary("Mary", kOnePast, adjust) && h.Open();
}

}  // namespace

class frmScratchpadTest : public QObject {
    Q_OBJECT
  private slots:
    void firstUseIsCentredAndStoresNoteAndPlacement();
    void laterUseRestoresPlacementAndState();
    void closedWithTheDiaryOrTheProgram_data();
    void closedWithTheDiaryOrTheProgram();
    void refusesWhatTheCipherCannotHold();
    void damagedFileIsKeptAsideAndTheNoteStartsEmpty();
    void secondShowOnlyBringsItForward();
    void shownAtOpeningWhenSwitchedOn();
    void keepsItsMinimumHeight();
};

void frmScratchpadTest::firstUseIsCentredAndStoresNoteAndPlacement() {
    EntryWindowHarness h;
    QVERIFY(MakeAndOpen(h));
    // The header of a diary whose pad was never opened holds X here instead of a state digit.
    QCOMPARE(h.HeaderField(field::PadWindowState), std::string("X"));
    h.Entry()->mnuSratchpad->trigger();
    ui::frmScratchpad* pad = h.ctx.scratchpad;
    QVERIFY(pad != nullptr);
    QVERIFY(pad->isVisible());
    QCOMPARE(pad->windowTitle(), QString("Scratchpad"));
    // Stored at once: state "0" and the centred design placement.
    const std::string stored = StoredPlacement(h);
    QCOMPARE(stored.substr(0, 1), std::string("0"));
    // Offset 9 skips state, left and top, leaving height 4110 and width 3405. Left and top are not
    // compared with fixed numbers, as centring depends on the surroundings.
    QCOMPARE(stored.substr(9), std::string("41103405"));
    QCOMPARE(h.fake.memoryFiles.Get(kPad).size(), std::size_t{2002});
    QCOMPARE(StoredNote(h), std::string(""));
    // The entry paper look.
    QCOMPARE(pad->txtPad->font().family(), QString("Arial"));
    QCOMPARE(pad->txtPad->palette().color(QPalette::Base), QColor(Qt::white));

    TypeInto(pad->txtPad, "  Buy stamps\nCall Joan  ");
    pad->move(pad->pos() + QPoint(10, 20));
    pad->close();
    QVERIFY(h.ctx.scratchpad == nullptr);
    // Closing saves the note with the outer spaces trimmed and the line break stored as CR LF.
    QCOMPARE(StoredNote(h), std::string("Buy stamps\r\nCall Joan"));
    QCOMPARE(StoredPlacement(h).substr(0, 1), std::string("0"));
    QVERIFY(StoredPlacement(h) != stored);  // moved
    QVERIFY(h.fake.messages.Shown().empty());
}

void frmScratchpadTest::laterUseRestoresPlacementAndState() {
    EntryWindowHarness h;
    QVERIFY(MakeAndOpen(h, [](core::DiaryHeader& header) {
        header.Set(field::PadWindowState, "2");
        header.Set(field::PadLeft, "0300");
        header.Set(field::PadTop, "0450");
        header.Set(field::PadHeight, "3000");
        header.Set(field::PadWidth, "4500");
    }));
    h.main->ToolbarClick(ui::ToolbarKey::Pad);
    ui::frmScratchpad* pad = h.ctx.scratchpad;
    QVERIFY(pad != nullptr);
    // The window state may change only after some events have run, so this waits for it.
    QTRY_VERIFY(pad->isMaximized());
    // Width and height are still those of the unmaximised window, so maximising does not overwrite
    // the stored size.
    const core::PadPlacement p = pad->CurrentPlacement();
    QCOMPARE(p.state, 2);
    QCOMPARE(p.width, 4500L);
    QCOMPARE(p.height, 3000L);
    pad->close();
    QVERIFY2(StoredPlacement(h) ==
                 "2"
                 "0300"
                 "0450"
                 "3000"
                 "4500",
             StoredPlacement(h).c_str());

    // Closed while minimised: the state stored before stays.
    h.main->ToolbarClick(ui::ToolbarKey::Pad);
    // The first window was closed, so the pointer is fetched again.
    pad = h.ctx.scratchpad;
    QVERIFY(pad != nullptr);
    // Going through the normal state first means that the 2 found at the end is the value left in
    // the header, not the state the window had just before it was minimised.
    pad->showNormal();
    pad->showMinimized();
    QTRY_VERIFY(pad->isMinimized());
    pad->close();
    QCOMPARE(StoredPlacement(h).substr(0, 1), std::string("2"));
}

void frmScratchpadTest::closedWithTheDiaryOrTheProgram_data() {
    QTest::addColumn<bool>("program");
    QTest::newRow("closing the diary") << false;
    QTest::newRow("closing the main window") << true;
}

void frmScratchpadTest::closedWithTheDiaryOrTheProgram() {
    QFETCH(bool, program);
    EntryWindowHarness h;
    QVERIFY(MakeAndOpen(h));
    h.Entry()->mnuSratchpad->trigger();
    QVERIFY(h.ctx.scratchpad != nullptr);
    // The pad is not closed by the test, so the typed text reaches the file only if closing its
    // surroundings saves it.
    TypeInto(h.ctx.scratchpad->txtPad, "Remember the milk");
    if (program) {
        h.main->close();
    } else {
        h.Entry()->mnuCloseDiary->trigger();
    }
    QVERIFY(h.ctx.scratchpad == nullptr);
    QCOMPARE(StoredNote(h), std::string("Remember the milk"));
    QCOMPARE(h.HeaderField(field::PadWindowState), std::string("0"));
}

void frmScratchpadTest::refusesWhatTheCipherCannotHold() {
    EntryWindowHarness h;
    QVERIFY(MakeAndOpen(h));
    h.Entry()->mnuSratchpad->trigger();
    ui::frmScratchpad* pad = h.ctx.scratchpad;
    TypeInto(pad->txtPad, "ab");
    // ÿ (255) cannot be shifted by any key value.
    TypeInto(pad->txtPad, QString(QChar(0xFF)));
    QCOMPARE(pad->txtPad->toPlainText(), QString("ab"));
    // The caret stays behind "ab", so typing can go on where it was.
    QCOMPARE(pad->txtPad->textCursor().position(), 2);
    QCOMPARE(h.fake.messages.Shown().size(), std::size_t{1});
    QCOMPARE(h.fake.messages.Shown()[0].title, std::string("Invalid Character"));
    QVERIFY(h.fake.messages.Shown()[0].text.find("\"\xFF\" (U+00FF)") != std::string::npos);
    // Outside the code page altogether.
    TypeInto(pad->txtPad, QString::fromUtf8("\xF0\x9F\x98\x80"));
    QCOMPARE(pad->txtPad->toPlainText(), QString("ab"));
    QCOMPARE(h.fake.messages.Shown().size(), std::size_t{2});
    // The box takes no more than 2000 characters.
    pad->txtPad->setPlainText(QString(2000, QChar('n')));
    TypeInto(pad->txtPad, "x");
    QCOMPARE(pad->txtPad->toPlainText().size(), 2000);
    pad->close();
    // A full note fills all 2000 bytes after the two leading ones, with no padding.
    QCOMPARE(StoredNote(h), std::string(2000, 'n'));
}

void frmScratchpadTest::damagedFileIsKeptAsideAndTheNoteStartsEmpty() {
    EntryWindowHarness h;
    QVERIFY(MakeAndOpen(h));
    // Nine bytes in all, where a good file has 2002.
    const std::string damaged = std::string{'\x88', '\x13'} + "rubbish";
    // Put in place before the pad is first opened, since opening is when the file gets read.
    h.fake.memoryFiles.Put(kPad, damaged);
    h.Entry()->mnuSratchpad->trigger();
    QVERIFY(h.ctx.scratchpad != nullptr);
    QCOMPARE(h.ctx.scratchpad->txtPad->toPlainText(), QString());
    QCOMPARE(h.fake.messages.Shown().size(), std::size_t{1});
    QCOMPARE(h.fake.messages.Shown()[0].text,
             std::string("Your scratchpad file \"D0000001.qmp\" is damaged and cannot be read. It "
                         "has been kept as \"D0000001.qmp.damaged\", and your scratchpad starts "
                         "empty."));
    // The copy holds the damaged bytes unchanged, while a new full-size file takes the old name.
    QCOMPARE(h.fake.memoryFiles.Get(kPad + ".damaged"), damaged);
    QCOMPARE(h.fake.memoryFiles.Get(kPad).size(), std::size_t{2002});
    h.ctx.scratchpad->close();
}

void frmScratchpadTest::secondShowOnlyBringsItForward() {
    EntryWindowHarness h;
    QVERIFY(MakeAndOpen(h));
    h.Entry()->mnuSratchpad->trigger();
    ui::frmScratchpad* first = h.ctx.scratchpad;
    TypeInto(first->txtPad, "kept");
    // The toolbar is the other way to open the pad and must lead to the same window. The unsaved
    // "kept" shows that the text is not loaded again.
    h.main->ToolbarClick(ui::ToolbarKey::Pad);
    QCOMPARE(h.ctx.scratchpad, first);
    QCOMPARE(first->txtPad->toPlainText(), QString("kept"));
    QCOMPARE(h.main->findChildren<ui::frmScratchpad*>().size(), 1);
    first->close();
}

void frmScratchpadTest::shownAtOpeningWhenSwitchedOn() {
    EntryWindowHarness h;
    QVERIFY(MakeAndOpen(
        h, [](core::DiaryHeader& header) { header.Set(field::ShowNotesAtStart, "1"); }));
    // Nothing here asks for the pad; opening the diary has to show it because of the header
    // switch.
    QVERIFY(h.ctx.scratchpad != nullptr);
    QVERIFY(h.ctx.scratchpad->isVisible());
    h.ctx.scratchpad->close();
}

void frmScratchpadTest::keepsItsMinimumHeight() {
    EntryWindowHarness h;
    QVERIFY(MakeAndOpen(h, [](core::DiaryHeader& header) {
        header.Set(field::PadWindowState, "0");
        header.Set(field::PadLeft, "0000");
        header.Set(field::PadTop, "0000");
        header.Set(field::PadHeight, "0200");  // below the minimum
        header.Set(field::PadWidth, "3405");
    }));
    h.Entry()->mnuSratchpad->trigger();
    ui::frmScratchpad* pad = h.ctx.scratchpad;
    // The header stores twips, 1440 to the inch, while the widget measures pixels: at 96 dots per
    // inch 1380 twips are 92 pixels.
    const int minimum = platform::TwipsToPixelsY(1380);
    QVERIFY(pad->height() >= minimum);
    // The limit has to hold for a later resize too, not only for the height read from the header.
    pad->resize(pad->width(), 10);
    QVERIFY(pad->height() >= minimum);
    pad->close();
    // Closing replaces the stored 0200 with the height really used, back in twips.
    QVERIFY(core::NumberValue(h.HeaderField(field::PadHeight)) >= 1380);
}

QTEST_MAIN(frmScratchpadTest)
#include "frmScratchpadTest.moc"
