#pragma once

// Word lists and the check dialog's usual ending, for window tests that
// pass through the spelling checker.

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "core/spelling/word_list_bytes.h"

namespace testsupport {

// A main word list holding `words` (small letters), built byte by byte.
inline std::string MainWordList(std::initializer_list<const char*> words) {
    std::map<char, std::vector<std::string>> groups;
    for (const char* w : words) groups[w[0]].push_back(w);
    for (auto& [letter, list] : groups) std::sort(list.begin(), list.end());
    return spelling_test::MainBytes(groups);
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Presses Done once the check dialog has finished its check. The check
// runs inside the dialog's own event processing, so this waits by coming
// back on a timer rather than by running a loop of its own inside the scan.
inline void FinishAndDoneWithin(QWidget* form, int attemptsLeft) {
    auto* wait = form->findChild<QLabel*>("lblWait");
    QVERIFY(wait != nullptr);
    if (wait->text() == QString("Finished checking.") || attemptsLeft == 0) {
        QCOMPARE(wait->text(), QString("Finished checking."));
        QTest::mouseClick(form->findChild<QPushButton*>("cmdDone"), Qt::LeftButton);
        return;
    }
    QPointer<QWidget> target = form;
    QTimer::singleShot(2, form, [target, attemptsLeft] {
        if (target) FinishAndDoneWithin(target, attemptsLeft - 1);
    });
}

inline void FinishAndDone(QWidget* form) { FinishAndDoneWithin(form, 2000); }

}  // namespace testsupport
