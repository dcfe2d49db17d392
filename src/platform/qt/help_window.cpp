/*
 * Shows help topics and a keyword search in one window, drawing on two documents: the loaded help
 * file in file_ and the built-in pages in builtin_. Buttons, links, the topic list and the public
 * calls that show a topic all end in Display, which updates current_, onBuiltin_ and the Back
 * history. Load must succeed before topics of the file can be shown. Present brings the window
 * forward; ShowTopic and ShowFileTopic leave that call to their caller.
 */
#include "platform/qt/help_window.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/qt/dialog_background.h"

namespace platform {
namespace {

// These are positions in stkPages, so they must match the order in which the constructor adds the
// two pages.
constexpr int kTopicPage = 0;
constexpr int kSearchPage = 1;

// The viewer's own pages, in the help file format.
const char* const kHelpOnHelp = R"(@topic using-help
@title Using Quillmark Help
@keywords help; using help
This window shows the help of Quillmark. It shows one topic at a time.
Words in colour are links: click one to go to the topic it names.

== The buttons
* Contents shows the first page of the help, a list of its main topics.
* Search opens the search pane, where you find topics by keyword: see
  [[searching]].
* Back returns to the topic you read before.
* Help On Help shows these pages.

The window stays open while you work in Quillmark; close it with the
close button of its title bar or with Escape. Pressing F1 in Quillmark or
choosing a command of its Help menu brings it forward again.

@topic searching
@title Searching for help
@keywords search; keyword
The search pane lists every keyword of the help in alphabetical order.

* Type the first letters of a word in the field at the top: the list jumps
  to the first keyword that begins with them.
* Choose a keyword with the mouse or the arrow keys: the topics that deal
  with it appear in the lower list.
* Double-click a topic, or choose it and click Display, to read it.

Back to [[using-help]].
)";

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Quillmark Help"));
    // Reading help must not keep the program alive once its main window
    // has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Parsed once and kept for the window's life. ShowHelpOnHelp uses its Contents() without a
    // null check, so the text must hold at least one topic.
    builtin_ = HelpFile::Parse(QString::fromUtf8(kHelpOnHelp));

    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](QPushButton*& member, const char* name, const QString& caption) {
        member = new QPushButton(caption, this);
        member->setObjectName(QString::fromLatin1(name));
        member->setAutoDefault(false);
        buttons->addWidget(member);
    };
    button(cmdContents, "cmdContents", QStringLiteral("&Contents"));
    button(cmdSearch, "cmdSearch", QStringLiteral("&Search"));
    button(cmdBack, "cmdBack", QStringLiteral("&Back"));
    button(cmdHelpOnHelp, "cmdHelpOnHelp", QStringLiteral("&Help On Help"));
    buttons->addStretch();

    stkPages = new QStackedWidget(this);
    stkPages->setObjectName(QStringLiteral("stkPages"));
    txtTopic = new QTextBrowser(stkPages);
    txtTopic->setObjectName(QStringLiteral("txtTopic"));
    // The browser must not try to open a clicked link as a document; it just emits anchorClicked,
    // and LinkClicked looks the topic up.
    txtTopic->setOpenLinks(false);
    stkPages->addWidget(txtTopic);
    auto* pane = new QWidget(stkPages);
    BuildSearchPane(pane);
    stkPages->addWidget(pane);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(stkPages);
    resize(560, 480);

    connect(cmdContents, &QPushButton::clicked, this, &HelpWindow::ShowContents);
    connect(cmdSearch, &QPushButton::clicked, this, [this] { Search(QString()); });
    connect(cmdBack, &QPushButton::clicked, this, &HelpWindow::GoBack);
    connect(cmdHelpOnHelp, &QPushButton::clicked, this, &HelpWindow::ShowHelpOnHelp);
    connect(txtTopic, &QTextBrowser::anchorClicked, this, &HelpWindow::LinkClicked);
    cmdBack->setEnabled(false);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void HelpWindow::BuildSearchPane(QWidget* pane) {
    auto* label =
        new QLabel(QStringLiteral("&Type a word, or choose a keyword from the list:"), pane);
    txtKeyword = new QLineEdit(pane);
    txtKeyword->setObjectName(QStringLiteral("txtKeyword"));
    label->setBuddy(txtKeyword);
    lstKeywords = new QListWidget(pane);
    lstKeywords->setObjectName(QStringLiteral("lstKeywords"));
    auto* topicsLabel = new QLabel(QStringLiteral("T&opics found:"), pane);
    lstTopics = new QListWidget(pane);
    lstTopics->setObjectName(QStringLiteral("lstTopics"));
    topicsLabel->setBuddy(lstTopics);
    cmdDisplay = new QPushButton(QStringLiteral("&Display"), pane);
    cmdDisplay->setObjectName(QStringLiteral("cmdDisplay"));
    cmdDisplay->setAutoDefault(false);

    auto* layout = new QVBoxLayout(pane);
    layout->addWidget(label);
    layout->addWidget(txtKeyword);
    layout->addWidget(lstKeywords, 2);
    layout->addWidget(topicsLabel);
    layout->addWidget(lstTopics, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cmdDisplay);
    layout->addLayout(row);

    // textEdited fires for the user's typing but not for setText, which is why Search calls
    // KeywordTyped itself.
    connect(txtKeyword, &QLineEdit::textEdited, this, &HelpWindow::KeywordTyped);
    connect(txtKeyword, &QLineEdit::returnPressed, this, &HelpWindow::DisplayChosenTopic);
    // Selecting a row from code fires this too, so a match found by KeywordTyped also fills the
    // topic list.
    connect(lstKeywords, &QListWidget::currentRowChanged, this, &HelpWindow::KeywordChosen);
    connect(lstKeywords, &QListWidget::itemActivated, this, &HelpWindow::DisplayChosenTopic);
    connect(lstTopics, &QListWidget::itemActivated, this, &HelpWindow::DisplayChosenTopic);
    connect(cmdDisplay, &QPushButton::clicked, this, &HelpWindow::DisplayChosenTopic);
}

