#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include "platform/qtcore/help_file.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTextBrowser;

namespace platform {

// The viewer of the program's help file: a window of its own, not modal, so
// the user can read while working. It shows one topic at a time, or the
// search pane (a keyword field, the keyword list and the topics of the
// chosen keyword). "Help On Using Help" pages are the viewer's own.
class HelpWindow : public QWidget {
    Q_OBJECT
  public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Reads the help file when it is not the one loaded already (or has
    // changed since); false when it cannot be read: the window then shows
    // a page saying so.
    bool Load(const QString& path);
    void ShowContents();
    // Opens the search pane with `keyword` typed in; a keyword that leads to
    // exactly one topic shows that topic at once.
    void Search(const QString& keyword);
    void ShowHelpOnHelp();
    // Shows a topic of the help file (of the viewer's own pages while they
    // are on show); false for an unknown id.
    bool ShowTopic(const QString& id);
    // Shows a topic of the help file whatever is on show (the F1 key); false
    // for an unknown id.
    bool ShowFileTopic(const QString& id);
    // Brings the window forward with the keyboard. Asked for from a modal
    // dialog, it belongs to that dialog while it is up, so the user can
    // read, scroll and search it without closing the dialog first.
    void Present();

    // What is on show, for the tests: the topic id ("" on the search pane or
    // an error page) and whether it is one of the viewer's own pages.
    QString CurrentTopic() const;
    bool ShowingHelpOnHelp() const { return onBuiltin_; }
    bool ShowingSearch() const;
    const HelpFile& File() const { return file_; }

  private:
    void BuildSearchPane(QWidget* pane);
    void Display(bool builtin, const QString& id, bool remember);
    void ShowError(const QString& text);
    void FillKeywords();
    void KeywordTyped(const QString& text);
    void KeywordChosen();
    void DisplayChosenTopic();
    void GoBack();
    void LinkClicked(const QUrl& url);

    HelpFile file_;
    HelpFile builtin_;
    QString path_;
    qint64 loadedStamp_ = -1;
    bool loaded_ = false;
    bool onBuiltin_ = false;
    bool placed_ = false;
    QString current_;
    QList<QPair<bool, QString>> history_;

    QPushButton* cmdContents = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdHelpOnHelp = nullptr;
    QStackedWidget* stkPages = nullptr;
    QTextBrowser* txtTopic = nullptr;
    QLineEdit* txtKeyword = nullptr;
    QListWidget* lstKeywords = nullptr;
    QListWidget* lstTopics = nullptr;
    QPushButton* cmdDisplay = nullptr;
};

}  // namespace platform
