/*
 * Turns documents of several journal formats into diary entries and brings those entries into a
 * diary, in two separate stages. ReadOpenSource fetches the bytes of one file and passes them to
 * ParseOpenSource, or walks a directory of month files itself. The parser of each format sends its
 * entries through a Builder, which converts, checks and collects them; its Finish must run last,
 * because it leaves one entry per date, in date order. A parser that gives up fills the shared
 * Problem and returns false, and the caller turns that into one refusal message. ImportOpenSource
 * takes the finished source, settles limits, bookmarks and keywords in memory, then rebuilds the
 * diary, and writes the detail files last.
 */
#include "core/formats/open_import.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "core/common/cp1252.h"
#include "core/common/text.h"
#include "core/formats/json.h"
#include "core/formats/messages.h"
#include "core/formats/notation.h"
#include "core/formats/utf8.h"
#include "core/formats/yaml_text.h"
#include "core/storage/diary_file.h"
#include "core/storage/save_entry.h"

namespace core {

namespace {

namespace text = formats_text;

// The refusal of one source, naming it; each parser fills `where` and `why`.
struct Problem {
    // The place within the source. For month files it comes in already holding the file name, such
    // as "2026-12.txt, ", and the parser appends the line to it.
    std::string where;
    std::string why;
};

// Gathers the entries of one source and turns its texts into stored ones.
class Builder {
  public:
    // Only a reference is kept, so the OpenSource must outlive the Builder. Entries land in it
    // directly, before Finish has sorted and joined them.
    explicit Builder(OpenSource& out) : out_(out) {}

    // A UTF-8 text as stored: characters Windows-1252 lacks in the
    // notation, line breaks CR LF.
    bool Stored(std::string_view utf8, std::string& stored) {
        // One `kept` serves the whole source, so the characters kept in notation are gathered
        // across all its texts, not per entry.
        std::optional<std::string> s = ToStoredKeeping(utf8, out_.kept);
        if (!s) return false;
        // Line ends are brought to LF first, so that a CR LF already in the text does not get a
        // second CR and mixed line ends come out alike.
        stored = ToCrLf(ToLf(*s));
        return true;
    }

    // Checks what an entry may hold; false with `why` set.
    static bool Fits(OpenEntry& e, std::string& why) {
        // The entry is changed as well as checked: text and bookmark are trimmed in place before
        // they are measured, so blanks around them never count towards a limit. The limits apply
        // to stored text, one byte per character, so Stored has to run before this.
        e.text = Trim(e.text);
        if (!EntryTextFits(e.text)) {
            why = "the text is longer than an entry holds (" + std::to_string(kMaxEntryText) +
                  " characters)";
            return false;
        }
        e.bookmark = Trim(e.bookmark);
        if (e.bookmark.size() > kMaxBookmarkChars) {
            why = "the bookmark is longer than 35 characters";
            return false;
        }
        // Trim has already taken the line breaks at either end, so what is found here lies inside
        // the bookmark.
        if (e.bookmark.find_first_of("\r\n") != std::string::npos) {
            why = "the bookmark holds a line break";
            return false;
        }
        std::vector<std::string> keywords;
        // The cleaned keywords go into a list of their own, which replaces the entry's list only
        // once every check has passed.
        for (const std::string& k : e.keywords) {
            const std::string word = Trim(k);
            if (word.empty()) continue;
            // `word` is Windows-1252, so its size is its number of characters; it is turned back
            // into UTF-8 only for the message.
            if (word.size() > kMaxKeywordChars) {
                why = "the keyword \"" + Cp1252ToUtf8(word) + "\" is longer than 20 characters";
                return false;
            }
            if (word.find_first_of(" \t\r\n") != std::string::npos) {
                why = "the keyword \"" + Cp1252ToUtf8(word) + "\" holds a blank";
                return false;
            }
            // Keywords differing only in case count as one and the first spelling stays: "Work",
            // "work" leaves "Work".
            if (std::none_of(keywords.begin(), keywords.end(),
                             [&](const std::string& x) { return EqualsNoCase(x, word); })) {
                keywords.push_back(word);
            }
        }
        // Counted after empty and repeated keywords are gone, so eleven keywords of which two are
        // equal still pass.
        if (keywords.size() > kMaxKeywords) {
            why = "more than ten keywords";
            return false;
        }
        e.keywords = std::move(keywords);
        return true;
    }

    void Add(OpenEntry e) { out_.entries.push_back(std::move(e)); }

