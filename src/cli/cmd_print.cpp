/*
 * Turns the command line into a print job and runs it on a PDF surface. The options are checked
 * first, then the diary is chosen and matched against its header, and the surface is opened only
 * when all of that has passed, so a refused command does not get as far as opening the output. The
 * slot must be set in the state before the session's header and diary are read. Messages of
 * failure go to the error stream, and the closing message of a good run goes to standard output.
 */
#include <ostream>

#include "cli/cli_context.h"
#include "cli/pdf_loader.h"
#include "core/printing/page_layout.h"
#include "core/printing/print_run.h"
#include "core/shell/messages.h"
#include "core/shell/open_diary.h"
#include "core/storage/diary_ref.h"
#include "platform/progress.h"

namespace cli {

// print --diary D --pdf OUT.pdf [--all | --current | --from DATE --to DATE] [--colors]:
// the print dialog's run on a PDF file; the newest entry is the current one.
int CommandPrint(Context& c) {
    const Options& o = c.options;
    if (!o.Has("--pdf") || o.Value("--pdf").empty())
        return c.Usage("\"print\" needs --pdf OUT.pdf");
    const bool fromTo = o.Has("--from") || o.Has("--to");
    if (fromTo && !(o.Has("--from") && o.Has("--to"))) {
        return c.Usage("--from and --to go together");
    }
    // The date pair counts as one choice, so --all with --from and --to makes 2 and is refused. A
    // sum of 0 is allowed and, like --all, leaves job.range at its default.
    const int ranges = (o.Flag("--all") ? 1 : 0) + (o.Flag("--current") ? 1 : 0) + (fromTo ? 1 : 0);
    if (ranges > 1) return c.Usage("give one of --all, --current and --from/--to");

    core::PrintJob job;
    job.colors = o.Flag("--colors");
    if (fromTo) {
        job.range = core::PrintRange::FromTo;
        job.from = o.Value("--from");
        job.to = o.Value("--to");
    } else if (o.Flag("--current")) {
        job.range = core::PrintRange::Current;
    }

    if (!c.LoadCatalogue()) return kFileFailure;
    int code = kDone;
    const int slot = c.ChooseDiary(code);
    if (slot == 0) return code;
    // The dialog is reached only with the diary open: its refusals come
    // after the password.
    if (fromTo) {
        if (core::Status s = core::CheckPrintDates(job.from, job.to); !s.Ok()) {
            c.err << OneLine(s.message.text) << '\n';
            return core::ExitCodeFor(s);
        }
    }
    c.state.OpenSlot = slot;
    const std::string& header = c.session.Open().header;
    core::DiaryRef diary = core::DiaryRefOf(c.session);
    if (!core::DiaryFitsHeader(c.session, false)) {
        c.boxes.Show(core::shellmsg::Box(core::shellmsg::kCannotOpen));
        return kFileFailure;
    }
    job.currentRecord = diary.lastRecord;

    std::string error;
    std::unique_ptr<core::PageSurface> surface =
        c.env.pdfSurface ? c.env.pdfSurface(o.Value("--pdf"), error)
                         : OpenPdfThroughModule(o.Value("--pdf"), error);
    if (!surface) {
        c.err << "quillmark-cli: " << o.Value("--pdf") << ": " << error << '\n';
        return kFileFailure;
    }
    platform::NoProgress progress;
    // The date names follow the source of the surface: one supplied through the environment gets
    // the fixed English names, so its pages do not depend on PrintDateNames.
    const core::Date::Names& names =
        c.env.pdfSurface ? core::Date::EnglishNames() : PrintDateNames();
    core::Status status = core::PrintEntries(
        c.platform.files, diary, core::LooksFromHeader(header, names), job, *surface, progress);
    if (!status.Ok()) {
        c.err << OneLine(status.message.text) << '\n';
        return core::ExitCodeFor(status);
    }
    c.out << OneLine(status.message.text) << '\n';
    return kDone;
}

}  // namespace cli
