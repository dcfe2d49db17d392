#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/printing/page_surface.h"
#include "core/storage/seal.h"
#include "platform/platform.h"

namespace cli {

// What the tool takes from its process besides the command line.
struct Environment {
    std::optional<std::string> password;        // QUILLMARK_PASSWORD (UTF-8)
    std::optional<std::string> exportPassword;  // QUILLMARK_EXPORT_PASSWORD (UTF-8)
    std::string programDir;                     // the default of --program-dir
    std::optional<std::string> editor;          // $VISUAL, else $EDITOR, for write --edit
    // The user's data directory, as the desktop program has it: the storage
    // directory when neither --storage nor the settings store names one, and
    // where "wlearn.qms" goes when the program directory cannot take it.
    std::string dataDir;
    // Creates `dataDir` (owner-only) when it is used and missing; true when
    // it exists afterwards. Empty: it is not created.
    std::function<bool(const std::string& dir)> makeDataDir;
    // Opens the PDF job of `print` (path in UTF-8); null with `error` set
    // when it cannot. Empty: the print module beside the tool does it.
    std::function<std::unique_ptr<core::PageSurface>(const std::string& path, std::string& error)>
        pdfSurface;
    // Argon2id's cost for a new seal; empty: libsodium's MODERATE limits.
    // Only tests running the tool in-process lower it.
    std::optional<core::seal::KdfLimits> sealLimits;
};

// QUILLMARK_PASSWORD and QUILLMARK_EXPORT_PASSWORD of this process; the
// program directory is QM_PROGRAM_DIR, else `fallbackProgramDir`; the user's
// data directory from $XDG_DATA_HOME or $HOME.
Environment EnvironmentFromProcess(const std::string& fallbackProgramDir);

// Runs one quillmark-cli command line (without the program name) against the
// given platform. Output goes to `out`, messages to `err`, input text comes
// from `in`. Returns the exit code: 0 done, 1 refused, 2 usage, 3 file failure.
// The platform's message boxes are not used: every message of the core is
// printed on `err`, one line each. "--settings FILE" is accepted and left to
// the caller, which builds the settings store before the platform.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err, platform::Platform& platform, const Environment& env);

// The same with the environment of this process (no program directory fallback).
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err, platform::Platform& platform);

// The value of "--settings FILE" (or "--settings=FILE") on a command line,
// empty when absent.
std::string SettingsFileOption(const std::vector<std::string>& args);

}  // namespace cli