bool HelpWindow::Load(const QString& path) {
    const QFileInfo info(path);
    // Time and size are mixed into one number, so a change in either alone gives a new stamp, as
    // 1000 ^ 24 = 1008 while 1000 ^ 25 = 1009. A missing file gives -1.
    const qint64 stamp = info.exists() ? info.lastModified().toMSecsSinceEpoch() ^ info.size() : -1;
    // loaded_ is part of the test so that a failed load is tried again on the next call, even with
    // an unchanged path and stamp.
    if (loaded_ && path == path_ && stamp == loadedStamp_) return true;
    path_ = path;
    loadedStamp_ = stamp;
    HelpFile file;
    QString error;
    // A file that reads well but yields no contents topic counts as a failure too; error may then
    // be empty, hence the stock text below.
    loaded_ = HelpFile::Load(path, file, &error) && file.Contents() != nullptr;
    file_ = loaded_ ? file : HelpFile();
    history_.clear();
    cmdBack->setEnabled(false);
    FillKeywords();
    if (!loaded_) {
        if (error.isEmpty()) error = QStringLiteral("it holds no topic");
        ShowError(QStringLiteral("The help file \"%1\" cannot be opened: %2.").arg(path, error));
    }
    return loaded_;
}

void HelpWindow::ShowContents() {
    if (const HelpTopic* contents = file_.Contents()) {
        Display(false, contents->id, true);
    } else if (!loaded_) {
        // With nothing loaded there is no topic to display, so the topic page comes forward with
        // what it already holds; right after a failed Load that is the error text.
        stkPages->setCurrentIndex(kTopicPage);
    }
    Present();
}

void HelpWindow::Search(const QString& keyword) {
    onBuiltin_ = false;
    FillKeywords();
    const QString typed = keyword.trimmed();
    if (!typed.isEmpty()) {
        const QList<const HelpTopic*> topics = file_.TopicsFor(typed);
        if (topics.size() == 1) {
            Display(false, topics.first()->id, true);
            Present();
            return;
        }
    }
    txtKeyword->setText(typed);
    KeywordTyped(typed);
    stkPages->setCurrentIndex(kSearchPage);
    Present();
    txtKeyword->setFocus();
}

void HelpWindow::ShowHelpOnHelp() {
    Display(true, builtin_.Contents()->id, true);
    Present();
}

bool HelpWindow::ShowTopic(const QString& id) {
    const HelpFile& doc = onBuiltin_ ? builtin_ : file_;
    if (doc.Find(id) == nullptr) return false;
    Display(onBuiltin_, id, true);
    return true;
}

bool HelpWindow::ShowFileTopic(const QString& id) {
    if (file_.Find(id) == nullptr) return false;
    Display(false, id, true);
    return true;
}