    // Dates in order; entries of one day joined as the merge rule joins them.
    bool Finish(Problem& problem) {
        auto& list = out_.entries;
        // The sort has to be stable: entries of one date keep the order in which they were added,
        // and their texts are joined in that order below.
        std::stable_sort(list.begin(), list.end(),
                         [](const OpenEntry& a, const OpenEntry& b) { return a.date < b.date; });
        std::vector<OpenEntry> joined;
        for (OpenEntry& e : list) {
            // After the sort equal dates are neighbours, so comparing with the last joined entry
            // is enough.
            if (!joined.empty() && joined.back().date == e.date) {
                OpenEntry& day = joined.back();
                // A text that already occurs within the day's text is not added again. An empty
                // text is found in any string, so it adds no blank paragraph either.
                if (day.text.find(e.text) == std::string::npos) {
                    day.text += "\r\n\r\n" + e.text;
                }
                // The first bookmark that is not empty stands for the day; later ones do not
                // replace it.
                if (day.bookmark.empty()) day.bookmark = e.bookmark;
                day.keywords.insert(day.keywords.end(), e.keywords.begin(), e.keywords.end());
                // One enciphered entry makes the whole joined day enciphered.
                day.enciphered = day.enciphered || e.enciphered;
                day.cipherGiven = day.cipherGiven || e.cipherGiven;
                // Each part passed on its own, but together they may exceed a limit, so the day is
                // checked again. The same call also removes keywords that the parts had in common.
                // The place given is the date, as the day may come from several lines.
                if (!Fits(day, problem.why)) {
                    problem.where = IsoDate(day.date);
                    return false;
                }
            } else {
                joined.push_back(std::move(e));
            }
        }
        list = std::move(joined);
        return true;
    }

