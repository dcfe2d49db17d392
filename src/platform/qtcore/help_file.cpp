/*
 * Reads a plain-text help file into topics, looks them up and turns them into HTML. Load checks
 * size and encoding, then Parse walks the lines, with directives describing the current topic and
 * other lines becoming its body. Links are checked only after the last line, since a topic may
 * link to one further down. Faults in the format are collected as problems and do not stop the
 * parsing. The topic pointers handed out point into the HelpFile's own list, so they must not be
 * used after it is replaced or destroyed.
 */
#include "platform/qtcore/help_file.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace platform {
namespace {

const QRegularExpression& LinkPattern() {
    // The first group is the target and the second the optional label: "[[setup|Setting up]]"
    // gives "setup" and "Setting up", while "[[setup]]" leaves the label empty.
    static const QRegularExpression pattern(QStringLiteral(R"(\[\[([^\]|]+)(?:\|([^\]]*))?\]\])"));
    return pattern;
}

bool ValidId(const QString& id) {
    // ToHtml puts ids into an href without escaping them, which relies on this set holding no
    // quotes, ampersands or angle brackets.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return pattern.match(id).hasMatch();
}

QString Problem(int line, const QString& what) {
    return QStringLiteral("line %1: %2").arg(line).arg(what);
}

}  // namespace

HelpFile HelpFile::Parse(const QString& text) {
    HelpFile file;
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = normalised.split(QChar(u'\n'));
    HelpTopic* current = nullptr;
    bool titleSeen = false;
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        const QString& line = lines[i];
        // Comment lines are dropped inside a topic's body too, but only when the # is in the first
        // column.
        if (line.startsWith(QChar(u'#'))) continue;
        if (line.startsWith(QChar(u'@'))) {
            // Only a space ends the directive: "@title Printing a page" splits into "@title" and
            // "Printing a page".
            const int space = line.indexOf(QChar(u' '));
            const QString directive = space < 0 ? line : line.left(space);
            const QString value = space < 0 ? QString() : line.mid(space + 1).trimmed();
            if (directive == QStringLiteral("@topic")) {
                if (!ValidId(value)) {
                    file.problems_
                        << Problem(lineNo, QStringLiteral("bad topic id \"%1\"").arg(value));
                    // With no current topic, the lines that follow are reported as outside a topic
                    // rather than added to the one before.
                    current = nullptr;
                    continue;
                }
                if (file.Find(value) != nullptr) {
                    file.problems_
                        << Problem(lineNo, QStringLiteral("topic \"%1\" defined twice").arg(value));
                    current = nullptr;
                    continue;
                }
                // The id stands in as the title until a @title line replaces it.
                file.topics_.append(HelpTopic{value, value, {}, {}, lineNo});
                // Appending may move the topics already in the list, so the pointer is taken
                // afresh after each append.
                current = &file.topics_.last();
                titleSeen = false;
            } else if (current == nullptr) {
                file.problems_ << Problem(lineNo,
                                          QStringLiteral("%1 outside a topic").arg(directive));
            } else if (directive == QStringLiteral("@title")) {
                // A second title is reported but still replaces the first; an empty one leaves the
                // title as it was.
                if (titleSeen) file.problems_ << Problem(lineNo, QStringLiteral("second @title"));
                if (value.isEmpty()) {
                    file.problems_ << Problem(lineNo, QStringLiteral("empty @title"));
                } else {
                    current->title = value;
                }
                titleSeen = true;
            } else if (directive == QStringLiteral("@keywords")) {
                // Empty pieces are dropped: "print; PDF;;" gives "print" and "PDF".
                for (const QString& k : value.split(QChar(u';'))) {
                    const QString keyword = k.trimmed();
                    if (!keyword.isEmpty()) current->keywords << keyword;
                }
            } else {
                file.problems_ << Problem(lineNo,
                                          QStringLiteral("unknown directive %1").arg(directive));
            }
            continue;
        }
        if (current == nullptr) {
            if (!line.trimmed().isEmpty()) {
                file.problems_ << Problem(lineNo, QStringLiteral("text outside a topic"));
            }
            continue;
        }
        current->bodyLines << line;
    }
    if (file.topics_.isEmpty()) file.problems_ << QStringLiteral("the file holds no topic");
    for (const HelpTopic& topic : file.topics_) {
        for (int i = 0; i < topic.bodyLines.size(); ++i) {
            auto it = LinkPattern().globalMatch(topic.bodyLines[i]);
            while (it.hasNext()) {
                const QString target = it.next().captured(1).trimmed();
                if (file.Find(target) == nullptr) {
                    // Body lines do not keep their own numbers, so the report names the line of
                    // the topic's "@topic".
                    file.problems_ << Problem(topic.line,
                                              QStringLiteral("topic \"%1\" links to unknown \"%2\"")
                                                  .arg(topic.id, target));
                }
            }
        }
    }
    return file;
}

