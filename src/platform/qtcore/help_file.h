#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// The program's help file (its name is the windows' text kHelpFile): our own
// plain-text format of topics, each with a title, keywords and body text
// (docs/formats/help-file.md). Needs only QtCore, so the build's resource
// tool can check the file too.

// Larger files are refused rather than read: a help file is a few pages.
inline constexpr qint64 kMaxHelpFileBytes = 4 * 1024 * 1024;

struct HelpTopic {
    QString id;
    QString title;
    QStringList keywords;
    QStringList bodyLines;
    int line = 0;  // where its "@topic" stands, for reports
};

class HelpFile {
  public:
    // Parses the text; what does not follow the format is listed in
    // Problems() and skipped, so a faulty file still shows what it can.
    static HelpFile Parse(const QString& text);
    // Reads and parses a file; false (and `error` set) when it cannot be
    // read, is too large or is not UTF-8.
    static bool Load(const QString& path, HelpFile& file, QString* error);

    const QList<HelpTopic>& Topics() const { return topics_; }
    const QStringList& Problems() const { return problems_; }
    // The first topic is the contents page; null when the file has none.
    const HelpTopic* Contents() const;
    const HelpTopic* Find(const QString& id) const;
    // Every keyword once, sorted without regard to case.
    QStringList Keywords() const;
    // The topics that carry `keyword` (compared without regard to case), in
    // file order.
    QList<const HelpTopic*> TopicsFor(const QString& keyword) const;
    // The topic as HTML for the viewer; links are "topic:<id>" anchors.
    QString ToHtml(const HelpTopic& topic) const;

  private:
    QList<HelpTopic> topics_;
    QStringList problems_;
};

}  // namespace platform
