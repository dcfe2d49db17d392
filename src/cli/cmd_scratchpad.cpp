#include <ostream>

#include "cli/cli_context.h"
#include "core/common/cp1252.h"
#include "core/shell/messages.h"
#include "core/shell/open_diary.h"
#include "core/storage/ciphers.h"
#include "core/storage/diary_file.h"
#include "core/windows/scratchpad.h"

namespace cli {

namespace {

int Show(Context& c, const core::Status& status) {
    c.boxes.Show(status.message);
    return core::ExitCodeFor(status);
}

}  // namespace

// Prints the open diary's note, or stores standard input as the note and
// prints it as stored. Reading never creates the file; only the note is
// written, never the header.
int CommandScratchpad(Context& c) {
    int code = kDone;
    if (!c.LoadCatalogue()) return kFileFailure;
    const int slot = c.ChooseDiary(code);
    if (slot == 0) return code;
    c.state.OpenSlot = slot;

    if (c.options.Flag("--set")) {
        // The whole input is taken and checked before the file is touched.
        std::optional<std::string> input = c.InputText(code);
        if (!input) return code;
        const core::Status written = core::WritePadNote(c.session, *input);
        if (!written.Ok()) return Show(c, written);
    }
    core::Result<std::string> note = core::ReadPadNote(c.session, false);
    if (!note.Ok()) return Show(c, note.status());
    if (!note->empty()) c.out << core::Cp1252ToUtf8(core::ToLf(*note)) << '\n';
    return kDone;
}

}  // namespace cli
