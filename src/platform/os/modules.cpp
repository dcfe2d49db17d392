/*
 * Builds a module's candidate paths from the running executable's location; OpenModule passes each
 * in turn to LoadModuleEntry and unloads a library whose table does not fit.
 */
#include "platform/os/modules.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace platform {

std::string ProgramDirectory() {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    const std::string exe(buf, static_cast<std::size_t>(n));
    // Keeps the slash: "/opt/q/bin/app" gives "/opt/q/bin/"; without one, npos + 1 wraps to 0 and
    // the result is empty.
    return exe.substr(0, exe.rfind('/') + 1);
}

std::vector<std::string> ModulePlaces(const std::string& installedDir, const char* file) {
    const std::string dir = ProgramDirectory();
    if (dir.empty()) return {};
    return {dir + file, dir + installedDir + "/" + file};
}

void* LoadModuleEntry(const std::string& path, const char* entry, void*& handle,
                      std::string& error) {
    handle = nullptr;
    // An unreadable path leaves `error` untouched, so the reason from an earlier place survives.
    if (::access(path.c_str(), R_OK) != 0) return nullptr;
    handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // dlerror clears its message when read, so it is called once and kept.
        const char* why = ::dlerror();
        error = why != nullptr ? why : path;
        return nullptr;
    }
    void* found = ::dlsym(handle, entry);
    if (found == nullptr) {
        error = path + " is not a print module of this version";
        UnloadModule(handle);
        handle = nullptr;
    }
    return found;
}

void UnloadModule(void* handle) {
    if (handle != nullptr) ::dlclose(handle);
}

}  // namespace platform
