#pragma once

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QString>
#include <QStringList>

namespace testsupport {

// The access key of a caption: the character after the first single "&",
// lower case; empty when there is none.
inline QString AccessKey(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption.mid(i + 1, 1).toLower();
    }
    return {};
}

// What clashes in a window's menus: an access key used twice within one
// menu, a shortcut used twice anywhere in them. Empty when nothing does.
inline QStringList MenuClashes(const QList<QMenu*>& menus) {
    QStringList clashes;
    QHash<QString, QString> shortcuts;
    for (QMenu* menu : menus) {
        QHash<QString, QString> keys;
        for (QAction* item : menu->actions()) {
            if (item->isSeparator()) continue;
            const QString key = AccessKey(item->text());
            if (!key.isEmpty()) {
                if (keys.contains(key))
                    clashes << menu->objectName() + ": " + keys[key] + " and " +
                                   item->objectName() + " share the key " + key;
                keys.insert(key, item->objectName());
            }
            const QString shortcut = item->shortcut().toString();
            if (shortcut.isEmpty()) continue;
            if (shortcuts.contains(shortcut))
                clashes << shortcuts[shortcut] + " and " + item->objectName() + " share " +
                               shortcut;
            shortcuts.insert(shortcut, item->objectName());
        }
    }
    return clashes;
}

}  // namespace testsupport
