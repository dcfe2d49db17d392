/*
 * Checks one chosen diary, or every diary in the storage directory, and reports what is wrong with
 * it. CommandVerify picks the diaries and hands each to CheckDiary, which looks at the data file
 * first, then its entries, its seal and its companion files. All findings go into one Problems
 * object, whose count decides the exit code. Only the run for a chosen diary passes seal keys; the
 * run over the directory checks seals without them, and also looks for leftover files.
 */
#include <memory>
#include <ostream>
#include <vector>

#include "cli/cli_context.h"
#include "core/common/cp1252.h"
#include "core/common/date.h"
#include "core/common/text.h"
#include "core/formats/json.h"
#include "core/search/messages.h"
#include "core/shell/catalogue.h"
#include "core/shell/diary_check.h"
#include "core/shell/messages.h"
#include "core/storage/ciphers.h"
#include "core/storage/companion_files.h"
#include "core/storage/diary_file.h"
#include "core/storage/messages.h"
#include "core/storage/open_diary.h"
#include "core/storage/seal_check.h"
#include "core/storage/seal_store.h"

namespace cli {
namespace {

using platform::FileError;

// Printed as found, or gathered for one JSON document at the end.
class Problems {
  public:
    // In JSON mode the object and array opened here stay open until Finish, so Finish must come
    // after the last Add. A run without problems still prints a document with an empty array; in
    // text mode it prints nothing.
    Problems(std::ostream& out, bool json) : out_(out), json_(json) {
        if (json_) writer_.BeginObject().Key("problems").BeginArray();
    }
    void Add(const std::string& file, const std::string& what) {
        if (json_) {
            writer_.BeginObject().Key("file").String(file).Key("problem").String(what).EndObject();
        } else {
            out_ << file << ": " << what << '\n';
        }
        ++count_;
    }
    int Count() const { return count_; }
    void Finish() {
        if (json_) out_ << writer_.EndArray().EndObject().Finish();
    }

  private:
    std::ostream& out_;
    bool json_;
    core::json::Writer writer_;
    int count_ = 0;
};

std::string Err(FileError e) { return platform::ErrorTitle(e); }

// Entry records 2..LastRecord, read in order with one open: each readable,
// dated, flagged "0" or "1", and dated strictly after the one before.
void CheckEntries(platform::FileSystem& files, const core::DiaryRef& diary, const std::string& name,
                  bool sealed, Problems& problems) {
    core::EntryScanner scanner(files, diary);
    core::Status opened = scanner.Open();
    if (!opened.Ok()) {
        problems.Add(name, "cannot be read (" + Err(opened.error) + ")");
        return;
    }
    std::optional<core::Date> previous;
    // The scanner ends this loop, with an empty result or a failure; r only numbers the records
    // for the messages.
    for (long r = 2;; ++r) {
        auto next = scanner.NextRaw();
        if (!next.Ok()) {
            problems.Add(name, "record " + std::to_string(r) + " cannot be read (" +
                                   Err(next.status().error) + ")");
            // Leaves the loop rather than the function, so that the scanner is still closed below.
            break;
        }
        if (!next->has_value()) break;
        const core::EntryHead& head = (*next)->head;
        std::optional<core::Date> date = core::Date::Parse(head.date);
        // A date that parses but is not ten characters long is refused too.
        if (!date || head.date.size() != 10) {
            problems.Add(name, "record " + std::to_string(r) + " has no valid date");
            // The order message names record r - 1, so the next record must not be compared with
            // an older one: after a bad record 5, record 6 is not compared with record 4.
            previous.reset();
            continue;
        }
        if (sealed && head.sealed) {
            // A sealed diary's flag is checked with its seal.
        } else if (head.flag != '0' && head.flag != '1') {
            problems.Add(name, "record " + std::to_string(r) + " has no cipher flag 0 or 1");
        }
        // Two entries of the same date are reported as well.
        if (previous && !(*previous < *date)) {
            problems.Add(name, "record " + std::to_string(r) + " (" + head.date +
                                   ") is not dated after record " + std::to_string(r - 1) + " (" +
                                   previous->ToStored() + ")");
        }
        // Taken even when out of order, so one misplaced entry gives one report: with 10, 2 and 3
        // May, only 2 May is reported.
        previous = date;
    }
    core::Status closed = scanner.Close();
    if (!closed.Ok()) problems.Add(name, "cannot be closed (" + Err(closed.error) + ")");
}

// A list file's layout; in a sealed diary its form too, and with `keys`
// the seal of every item.
void CheckListFile(platform::FileSystem& files, const std::string& dir, const std::string& name,
                   core::ListKind kind, bool sealedDiary, const core::seal::SealKeys* keys,
                   Problems& problems) {
    // A companion file that does not exist is no problem.
    if (!files.Exists(dir + name)) return;
    std::vector<std::string> items;
    core::ListForm form = core::ListForm::Classic;
    FileError e = core::ReadListFile(files, dir + name, kind, items, &form);
    if (e != FileError::None) {
        problems.Add(name, "cannot be read (" + Err(e) + ")");
        return;
    }
    const bool sealedFile = form == core::ListForm::Sealed;
    // A wrong form is reported once for the file, and the items are still checked. An empty
    // classic list passes in a sealed diary, as it holds nothing left unsealed.
    if (sealedFile && !sealedDiary) {
        problems.Add(name, std::string(core::search_messages::kDamageSealedUnopenable));
    } else if (!sealedFile && sealedDiary && !items.empty()) {
        problems.Add(name, std::string(core::storage_messages::kCheckNotSealed));
    }
    std::optional<core::Date> previous;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string dateText = core::Mid(items[i], 1, 10);
        std::optional<core::Date> date = core::Date::Parse(dateText);
        const std::string where = "item " + std::to_string(i + 1);
        if (!date) {
            problems.Add(name, where + " has no valid date");
            // Unlike in CheckEntries, the last valid date is kept: the next item is compared with
            // it, and the message names no neighbour. The undated item's seal is not tried.
            continue;
        }
        if (previous && !(*previous < *date)) {
            problems.Add(name, where + " (" + dateText + ") is not in date order");
        }
        previous = date;
        if (sealedFile && keys != nullptr && !core::OpenListItem(*keys, kind, items[i])) {
            problems.Add(name, where + " (" + dateText +
                                   "): " + std::string(core::storage_messages::kCheckDoesNotOpen));
        }
    }
}

void CheckScratchpad(platform::FileSystem& files, const std::string& dir, const std::string& name,
                     Problems& problems) {
    if (!files.Exists(dir + name)) return;
    std::unique_ptr<platform::ByteFile> file;
    FileError e = files.Open(dir + name, platform::OpenMode::Read, file);
    std::string record;
    if (e == FileError::None) e = core::ReadRecord(*file, core::kScratchpadRecordLength, 1, record);
    // The file may be null after a failed open. The first error is the one reported; a failed
    // close counts only when the reading went well.
    if (file) {
        FileError closed = file->Close();
        if (e == FileError::None) e = closed;
    }
    if (e != FileError::None) problems.Add(name, "cannot be read (" + Err(e) + ")");
}

// Every check of a diary; its seal's too when its header says it is sealed
// (with `keys`, every entry's seal and the chain).
void CheckDiary(platform::FileSystem& files, const std::string& table, const std::string& dir,
                const std::string& name, Problems& problems,
                const core::seal::SealKeys* keys = nullptr,
                const platform::SettingsStore* settings = nullptr) {
    // The facts are used even when a problem is returned: they tell whether the diary is sealed
    // and give its record layout.
    core::DataFileFacts facts;
    std::optional<std::string> problem = core::DataFileProblem(files, table, dir + name, &facts);
    const bool isSealed = core::IsSealedHeader(facts.deciphered);
    core::DiaryRef diary;
    diary.path = dir + name;
    diary.recordLength = static_cast<int>(facts.recordLength);
    diary.lastRecord = facts.lastRecord;
    if (problem) {
        problems.Add(name, *problem);
        // Without a deciphered header nothing tells how to judge the companion files, so they are
        // skipped. With one, only the entries are left out and the seal and companion checks still
        // run.
        if (facts.deciphered.empty() || facts.size == 0) return;
    } else {
        CheckEntries(files, diary, name, isSealed, problems);
    }
    if (isSealed && core::IsUsableRecordLength(diary.recordLength)) {
        for (const core::SealFinding& f : core::CheckSeal(files, diary, keys, settings)) {
            // A finding about a companion file is listed under that file, with the date in the
            // text. Any other is listed under its date, or under the qmv file's name when it has
            // no date.
            if (!f.file.empty()) {
                problems.Add(f.file, f.date + ": " + f.what);
            } else {
                problems.Add(f.date.empty() ? core::CompanionName(name, "qmv") : f.date, f.what);
            }
        }
    }
    CheckListFile(files, dir, core::CompanionName(name, "qmb"), core::ListKind::Bookmarks, isSealed,
                  keys, problems);
    CheckListFile(files, dir, core::CompanionName(name, "qmk"), core::ListKind::Keywords, isSealed,
                  keys, problems);
    CheckScratchpad(files, dir, core::CompanionName(name, "qmp"), problems);
}

}  // namespace

