#include "platform/os/process_setup.h"

#include <sys/prctl.h>
#include <sys/resource.h>

#include <cstdlib>

namespace platform {

bool ForbidCoreDumps() {
    const rlimit none{0, 0};
    const bool noCore = ::setrlimit(RLIMIT_CORE, &none) == 0;
    // Also keeps /proc/<pid>/mem and ptrace from other processes of the user.
    const bool notDumpable = ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    return noCore && notDumpable;
}

std::optional<std::string> TakeEnvironmentVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    std::string kept = value;
    ::unsetenv(name);
    return kept;
}

}  // namespace platform