  private:
    OpenSource& out_;
};

// Lines of a text, without their line ends.
std::vector<std::string_view> Lines(std::string_view text) {
    // The views point into `text`, which must stay alive and unchanged while they are used.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // With "<=" the rest after the last line feed is taken too, even when it is empty. "a\n\nb\n"
    // gives "a", "", "b" and a final "", and that last one is dropped after the loop; the blank
    // line in the middle stays.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// An empty line counts as blank, since nothing other than a blank or tab is found in it.
bool Blank(std::string_view line) { return line.find_first_not_of(" \t") == std::string::npos; }

// Markdown (headed) or plain text: an entry begins at each line that is a
// dated heading; in Markdown a heading is "#" to "######" and a blank.
bool ParseDated(std::string_view doc, bool markdown, const std::string& pattern, Builder& b,
                Problem& problem) {
    if (!utf8::IsValid(doc)) {
        std::size_t pos = 0;
        char32_t cp = 0;
        while (utf8::Next(doc, pos, cp)) {
        }
        problem.where = text::AtLine(
            static_cast<int>(std::count(doc.begin(), doc.begin() + static_cast<long>(pos), '\n')) +
            1);
        problem.why = "the text is not UTF-8";
        return false;
    }
    // A byte order mark would stand before the "#" or the date of the first line and keep it from
    // being recognised as a heading.
    if (doc.substr(0, 3) == "\xEF\xBB\xBF") doc.remove_prefix(3);
    const std::vector<std::string_view> lines = Lines(doc);
    // The state of the entry being read: `current` is empty until the first dated heading, `body`
    // gathers views of its text lines, and `currentLine` is its heading's line for messages.
    std::optional<OpenEntry> current;
    std::vector<std::string_view> body;
    int currentLine = 0;
    bool inDetails = false;
    // Finishes the entry being read, if there is one, and empties `body` for the next. It runs at
    // every dated heading and once after the last line; without that last call the final entry
    // would be lost.
    auto close = [&]() {
        if (!current) return true;
        while (!body.empty() && Blank(body.back())) body.pop_back();
        std::size_t first = 0;
        while (first < body.size() && Blank(body[first])) ++first;
        std::string utf8;
        // Lines are put together with plain LF here; Stored makes them CR LF. Blank lines at both
        // ends are already left out, those between paragraphs remain.
        for (std::size_t i = first; i < body.size(); ++i) {
            if (i > first) utf8 += '\n';
            utf8 += body[i];
        }
        (void)b.Stored(utf8, current->text);
        if (!Builder::Fits(*current, problem.why)) {
            // The entry is named by the line of its heading, as its text may run over many lines.
            problem.where = text::AtLine(currentLine);
            return false;
        }
        b.Add(std::move(*current));
        current.reset();
        body.clear();
        return true;
    };
    int seen = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        const int lineNumber = static_cast<int>(n) + 1;
        std::optional<Date> date;
        bool heading = false;
        if (markdown) {
            // Counting goes on to seven so that a line with too many hashes can be told apart:
            // "####### x" gives 7 and fails the test for at most 6, where stopping at 6 would look
            // at the wrong character next.
            std::size_t hashes = 0;
            while (hashes < line.size() && hashes < 7 && line[hashes] == '#') ++hashes;
            // The blank is required, so "#word" is ordinary text and not a heading.
            if (hashes >= 1 && hashes <= 6 && hashes < line.size() && line[hashes] == ' ') {
                heading = true;
                // A heading without a date starts no entry. Inside an entry it becomes part of the
                // text, so subheadings survive.
                date = ParseHeadingDate(line.substr(hashes + 1), pattern);
            }
        } else {
            date = ParseHeadingDate(line, pattern);
        }
        if (date) {
            // The previous entry must be closed before `current` is replaced, since its text is
            // still only in `body`.
            if (!close()) return false;
            current = OpenEntry{};
            current->date = *date;
            currentLine = lineNumber;
            // Bookmark and keyword lines are looked for in Markdown alone; in plain text every
            // line after the heading belongs to the text.
            inDetails = markdown;
            ++seen;
            continue;
        }
        if (!current) {
            // Before the first entry only a title or blank lines.
            if (Blank(line) || heading) continue;
            // In plain text `heading` is never set, so there even a title line before the first
            // date is refused.
            problem.where = text::AtLine(lineNumber);
            problem.why = "text before the first dated heading";
            return false;
        }
        if (inDetails) {
            constexpr std::string_view kBookmark = "**Bookmark:** ";
            constexpr std::string_view kKeywords = "**Keywords:** ";
            // Blank lines between the heading and the details, or between the details, are passed
            // over without ending the search for details.
            if (Blank(line) && body.empty()) continue;
            if (line.substr(0, kBookmark.size()) == kBookmark) {
                (void)b.Stored(line.substr(kBookmark.size()), current->bookmark);
                continue;
            }
            if (line.substr(0, kKeywords.size()) == kKeywords) {
                std::string words;
                (void)b.Stored(line.substr(kKeywords.size()), words);
                // Splits at single blanks. A run of blanks gives end == at and adds nothing: "a
                // b" yields "a" and "b". After the last word find gives npos, which min turns into
                // the length of the text.
                std::size_t at = 0;
                while (at < words.size()) {
                    const std::size_t end = std::min(words.find(' ', at), words.size());
                    if (end > at) current->keywords.push_back(words.substr(at, end - at));
                    at = end + 1;
                }
                continue;
            }
            // The first line that is neither blank nor a detail ends the details for good, so a
            // line beginning "**Bookmark:** " further down stays in the text.
            inDetails = false;
        }
        body.push_back(line);
    }
    if (!close()) return false;
    // Reached by a document that is empty or holds only blank lines and undated headings; any
    // other text would have been refused in the loop.
    if (seen == 0) {
        problem.where = text::AtLine(1);
        problem.why = "no dated heading";
        return false;
    }
    return true;
}

// A member that must be a string, when present; `want` says it must be.
bool StringMember(const json::Value& object, std::string_view name, bool want, std::string& value,
                  std::string& why) {
    // An absent member leaves `value` as it was, which callers rely on for an empty default. A
    // member that is present but null is refused, even an optional one.
    const json::Value* v = object.Find(name);
    if (v == nullptr) {
        if (!want) return true;
        why = "no \"" + std::string(name) + "\"";
        return false;
    }
    if (!v->Is(json::Value::Kind::String)) {
        why = "\"" + std::string(name) + "\" is not a string";
        return false;
    }
    value = v->text;
    return true;
}

// Appends the strings of a list member to `values`. Unlike StringMember it takes null as absent,
// and both leave the list without additions. One item that is not a string refuses the whole list.
bool StringsMember(const json::Value& object, std::string_view name,
                   std::vector<std::string>& values, std::string& why) {
    const json::Value* v = object.Find(name);
    if (v == nullptr || v->Is(json::Value::Kind::Null)) return true;
    if (!v->Is(json::Value::Kind::Array)) {
        why = "\"" + std::string(name) + "\" is not a list";
        return false;
    }
    for (const json::Value& item : v->items) {
        if (!item.Is(json::Value::Kind::String)) {
            why = "\"" + std::string(name) + "\" holds something other than text";
            return false;
        }
        values.push_back(item.text);
    }
    return true;
}

// The pointer returned leads into `root` and is valid only as long as that is. On null, `why` is
// set and the caller supplies the place.
const json::Value* EntriesOf(const json::Value& root, std::string& why) {
    const json::Value* entries = root.Find("entries");
    if (entries == nullptr || !entries->Is(json::Value::Kind::Array)) {
        why = "no list of \"entries\"";
        return nullptr;
    }
    return entries;
}

// One entry of a journal that keeps several a day, each with its time.
struct Timed {
    Date date;
    std::string time;  // "HH:MM"
    std::string text;  // UTF-8
    std::vector<std::string> tags;
    // The place in the "entries" list, counted from 1. It is kept with the entry because AddTimed
    // sorts the list, after which the index no longer tells where the entry stood in the document.
    std::size_t number = 0;
    int line = 0;
};

// Hands each object of an export's "entries" list to `take`, with
// problem.where naming it; false at the first that is no object or that
// `take` refuses.
template <typename Take>
bool EachEntryObject(const json::Value& root, Problem& problem, Take take) {
    const json::Value* entries = EntriesOf(root, problem.why);
    if (entries == nullptr) {
        problem.where = text::AtLine(root.line);
        return false;
    }
    std::size_t n = 0;
    for (const json::Value& item : entries->items) {
        ++n;
        // Set before anything of the item is looked at, so `take` needs to fill in only `why` when
        // it refuses.
        problem.where = text::AtEntry(n) + ", " + text::AtLine(item.line);
        if (!item.Is(json::Value::Kind::Object)) {
            problem.why = "not an object";
            return false;
        }
        if (!take(item, n)) return false;
    }
    return true;
}

// Our own JSON export.
bool ParseOurJson(const json::Value& root, Builder& b, Problem& problem) {
    // Tested before the entries, because other formats also have a list of "entries" and would
    // otherwise fail later with a less telling message.
    const json::Value* format = root.Find("format");
    if (format == nullptr || !format->Is(json::Value::Kind::String) ||
        format->text != "quillmark") {
        problem.where = text::AtLine(root.line);
        problem.why = "not a Quillmark export (\"format\": \"quillmark\" is missing)";
        return false;
    }
    return EachEntryObject(root, problem, [&](const json::Value& item, std::size_t) {
        std::string date, body, bookmark;
        std::vector<std::string> keywords;
        if (!StringMember(item, "date", true, date, problem.why) ||
            !StringMember(item, "text", true, body, problem.why) ||
            !StringMember(item, "bookmark", false, bookmark, problem.why) ||
            !StringsMember(item, "keywords", keywords, problem.why)) {
            return false;
        }
        OpenEntry e;
        std::optional<Date> d = ParseIsoDate(date);
        if (!d) {
            problem.why = "\"" + date + "\" is not a date yyyy-mm-dd";
            return false;
        }
        e.date = *d;
        // cipherGiven tells an explicit false from a missing member: ImportOpenSource follows the
        // entry's own value when there is one and uses its default otherwise.
        if (const json::Value* c = item.Find("enciphered")) {
            if (!c->Is(json::Value::Kind::Bool)) {
                problem.why = "\"enciphered\" is not true or false";
                return false;
            }
            e.enciphered = c->boolean;
            e.cipherGiven = true;
        }
        (void)b.Stored(body, e.text);
        (void)b.Stored(bookmark, e.bookmark);
        for (const std::string& k : keywords) {
            std::string stored;
            (void)b.Stored(k, stored);
            e.keywords.push_back(stored);
        }
        if (!Builder::Fits(e, problem.why)) return false;
        b.Add(std::move(e));
        return true;
    });
}

// jrnl's and Day One's entries, joined per day in time order, each with its
// time when a day has several.
bool AddTimed(std::vector<Timed>& all, Builder& b, Problem& problem) {
    // Times compare correctly as strings because both digits of the hour are present: "09:30"
    // comes before "14:05". An entry without a time is empty here and so comes first in its day.
    std::stable_sort(all.begin(), all.end(), [](const Timed& x, const Timed& y) {
        return x.date < y.date || (x.date == y.date && x.time < y.time);
    });
    // Each round takes the run [i, j) of one date and makes one entry of it. Texts "A" at 09:30
    // and "B" at 14:05 become "09:30\nA\n\n14:05\nB"; a day with a single entry gets its text
    // alone.
    for (std::size_t i = 0; i < all.size();) {
        std::size_t j = i;
        while (j < all.size() && all[j].date == all[i].date) ++j;
        std::string utf8;
        std::vector<std::string> tags;
        for (std::size_t k = i; k < j; ++k) {
            if (k > i) utf8 += "\n\n";
            if (j - i > 1 && !all[k].time.empty()) utf8 += all[k].time + "\n";
            utf8 += all[k].text;
            // Tags of all the day's entries are put together unfiltered; Fits drops the repeated
            // ones before it counts them.
            tags.insert(tags.end(), all[k].tags.begin(), all[k].tags.end());
        }
        OpenEntry e;
        e.date = all[i].date;
        (void)b.Stored(utf8, e.text);
        for (const std::string& t : tags) {
            std::string stored;
            (void)b.Stored(t, stored);
            e.keywords.push_back(stored);
        }
        if (!Builder::Fits(e, problem.why)) {
            // A joined day is named by the earliest of its entries, which the sort has put at `i`.
            problem.where = text::AtEntry(all[i].number) + ", " + text::AtLine(all[i].line);
            return false;
        }
        b.Add(std::move(e));
        i = j;
    }
    return true;
}

// A tag as a keyword: jrnl marks its tags with "@" (or "#").
std::string TagWord(std::string tag) {
    // Takes off one mark only: "@work" becomes "work", "##x" becomes "#x".
    if (!tag.empty() && (tag[0] == '@' || tag[0] == '#')) tag.erase(0, 1);
    return tag;
}

// "HH:MM" and nothing else.
bool IsTime(std::string_view t) {
    // The length is tested first, so that the fixed positions exist. The casts are needed because
    // isdigit is undefined for negative char values.
    return t.size() == 5 && t[2] == ':' && std::isdigit(static_cast<unsigned char>(t[0])) &&
           std::isdigit(static_cast<unsigned char>(t[1])) &&
           std::isdigit(static_cast<unsigned char>(t[3])) &&
           std::isdigit(static_cast<unsigned char>(t[4]));
}

bool ParseJrnl(const json::Value& root, Builder& b, Problem& problem) {
    // Entries are gathered first and joined afterwards, as those of one day need not stand
    // together or in time order in the document.
    std::vector<Timed> all;
    const bool taken = EachEntryObject(root, problem, [&](const json::Value& item, std::size_t n) {
        Timed t;
        std::string date, title, body;
        if (!StringMember(item, "date", true, date, problem.why) ||
            !StringMember(item, "time", false, t.time, problem.why) ||
            !StringMember(item, "title", true, title, problem.why) ||
            !StringMember(item, "body", false, body, problem.why) ||
            !StringsMember(item, "tags", t.tags, problem.why)) {
            return false;
        }
        std::optional<Date> d = ParseIsoDate(date);
        if (!d) {
            problem.why = "\"" + date + "\" is not a date yyyy-mm-dd";
            return false;
        }
        if (!t.time.empty() && !IsTime(t.time)) {
            problem.why = "\"" + t.time + "\" is not a time HH:MM";
            return false;
        }
        t.date = *d;
        // jrnl splits the first sentence off as the title; the body goes on
        // after it, with its own leading break or blank when it has one.
        t.text = title;
        // A blank is put in only when the body brings no separator: "Rain." and "Cold too." give
        // "Rain. Cold too.", while a body beginning with a line break is appended as it is.
        if (!body.empty()) {
            if (body[0] != '\n' && body[0] != ' ') t.text += ' ';
            t.text += body;
        }
        for (std::string& tag : t.tags) tag = TagWord(tag);
        t.number = n;
        t.line = item.line;
        all.push_back(std::move(t));
        return true;
    });
    // AddTimed runs only when every object was accepted, so a refused document has added no
    // entries to the Builder.
    return taken && AddTimed(all, b, problem);
}

bool ParseDayOne(const json::Value& root, Builder& b, Problem& problem) {
    std::vector<Timed> all;
    const bool taken = EachEntryObject(root, problem, [&](const json::Value& item, std::size_t n) {
        Timed t;
        std::string created;
        if (!StringMember(item, "creationDate", true, created, problem.why) ||
            !StringMember(item, "text", false, t.text, problem.why) ||
            !StringsMember(item, "tags", t.tags, problem.why)) {
            return false;
        }
        // "2026-12-01T09:30:00Z": the day and time as Day One wrote them.
        std::optional<Date> d = ParseIsoDate(std::string_view(created).substr(0, 10));
        // The order of the tests matters: the length comes before position 10 and the time at 11
        // to 15 are read. "2026-12-01T09:30" has exactly the 16 characters needed; seconds and
        // zone after them are neither checked nor used.
        if (!d || created.size() < 16 || created[10] != 'T' || !IsTime(created.substr(11, 5))) {
            problem.why = "\"" + created + "\" is not a date and time yyyy-mm-ddThh:mm";
            return false;
        }
        t.date = *d;
        t.time = created.substr(11, 5);
        for (std::string& tag : t.tags) tag = TagWord(tag);
        t.number = n;
        t.line = item.line;
        all.push_back(std::move(t));
        return true;
    });
    return taken && AddTimed(all, b, problem);
}

// One month file of a RedNotebook data directory: days with their text and
// categories. Tags become keywords, our "Bookmark" category the bookmark;
// any other category is kept as a line "Category: entry, entry" after the
// text, so that nothing of the day is left behind.
bool ParseRedNotebookMonth(std::string_view doc, int year, unsigned month, Builder& b,
                           Problem& problem) {
    json::ParseError error;
    std::optional<json::Value> root = ReadYaml(doc, error);
    if (!root) {
        // Added to the file name that the caller put in `where`, so the message names both file
        // and line.
        problem.where += text::AtLine(error.line);
        problem.why = error.what;
        return false;
    }
    // An empty month file is accepted and adds nothing.
    if (root->Is(json::Value::Kind::Null)) return true;
    // A copy of the file name part, since `where` is written anew for each day and would otherwise
    // grow with every one.
    const std::string where = problem.where;
    if (!root->Is(json::Value::Kind::Object)) {
        problem.where = where + text::AtLine(root->line);
        problem.why = "not a mapping of days";
        return false;
    }
    for (const auto& [key, day] : root->members) {
        problem.where = where + text::AtLine(day.line);
        int number = 0;
        // Length and digits are tested before stoi, which would throw on text without digits. "7"
        // and "07" both give 7; "007" is refused for its length.
        if (key.empty() || key.size() > 2 ||
            key.find_first_not_of("0123456789") != std::string::npos ||
            (number = std::stoi(key)) < 1 || number > 31) {
            problem.why = "\"" + key + "\" is not a day of the month";
            return false;
        }
        const Date date(year, month, static_cast<unsigned>(number));
        // The range test above lets 30 through for every month; February 30 is caught here.
        if (!date.Ymd().ok()) {
            problem.why = "the month has no day " + key;
            return false;
        }
        if (day.Is(json::Value::Kind::Null)) continue;
        if (!day.Is(json::Value::Kind::Object)) {
            problem.why = "the day is not a mapping";
            return false;
        }
        std::string utf8;
        // Collects the lines of the remaining categories apart from the text, because "text" may
        // come at any position among the members.
        std::string others;
        OpenEntry e;
        e.date = date;
        for (const auto& [name, value] : day.members) {
            if (name == "text") {
                if (value.Is(json::Value::Kind::String)) {
                    utf8 = value.text;
                } else if (!value.Is(json::Value::Kind::Null)) {
                    problem.why = "the text is not a text";
                    return false;
                }
                continue;
            }
            // Brings the shapes a category can have to one list: the keys of a mapping, the items
            // of a list, or a single string.
            std::vector<std::string> entries;
            if (value.Is(json::Value::Kind::Object)) {
                for (const auto& member : value.members) entries.push_back(member.first);
            } else if (value.Is(json::Value::Kind::Array)) {
                for (const json::Value& item : value.items) entries.push_back(item.text);
            } else if (value.Is(json::Value::Kind::String)) {
                entries.push_back(value.text);
            }
            // RedNotebook keeps a tag as a category without entries (and,
            // in its older files, as an entry of the category "Tags").
            if (value.Is(json::Value::Kind::Null)) {
                std::string stored;
                (void)b.Stored(name, stored);
                e.keywords.push_back(stored);
            } else if (name == "Tags") {
                for (const std::string& tag : entries) {
                    std::string stored;
                    (void)b.Stored(tag, stored);  // the reader took only UTF-8
                    e.keywords.push_back(stored);
                }
            } else if (name == "Bookmark" && entries.size() == 1) {
                (void)b.Stored(entries[0], e.bookmark);
            } else if (!entries.empty()) {
                // A "Bookmark" category with several entries also ends up here and is kept as
                // text, since an entry holds only one bookmark.
                others += "\n" + name + ": ";
                for (std::size_t i = 0; i < entries.size(); ++i) {
                    others += (i == 0 ? "" : ", ") + entries[i];
                }
            }
        }
        while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == ' ')) utf8.pop_back();
        // `others` begins with a line break. After a text one more is added, giving "Walk\n\nFood:
        // tea, rice"; without a text the leading one is cut off, giving "Food: tea, rice".
        if (!others.empty()) utf8 += (utf8.empty() ? others.substr(1) : "\n" + others);
        // A day that holds nothing makes no entry, so that no empty entry is imported for it.
        if (utf8.empty() && e.keywords.empty() && e.bookmark.empty()) continue;
        (void)b.Stored(utf8, e.text);
        if (!Builder::Fits(e, problem.why)) return false;
        b.Add(std::move(e));
    }
    return true;
}

