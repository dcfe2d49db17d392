// The entry window's text editing: the program's own changes, the
// permanence and length rules on every change and key, the menus' keys, and
// the Edit menu's cut, copy and paste through the clipboard.

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include "core/common/text.h"
#include "core/storage/save_entry.h"
#include "core/windows/messages.h"
#include "core/windows/paste_rule.h"
#include "platform/qtcore/qstring_convert.h"
#include "ui/common/dialog_support.h"
#include "ui/common/ui_context.h"
#include "ui/windows/frmTemplate.h"

namespace ui {

namespace text = core::windows_text;

namespace {

// Length as the diary counts it: a line break is two characters.
qsizetype StoredLength(const QString& s) { return s.size() + s.count(QLatin1Char('\n')); }

}  // namespace

// ---- the text and its rules

std::string frmTemplate::EntryText() const {
    auto converted = platform::FromQString(txtEntry->toPlainText());
    // The change handling never lets a character outside the code page stay.
    return converted ? *converted : ctx_.session.state.Shown.LoadedText;
}

void frmTemplate::SetEntryText(const std::string& value) {
    ignoreNextChange_ = true;
    txtEntry->setPlainText(platform::ToQString(value));
    // The flag stands for exactly one replacement, whether or not the text
    // box reported it.
    ignoreNextChange_ = false;
    lastText_ = txtEntry->toPlainText();
}

void frmTemplate::EntryChanged() {
    const QString now = txtEntry->toPlainText();
    if (ignoreNextChange_) {
        ignoreNextChange_ = false;
        lastText_ = now;
        return;
    }
    if (now == lastText_) return;  // a repaint or format change, not an edit
    if (Permanent()) {
        SetEntryText(State().Shown.LoadedText);
        ctx_.platform.messages.Show(text::PermanentEntryChanged());
        return;
    }
    QString bad;
    // Counted untrimmed: every text the box holds can be saved.
    bool fits = StoredLength(now) <= static_cast<qsizetype>(core::kMaxEntryText);
    bool convertible = platform::FromQString(now, &bad).has_value();
    if (!fits || !convertible) {
        // Put back the text before this change, where the caret was.
        int caret = txtEntry->textCursor().position();
        QString previous = lastText_;
        ignoreNextChange_ = true;
        txtEntry->setPlainText(previous);
        ignoreNextChange_ = false;
        lastText_ = previous;
        QTextCursor c = txtEntry->textCursor();
        c.setPosition(std::min<int>(caret, static_cast<int>(previous.size())));
        txtEntry->setTextCursor(c);
        if (!convertible) {
            std::string ignored;
            ui::TypedText(ctx_, now, ignored);
        }
        return;
    }
    lastText_ = now;
}

bool frmTemplate::IsCharacterKey(const QKeyEvent* key) const {
    const QString t = key->text();
    if (t.isEmpty()) return false;
    const QChar c = t.at(0);
    if (c == QLatin1Char('\b') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) return true;
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    return c.isPrint();
}

bool frmTemplate::OwnShortcut(const QKeyEvent* key) const {
    const QKeySequence pressed(key->keyCombination());
    for (QMenu* m : Menus()) {
        for (QAction* a : m->actions()) {
            if (!a->shortcut().isEmpty() && a->shortcut() == pressed) return true;
        }
    }
    return false;
}

bool frmTemplate::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtEntry && event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Cut, Copy and Paste reach the key handling below; the other menu
        // shortcuts are the menus', never the text box's own key bindings.
        if (key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Copy) ||
            key->matches(QKeySequence::Paste)) {
            event->accept();
            return true;
        }
        if (OwnShortcut(key)) return true;
    }
    if (watched == txtEntry && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste)) {
            if (UpdateEditMenu().paste) Paste();
            return true;
        }
        if (key->matches(QKeySequence::Cut)) {
            if (UpdateEditMenu().cut) Cut();
            return true;
        }
        if (key->matches(QKeySequence::Copy)) {
            if (UpdateEditMenu().copy) Copy();
            return true;
        }
        if (OwnShortcut(key)) return true;  // a disabled item: nothing happens
        if (IsCharacterKey(key)) {
            if (Permanent()) {
                ctx_.platform.messages.Show(text::PastEntryTyped());
                return true;
            }
            const bool grows =
                key->text().at(0) != QLatin1Char('\b') && !txtEntry->textCursor().hasSelection();
            if (grows && StoredLength(txtEntry->toPlainText()) >=
                             static_cast<qsizetype>(core::kMaxEntryText)) {
                return true;  // MaxLength
            }
        }
    }
    if (watched == txtEntry->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            mnuMove->popup(mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Edit menu

core::EditMenuState frmTemplate::UpdateEditMenu() {
    auto selection = platform::FromQString(txtEntry->textCursor().selectedText());
    core::EditMenuState s = core::EditMenuEnabling(selection ? *selection : std::string(),
                                                   ctx_.platform.clipboard.Text(), Permanent());
    mnuCut->setEnabled(s.cut);
    mnuCopy->setEnabled(s.copy);
    mnuPaste->setEnabled(s.paste);
    return s;
}

void frmTemplate::Cut() {
    if (!UpdateEditMenu().cut) return;
    auto selection = platform::FromQString(txtEntry->textCursor().selectedText());
    ctx_.platform.clipboard.Clear();
    ctx_.platform.clipboard.SetText(selection ? *selection : std::string());
    QTextCursor c = txtEntry->textCursor();
    c.removeSelectedText();
    txtEntry->setTextCursor(c);
}

void frmTemplate::Copy() {
    if (!UpdateEditMenu().copy) return;
    auto selection = platform::FromQString(txtEntry->textCursor().selectedText());
    ctx_.platform.clipboard.Clear();
    ctx_.platform.clipboard.SetText(selection ? *selection : std::string());
}

void frmTemplate::Paste() {
    if (!UpdateEditMenu().paste) return;
    const QString shown = txtEntry->toPlainText();
    const int widgetCaret = txtEntry->textCursor().position();
    // The rule counts a line break as two characters, as the diary stores it.
    const std::size_t caret =
        static_cast<std::size_t>(widgetCaret + shown.left(widgetCaret).count(QLatin1Char('\n')));
    std::string pasted = ctx_.platform.clipboard.Text();
    core::PasteResult r = core::ApplyPasteRule(EntryText(), caret, pasted);
    // Pasting stops where the entry is full: as much of the clipboard goes in
    // as fits, and nothing of the text already there is pushed out.
    while (r.text.size() > core::kMaxEntryText) {
        pasted.resize(pasted.size() - std::min(pasted.size(), r.text.size() - core::kMaxEntryText));
        // Never half a line break.
        if (!pasted.empty() && pasted.back() == '\r') pasted.pop_back();
        if (core::TrimView(pasted).empty()) return;
        r = core::ApplyPasteRule(EntryText(), caret, pasted);
    }
    int newCaret = 0;
    for (std::size_t i = 0; i < r.caret; ++i) {
        if (r.text[i] == '\r' && i + 1 < r.text.size() && r.text[i + 1] == '\n') ++i;
        ++newCaret;
    }
    txtEntry->setPlainText(platform::ToQString(r.text));
    QTextCursor c = txtEntry->textCursor();
    c.setPosition(std::min<int>(newCaret, static_cast<int>(txtEntry->toPlainText().size())));
    txtEntry->setTextCursor(c);
}

}  // namespace ui
