#pragma once

// Diaries of December 2026 days and the steps a user takes to open them,
// shared by the exchange windows' tests.

#include <QListWidget>
#include <QStringList>
#include <QtTest>
#include <chrono>
#include <initializer_list>
#include <string>

#include "core/common/date.h"
#include "core/storage/diary_ref.h"
#include "core/storage/entry_access.h"
#include "core/storage/save_entry.h"
#include "ui/shell/mdiQMMain.h"
#include "ui/shell/shell_world.h"
#include "ui/support/modal_forms.h"

namespace exchange_world {

using testsupport::ModalForms;

inline QString Joined(const QStringList& problems) { return problems.join("; "); }

inline std::chrono::year_month_day Day(unsigned d) {
    return std::chrono::year_month_day{std::chrono::year{2026}, std::chrono::December,
                                       std::chrono::day{d}};
}

// A diary whose entries are the days given (December 2026), each holding
// `text` and its day; the clock is left on the 16th.
inline bool DiaryOnDays(ShellWorld& w, const std::string& name, const std::string& password,
                        std::initializer_list<unsigned> days, const std::string& text) {
    if (!w.MakeDiaries({{name, password}})) return false;
    for (unsigned d : days) {
        (void)w.fake.clock.SetToday(Day(d));
        ShellWorld::EarlierRun run(w);
        run.state.OpenSlot = core::FindDiary(run.catalog, name);
        if (!core::OpenDiaryFiles(run.session).Ok()) return false;
        core::EntryToSave entry{run.state.Shown.ShownRecord, core::Date(Day(d)).ToStored(), true};
        platform::NoProgress none;
        if (!core::SaveEntry(run.session, entry, text + " " + std::to_string(d), none).Ok())
            return false;
    }
    (void)w.fake.clock.SetToday(Day(16));
    return true;
}

// Every entry of a diary on disk: "date|text", or with `withFlag`
// "date|flag|text" (the text deciphered when the flag is "1").
inline QStringList Entries(ShellWorld& w, const std::string& name, bool withFlag = false) {
    ShellWorld::EarlierRun run(w);
    run.state.OpenSlot = core::FindDiary(run.catalog, name);
    QStringList out;
    core::EntryScanner scanner(w.posix, core::DiaryRefOf(run.session));
    if (!scanner.Open().Ok()) return {"<cannot open>"};
    for (;;) {
        auto next = scanner.Next();
        if (!next.Ok() || !next->has_value()) break;
        const std::string flag = withFlag ? std::string(1, (*next)->head.flag) + "|" : "";
        out << QString::fromStdString((*next)->head.date + "|" + flag + (*next)->text);
    }
    (void)scanner.Close();
    return out;
}

// The open list, `owner` chosen in it, Open: at the program's first
// activation, or later through the open command.
inline void OpenDiary(ui::mdiQMMain& main, const std::string& owner, bool first = true) {
    ModalForms forms;
    forms.Expect("frmOpenDiary", [owner](QWidget* f) {
        auto* list = ModalForms::Child<QListWidget>(f, "lstOpenDiary");
        if (list != nullptr) {
            for (int i = 0; i < list->count(); ++i) {
                if (list->item(i)->text().trimmed().startsWith(QString::fromStdString(owner)))
                    list->setCurrentRow(i);
            }
        }
        QVERIFY(ModalForms::Click(f, "cmdOpen"));
    });
    if (first)
        main.FirstActivation();
    else
        main.RunOpenFlow();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
}

}  // namespace exchange_world
