#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QString>
#include <QWidget>
#include <span>

// A window's menus built from one table of rows, so that each item's
// objectName, caption and shortcut stand in one place.
namespace ui {

// One menu of a window's menu bar: its member, objectName and title.
template <typename Window>
struct MenuHead {
    QMenu* Window::*menu;
    const char* objectName;
    const char* title;
};

// One row of a window's menus: the menu it stands in, the member that holds
// the item (nullptr: a separator), the item's objectName, its caption as
// shown (trailing blanks included) and its shortcut ("" for none).
template <typename Window>
struct MenuRow {
    QMenu* Window::*menu;
    QAction* Window::*item;
    const char* objectName;
    const char* caption;
    const char* shortcut;
};

// Creates the menus of `heads` (children of `window`) and their items, in
// the order of `rows`. Shortcuts belong to the window the menus are shown in.
template <typename Window>
void BuildMenuTable(Window& window, std::span<const MenuHead<Window>> heads,
                    std::span<const MenuRow<Window>> rows) {
    for (const MenuHead<Window>& head : heads) {
        QMenu* menu = new QMenu(QString::fromUtf8(head.title), &window);
        menu->setObjectName(QString::fromLatin1(head.objectName));
        window.*(head.menu) = menu;
    }
    for (const MenuRow<Window>& row : rows) {
        QMenu* menu = window.*(row.menu);
        if (row.item == nullptr) {
            menu->addSeparator();
            continue;
        }
        QAction* item = menu->addAction(QString::fromUtf8(row.caption));
        item->setObjectName(QString::fromLatin1(row.objectName));
        if (*row.shortcut != '\0')
            item->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
        item->setShortcutContext(Qt::WindowShortcut);
        window.*(row.item) = item;
    }
}

}  // namespace ui
