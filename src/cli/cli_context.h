#pragma once

#include <chrono>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/stream_messages.h"
#include "core/common/shared_state.h"
#include "core/common/status.h"
#include "core/shell/catalogue.h"

namespace cli {

// Exit codes of the tool.
inline constexpr int kDone = 0;
inline constexpr int kRefused = 1;
inline constexpr int kUsage = 2;
inline constexpr int kFileFailure = 3;

// The tool's own refusals of input it cannot store.
inline constexpr const char* kNotUtf8 = "The input is not valid UTF-8 text.";
// write --edit.
inline constexpr const char* kNoEditor =
    "No editor is named: set the environment variable VISUAL or EDITOR.";
inline constexpr const char* kEditorUnusable =
    "The editor named in VISUAL or EDITOR cannot be used as a command (an unbalanced quote?).";
inline constexpr const char* kEditFileFailed =
    "The temporary file for the editor could not be made or read.";
inline std::string EditorFailed(int status) {
    return status < 0 ? std::string(
                            "The editor could not be started or was stopped; the entry "
                            "is unchanged.")
                      : "The editor ended with exit status " + std::to_string(status) +
                            "; the entry is unchanged.";
}
// A protected diary, and no password given at all.
inline constexpr const char* kPasswordNeeded =
    "This diary is protected by a password. Give it in the environment variable "
    "QUILLMARK_PASSWORD, or with --password-stdin as the first line of standard input.";
// An export from a sealed diary (classic form or an open format), not
// confirmed.
inline constexpr const char* kExportFromSealed =
    "This diary is sealed: the exported file would hold its entries readable by anyone who "
    "has the file. Give --allow-unsealed to export all the same.";
// The password's characters are never echoed.
inline constexpr const char* kPasswordNotStorable =
    "The password cannot be stored in a diary: diaries hold Windows-1252 text only.";

// A command line taken apart: the command, its operands, options with values
// and flags.
struct Options {
    std::string command;
    std::vector<std::string> operands;
    std::map<std::string, std::string> values;
    // Options a command takes more than once (details --keyword), in order.
    std::map<std::string, std::vector<std::string>> repeated;
    std::set<std::string> flags;

    bool Has(const std::string& name) const { return values.count(name) != 0; }
    bool Flag(const std::string& name) const { return flags.count(name) != 0; }
    std::string Value(const std::string& name) const {
        auto it = values.find(name);
        return it == values.end() ? std::string() : it->second;
    }
    std::vector<std::string> Values(const std::string& name) const {
        auto it = repeated.find(name);
        return it == repeated.end() ? std::vector<std::string>() : it->second;
    }
};

// "Today" fixed by --today, whatever the platform's clock says.
class FixedClock final : public platform::Clock {
  public:
    explicit FixedClock(std::chrono::year_month_day day) : day_(day) {}
    std::chrono::year_month_day Today() const override { return day_; }
    platform::DateSetting SetToday(std::chrono::year_month_day day) override {
        day_ = day;
        return platform::DateSetting::Done;
    }

  private:
    std::chrono::year_month_day day_;
};

// Everything one run of a command works with.
class Context {
  public:
    Context(const Options& options, std::istream& in, std::ostream& out, std::ostream& err,
            platform::Platform& outer, const Environment& env,
            std::optional<std::chrono::year_month_day> today);

    const Options& options;
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    const Environment& env;
    StreamMessageBoxes boxes;
    std::optional<FixedClock> fixedClock;
    platform::Platform platform;
    core::SessionState state;
    std::unique_ptr<core::DiaryCatalog> catalog;
    core::Session session;

    // Whether --json asks for one JSON document on standard output.
    bool Json() const { return options.Flag("--json"); }
    // Prints a usage problem and returns kUsage.
    int Usage(const std::string& problem);
    // Prints a refusal of the tool's own (UTF-8 text) and returns kRefused.
    int Refuse(const std::string& utf8Text);
    // Prints a file failure of the tool's own and returns kFileFailure.
    int Fail(const std::string& utf8Text);
    // Shows a status's message and returns its exit code.
    int Report(const core::Status& status);

    // StorageDir from --storage, else the settings store, else the user's
    // data directory (never the current directory); ends in "/".
    std::string StorageDir() const;
    // The user's data directory, created owner-only when missing; ends in
    // "/", empty when unknown.
    std::string DataDir() const;
    // Sets StorageDir and runs the start-up scan; prints the fatal start-up
    // message on failure.
    bool LoadCatalogue();
    // The slot of --diary, after the password check. 0 with `code` set when
    // the command must stop. A sealed diary is opened with the password (the
    // state takes its keys); with `passwordOptional` a sealed diary without
    // a password given is chosen all the same, without keys.
    int ChooseDiary(int& code, bool passwordOptional = false);
    // The password given, in Windows-1252, as typed; nothing when none was
    // given or Windows-1252 cannot hold it.
    std::optional<std::string> PasswordStored();
    // The first line of standard input, read once when --password-stdin is
    // given; the password of the environment otherwise.
    std::optional<std::string> PasswordUtf8();
    // The rest of standard input as a stored text: UTF-8 to Windows-1252
    // (refused when a character has no form there), line breaks CR LF, a
    // final line break dropped.
    std::optional<std::string> InputText(int& code);
    // UTF-8 to Windows-1252, refusing (code 1, message naming the character)
    // what Windows-1252 cannot hold.
    std::optional<std::string> ToStored(const std::string& utf8, int& code);

  private:
    bool passwordRead_ = false;
    std::optional<std::string> stdinPassword_;
};

// Reads the catalogue and picks the diary the options name (password
// checked); 0, with `code` the exit code to give, when either fails.
int CataloguedDiary(Context& c, int& code);
// The refusal of a classic-form export from a sealed diary without
// --allow-unsealed; kDone when the export may go on.
int ConfirmUnsealedExport(Context& c);
// Loads what the entry readers need for the diary in `slot`, as stored: no
// entry is appended and nothing is written. False (message shown) when the
// header does not fit the data file.
bool PrepareReading(Context& c, int slot);
// A stored date as --json gives it: ISO 8601 ("2026-12-16"), or the stored
// text as it is when it is no date.
std::string JsonDate(const std::string& stored);
// The main window's placement as the settings store keeps it, for a new
// diary's header.
core::Placement PlacementFromSettings(const platform::SettingsStore& settings);

int CommandList(Context& c);
int CommandCreate(Context& c);
int CommandWrite(Context& c);
int CommandShow(Context& c);
int CommandHeader(Context& c);
int CommandVerify(Context& c);
int CommandBackup(Context& c);
int CommandFind(Context& c);
int CommandDetails(Context& c);
int CommandExport(Context& c);
int CommandImport(Context& c);
int CommandConvert(Context& c);
int CommandScratchpad(Context& c);
int CommandSpell(Context& c);
int CommandLearn(Context& c);
int CommandPrint(Context& c);
int CommandSeal(Context& c);
int CommandUnseal(Context& c);
int CommandStats(Context& c);
int CommandCompletion(Context& c);

}  // namespace cli
