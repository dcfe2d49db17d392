/*
 * Locks a dialog for the lifetime of one object: the constructor disables its direct children and
 * filters its events, and the destructor undoes both.
 */
#include "ui/common/busy_dialog.h"

#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QWidget>

namespace ui {

BusyDialog::BusyDialog(QDialog* dialog, QWidget* panel) : dialog_(dialog) {
    for (QWidget* child : dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Controls already disabled are not recorded, so the destructor leaves them disabled.
        if (child == panel || child->isWindow() || !child->isEnabled()) continue;
        child->setEnabled(false);
        disabled_.append(child);
    }
    dialog->installEventFilter(this);
}

BusyDialog::~BusyDialog() {
    for (const QPointer<QWidget>& child : disabled_) {
        if (child != nullptr) child->setEnabled(true);
    }
    if (dialog_ != nullptr) dialog_->removeEventFilter(this);
}

bool BusyDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dialog_) {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        // QDialog rejects on Escape without a Close event, so the key is stopped separately.
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