// current_ keeps its value while the search pane is up, so that Display can still put that topic
// in the history; the page index tells whether it is on show.
QString HelpWindow::CurrentTopic() const {
    return stkPages->currentIndex() == kTopicPage ? current_ : QString();
}

bool HelpWindow::ShowingSearch() const { return stkPages->currentIndex() == kSearchPage; }

void HelpWindow::Display(bool builtin, const QString& id, bool remember) {
    const HelpFile& doc = builtin ? builtin_ : file_;
    const HelpTopic* topic = doc.Find(id);
    if (topic == nullptr) return;
    // The topic being left is saved before onBuiltin_ and current_ are overwritten. Going from A
    // to B stores A; Back takes A out and passes remember as false, so B is not stored. Showing
    // the same topic again adds nothing, nor does leaving an error page, where current_ is empty.
    if (remember && !current_.isEmpty() && !(builtin == onBuiltin_ && id == current_)) {
        history_.append({onBuiltin_, current_});
    }
    onBuiltin_ = builtin;
    current_ = id;
    txtTopic->setHtml(doc.ToHtml(*topic));
    stkPages->setCurrentIndex(kTopicPage);
    cmdBack->setEnabled(!history_.isEmpty());
}

void HelpWindow::ShowError(const QString& text) {
    current_.clear();
    onBuiltin_ = false;
    txtTopic->setHtml(QStringLiteral("<h2>Quillmark Help</h2><p>%1</p>").arg(text.toHtmlEscaped()));
    stkPages->setCurrentIndex(kTopicPage);
}

void HelpWindow::FillKeywords() {
    lstKeywords->clear();
    lstKeywords->addItems(file_.Keywords());
    lstTopics->clear();
}

// Takes the first row that begins with the typed text: with rows Calendar, Clock and Date, "cl"
// selects row 1. Empty text is a prefix of every keyword, so it selects row 0.
void HelpWindow::KeywordTyped(const QString& text) {
    const QString typed = text.trimmed();
    for (int row = 0; row < lstKeywords->count(); ++row) {
        if (lstKeywords->item(row)->text().startsWith(typed, Qt::CaseInsensitive)) {
            lstKeywords->setCurrentRow(row);
            lstKeywords->scrollToItem(lstKeywords->item(row), QAbstractItemView::PositionAtTop);
            return;
        }
    }
    lstKeywords->setCurrentRow(-1);
    lstTopics->clear();
}

void HelpWindow::KeywordChosen() {
    lstTopics->clear();
    const QListWidgetItem* item = lstKeywords->currentItem();
    if (item == nullptr) return;
    for (const HelpTopic* topic : file_.TopicsFor(item->text())) {
        auto* row = new QListWidgetItem(topic->title, lstTopics);
        row->setData(Qt::UserRole, topic->id);
    }
    // Preselecting the first topic lets Return in the keyword field or the Display button work at
    // once.
    lstTopics->setCurrentRow(0);
}

void HelpWindow::DisplayChosenTopic() {
    const QListWidgetItem* item = lstTopics->currentItem();
    if (item == nullptr) return;
    Display(false, item->data(Qt::UserRole).toString(), true);
}

void HelpWindow::GoBack() {
    if (history_.isEmpty()) return;
    // Removed before Display runs, since Display enables the Back button by what is left in the
    // history.
    const QPair<bool, QString> previous = history_.takeLast();
    Display(previous.first, previous.second, false);
}

// For topic:searching the scheme is "topic" and the path is the id "searching"; links with another
// scheme are ignored.
void HelpWindow::LinkClicked(const QUrl& url) {
    if (url.scheme() != QStringLiteral("topic")) return;
    ShowTopic(url.path());
}

void HelpWindow::Present() {
    // Centred on the first call only, so a place the user moved the window to is kept later.
    if (!placed_) {
        CentreOnScreen(this);
        placed_ = true;
    }
    // Every other window is blocked while a modal dialog is up, except the
    // dialog's own; the modal window on top is therefore made its owner
    // (and none is, when no dialog is up).
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == this) modal = nullptr;
    // Asking for the id makes Qt create the native window; before the first show windowHandle()
    // could otherwise be null and no owner could be set.
    winId();
    if (QWindow* handle = windowHandle())
        handle->setTransientParent(modal != nullptr ? modal->windowHandle() : nullptr);
    show();
    raise();
    activateWindow();
}

}  // namespace platform
