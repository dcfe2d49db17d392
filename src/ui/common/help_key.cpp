#include "ui/common/help_key.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <iterator>
#include <string>

#include "core/windows/messages.h"
#include "ui/common/ui_context.h"

namespace ui {

namespace {

// The topics are those of resources/help/QMarker2.hlp; a test checks that
// each exists and that every form of the program is listed.
constexpr HelpTopicRow kTopics[] = {
    {"mdiQMMain", ""},
    {"frmTemplate", ""},
    {"frmHello", "contents"},
    {"frmWelcome", "welcome"},
    {"frmCreateNewDiary", "first-diary"},
    {"frmOpenDiary", "opening"},
    {"frmPassword", "password-prompt"},
    {"frmCalendar", "calendar"},
    {"frmScratchpad", "scratchpad"},
    {"frmDetails", "details"},
    {"frmFind", "finding"},
    {"frmMatchesFound", "matches"},
    {"frmCheckSpelling", "spelling"},
    {"frmSelect", "spelling-lookup"},
    {"frmPreferences", "preferences"},
    {"frmSelectGraphic", "entry-graphic"},
    {"frmPrint", "printing"},
    {"frmExport", "export-dialog"},
    {"frmImport", "import-dialog"},
    {"frmExportFormats", "export-formats"},
    {"frmImportFormats", "import-formats"},
    {"frmTooLong", "too-long"},
    {"frmConvert", "convert-dialog"},
    {"frmBackup", "backup-floppy"},
    {"frmNamePassword", "name-password"},
    {"frmRemoveDiary", "remove-diary"},
    {"frmDirectory", "directory"},
    {"frmNewDir", "directory"},
    {"frmAbout", "about"},
    {"frmInfo", "diary-info"},
};

bool IsHelpKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_F1 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

const char* HelpTopicOf(std::string_view objectName) {
    for (const HelpTopicRow& row : kTopics) {
        if (objectName == row.form) return row.topic;
    }
    return nullptr;
}

const HelpTopicRow* HelpTopicRows(int* count) {
    *count = static_cast<int>(std::size(kTopics));
    return kTopics;
}

HelpKey::HelpKey(UiContext& ctx) : ctx_(ctx) { qApp->installEventFilter(this); }

HelpKey::~HelpKey() { qApp->removeEventFilter(this); }

bool HelpKey::TopicFor(QWidget* widget, const char** topic) const {
    // The focus widget, then the widgets and windows it lies in: a message
    // or a common dialog belongs to the window that opened it.
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const char* found = HelpTopicOf(w->objectName().toStdString());
        if (found == nullptr) continue;
        if (*found != '\0') {
            *topic = found;
            return true;
        }
        // The menus' F1 cannot be reached while a modal window is up; the
        // help then opens at its contents.
        if (QApplication::activeModalWidget() == nullptr) return false;
        *topic = "";
        return true;
    }
    *topic = "";
    return QApplication::activeModalWidget() != nullptr;
}

bool HelpKey::eventFilter(QObject* watched, QEvent* event) {
    if (!IsHelpKey(event)) return false;
    QWidget* widget =
        watched->isWidgetType() ? static_cast<QWidget*>(watched) : QApplication::focusWidget();
    if (widget == nullptr) widget = QApplication::activeWindow();
    const char* topic = nullptr;
    if (widget == nullptr || !TopicFor(widget, &topic)) return false;
    // Taken before any shortcut and before the widget's own key handling
    // (the spelling check's text box answers every other key with a warning).
    event->accept();
    if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
        const std::string file =
            ctx_.state().ProgramDir + std::string(core::windows_text::kHelpFile);
        if (*topic == '\0')
            ctx_.platform.help.ShowContents(file);
        else
            ctx_.platform.help.ShowTopic(file, topic);
    }
    return true;
}

}  // namespace ui