int CommandVerify(Context& c) {
    platform::FileSystem& files = c.platform.files;
    if (c.options.Has("--diary")) {
        int code = kDone;
        if (!c.LoadCatalogue()) return kFileFailure;
        const int slot = c.ChooseDiary(code, true);
        // No diary was chosen; ChooseDiary has put the exit code in code.
        if (slot == 0) return code;
        Problems problems(c.out, c.Json());
        CheckDiary(files, core::HeaderTable(c.platform.settings), c.state.StorageDir,
                   c.catalog->Slot(slot).fileName, problems, c.state.Seal.get(),
                   &c.platform.settings);
        problems.Finish();
        return problems.Count() == 0 ? kDone : kRefused;
    }
    const std::string dir = c.StorageDir();
    // A missing directory ends with kFileFailure, which keeps it apart from kRefused, the code for
    // problems found.
    if (!files.IsDirectory(dir)) {
        c.boxes.Show(core::shellmsg::Box(core::shellmsg::kFatalStartUp));
        return kFileFailure;
    }
    Problems problems(c.out, c.Json());
    const std::string table = core::HeaderTable(c.platform.settings);
    const std::vector<std::string> diaries = files.List(dir, ".qmd");
    for (const std::string& name : diaries) CheckDiary(files, table, dir, name, problems);
    // Each of the diaries has been checked above, even those beyond the limit; the excess is one
    // problem of the directory itself.
    if (diaries.size() > static_cast<std::size_t>(core::kMaxDiaries)) {
        problems.Add(dir, std::to_string(diaries.size()) + " diaries, of which only " +
                              std::to_string(core::kMaxDiaries) + " can be catalogued");
    }
    // Leftovers are looked for only in this run over the directory, not with --diary.
    for (const char* suffix : {".qm1", ".adj", ".sl~", ".us~"}) {
        for (const std::string& name : files.List(dir, suffix)) {
            problems.Add(name, "left over by an interrupted run");
        }
    }
    for (const char* name : {"TmpDiary.tmp", "Rename.qmx"}) {
        if (files.Exists(dir + name)) problems.Add(name, "left over by an interrupted import");
    }
    problems.Finish();
    return problems.Count() == 0 ? kDone : kRefused;
}

}  // namespace cli
