/*
 * Starts the desktop diary and runs it until its event loop ends. main first protects the process
 * and takes the password from the environment, then builds the application object and parses the
 * options. One state and one catalog feed a session, and the context around it is handed to the
 * printer, the help key and both windows, so they all work on the same data. The order of the
 * locals matters: later objects are given earlier ones and are destroyed before them.
 */
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "core/common/date.h"
#include "core/common/shared_state.h"
#include "core/common/text.h"
#include "core/shell/messages.h"
#include "platform/os/directories.h"
#include "platform/os/process_setup.h"
#include "platform/qt/qt_platform.h"
#include "ui/common/guarded_application.h"
#include "ui/common/help_key.h"
#include "ui/common/program_style.h"
#include "ui/common/ui_context.h"
#include "ui/printing/module_printer.h"
#include "ui/shell/frmHello.h"
#include "ui/shell/mdiQMMain.h"
#include "ui/shell/shell_commands.h"

namespace {

// --help and --version need no display: they are answered before the window
// system is asked for.
bool OnlyAsksForHelpOrVersion(int argc, char* argv[]) {
    // These are the spellings that the parser's help and version options accept. The scan stops at
    // "--" because what follows is no longer an option.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") break;
        if (a == "--help" || a == "-h" || a == "--help-all" || a == "--version" || a == "-v") {
            return true;
        }
    }
    return false;
}

// The steady clock does not jump when the system time is set, but only the difference between two
// readings means anything.
long long MillisecondsNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The wall clock, for a benchmark that times from before the program was
// started (loading its libraries included).
long long EpochMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

