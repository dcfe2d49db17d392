/*
 * Runs two commands on the spelling word lists: one prints the words of the input that the lists
 * do not know, the other adds a single word to the learned list. Both check their input first and
 * only then call LoadLists, so bad input ends the command before a list is read. A refusal or
 * failure is shown as a message and becomes the exit code.
 */
#include <ostream>

#include "cli/cli_context.h"
#include "core/common/cp1252.h"
#include "core/common/text.h"
#include "core/spelling/check_scan.h"
#include "core/spelling/messages.h"
#include "core/spelling/word_lists.h"

namespace cli {
namespace {

namespace text = core::spelling_text;

// Prints a status's message and gives its exit code.
int Reported(Context& c, const core::Status& status) {
    c.boxes.Show(status.message);
    return core::ExitCodeFor(status);
}

// Both word lists as the check dialog loads them; the learned list goes to
// the user's data directory when the program directory cannot take it, never
// to the storage directory, which may change.
std::optional<core::spelling::WordLists> LoadLists(Context& c, int& code) {
    // Kept in the session state, not just passed on; --program-dir wins over the environment's
    // directory.
    c.state.ProgramDir = core::WithSlash(
        c.options.Has("--program-dir") ? c.options.Value("--program-dir") : c.env.programDir);
    core::spelling::LoadOutcome outcome =
        core::spelling::LoadWordLists(c.platform.files, c.state.ProgramDir, c.DataDir());
    // With several reports the last one's code stays, and code can be set although the lists did
    // load.
    for (const core::Status& report : outcome.reports) code = Reported(c, report);
    // Without lists the callers return code, so it must not still say kDone here.
    if (!outcome.lists && code == kDone) code = kFileFailure;
    return outcome.lists;
}

}  // namespace

int CommandSpell(Context& c) {
    int code = kDone;
    std::optional<std::string> input = c.InputText(code);
    if (!input) return code;
    std::optional<core::spelling::WordLists> lists = LoadLists(c, code);
    if (!lists) return code;
    core::Result<std::vector<std::string>> unknown =
        core::spelling::UnknownWords(c.platform.files, *lists, *input);
    if (!unknown.Ok()) return Reported(c, unknown.status());
    for (const std::string& word : *unknown) c.out << word << '\n';
    // Unknown words are a result, not a failure, and a load report that left the lists usable does
    // not change the exit code.
    return kDone;
}

int CommandLearn(Context& c) {
    int code = kDone;
    std::optional<std::string> stored = c.ToStored(c.options.operands[0], code);
    if (!stored) return code;
    const std::string word = core::Trim(*stored);
    // An empty word has to be ruled out here, since the loop below would let it pass.
    bool letters = !word.empty();
    for (char ch : word) letters = letters && core::spelling::IsWordLetter(ch);
    if (!letters) {
        return Reported(c,
                        core::Status::Refusal(core::spelling::SpellCode::NotAWord,
                                              text::Note(text::kNotAWord, text::kNotAWordTitle)));
    }
    if (word.size() > core::spelling::kLearnedLongest) {
        return Reported(c, core::Status::Refusal(core::spelling::SpellCode::TooLong,
                                                 text::Note(text::kTooLong, text::kTooLongTitle)));
    }
    std::optional<core::spelling::WordLists> lists = LoadLists(c, code);
    if (!lists) return code;
    // The list is written where LoadLists found it should be, so the lists are loaded even though
    // no word is looked up.
    core::Result<core::spelling::LetterIndex> learned =
        core::spelling::Learn(c.platform.files, lists->learnedPath, word, c.StorageDir());
    if (!learned.Ok()) return Reported(c, learned.status());
    return kDone;
}

}  // namespace cli
