#include "ui/windows/frmTemplate.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <vector>

#include "core/common/cp1252.h"
#include "core/common/date.h"
#include "core/common/text.h"
#include "core/prefs/preferences.h"
#include "core/shell/close_diary.h"
#include "core/shell/diary_ref.h"
#include "core/shell/entry_controller.h"
#include "core/shell/open_diary.h"
#include "core/storage/diary_file.h"
#include "core/storage/entry_access.h"
#include "core/storage/save_entry.h"
#include "core/windows/messages.h"
#include "core/windows/paste_rule.h"
#include "platform/qt/twips.h"
#include "platform/qtcore/qstring_convert.h"
#include "ui/shell/commands.h"
#include "ui/shell/dialog_support.h"
#include "ui/shell/mdiQMMain.h"
#include "ui/shell/ui_context.h"
#include "ui/windows/frmCalendar.h"
#include "ui/windows/header_look.h"
#include "ui/windows/locale_names.h"

namespace ui {

namespace text = core::windows_text;

namespace {

// Length as the diary counts it: a line break is two characters.
qsizetype StoredLength(const QString& s) { return s.size() + s.count(QLatin1Char('\n')); }

// A margin picture larger than this is not a margin picture.
constexpr std::uint64_t kMaxGraphicBytes = 16u * 1024u * 1024u;

void NormalPointer() {
    while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
}

}  // namespace

// The "Adjusting Your Diary... Please Wait." panel as the growth's progress.
class frmTemplate::AdjustPanel final : public platform::Progress {
  public:
    explicit AdjustPanel(frmTemplate& w) : w_(w) {}
    void Start(int minimum, int maximum, int value) override {
        w_.prgAdjust->setRange(minimum, std::max(minimum, maximum));
        w_.prgAdjust->setValue(value);
        w_.pnlAdjust->raise();
        w_.pnlAdjust->show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void Step(int value) override {
        w_.prgAdjust->setValue(value);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    bool CancelRequested() const override { return false; }
    void Finish() override { w_.pnlAdjust->hide(); }

  private:
    frmTemplate& w_;
};

frmTemplate::frmTemplate(UiContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), adjust_(std::make_unique<AdjustPanel>(*this)) {
    setObjectName("frmTemplate");

    imgEntry = new QLabel(this);
    imgEntry->setObjectName("imgEntry");
    imgEntry->hide();

    txtEntry = new QPlainTextEdit(this);
    txtEntry->setObjectName("txtEntry");
    txtEntry->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtEntry->setTabChangesFocus(true);
    txtEntry->setContextMenuPolicy(Qt::NoContextMenu);
    txtEntry->setAcceptDrops(false);
    SetColours(txtEntry, QPalette::Base, Qt::white, QPalette::Text, Qt::black);
    txtEntry->installEventFilter(this);
    txtEntry->viewport()->installEventFilter(this);
    txtEntry->hide();
    connect(txtEntry, &QPlainTextEdit::textChanged, this, &frmTemplate::EntryChanged);

    lstBookmarks = new QListWidget(this);
    lstBookmarks->setObjectName("lstBookmarks");
    lstBookmarks->hide();
    lstKeywords = new QListWidget(this);
    lstKeywords->setObjectName("lstKeywords");
    lstKeywords->hide();

    pnlAdjust = new QFrame(this);
    pnlAdjust->setObjectName("pnlAdjust");
    pnlAdjust->setFrameShape(QFrame::Panel);
    pnlAdjust->setFrameShadow(QFrame::Raised);
    pnlAdjust->setAutoFillBackground(true);
    auto* adjustLayout = new QVBoxLayout(pnlAdjust);
    lblAdjust = new QLabel(platform::ToQString(std::string(text::kAdjustCaption)), pnlAdjust);
    lblAdjust->setObjectName("lblAdjust");
    lblAdjust->setAlignment(Qt::AlignCenter);
    prgAdjust = new QProgressBar(pnlAdjust);
    prgAdjust->setObjectName("prgAdjust");
    adjustLayout->addWidget(lblAdjust);
    adjustLayout->addWidget(prgAdjust);
    pnlAdjust->setGeometry(platform::TwipsToPixelsX(600), platform::TwipsToPixelsY(600),
                           platform::TwipsToPixelsX(4500), platform::TwipsToPixelsY(1000));
    pnlAdjust->hide();

    BuildMenus();
}

frmTemplate::~frmTemplate() {
    if (ctx_.entry == this) ctx_.entry = nullptr;
}

QList<QMenu*> frmTemplate::Menus() const { return {mnuFile, mnuEdit, mnuMove, mnuTools, mnuHelp}; }

platform::Progress& frmTemplate::AdjustProgress() { return *adjust_; }

core::SessionState& frmTemplate::State() { return ctx_.session.state; }

bool frmTemplate::DiaryOpen() const { return ctx_.session.state.OpenSlot > 0; }

bool frmTemplate::Permanent() { return DiaryOpen() && !core::IsEditableEntry(ctx_.session); }

// ---- menus

QAction* frmTemplate::AddItem(QMenu* menu, const char* objectName, const QString& caption,
                              const QKeySequence& shortcut) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(objectName);
    if (!shortcut.isEmpty()) a->setShortcut(shortcut);
    return a;
}

void frmTemplate::BuildMenus() {
    const QString eight(8, QLatin1Char(' '));
    mnuFile = new QMenu("&File", this);
    mnuFile->setObjectName("mnuFile");
    mnuNewDiary = AddItem(mnuFile, "mnuNewDiary", "&New Diary");
    mnuOpenDiary = AddItem(mnuFile, "mnuOpenDiary", "&Open Diary", QKeySequence("Ctrl+O"));
    mnuCloseDiary = AddItem(mnuFile, "mnuCloseDiary", "C&lose", QKeySequence("Ctrl+U"));
    mnuFile->addSeparator();
    mnuExport = AddItem(mnuFile, "mnuExport", "&Export Entries");
    mnuImport = AddItem(mnuFile, "mnuImport", "&Import Entries");
    mnuConvert = AddItem(mnuFile, "mnuConvert", "Con&vert...");
    mnuBackUp = AddItem(mnuFile, "mnuBackUp", "&Backup To Floppy");
    mnuFile->addSeparator();
    mnuPrint = AddItem(mnuFile, "mnuPrint", "&Print...", QKeySequence("Ctrl+P"));
    mnuPassword = AddItem(mnuFile, "mnuPassword", "&Change Password");
    mnuSetDate = AddItem(mnuFile, "mnuSetDate", "Change Comp&uter's Date", QKeySequence("Ctrl+D"));
    mnuRemoveDiary = AddItem(mnuFile, "mnuRemoveDiary", "&Remove Diary");
    mnuDirectories = AddItem(mnuFile, "mnuDirectories", "&Directory...");
    mnuFile->addSeparator();
    mnuExit = AddItem(mnuFile, "mnuExit", "E&xit", QKeySequence("Ctrl+Q"));

    mnuEdit = new QMenu("&Edit", this);
    mnuEdit->setObjectName("mnuEdit");
    mnuCut = AddItem(mnuEdit, "mnuCut", "C&ut" + eight, QKeySequence("Ctrl+X"));
    mnuCopy = AddItem(mnuEdit, "mnuCopy", "&Copy" + eight, QKeySequence("Ctrl+C"));
    mnuPaste = AddItem(mnuEdit, "mnuPaste", "&Paste" + eight, QKeySequence("Ctrl+V"));

    mnuMove = new QMenu("&Move", this);
    mnuMove->setObjectName("mnuMove");
    mnuBack15 = AddItem(mnuMove, "mnuBack15", "&Back 15 Entries", QKeySequence("Ctrl+H"));
    mnuBack1 = AddItem(mnuMove, "mnuBack1", "Back 1 &Entry", QKeySequence("Ctrl+J"));
    mnuAhead1 = AddItem(mnuMove, "mnuAhead1", "&Ahead 1 Entry", QKeySequence("Ctrl+K"));
    mnuAhead15 = AddItem(mnuMove, "mnuAhead15", "A&head 15 Entries", QKeySequence("Ctrl+L"));
    mnuMove->addSeparator();
    mnuFirstEntry = AddItem(mnuMove, "mnuFirstEntry", "&First Entry", QKeySequence("Ctrl+B"));
    mnuLastEntry = AddItem(mnuMove, "mnuLastEntry", "&Last Entry", QKeySequence("Ctrl+E"));
    mnuMove->addSeparator();
    mnuCalendar = AddItem(mnuMove, "mnuCalendar", "&Goto Calendar", QKeySequence("Ctrl+G"));

    mnuTools = new QMenu("&Tools", this);
    mnuTools->setObjectName("mnuTools");
    mnuFind = AddItem(mnuTools, "mnuFind", "&Find", QKeySequence("Ctrl+F"));
    mnuDetails = AddItem(mnuTools, "mnuDetails", "&Details");
    mnuSpelling = AddItem(mnuTools, "mnuSpelling", "&Spell Check" + eight, QKeySequence("Ctrl+Y"));
    mnuPrefs = AddItem(mnuTools, "mnuPrefs", "&Preferences");
    mnuTools->addSeparator();
    mnuSratchpad = AddItem(mnuTools, "mnuSratchpad", "S&cratchpad");

    mnuHelp = new QMenu("&Help", this);
    mnuHelp->setObjectName("mnuHelp");
    mnuContents = AddItem(mnuHelp, "mnuContents", "&Contents", QKeySequence(Qt::Key_F1));
    mnuSearch = AddItem(mnuHelp, "mnuSearch", "&Search For Help On...");
    mnuHelpHelp = AddItem(mnuHelp, "mnuHelpHelp", "&Help On Using Help");
    mnuHelp->addSeparator();
    mnuAbout = AddItem(mnuHelp, "mnuAbout", "&About Quillmark");

    // Shortcuts belong to the window the menus are shown in.
    for (QMenu* m : Menus()) {
        for (QAction* a : m->actions()) a->setShortcutContext(Qt::WindowShortcut);
    }

    UiContext& ctx = ctx_;
    connect(mnuNewDiary, &QAction::triggered, this, [this, &ctx] {
        CloseDiary();
        if (ctx.main != nullptr) ctx.main->RunNewDiaryFlow();
    });
    connect(mnuOpenDiary, &QAction::triggered, this, [this, &ctx] {
        CloseDiary();
        if (ctx.main != nullptr) ctx.main->RunOpenFlow();
    });
    connect(mnuCloseDiary, &QAction::triggered, this, [this] { CloseDiary(); });
    connect(mnuExit, &QAction::triggered, this, [this, &ctx] {
        CloseDiary();
        if (ctx.main != nullptr) ctx.main->CloseMainWindow();
    });
    connect(mnuExport, &QAction::triggered, this, [this] { RunCommand(true, ShowExportDialog); });
    connect(mnuImport, &QAction::triggered, this, [this] { RunCommand(true, ShowImportDialog); });
    connect(mnuConvert, &QAction::triggered, this, [this] { RunCommand(true, ShowConvertDialog); });
    connect(mnuBackUp, &QAction::triggered, this, [this] { RunCommand(true, ShowBackupDialog); });
    connect(mnuPrint, &QAction::triggered, this, [this] { RunCommand(true, ShowPrintDialog); });
    connect(mnuPassword, &QAction::triggered, this, [this] { ChangePassword(); });
    connect(mnuSetDate, &QAction::triggered, this,
            [this] { RunCommand(true, ShowSetDateCommand); });
    connect(mnuRemoveDiary, &QAction::triggered, this, [this] {
        SaveIfChanged();
        (void)ShowRemoveDialog(ctx_);
    });
    connect(mnuDirectories, &QAction::triggered, this,
            [this] { RunCommand(true, ShowDirectoryDialog); });

    connect(mnuEdit, &QMenu::aboutToShow, this, [this] { UpdateEditMenu(); });
    connect(mnuCut, &QAction::triggered, this, [this] { Cut(); });
    connect(mnuCopy, &QAction::triggered, this, [this] { Copy(); });
    connect(mnuPaste, &QAction::triggered, this, [this] { Paste(); });

    connect(mnuBack15, &QAction::triggered, this, [this] { Move(core::MoveBack15); });
    connect(mnuBack1, &QAction::triggered, this, [this] { Move(core::MoveBack1); });
    connect(mnuAhead1, &QAction::triggered, this, [this] { Move(core::MoveAhead1); });
    connect(mnuAhead15, &QAction::triggered, this, [this] { Move(core::MoveAhead15); });
    connect(mnuFirstEntry, &QAction::triggered, this, [this] {
        SaveIfChanged();
        (void)ShowRecord(2);
    });
    connect(mnuLastEntry, &QAction::triggered, this, [this] {
        SaveIfChanged();
        (void)ShowRecord(State().LastRecord);
    });
    connect(mnuCalendar, &QAction::triggered, this, [this] { GotoCalendar(); });

    connect(mnuFind, &QAction::triggered, this, [this] { Find(); });
    connect(mnuDetails, &QAction::triggered, this, [this] {
        RunCommand(true, ShowDetailsDialog);
        ApplyAppearance();
    });
    connect(mnuSpelling, &QAction::triggered, this, [this] { SpellCheck(); });
    connect(mnuPrefs, &QAction::triggered, this, [this] {
        RunCommand(true, ShowPreferencesDialog);
        ApplyAppearance();
    });
    connect(mnuSratchpad, &QAction::triggered, this, [this] { RunCommand(false, ShowScratchpad); });

    connect(mnuContents, &QAction::triggered, this, [this] { Help(HelpCommand::Contents); });
    connect(mnuSearch, &QAction::triggered, this, [this] { Help(HelpCommand::Search); });
    connect(mnuHelpHelp, &QAction::triggered, this, [this] { Help(HelpCommand::HelpOnHelp); });
    connect(mnuAbout, &QAction::triggered, this, [this] { RunCommand(true, ShowAboutDialog); });
}

void frmTemplate::SetNewDiaryEnabled(bool enabled) { mnuNewDiary->setEnabled(enabled); }

void frmTemplate::RunCommand(bool saveFirst, void (*command)(UiContext&)) {
    if (saveFirst) SaveIfChanged();
    command(ctx_);
}

void frmTemplate::Help(HelpCommand command) {
    SaveIfChanged();
    const std::string file = State().ProgramDir + std::string(text::kHelpFile);
    switch (command) {
        case HelpCommand::Contents:
            ctx_.platform.help.ShowContents(file);
            return;
        case HelpCommand::Search:
            ctx_.platform.help.Search(file, "");
            return;
        case HelpCommand::HelpOnHelp:
            ctx_.platform.help.HelpOnHelp();
            return;
    }
}

// ---- the text and its rules

std::string frmTemplate::EntryText() const {
    auto converted = platform::FromQString(txtEntry->toPlainText());
    // The change handling never lets a character outside the code page stay.
    return converted ? *converted : ctx_.session.state.LoadedText;
}

void frmTemplate::SetEntryText(const std::string& value) {
    State().IgnoreNextChange = true;
    txtEntry->setPlainText(platform::ToQString(value));
    // The flag stands for exactly one replacement, whether or not the text
    // box reported it.
    State().IgnoreNextChange = false;
    lastText_ = txtEntry->toPlainText();
}

void frmTemplate::EntryChanged() {
    const QString now = txtEntry->toPlainText();
    if (State().IgnoreNextChange) {
        State().IgnoreNextChange = false;
        lastText_ = now;
        return;
    }
    if (now == lastText_) return;  // a repaint or format change, not an edit
    if (Permanent()) {
        SetEntryText(State().LoadedText);
        ctx_.platform.messages.Show(text::PermanentEntryChanged());
        return;
    }
    QString bad;
    bool fits = StoredLength(now) <= core::kMaxRecordText;
    bool convertible = platform::FromQString(now, &bad).has_value();
    if (!fits || !convertible) {
        // Put back the text before this change, where the caret was.
        int caret = txtEntry->textCursor().position();
        QString previous = lastText_;
        State().IgnoreNextChange = true;
        txtEntry->setPlainText(previous);
        State().IgnoreNextChange = false;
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
            if (grows && StoredLength(txtEntry->toPlainText()) >= core::kMaxRecordText) {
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
    core::PasteResult r = core::ApplyPasteRule(EntryText(), caret, ctx_.platform.clipboard.Text());
    if (r.text.size() > static_cast<std::size_t>(core::kMaxRecordText)) {
        r.text.resize(static_cast<std::size_t>(core::kMaxRecordText));
        r.caret = std::min(r.caret, r.text.size());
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

// ---- saving

void frmTemplate::SaveText(const std::string& value) {
    core::SaveShownEntry(ctx_.session, value, AdjustProgress());
}

void frmTemplate::SaveIfChanged() {
    core::SessionState& s = State();
    s.SaveAsked = false;
    if (!DiaryOpen()) return;
    core::DiaryHeader header(ctx_.session.Open().header);
    const std::string now = EntryText();
    switch (core::CheckSaveIfChanged(now, s.LoadedText, Permanent(),
                                     header.Flag(core::field::PromptBeforeSave))) {
        case core::SaveCheck::Unchanged:
            return;
        case core::SaveCheck::Permanent:
            NormalPointer();
            return;
        case core::SaveCheck::Ask:
            NormalPointer();
            s.SaveAsked = true;
            if (ctx_.platform.messages.Show(text::SaveQuestion()) == platform::Answer::No) {
                SetEntryText(s.LoadedText);
                return;
            }
            SaveText(now);
            return;
        case core::SaveCheck::Save:
            NormalPointer();
            SaveText(now);
            return;
    }
}

// ---- moving

void frmTemplate::CaretToStart() {
    QTextCursor c = txtEntry->textCursor();
    c.movePosition(QTextCursor::Start);
    txtEntry->setTextCursor(c);
    txtEntry->setFocus();
}

void frmTemplate::CaretToEnd() {
    QTextCursor c = txtEntry->textCursor();
    c.movePosition(QTextCursor::End);
    txtEntry->setTextCursor(c);
}

void frmTemplate::Move(long (*move)(long shown, long lastRecord)) {
    SaveIfChanged();
    const core::SessionState& s = State();
    // A failed read leaves the entry on show the one that was read last.
    const std::optional<core::EntryRecord> entry =
        core::GoToRecord(ctx_.session, move(s.ShownRecord, s.LastRecord));
    UpdateNavigation();
    if (!entry) return;
    ShowEntry(*entry);
    CaretToStart();
}

bool frmTemplate::ShowRecord(long record) {
    const std::optional<core::EntryRecord> entry = core::GoToRecord(ctx_.session, record);
    if (!entry) {
        UpdateNavigation();
        return false;
    }
    ShowEntry(*entry);
    UpdateNavigation();
    return true;
}

void frmTemplate::GotoCalendar() {
    SaveIfChanged();
    frmCalendar* calendar = ctx_.calendar;
    if (calendar == nullptr) {
        if (!ownCalendar_) ownCalendar_ = std::make_unique<frmCalendar>(ctx_);
        calendar = ownCalendar_.get();
    }
    const std::optional<std::string> picked = calendar->Pick();
    update();
    if (!picked || picked->empty()) return;
    auto found =
        core::FindRecordByDate(ctx_.platform.files, core::DiaryRefOf(ctx_.session), *picked);
    if (!found.Ok()) return;
    (void)ShowRecord(*found);
}

// ---- tools

void frmTemplate::SpellingHandOver() {
    platform::Clipboard& clipboard = ctx_.platform.clipboard;
    clipboard.Clear();
    const std::string text = EntryText();
    // The text travels on the clipboard as it always has, so the clipboard
    // is left empty afterwards; the dialog itself takes and returns values.
    clipboard.SetText(text);
    const std::optional<std::string> checked = ShowSpellingDialog(ctx_, text);
    if (checked) txtEntry->setPlainText(platform::ToQString(*checked));
    clipboard.Clear();
}

bool frmTemplate::SpellCheck(bool saveCheckFirst) {
    if (saveCheckFirst) SaveIfChanged();
    switch (core::CheckSpellCheck(Permanent(), EntryText())) {
        case core::SpellGate::Permanent:
            ctx_.platform.messages.Show(text::PermanentEntryChanged());
            return false;
        case core::SpellGate::TooShort:
            ctx_.platform.messages.Show(text::SpellCheckTooShort());
            return false;
        case core::SpellGate::Go:
            SpellingHandOver();
            return true;
    }
    return false;
}

void frmTemplate::ChangePassword() {
    SaveIfChanged();
    const std::optional<core::NameAndPassword> value = ShowNameAndPasswordDialog(ctx_);
    if (!value || !DiaryOpen()) return;
    const core::Status changed = core::ChangeNameAndPassword(ctx_.session, *value);
    if (!changed.Ok()) {
        core::ShowIfAny(ctx_.platform.messages, changed);
        return;
    }
    core::DiaryHeader header(ctx_.session.Open().header);
    ShowCaption(header);
}

void frmTemplate::Find() {
    SaveIfChanged();
    if (State().LastRecord < 3) {
        ctx_.platform.messages.Show(text::FindNeedsTwo());
        return;
    }
    ShowFindDialog(ctx_);
}

// ---- showing

QString frmTemplate::DateCaption() const {
    const core::SessionState& s = ctx_.session.state;
    auto date = core::Date::Parse(s.EntryDate);
    if (!date || s.OpenSlot <= 0) return platform::ToQString(s.EntryDate);
    core::DiaryHeader header(ctx_.session.catalog.Slot(s.OpenSlot).header);
    const std::string pattern = header.Trimmed(core::field::DateFormat);
    if (pattern.empty()) return platform::ToQString(s.EntryDate);
    return platform::ToQString(date->Format(pattern, LocaleDateNames()));
}

void frmTemplate::ShowBookmarkLabel() {
    if (ctx_.main == nullptr) return;
    QLabel* label = ctx_.main->lblBookmark;
    label->clear();
    label->hide();
    const std::string bookmark = core::DetailsOf(details, State().EntryDate).bookmark;
    if (bookmark.empty()) return;
    label->setText(platform::ToQString(bookmark));
    label->show();
}

void frmTemplate::SetEntryColours(bool past) {
    core::DiaryHeader header(ctx_.session.Open().header);
    using core::field::EntryBackColor, core::field::EntryTextColor, core::field::PastEntryBackColor,
        core::field::PastEntryTextColor;
    const QPalette& p = txtEntry->palette();
    SetColours(
        txtEntry, QPalette::Base,
        FromWindowsColor(core::HeaderColour(header, past ? PastEntryBackColor : EntryBackColor), p),
        QPalette::Text,
        FromWindowsColor(core::HeaderColour(header, past ? PastEntryTextColor : EntryTextColor),
                         p));
}

void frmTemplate::ShowEntry(const core::EntryRecord& entry) {
    core::SessionState& s = State();
    core::TakeShownEntry(s, entry);
    if (DiaryOpen()) {
        core::DiaryHeader header(ctx_.session.Open().header);
        SetEntryColours(core::ShowsPastColours(header.Flag(core::field::ChangeableEntries),
                                               s.EntryDate, s.NewestEntryDate));
    }
    SetEntryText(s.LoadedText);
    if (ctx_.main != nullptr) ctx_.main->lblDate->setText(DateCaption());
    ShowBookmarkLabel();
}

void frmTemplate::UpdateNavigation() {
    core::SessionState& s = State();
    const core::NavigationState nav = core::NavigationEnabling(s.ShownRecord, s.LastRecord);
    if (ctx_.main != nullptr) {
        QScrollBar* bar = ctx_.main->scrEntries;
        bar->setEnabled(true);
        ctx_.main->IgnoreScrollChange = true;
        bar->setRange(2, static_cast<int>(std::max(2L, s.LastRecord)));
        ctx_.main->IgnoreScrollChange = false;
        bar->setValue(static_cast<int>(s.ShownRecord));
        for (int position = 3; position <= 10; ++position) {
            ctx_.main->SetToolbarButtonEnabled(position, true);
        }
    }
    mnuBack15->setEnabled(nav.back);
    mnuBack1->setEnabled(nav.back);
    mnuFirstEntry->setEnabled(nav.back);
    mnuAhead1->setEnabled(nav.ahead);
    mnuAhead15->setEnabled(nav.ahead);
    mnuLastEntry->setEnabled(nav.ahead);
    mnuCalendar->setEnabled(nav.calendar);
}

bool frmTemplate::LoadGraphic() {
    graphic_ = QPixmap();
    core::DiaryHeader header(ctx_.session.Open().header);
    const std::string name = header.Trimmed(core::field::EntryGraphic);
    if (name.empty()) return true;
    if (!core::IsPlainGraphicName(name)) return false;
    // Read through the platform's files, so the program directory is the
    // same one every other reader uses.
    std::unique_ptr<platform::ByteFile> file;
    if (ctx_.platform.files.Open(State().ProgramDir + core::Cp1252ToUtf8(name),
                                 platform::OpenMode::Read, file) != platform::FileError::None) {
        return false;
    }
    std::uint64_t size = 0;
    if (file->Size(size) != platform::FileError::None || size == 0 || size > kMaxGraphicBytes) {
        (void)file->Close();
        return false;
    }
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    std::size_t got = 0;
    const bool read = file->ReadAt(0, bytes.data(), static_cast<std::size_t>(size), got) ==
                          platform::FileError::None &&
                      got == size;
    (void)file->Close();
    return read && graphic_.loadFromData(bytes) && !graphic_.isNull();
}

void frmTemplate::ShowCaption(const core::DiaryHeader& header) {
    setWindowTitle(platform::ToQString(core::EntryWindowCaption(header)));
    if (parentWidget() != nullptr) parentWidget()->setWindowTitle(windowTitle());
    // The child window is maximised without a frame: its caption shows in
    // the main window's title, as a maximised child's always has.
    if (ctx_.main != nullptr)
        ctx_.main->setWindowTitle(
            QString::fromLatin1(text::kMainCaptionWithDiary)
                .arg(QString::fromLatin1(text::kAppCaptionText), windowTitle()));
}

void frmTemplate::ApplyAppearance(bool placeMainWindow) {
    if (!DiaryOpen()) return;
    core::SessionState& s = State();
    core::DiaryHeader header(ctx_.session.Open().header);
    namespace f = core::field;
    if (placeMainWindow && ctx_.main != nullptr) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        ctx_.main->SetPlacement(core::PlacementAtOpen(
            core::PlacementFromHeader(header), ctx_.main->CurrentPlacement(),
            platform::PixelsToTwipsX(area.width()), platform::PixelsToTwipsY(area.height())));
    }
    txtEntry->setFont(HeaderFont(header, f::EntryFontName, f::EntryFontSize, f::EntryFontBold,
                                 f::EntryFontItalic, txtEntry->font()));
    SetEntryColours(core::AppearanceUsesPastColours(header.Flag(f::ChangeableEntries), s.EntryDate,
                                                    s.NewestEntryDate));
    if (ctx_.main != nullptr) {
        QLabel* date = ctx_.main->lblDate;
        QLabel* mark = ctx_.main->lblBookmark;
        SetColours(date, QPalette::Window,
                   FromWindowsColor(core::HeaderColour(header, f::DateBackColor), date->palette()),
                   QPalette::WindowText,
                   FromWindowsColor(core::HeaderColour(header, f::DateTextColor), date->palette()));
        SetColours(
            mark, QPalette::Window,
            FromWindowsColor(core::HeaderColour(header, f::BookmarkBackColor), mark->palette()),
            QPalette::WindowText,
            FromWindowsColor(core::HeaderColour(header, f::BookmarkTextColor), mark->palette()));
        date->setFont(HeaderFont(header, f::DateFontName, f::DateFontSize, f::DateFontBold,
                                 f::DateFontItalic, date->font()));
        mark->setFont(HeaderFont(header, f::BookmarkFontName, f::BookmarkFontSize,
                                 f::BookmarkFontBold, f::BookmarkFontItalic, mark->font()));
        date->setText(DateCaption());
    }
    ShowCaption(header);

    const bool graphicOk = LoadGraphic();
    LayoutEntryWindow();
    ShowBookmarkLabel();
    if (!graphicOk) {
        ctx_.platform.messages.Show(text::GraphicMissing(s.ProgramDir));
        header.Set(f::EntryGraphic, std::string(12, ' '));
        core::ShowIfAny(ctx_.platform.messages, core::WriteHeader(ctx_.session));
        graphic_ = QPixmap();
        LayoutEntryWindow();
        ShowBookmarkLabel();
    }
}

void frmTemplate::LayoutEntryWindow() {
    bool graphicSet = false;
    if (DiaryOpen()) {
        core::DiaryHeader header(ctx_.session.Open().header);
        graphicSet = !header.Trimmed(core::field::EntryGraphic).empty() && !graphic_.isNull();
    }
    const QSize outer = ctx_.main != nullptr ? ctx_.main->frameGeometry().size() : size();
    const core::EntryLayout l = core::LayoutEntry(
        graphicSet, graphicSet ? platform::PixelsToTwipsX(graphic_.width()) : 0,
        platform::PixelsToTwipsY(outer.height()), platform::PixelsToTwipsX(outer.width()));
    if (l.imageWidth > 0) {
        const int widthPx = platform::TwipsToPixelsX(static_cast<int>(l.imageWidth));
        // A wider picture is scaled into the margin, keeping its proportions.
        QPixmap shown = graphic_.width() > widthPx
                            ? graphic_.scaledToWidth(widthPx, Qt::SmoothTransformation)
                            : graphic_;
        imgEntry->setPixmap(shown);
        imgEntry->setGeometry(0, 0, shown.width(), shown.height());
        imgEntry->show();
    } else {
        imgEntry->clear();
        imgEntry->hide();
    }
    const int x = platform::TwipsToPixelsX(static_cast<int>(l.textLeft));
    const int y = platform::TwipsToPixelsY(static_cast<int>(l.textTop));
    // The frame around the workspace differs from the classic one: never let
    // the text box run past the window's own edge.
    const int w = std::min(platform::TwipsToPixelsX(static_cast<int>(l.textWidth)), width() - x);
    const int h = std::min(platform::TwipsToPixelsY(static_cast<int>(l.textHeight)), height() - y);
    txtEntry->setGeometry(x, y, std::max(w, 0), std::max(h, 0));
}

void frmTemplate::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutEntryWindow();
}

// ---- opening

void frmTemplate::PrepareFromEntry(const core::EntryRecord& entry) {
    core::SessionState& s = State();
    s.LoadedText = core::Trim(entry.text);
    s.EntryEnciphered = entry.head.enciphered ? 1 : 0;
    s.EntryDate = entry.head.date;
    SetEntryText(s.LoadedText);
    CaretToEnd();

    // A damaged bookmark or keyword file does not keep the diary shut: it is
    // named to the user, kept as it is, and the entries read as ever.
    details = core::ReadOpenDiaryDetails(ctx_.session);
    ShowDetailLists();
    if (details.damage) ctx_.platform.messages.Show(*details.damage);
}

void frmTemplate::ShowDetailLists() {
    lstBookmarks->clear();
    for (const auto& item : details.bookmarks) lstBookmarks->addItem(platform::ToQString(item));
    lstKeywords->clear();
    for (const auto& item : details.keywords) lstKeywords->addItem(platform::ToQString(item));
}

void frmTemplate::ShowForOpen() {
    ApplyAppearance(true);
    UpdateNavigation();
    if (ctx_.main != nullptr) {
        QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (sub == nullptr) {
            sub =
                ctx_.main->Workspace()->addSubWindow(this, Qt::SubWindow | Qt::FramelessWindowHint);
        }
        sub->setWindowTitle(windowTitle());
        sub->showMaximized();
        ctx_.main->ShowMenus(Menus());
    } else {
        show();
    }
    imgEntry->setVisible(!graphic_.isNull());
    txtEntry->show();
    LayoutEntryWindow();
    core::DiaryHeader header(ctx_.session.Open().header);
    if (!header.Flag(core::field::ShowNotesAtStart)) {
        CaretToEnd();
        txtEntry->setFocus();
    } else {
        ShowScratchpad(ctx_);
        txtEntry->setFocus();
    }
}

// ---- closing

void frmTemplate::CloseDiary() {
    if (closing_) return;
    closing_ = true;
    UiContext& ctx = ctx_;
    core::SessionState& s = State();
    if (s.SkipSaveOnClose) {
        s.SkipSaveOnClose = false;
    } else if (DiaryOpen()) {
        core::DiaryHeader header(ctx.session.Open().header);
        namespace f = core::field;
        if (core::SpellCheckAtClose(EntryText(), s.ShownRecord, s.LastRecord,
                                    header.Flag(f::AutoSpellCheckOnExit))) {
            SpellingHandOver();
        }
        const std::string now = EntryText();
        switch (core::CheckSaveAtClose(now, s.LoadedText, s.SaveAsked,
                                       header.Flag(f::PromptBeforeSave))) {
            case core::CloseSave::Ask:
                if (ctx.platform.messages.Show(text::SaveQuestion()) != platform::Answer::No) {
                    SaveText(now);
                }
                break;
            case core::CloseSave::Save:
                SaveText(now);
                break;
            case core::CloseSave::Skip:
                break;
        }
        s.SaveAsked = false;
        if (ctx.main != nullptr) {
            for (int position = 3; position <= 10; ++position) {
                ctx.main->SetToolbarButtonEnabled(position, false);
            }
        }
        CloseScratchpad(ctx);
        // The hourglass covers the header writes and the backup copy.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        core::Placement placement;
        if (ctx.main != nullptr) placement = ctx.main->CurrentPlacement();
        core::CloseDiaryFiles(ctx.session, ctx.main != nullptr ? &placement : nullptr);
    }
    s.OpenSlot = 0;
    s.ShownRecord = 0;
    if (ctx.entry == this) ctx.entry = nullptr;
    if (ctx.main != nullptr) ctx.main->ShowNoDiary();
    NormalPointer();
    hide();
    QWidget* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    (sub != nullptr ? sub : this)->deleteLater();
}

void frmTemplate::closeEvent(QCloseEvent* event) {
    if (!closing_) CloseDiary();
    event->accept();
}

}  // namespace ui