long ResidentKb() {
    long kb = 0;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) kb = std::atol(line.c_str() + 6);
    return kb;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Before any password is read or any entry deciphered; the password
    // variable is taken out of the environment at once, so no program
    // started later (the date service's client) inherits it.
    (void)platform::ForbidCoreDumps();
    const std::optional<std::string> password =
        platform::TakeEnvironmentVariable(platform::kPasswordVariable);
    // Taken before the application object is built, so the reported time includes that work.
    const long long startedMs = MillisecondsNow();
    // Held by the base class because either kind may be built; the plain one is what lets help and
    // version be answered without a display.
    std::unique_ptr<QCoreApplication> app;
    if (OnlyAsksForHelpOrVersion(argc, argv)) {
        app = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        app = std::make_unique<ui::GuardedApplication>(argc, argv);
    }
    // The cast gives null for a plain QCoreApplication, which has no style. QApplication takes
    // ownership of the style object.
    if (qobject_cast<QApplication*>(app.get()) != nullptr)
        QApplication::setStyle(new ui::ProgramStyle);
    QCoreApplication::setApplicationName("quillmark");
    QCoreApplication::setApplicationVersion(QM_VERSION);
    QCoreApplication::setOrganizationName("LarkspireQuillmark");

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Quillmark, a personal diary. Its command-line tool is quillmark-cli.");
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption storage(
        "storage",
        "Use DIR as the storage directory for this run (default: the settings store's, else "
        "~/.local/share/LarkspireQuillmark/).",
        "DIR");
    const QCommandLineOption programDir(
        "program-dir",
        "The program directory (default: share/quillmark beside the program's bin directory, "
        "or the build's progdir).",
        "DIR");
    const QCommandLineOption today("today", "Take DATE (mm-dd-yyyy) as today.", "DATE");
    const QCommandLineOption settings("settings", "Keep the settings in FILE.", "FILE");
    const QCommandLineOption open(
        "open",
        "Open DIARY (owner name or data file name) at start. A password comes from "
        "QUILLMARK_PASSWORD; without the right one the open dialog asks.",
        "DIARY");
    const QCommandLineOption reportReady(
        "report-ready",
        "Print the time to the newest entry on show and the memory in use, then end "
        "without closing work (for benchmarks).");
    parser.addOptions({storage, programDir, today, settings, open, reportReady});
    // process() itself prints the help, the version or a complaint about an unknown option and
    // ends the program, so the code below runs only when the options parse.
    parser.process(*app);

    platform::QtPlatform qtPlatform(parser.value(settings).toStdString());
    // The day is fixed before the session and windows exist, so nothing is built under another
    // date; a date that does not parse ends the run with status 2.
    if (parser.isSet(today)) {
        const auto day = core::Date::Parse(parser.value(today).toStdString());
        if (!day) {
            std::fprintf(stderr, "quillmark: --today wants a date mm-dd-yyyy\n");
            return 2;
        }
        qtPlatform.Clock().FixToday(day->Ymd());
    }

    core::SessionState state;
    core::DiaryCatalog catalog;
    core::Session session{state, catalog, qtPlatform.Get()};
    // The printer needs the context's messages, so it is built afterwards and put into
    // `ctx.printer` below.
    ui::UiContext ctx{session, qtPlatform.Get(), nullptr, &ui::TheShellCommands()};
    if (auto* guarded = dynamic_cast<ui::GuardedApplication*>(app.get())) {
        // The callback refers to `ctx`, a local of main, so it is taken out again after the event
        // loop, before `ctx` is destroyed. It ignores the text it is given and shows a fixed
        // message.
        guarded->SetReport([&ctx](const std::string&) {
            ctx.platform.messages.Show(core::shellmsg::Box(core::shellmsg::kCommandStopped));
        });
    }
    // One printer for the run, so the choice of Printer Setup holds; its
    // module is loaded at the first print.
    ui::ModulePrinter printer(ctx.platform.messages, ui::ModulePrinter::DefaultDirectories());
    ctx.printer = &printer;
    // A relative directory is resolved against the current one: from /tmp, "pd" becomes /tmp/pd
    // before WithSlash.
    if (parser.isSet(programDir))
        state.ProgramDir =
            core::WithSlash(QDir(parser.value(programDir)).absolutePath().toStdString());
    else
        state.ProgramDir = platform::ProgramDirFor(platform::RunningExecutable());
    // Without the option StorageDir is left as it stands, whereas ProgramDir is set either way.
    if (parser.isSet(storage))
        state.StorageDir =
            core::WithSlash(QDir(parser.value(storage)).absolutePath().toStdString());

    ui::HelpKey helpKey(ctx);
    ui::mdiQMMain mainWindow(ctx);
    // The password is used only with --open; an unset variable is passed on as an empty string.
    if (parser.isSet(open))
        mainWindow.SetStartupDiary(parser.value(open).toStdString(), password.value_or(""));
    if (parser.isSet(reportReady)) {
        // Benchmarks: the time to the newest entry on show and the resident
        // memory, then the end, without closing work.
        QObject::connect(&mainWindow, &ui::mdiQMMain::StartupDone, app.get(), [&ctx, startedMs] {
            // Pending events, repaints among them, are handled first, so that their time is
            // counted.
            QApplication::processEvents();
            std::printf("ready_ms=%lld rss_kb=%ld shown_record=%ld ready_epoch_us=%lld\n",
                        MillisecondsNow() - startedMs, ResidentKb(), ctx.state().Shown.ShownRecord,
                        EpochMicroseconds());
            // _Exit does not flush stdio buffers, so without this the line could be lost when the
            // output is a pipe. It also skips destructors and exit handlers, and its status is 0
            // only if the context has an entry.
            std::fflush(stdout);
            std::_Exit(ctx.entry != nullptr ? 0 : 1);
        });
    }
    ui::frmHello hello(ctx, &mainWindow);
    // The flag makes the status 1 after a failed start, whatever exec() returns.
    int failed = 0;
    QObject::connect(&hello, &ui::frmHello::StartFailed, app.get(), [&failed] {
        failed = 1;
        QApplication::exit(1);
    });
    // Only this window is shown here; it was given the main window when it was built.
    hello.show();
    const int code = QApplication::exec();
    // The windows and their context go before the application object does.
    if (auto* guarded = dynamic_cast<ui::GuardedApplication*>(app.get())) guarded->SetReport({});
    return failed != 0 ? 1 : code;
}