platform::FileError ReadWhole(platform::FileSystem& files, const std::string& path,
                              std::string& document) {
    std::unique_ptr<platform::ByteFile> file;
    platform::FileError e = files.Open(path, platform::OpenMode::Read, file);
    std::uint64_t size = 0;
    // Each step runs only if the one before succeeded, and `e` holds the first error on the way to
    // the close.
    if (e == platform::FileError::None) e = file->Size(size);
    if (e == platform::FileError::None) {
        document.resize(static_cast<std::size_t>(size));
        std::size_t got = 0;
        e = file->ReadAt(0, document.data(), document.size(), got);
        // Cut to the bytes actually read, which may be fewer than the size reported; otherwise
        // zero bytes would follow the content.
        document.resize(got);
    }
    return CloseKeepingFirst(file, e);
}

// "YYYY-MM.txt": the year and month; false for any other name.
bool MonthFileName(const std::string& name, int& year, unsigned& month) {
    // Four digits, a dash, two digits and ".txt" make 11 characters. With the length settled
    // first, the positions used below all exist.
    if (name.size() != 11 || name[4] != '-' || name.substr(7) != ".txt") return false;
    // Position 4, the dash, is left out. Digits at all the others mean that stoi below cannot
    // fail.
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u}) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    }
    year = std::stoi(name.substr(0, 4));
    month = static_cast<unsigned>(std::stoi(name.substr(5, 2)));
    // A name such as "2026-13.txt" is thus no month file, and the caller passes over it instead of
    // refusing the directory.
    return month >= 1 && month <= 12;
}

