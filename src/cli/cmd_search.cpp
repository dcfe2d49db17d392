// find and details: the find dialog's search and the details dialog's
// edits, over the diary as stored.

#include <ostream>

#include "cli/cli_context.h"
#include "core/common/cp1252.h"
#include "core/common/date.h"
#include "core/common/text.h"
#include "core/formats/json.h"
#include "core/formats/open_entry.h"
#include "core/search/details.h"
#include "core/search/find.h"
#include "core/search/messages.h"
#include "core/shell/entry_controller.h"
#include "core/storage/diary_ref.h"
#include "core/windows/entry_rules.h"
#include "platform/progress.h"

namespace cli {
namespace {

namespace msg = core::search_messages;

// Prints a status's message on one line and gives its exit code.
int ReportStatus(Context& c, const core::Status& status) {
    // A status without text prints nothing, not even an empty line, but still yields its exit
    // code.
    if (!status.message.text.empty()) c.err << OneLine(status.message.text) << '\n';
    return core::ExitCodeFor(status);
}

std::string Utf8(const std::string& cp1252) { return core::Cp1252ToUtf8(cp1252); }

}  // namespace

int CommandFind(Context& c) {
    const bool keyword = c.options.Flag("--keyword");
    const bool matchCase = c.options.Flag("--match-case");
    // Comparing the two answers lets both or neither through and catches either one alone.
    if (c.options.Has("--from") != c.options.Has("--to"))
        return c.Usage("--from and --to are given together");
    int code = kDone;
    const int slot = CataloguedDiary(c, code);
    if (slot == 0) return code;
    if (!PrepareReading(c, slot)) return kFileFailure;
    // The last record number is tested before the term is even converted, so a diary that cannot
    // be searched is reported ahead of a bad term.
    if (const core::Status allowed = core::FindAllowed(core::DiaryRefOf(c.session).lastRecord);
        !allowed.Ok())
        return ReportStatus(c, allowed);

    std::optional<std::string> typed = c.ToStored(c.options.operands[0], code);
    if (!typed) return code;
    auto term = core::SearchTerm(*typed, matchCase);
    if (!term.Ok()) return ReportStatus(c, term.status());

    platform::NoProgress progress;
    const core::DiaryRef diary = core::DiaryRefOf(c.session);
    // The starting value is only a placeholder, since a Result needs one; both branches below
    // replace it before it is read.
    core::Result<core::SearchOutcome> found = core::Status::Success();
    if (keyword) {
        // The keyword search covers every item, whatever the dates say.
        core::DetailLists lists = core::ReadDetailFiles(
            c.platform.files, core::DetailFilesOf(c.state.StorageDir, c.session.Open().fileName),
            c.state.Seal.get());
        // Only damage to the keywords matters for this search, whereas CommandDetails stops at
        // damage in any of the lists.
        if (lists.keywordsDamage) {
            return ReportStatus(
                c, core::Status::Failure({}, platform::FileError::Damaged, *lists.keywordsDamage));
        }
        found = core::SearchKeywords(lists.keywords, *term, matchCase,
                                     core::RecordOfDateIn(c.session), progress);
    } else {
        // An empty range means no limit by date. When one is given, it is checked against the span
        // of the diary, which is read only in that case.
        std::optional<core::DateRange> range;
        if (c.options.Has("--from")) {
            auto span = core::ReadDiarySpan(c.platform.files, diary);
            if (!span.Ok()) return ReportStatus(c, span.status());
            auto checked =
                core::CheckSearchRange(c.options.Value("--from"), c.options.Value("--to"), *span);
            if (!checked.Ok()) return ReportStatus(c, checked.status());
            range = *checked;
        }
        found = core::SearchText(c.platform.files, diary, *term, matchCase, range, progress);
    }
    if (!found.Ok()) return ReportStatus(c, found.status());
    if (c.Json()) {
        core::json::Writer w;
        w.BeginObject().Key("hits").BeginArray();
        for (const core::SearchHit& hit : found->hits) {
            w.BeginObject()
                .Key("date")
                .String(JsonDate(hit.date))
                .Key("record")
                .Number(hit.record)
                .EndObject();
        }
        c.out << w.EndArray().EndObject().Finish();
        return kDone;
    }
    // Plain output is one hit to a line, date and record number parted by a tab; with no hits
    // nothing is printed and the command still succeeds.
    for (const core::SearchHit& hit : found->hits) c.out << hit.date << '\t' << hit.record << '\n';
    return kDone;
}

int CommandDetails(Context& c) {
    if (!c.options.Has("--date")) return c.Usage("\"details\" needs --date mm-dd-yyyy");
    const std::optional<core::Date> date = core::Date::Parse(c.options.Value("--date"));
    if (!date) return c.Usage("--date needs a date mm-dd-yyyy");
    // Three states are needed: yes, no and not given. Only a given value counts as an edit, so
    // --encrypted no is still one.
    std::optional<bool> encrypted;
    if (c.options.Has("--encrypted")) {
        const std::string v = c.options.Value("--encrypted");
        if (v != "yes" && v != "no") return c.Usage("--encrypted needs yes or no");
        encrypted = v == "yes";
    }
    // When none of these options is given the command only reads, and the detail files are neither
    // created nor written.
    const bool editing = c.options.Has("--bookmark") || !c.options.Values("--keyword").empty() ||
                         c.options.Flag("--clear-keywords") || encrypted.has_value();

    int code = kDone;
    const int slot = CataloguedDiary(c, code);
    if (slot == 0) return code;
    if (!PrepareReading(c, slot)) return kFileFailure;

    // Everything typed is checked before anything is written.
    std::optional<std::string> bookmark;
    if (c.options.Has("--bookmark")) {
        bookmark = c.ToStored(c.options.Value("--bookmark"), code);
        if (!bookmark) return code;
        // The length is taken after trimming and in the stored code page, where a character is one
        // byte. Blanks at the ends do not count towards the limit.
        if (core::Trim(*bookmark).size() > core::kMaxBookmarkChars) {
            return c.Refuse("The bookmark is too long: a bookmark holds at most 35 characters.");
        }
    }
    std::vector<std::string> newKeywords;
    for (const std::string& k : c.options.Values("--keyword")) {
        std::optional<std::string> word = c.ToStored(k, code);
        if (!word) return code;
        const std::string trimmed = core::Trim(*word);
        for (char ch : trimmed) {
            // The cast matters for characters above 127: where char is signed they would otherwise
            // arrive as negative numbers.
            if (!core::IsKeywordKey(static_cast<unsigned char>(ch))) {
                return c.Refuse("The keyword \"" + k +
                                "\" cannot be stored: a keyword is one word of the characters ! "
                                "to ~, without blanks.");
            }
        }
        if (trimmed.size() > core::kMaxKeywordChars) {
            return c.Refuse("The keyword \"" + k +
                            "\" is too long: a keyword holds at most 20 characters.");
        }
        newKeywords.push_back(trimmed);
    }

    const std::string dateText = date->ToStored();
    auto record = core::RecordOfDateIn(c.session)(dateText);
    // There are three outcomes: the lookup failed, it worked but found no entry, or it gave a
    // record. Details belong to an entry, so a date without one is refused for reading as well as
    // for editing.
    if (!record.Ok()) return ReportStatus(c, record.status());
    if (!record->has_value()) return c.Refuse("The diary has no entry dated " + dateText + ".");

    const core::DetailFiles paths =
        core::DetailFilesOf(c.state.StorageDir, c.session.Open().fileName);
    core::DetailLists lists = core::ReadDetailFiles(c.platform.files, paths, c.state.Seal.get());
    // Stopping here keeps an edit from writing lists that were not read whole.
    if (lists.damage) {
        return ReportStatus(c,
                            core::Status::Failure({}, platform::FileError::Damaged, *lists.damage));
    }
    core::EntryDetails details = core::DetailsOf(lists, dateText);

    if (editing) {
        // The dialog's list box shows the keywords sorted; Add keeps it so.
        std::vector<std::string> keys;
        // New keywords join the old ones unless --clear-keywords empties the list first. With
        // "beach" stored, --keyword sun gives beach and sun; with --clear-keywords as well, only
        // sun remains.
        if (!c.options.Flag("--clear-keywords")) {
            for (const std::string& k : details.keywords) (void)core::AddKeyword(keys, k);
        }
        for (const std::string& k : newKeywords) {
            core::Status added = core::AddKeyword(keys, k);
            if (!added.Ok()) return ReportStatus(c, added);
        }
        // StoreDetails takes bookmark and keywords together, so a bookmark that was not given has
        // to be carried over or it would be lost.
        const std::string newBookmark = bookmark ? core::Trim(*bookmark) : details.bookmark;

        auto entry = core::ReadEntryAt(c.platform.files, core::DiaryRefOf(c.session), **record);
        if (!entry.Ok()) return ReportStatus(c, entry.status());
        // A sealed diary seals every entry: its cipher flag has nothing to switch.
        const bool cipherChange =
            !c.state.Seal && encrypted && *encrypted != entry->head.enciphered;
        if (cipherChange) {
            // Whether the text can be switched is settled before the detail files are touched, so
            // a refusal leaves bookmark and keywords as they were.
            core::Status allowed =
                core::CipherSwitchAllowed(*encrypted, entry->text, core::DiaryRefOf(c.session).key);
            if (!allowed.Ok()) return ReportStatus(c, allowed);
        }

        core::Status created =
            core::CreateMissingDetailFiles(c.platform.files, paths, c.state.Seal.get());
        if (!created.Ok()) return ReportStatus(c, created);
        // This changes the lists in memory; WriteDetailFiles then puts them on disk. The files
        // were created beforehand if missing.
        core::StoreDetails(lists, dateText, newBookmark, keys);
        core::Status written = core::WriteDetailFiles(c.platform.files, paths, lists,
                                                      c.state.Seal.get(), &c.platform.settings);
        if (!written.Ok()) return ReportStatus(c, written);
        if (cipherChange) {
            // SwitchEntryCipher gets no record number, so the entry must first be set in the state
            // as the one on show.
            c.state.Shown = core::EntryOnShowOf(*entry);
            platform::NoProgress progress;
            core::Status switched =
                core::SwitchEntryCipher(c.session, *encrypted, entry->text, progress);
            if (!switched.Ok()) return ReportStatus(c, switched);
        }
        // Taken again from the changed lists, so the output below shows the details as stored, not
        // as they were before the edit.
        details = core::DetailsOf(lists, dateText);
    }
    if (c.Json()) {
        core::json::Writer w;
        w.BeginObject().Key("date").String(core::IsoDate(*date));
        w.Key("bookmark").String(Utf8(details.bookmark)).Key("keywords").BeginArray();
        for (const std::string& k : details.keywords) w.String(Utf8(k));
        c.out << w.EndArray().EndObject().Finish();
        return kDone;
    }
    // The first line is the bookmark even when it is empty, so a script can count on keywords
    // starting at the second.
    c.out << Utf8(details.bookmark) << '\n';
    for (const std::string& k : details.keywords) c.out << Utf8(k) << '\n';
    return kDone;
}

}  // namespace cli
