#pragma once

#include <optional>
#include <string>

namespace platform {

// What both programs do first, before any password or entry is in memory:
// no core file is written and no other process of the user may read the
// program's memory (a crash or a debugger would otherwise find passwords and
// deciphered entries there). True when both took effect.
bool ForbidCoreDumps();

// The value of the environment variable `name`, which is then removed from
// the environment, so that no program started later (the date service's
// client, an editor) inherits it. Nothing when it was not set.
std::optional<std::string> TakeEnvironmentVariable(const char* name);

// The environment variables that carry passwords to the programs.
inline constexpr const char* kPasswordVariable = "QUILLMARK_PASSWORD";
inline constexpr const char* kExportPasswordVariable = "QUILLMARK_EXPORT_PASSWORD";

}  // namespace platform