std::string FormatWord(OpenFormat format) {
    switch (format) {
        case OpenFormat::Markdown:
            return "Markdown";
        case OpenFormat::Json:
            return "Quillmark JSON";
        case OpenFormat::Text:
            return "dated text";
        case OpenFormat::RedNotebook:
            return "RedNotebook";
        case OpenFormat::Jrnl:
            return "jrnl JSON";
        case OpenFormat::DayOne:
            return "Day One JSON";
        case OpenFormat::Html:
            break;
    }
    // Reached only by formats without a wording of their own above.
    return std::string(NameOf(format));
}

}  // namespace

Result<OpenSource> ParseOpenSource(OpenFormat format, std::string_view document,
                                   const std::string& pathForMessages,
                                   const std::string& datePattern) {
    OpenSource source;
    Builder b(source);
    Problem problem;
    // Stays false unless a parser succeeds, so a branch that only fills `problem` goes straight to
    // the refusal at the end.
    bool ok = false;
    switch (format) {
        case OpenFormat::Markdown:
        case OpenFormat::Text:
            ok = ParseDated(document, format == OpenFormat::Markdown, datePattern, b, problem);
            break;
        case OpenFormat::Json:
        case OpenFormat::Jrnl:
        case OpenFormat::DayOne: {
            // The three JSON formats share the parsing and the test for an object, so their own
            // parsers can look for members at once.
            json::ParseError error;
            std::optional<json::Value> root = json::Parse(document, error);
            if (!root) {
                problem.where = text::AtLine(error.line);
                problem.why = error.what;
            } else if (!root->Is(json::Value::Kind::Object)) {
                problem.where = text::AtLine(root->line);
                problem.why = "the document is not an object";
            } else if (format == OpenFormat::Json) {
                ok = ParseOurJson(*root, b, problem);
            } else if (format == OpenFormat::Jrnl) {
                ok = ParseJrnl(*root, b, problem);
            } else {
                ok = ParseDayOne(*root, b, problem);
            }
            break;
        }
        case OpenFormat::RedNotebook:
        case OpenFormat::Html:
            // RedNotebook is refused here because it is a directory and not one document;
            // ReadOpenSource handles it without coming through this function.
            problem.where = text::AtLine(1);
            problem.why = "not a format that can be imported";
            break;
    }
    // Runs only on a complete source, and may itself refuse, when entries of one day do not fit
    // together.
    if (ok) ok = b.Finish(problem);
    if (!ok) {
        return Status::Refusal(
            {}, text::Refusal(text::NotOfFormat(pathForMessages, FormatWord(format), problem.where,
                                                problem.why)));
    }
    return source;
}

