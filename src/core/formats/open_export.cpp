#include "core/formats/open_export.h"

#include <algorithm>
#include <map>

#include "core/common/cp1252.h"
#include "core/common/text.h"
#include "core/formats/json.h"
#include "core/formats/messages.h"
#include "core/formats/notation.h"
#include "core/formats/yaml_text.h"
#include "core/storage/diary_file.h"
#include "core/storage/entry_walk.h"

namespace core {

namespace {

std::string Out(std::string_view cp1252) { return ToUtf8Restoring(ToLf(cp1252)); }

// Out(cp1252) appended to `out`. A text without the notation's opening mark,
// nearly every one, goes straight into the document in one pass: the three
// copies of each text Out makes were most of a large export's work.
void AppendOut(std::string& out, std::string_view cp1252) {
    if (cp1252.find('\xAB') == std::string_view::npos) {
        AppendUtf8Lf(out, cp1252);
    } else {
        out += Out(cp1252);
    }
}

std::string Title(const OpenDiary& diary) { return "Diary of " + Out(diary.owner); }

// The heading of an entry: the date as the diary shows it, then its ISO form,
// which the importers read back whatever the pattern.
std::string Heading(const OpenDiary& diary, const OpenEntry& e) {
    return Out(e.date.Format(PatternOrDefault(diary.datePattern))) + " (" + IsoDate(e.date) + ")";
}

std::string Keywords(const OpenEntry& e) {
    std::string all;
    for (const std::string& k : e.keywords) {
        if (!all.empty()) all += ' ';
        AppendOut(all, k);
    }
    return all;
}

// Appended piece by piece into room reserved once: a document of thousands
// of entries grown by doubling, through temporaries, spent most of the
// export copying.
std::string Markdown(const OpenDiary& diary, const std::vector<OpenEntry>& entries) {
    std::size_t size = 64;
    for (const OpenEntry& e : entries) size += e.text.size() + e.bookmark.size() + 200;
    std::string out;
    out.reserve(size);
    out.append("# ").append(Title(diary)).append("\n");
    const std::string pattern = PatternOrDefault(diary.datePattern);
    for (const OpenEntry& e : entries) {
        out.append("\n## ");
        AppendOut(out, e.date.Format(pattern));
        out.append(" (").append(IsoDate(e.date)).append(")\n\n");
        if (!e.bookmark.empty()) {
            out.append("**Bookmark:** ");
            AppendOut(out, e.bookmark);
            out += '\n';
        }
        if (!e.keywords.empty()) {
            out.append("**Keywords:** ");
            for (std::size_t i = 0; i < e.keywords.size(); ++i) {
                if (i != 0) out += ' ';
                AppendOut(out, e.keywords[i]);
            }
            out += '\n';
        }
        if (!e.bookmark.empty() || !e.keywords.empty()) out += '\n';
        const std::size_t before = out.size();
        AppendOut(out, e.text);
        if (out.size() != before) out += '\n';
    }
    return out;
}

std::string Json(const OpenDiary& diary, const std::vector<OpenEntry>& entries) {
    json::Writer w;
    w.BeginObject();
    w.Key("format").String("quillmark");
    w.Key("version").Number(1);
    w.Key("owner").String(Out(diary.owner));
    w.Key("entries").BeginArray();
    for (const OpenEntry& e : entries) {
        w.BeginObject();
        w.Key("date").String(IsoDate(e.date));
        // As stored, CR LF included: a round trip gives the same bytes.
        w.Key("text").String(ToUtf8Restoring(e.text));
        w.Key("bookmark").String(ToUtf8Restoring(e.bookmark));
        w.Key("keywords").BeginArray();
        for (const std::string& k : e.keywords) w.String(ToUtf8Restoring(k));
        w.EndArray();
        w.Key("enciphered").Bool(e.enciphered);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return w.Finish();
}

std::string Escaped(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Html(const OpenDiary& diary, const std::vector<OpenEntry>& entries) {
    const std::string title = Escaped(Title(diary));
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + title +
        "</title>\n<style>\n"
        "body { font-family: Georgia, \"Liberation Serif\", serif; max-width: 42em; "
        "margin: 2em auto; padding: 0 1em; line-height: 1.5; color: #222; }\n"
        "h2 { font-size: 1.15em; margin: 2em 0 0.3em; border-bottom: 1px solid #ccc; "
        "break-after: avoid; }\n"
        ".details { color: #555; font-size: 0.9em; margin: 0 0 0.5em; }\n"
        ".text { white-space: pre-wrap; overflow-wrap: break-word; }\n"
        "@media print { body { margin: 0; max-width: none; } h2 { break-after: avoid; } }\n"
        "</style>\n</head>\n<body>\n<h1>" +
        title + "</h1>\n";
    for (const OpenEntry& e : entries) {
        out += "<article>\n<h2><time datetime=\"" + IsoDate(e.date) + "\">" +
               Escaped(Out(e.date.Format(PatternOrDefault(diary.datePattern)))) + "</time></h2>\n";
        if (!e.bookmark.empty() || !e.keywords.empty()) {
            out += "<p class=\"details\">";
            if (!e.bookmark.empty()) out += "Bookmark: " + Escaped(Out(e.bookmark));
            if (!e.bookmark.empty() && !e.keywords.empty()) out += " &middot; ";
            if (!e.keywords.empty()) out += "Keywords: " + Escaped(Keywords(e));
            out += "</p>\n";
        }
        out += "<div class=\"text\">" + Escaped(Out(e.text)) + "</div>\n</article>\n";
    }
    out += "</body>\n</html>\n";
    return out;
}

std::string PlainText(const OpenDiary& diary, const std::vector<OpenEntry>& entries) {
    std::string out;
    for (const OpenEntry& e : entries) {
        if (!out.empty()) out += "\n";
        out += Heading(diary, e) + "\n";
        const std::string text = Out(e.text);
        if (!text.empty()) out += text + "\n";
    }
    return out;
}

// RedNotebook keeps a month per file, a day per key; the text, and the
// categories ("Tags" for keywords; our bookmark as a category of its own)
// whose entries are names with an empty value.
std::vector<std::pair<std::string, std::string>> RedNotebook(
    const std::vector<OpenEntry>& entries) {
    std::map<std::string, std::string> months;
    for (const OpenEntry& e : entries) {
        std::string& month = months[IsoDate(e.date).substr(0, 7) + ".txt"];
        month += std::to_string(e.date.Day()) + ":\n";
        if (!e.bookmark.empty()) {
            month += "  Bookmark: {" + YamlQuote(Out(e.bookmark)) + ": null}\n";
        }
        if (!e.keywords.empty()) {
            month += "  Tags: {";
            for (std::size_t i = 0; i < e.keywords.size(); ++i) {
                month += (i == 0 ? "" : ", ") + YamlQuote(Out(e.keywords[i])) + ": null";
            }
            month += "}\n";
        }
        month += "  text: " + YamlQuote(Out(e.text)) + "\n";
    }
    return {months.begin(), months.end()};
}

}  // namespace

Result<std::vector<OpenEntry>> ReadEntriesForExport(platform::FileSystem& files,
                                                    const DiaryRef& diary,
                                                    const DetailFiles& details, const Date& from,
                                                    const Date& to) {
    platform::NoProgress none;
    return ReadEntriesForExport(files, diary, details, from, to, none);
}

Result<std::vector<OpenEntry>> ReadEntriesForExport(platform::FileSystem& files,
                                                    const DiaryRef& diary,
                                                    const DetailFiles& details, const Date& from,
                                                    const Date& to, platform::Progress& progress) {
    const DetailLists lists = ReadDetailFiles(files, details, diary.seal.get());
    // An export without the bookmarks or keywords it should hold would lose
    // them without a word: a damaged list stops it, as it stops the details.
    if (lists.damage) return Status::Failure({}, platform::FileError::Damaged, *lists.damage);
    const std::map<Date, EntryDetails> byDate = DetailsByDate(lists);
    std::vector<OpenEntry> entries;
    progress.Start(2, static_cast<int>(std::clamp<long>(diary.lastRecord, 2, 0x7FFFFFFF)), 2);
    Status walked = ForEachEntry(files, diary, [&](EntryRecord& record) -> Status {
        progress.Step(static_cast<int>(record.record));
        if (progress.CancelRequested()) return Status::Cancel();
        std::optional<Date> date = Date::Parse(record.head.date);
        if (!date || *date < from || to < *date) return Status::Success();
        OpenEntry e;
        e.date = *date;
        // Trimmed where it lies: a copy of every text was a second pass
        // over the whole diary.
        const std::string_view kept = TrimView(record.text);
        const auto lead = static_cast<std::size_t>(kept.data() - record.text.data());
        record.text.resize(lead + kept.size());
        record.text.erase(0, lead);
        e.text = std::move(record.text);
        // A sealed entry counts as enciphered: an import elsewhere keeps it
        // hidden rather than plain.
        e.enciphered = record.head.enciphered || record.head.sealed;
        auto d = byDate.find(*date);
        if (d != byDate.end()) {
            e.bookmark = d->second.bookmark;
            e.keywords = d->second.keywords;
        }
        entries.push_back(std::move(e));
        return Status::Success();
    });
    if (!walked.Ok()) return walked;
    return entries;
}

std::vector<std::pair<std::string, std::string>> RenderOpenExport(
    OpenFormat format, const OpenDiary& diary, const std::vector<OpenEntry>& entries) {
    // Moved in, not listed in braces: a braced list would copy each whole
    // document once more.
    std::vector<std::pair<std::string, std::string>> one(1);
    switch (format) {
        case OpenFormat::Markdown:
            one[0].second = Markdown(diary, entries);
            return one;
        case OpenFormat::Json:
            one[0].second = Json(diary, entries);
            return one;
        case OpenFormat::Html:
            one[0].second = Html(diary, entries);
            return one;
        case OpenFormat::Text:
            one[0].second = PlainText(diary, entries);
            return one;
        case OpenFormat::RedNotebook:
            return RedNotebook(entries);
        case OpenFormat::Jrnl:
        case OpenFormat::DayOne:
            break;
    }
    return {};
}

Status WriteOpenExport(platform::FileSystem& files, const std::string& path,
                       const std::vector<std::pair<std::string, std::string>>& documents) {
    using platform::FileError;
    for (const auto& [name, content] : documents) {
        const std::string target = name.empty() ? path : WithSlash(path) + name;
        const std::string temporary = target + ".part";
        std::unique_ptr<platform::ByteFile> file;
        FileError e = files.Open(temporary, platform::OpenMode::CreateTruncate, file);
        if (e == FileError::None) e = file->WriteAt(0, content.data(), content.size());
        e = CloseKeepingFirst(file, e);
        if (e == FileError::None) e = files.Rename(temporary, target);
        if (e != FileError::None) {
            (void)files.Remove(temporary);
            return Status::Failure(
                {}, e, NumberedError(formats_text::CannotWrite(target), platform::ErrorNumber(e)));
        }
    }
    return Status::Success();
}

}  // namespace core
