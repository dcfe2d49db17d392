#pragma once

#include <string>
#include <vector>

namespace platform {

// The directory of the running program, ending in '/'; empty when unknown.
// Modules are looked for from here, never from the current directory or a
// path an environment variable could point elsewhere.
std::string ProgramDirectory();

// The places of module `file`, in the order they are tried: beside the
// running program (the build tree), then in `installedDir`, given relative
// to the program's directory as the installation lays it out.
std::vector<std::string> ModulePlaces(const std::string& installedDir, const char* file);

// Loads the library at `path` and returns its function `entry`, and in
// `handle` the library, for UnloadModule when its module does not fit.
// Nullptr with `error` set when either step fails (nothing stays loaded).
void* LoadModuleEntry(const std::string& path, const char* entry, void*& handle,
                      std::string& error);
void UnloadModule(void* handle);

// The first module of `places` whose entry gives a table `fits` accepts;
// nullptr with `error` naming the last reason otherwise (empty when no place
// held the file). The module found stays loaded for the life of the process,
// since Qt keeps state of what it loaded until then.
template <typename Table, typename Fits>
const Table* OpenModule(const std::vector<std::string>& places, const char* entry, Fits fits,
                        std::string& error) {
    using Entry = const Table* (*)();
    for (const std::string& path : places) {
        void* handle = nullptr;
        void* found = LoadModuleEntry(path, entry, handle, error);
        if (found == nullptr) continue;
        const Table* table = reinterpret_cast<Entry>(found)();
        if (table != nullptr && fits(*table)) return table;
        error = path + " is not a print module of this version";
        UnloadModule(handle);
    }
    return nullptr;
}

}  // namespace platform