Result<OpenSource> ReadOpenSource(platform::FileSystem& files, OpenFormat format,
                                  const std::string& path, const std::string& datePattern) {
    // File errors become a Failure carrying the error, while content that cannot be taken becomes
    // a Refusal; callers can tell the two apart.
    auto cannotRead = [&](const std::string& what, platform::FileError e) {
        return Status::Failure({}, e,
                               NumberedError(text::CannotRead(what), platform::ErrorNumber(e)));
    };
    if (format != OpenFormat::RedNotebook) {
        std::string document;
        platform::FileError e = ReadWhole(files, path, document);
        if (e != platform::FileError::None) return cannotRead(path, e);
        return ParseOpenSource(format, document, path, datePattern);
    }
    auto refuse = [&](const Problem& problem) {
        return Status::Refusal({}, text::Refusal(text::NotOfFormat(path, FormatWord(format),
                                                                   problem.where, problem.why)));
    };
    if (!files.IsDirectory(path)) {
        return refuse(Problem{"the path", "it is not a directory"});
    }
    std::vector<std::pair<std::string, std::pair<int, unsigned>>> months;
    // Files with other names are left alone, so further text files in the directory do no harm as
    // long as one month file is there.
    for (const std::string& name : files.List(path, ".txt")) {
        int year = 0;
        unsigned month = 0;
        if (MonthFileName(name, year, month)) months.push_back({name, {year, month}});
    }
    if (months.empty()) return refuse(Problem{"the directory", "no month file YYYY-MM.txt"});
    // Pairs compare by name first, and with zero-padded names that is also the order of time.
    // Months are therefore read, and the first problem reported, in that order whatever order the
    // listing has.
    std::sort(months.begin(), months.end());
    OpenSource source;
    // One Builder spans all the months, so that their entries end up in one source and Finish
    // orders them as a whole.
    Builder b(source);
    Problem problem;
    for (const auto& [name, ym] : months) {
        const std::string filePath = WithSlash(path) + name;
        std::string document;
        platform::FileError e = ReadWhole(files, filePath, document);
        if (e != platform::FileError::None) return cannotRead(filePath, e);
        // Set anew for every file, with the separator included, because the parser appends the
        // line directly.
        problem.where = name + ", ";
        if (!ParseRedNotebookMonth(document, ym.first, ym.second, b, problem))
            return refuse(problem);
    }
    if (!b.Finish(problem)) return refuse(problem);
    return source;
}