bool HelpFile::Load(const QString& path, HelpFile& file, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    if (f.size() > kMaxHelpFileBytes) {
        if (error) *error = QStringLiteral("the file is too large");
        return false;
    }
    // The size is checked again on what was read, because a file can grow meanwhile or not report
    // its true size. Asking for one byte more than the limit is enough to notice.
    const QByteArray bytes = f.read(kMaxHelpFileBytes + 1);
    if (bytes.size() > kMaxHelpFileBytes) {
        if (error) *error = QStringLiteral("the file is too large");
        return false;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    // The decoder knows of bad bytes only after the conversion to QString above has run.
    if (decoder.hasError()) {
        if (error) *error = QStringLiteral("the file is not UTF-8 text");
        return false;
    }
    // Assigned only on success, so a failed Load leaves the caller's file as it was.
    file = Parse(text);
    return true;
}

const HelpTopic* HelpFile::Contents() const {
    return topics_.isEmpty() ? nullptr : &topics_.first();
}

const HelpTopic* HelpFile::Find(const QString& id) const {
    for (const HelpTopic& topic : topics_) {
        // Ids are compared with regard to case, unlike keywords: "Setup" and "setup" are two
        // topics.
        if (topic.id == id) return &topic;
    }
    return nullptr;
}

QStringList HelpFile::Keywords() const {
    QStringList all;
    for (const HelpTopic& topic : topics_) {
        for (const QString& keyword : topic.keywords) {
            // The first spelling in file order is kept: "Print" followed by "print" lists only
            // "Print".
            if (!all.contains(keyword, Qt::CaseInsensitive)) all << keyword;
        }
    }
    std::sort(all.begin(), all.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return all;
}

QList<const HelpTopic*> HelpFile::TopicsFor(const QString& keyword) const {
    QList<const HelpTopic*> found;
    for (const HelpTopic& topic : topics_) {
        if (topic.keywords.contains(keyword.trimmed(), Qt::CaseInsensitive)) found << &topic;
    }
    return found;
}

QString HelpFile::ToHtml(const HelpTopic& topic) const {
    // Escapes a run of text and turns its [[id|text]] links into anchors.
    auto inline_ = [this](const QString& text) {
        QString out;
        // Marks the end of the last link handled; the text from there to the next link is escaped
        // and copied.
        qsizetype at = 0;
        auto it = LinkPattern().globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            out += text.mid(at, m.capturedStart() - at).toHtmlEscaped();
            const QString target = m.captured(1).trimmed();
            QString label = m.captured(2).trimmed();
            const HelpTopic* linked = Find(target);
            // Without a label, a link shows the title of its topic. An unknown target shows as
            // plain text, so the viewer gets no dead link.
            if (label.isEmpty()) label = linked ? linked->title : target;
            if (linked) {
                // Both values go in through one arg call, so a "%1" within the label is not taken
                // for a placeholder.
                out += QStringLiteral("<a href=\"topic:%1\">%2</a>")
                           .arg(target, label.toHtmlEscaped());
            } else {
                out += label.toHtmlEscaped();
            }
            at = m.capturedEnd();
        }
        out += text.mid(at).toHtmlEscaped();
        return out;
    };

    QString html = QStringLiteral("<h2>%1</h2>\n").arg(topic.title.toHtmlEscaped());
    QString paragraph;
    QString item;
    bool inList = false;
    // The three helpers do nothing when there is nothing pending, so they can be called in any
    // state.
    auto flushParagraph = [&]() {
        if (!paragraph.isEmpty()) html += QStringLiteral("<p>%1</p>\n").arg(inline_(paragraph));
        paragraph.clear();
    };
    auto flushItem = [&]() {
        if (!item.isEmpty()) html += QStringLiteral("<li>%1</li>\n").arg(inline_(item));
        item.clear();
    };
    auto closeList = [&]() {
        flushItem();
        if (inList) html += QStringLiteral("</ul>\n");
        inList = false;
    };
    // At most one of paragraph and item holds text at a time, as each branch flushes the other
    // kind first. The lines "* a", "  b" and "c" give one list item "a b" and then a paragraph
    // "c".
    for (const QString& raw : topic.bodyLines) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) {
            flushParagraph();
            closeList();
        } else if (line.startsWith(QStringLiteral("== "))) {
            flushParagraph();
            closeList();
            html += QStringLiteral("<h3>%1</h3>\n").arg(inline_(line.mid(3).trimmed()));
        } else if (line.startsWith(QStringLiteral("* "))) {
            flushParagraph();
            // Only the item is flushed, not the list, so items that follow each other share one ul
            // element.
            flushItem();
            if (!inList) html += QStringLiteral("<ul>\n");
            inList = true;
            item = line.mid(2).trimmed();
        } else if (inList && raw.startsWith(QStringLiteral("  "))) {
            // An indented line continues the list item above it.
            item += QChar(u' ') + line;
        } else {
            closeList();
            if (!paragraph.isEmpty()) paragraph += QChar(u' ');
            paragraph += line;
        }
    }
    // The body may end without a blank line, so whatever is still pending is written here.
    flushParagraph();
    closeList();
    return html;
}

}  // namespace platform
