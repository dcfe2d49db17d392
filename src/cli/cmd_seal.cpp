/*
 * Seals or unseals a catalogued diary, and holds the check that stops an export from a sealed one.
 * Both commands choose the diary first, hand the session and slot to the core, and print the
 * closing line only on success. ConfirmUnsealedExport reads the seal from the state, so the export
 * commands call it after the diary is chosen; anything but kDone is the exit code to return.
 */
#include <ostream>

#include "cli/cli_context.h"
#include "core/exchange/seal_diary.h"
#include "core/storage/diary_file.h"
#include "core/storage/messages.h"
#include "core/storage/seal_store.h"
#include "platform/progress.h"

namespace cli {

namespace text = core::storage_messages;

int CommandSeal(Context& c) {
    int code = kDone;
    const int slot = CataloguedDiary(c, code);
    if (slot == 0) return code;
    platform::NoProgress progress;
    core::Status done =
        core::SealDiary(c.session, slot, c.env.sealLimits.value_or(core::seal::DefaultLimits()),
                        core::seal::SystemRandom(), progress);
    if (!done.Ok()) return c.Report(done);
    c.out << text::kSealDone << '\n';
    return kDone;
}

int CommandUnseal(Context& c) {
    int code = kDone;
    const int slot = CataloguedDiary(c, code);
    if (slot == 0) return code;
    platform::NoProgress progress;
    // A classic diary has no seal to open: the password was checked as for
    // any protected diary, and unsealing refuses it.
    core::Status done =
        core::UnsealDiary(c.session, slot, c.PasswordStored().value_or(""), progress);
    if (!done.Ok()) return c.Report(done);
    c.out << text::kUnsealDone << '\n';
    return kDone;
}

int ConfirmUnsealedExport(Context& c) {
    if (!c.state.Seal || c.options.Flag("--allow-unsealed")) return kDone;
    return c.Refuse(kExportFromSealed);
}

}  // namespace cli