Result<ImportDone> ImportOpenSource(platform::FileSystem& files, const DiaryRef& diary,
                                    const std::string& header, std::string_view table,
                                    const std::string& storageDir, const DetailFiles& details,
                                    const OpenSource& source, bool merge, bool encryptByDefault,
                                    platform::Progress& progress) {
    // Read before the diary is touched: a damaged detail file stops the import while nothing has
    // been changed.
    DetailLists lists = ReadDetailFiles(files, details);
    if (lists.damage) return Status::Failure({}, platform::FileError::Damaged, *lists.damage);

    std::vector<PlainEntry> plain;
    plain.reserve(source.entries.size());
    for (const OpenEntry& e : source.entries) {
        // Whether the entry is to be enciphered is settled here: its own setting when the source
        // gave one, otherwise the default.
        plain.push_back(
            PlainEntry{e.date.ToStored(), e.text, e.cipherGiven ? e.enciphered : encryptByDefault});
    }
    ImportOptions options;
    options.merge = merge;
    auto measure = MeasureImport(files, diary, plain, options);
    if (!measure.Ok()) return measure.status();
    // All texts are measured before any is written; the message names the first date that would
    // grow too long.
    if (!measure->tooLong.empty()) {
        return Status::Refusal({}, text::Refusal(text::TooLongTogether(measure->tooLong.front())));
    }
    // Dates the diary already has take no new record. Ten entries of which three fall on such
    // dates need seven; with lastRecord at 99995 that makes 100002 and is refused.
    const long newEntries = static_cast<long>(plain.size() - measure->sameDates.size());
    if (diary.lastRecord + newEntries > 99999) {
        return Status::Refusal({}, text::Refusal(text::TooManyEntries()));
    }

    // The lists as they will be, decided before anything is written.
    const std::set<std::string> same(measure->sameDates.begin(), measure->sameDates.end());
    // Looked up and stored by date in maps, once: a pass over the lists per
    // entry made a large import slow in the square of its size.
    std::map<Date, EntryDetails> current = DetailsByDate(lists);
    // Holds only the dates whose bookmark or keywords really differ, so an import that alters none
    // leaves the detail files unwritten.
    std::map<Date, EntryDetails> changes;
    for (const OpenEntry& e : source.entries) {
        const std::string date = e.date.ToStored();
        // Without merging, a date the diary already has keeps its bookmark and keywords untouched.
        if (!merge && same.count(date) != 0) continue;
        const auto found = current.find(e.date);
        const EntryDetails now = found == current.end() ? EntryDetails{} : found->second;
        EntryDetails next = now;
        // A bookmark the diary already has wins over the imported one.
        if (next.bookmark.empty()) next.bookmark = e.bookmark;
        for (const std::string& k : e.keywords) {
            if (std::none_of(next.keywords.begin(), next.keywords.end(),
                             [&](const std::string& x) { return EqualsNoCase(x, k); })) {
                next.keywords.push_back(k);
            }
        }
        // The limit applies to old and new keywords together: seven in the diary and four
        // different ones from the source make eleven and refuse the import, still before anything
        // is written.
        if (next.keywords.size() > kMaxKeywords) {
            return Status::Refusal({}, text::Refusal(text::TooManyKeywords(date)));
        }
        if (next.bookmark != now.bookmark || next.keywords != now.keywords) {
            // Must come before the next line, which moves `next` away. Updating `current` as well
            // lets a later entry of the same date build on this one.
            current[e.date] = StoredDetails(e.date, next);
            changes[e.date] = std::move(next);
        }
    }
    const bool detailsChanged = !changes.empty();
    // Changes the lists in memory only; the files follow after the rebuild.
    StoreManyDetails(lists, changes);

    // The diary is rebuilt before the detail files are written, so when this fails or is stopped
    // they still match the diary as it was.
    auto done = RebuildWithImport(files, diary, header, table, storageDir, plain, options, *measure,
                                  progress);
    if (!done.Ok()) return done;
    if (detailsChanged) {
        // Written over whole files, as the details dialog writes them: a
        // list saved empty into a new file would not be a whole record.
        Status created = CreateMissingDetailFiles(files, details);
        if (!created.Ok()) return created;
        Status written = WriteDetailFiles(files, details, lists);
        if (!written.Ok()) return written;
    }
    return done;
}

}  // namespace core
