#pragma once

// Word lists and the check dialog's usual ending, for window tests that
// pass through the spelling checker.

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "core/spelling/word_list_bytes.h"
#include "ui/support/modal_forms.h"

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
// back when events run rather than by running a loop of its own.
inline void FinishAndDone(QWidget* form) {
    auto* wait = form->findChild<QLabel*>("lblWait");
    auto* done = form->findChild<QPushButton*>("cmdDone");
    QVERIFY(wait != nullptr && done != nullptr);
    ModalForms::When(
        form, [wait] { return wait->text() == QString("Finished checking."); },
        [done] { QTest::mouseClick(done, Qt::LeftButton); });
}

}  // namespace testsupport
