/*
 * Works out where the program's files and the user's data live, from the executable's path, the
 * environment and the file system. RunningExecutable gives the path that ProgramDirFor takes, and
 * a program directory goes into LearnedWordsDirectory, which falls back to UserDataDirectory. An
 * empty string stands for an unknown place, and directories end in a slash so that a file name can
 * be appended directly. The two settings functions ignore failures, so a caller learns nothing
 * from them.
 */
#include "platform/os/directories.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/settings_store.h"

namespace platform {
namespace {

std::string WithSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The path with "." and ".." resolved, when it exists.
std::string Resolved(const std::string& path) {
    char buf[PATH_MAX];
    if (::realpath(path.c_str(), buf) == nullptr) return path;
    return buf;
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::string RunningExecutable() {
    char buf[PATH_MAX];
    // readlink writes no terminating null, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    return std::string(buf, static_cast<std::size_t>(n));
}

std::string ProgramDirFor(const std::string& executable) {
    const std::string bin = DirectoryOf(executable);
    if (bin.empty()) return {};
    // For /b/src/tool/prog this is /b/src/tool/../../, that is /b/. Both markers must be there, or
    // the installed layout is assumed.
    const std::string build = bin + "../../";
    if (IsFile(build + "CMakeCache.txt") && IsDirectory(build + "progdir")) {
        return WithSlash(Resolved(build + "progdir"));
    }
    const std::string installed = bin + "../share/quillmark";
    // A missing directory is still returned, with its ".." unresolved.
    return WithSlash(IsDirectory(installed) ? Resolved(installed) : installed);
}

std::string UserDataDirectory() {
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home != nullptr ? home : "") + "/.local/share";
    }
    return WithSlash(WithSlash(base) + kSettingsApplication);
}

bool MakePrivateDirectory(const std::string& dir) {
    if (dir.empty()) return false;
    std::string path;
    std::size_t from = 0;
    // Each missing part is made in turn; only the ones made here are set
    // private, an existing parent keeps its own permissions.
    while (from < dir.size()) {
        // "/a/b/" gives "", which is skipped, then "/a" and "/a/b".
        std::size_t slash = dir.find('/', from);
        if (slash == std::string::npos) slash = dir.size();
        path = dir.substr(0, slash);
        from = slash + 1;
        if (path.empty() || IsDirectory(path)) continue;
        // EEXIST is tolerated because another process may create the directory after the check;
        // the final IsDirectory decides.
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return IsDirectory(dir);
}

void PrepareSettingsFolder(const std::string& iniFile) {
    std::string folder = DirectoryOf(iniFile);
    if (folder.empty()) return;
    (void)MakePrivateDirectory(folder);
    // Without its slash the last component can be compared, and lstat below sees a symbolic link
    // itself instead of its target.
    folder.pop_back();
    const std::size_t slash = folder.rfind('/');
    const std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);
    if (name != kSettingsApplication) return;
    struct stat st {};
    if (::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
        (st.st_mode & 0777) != 0700) {
        (void)::chmod(folder.c_str(), 0700);
    }
}

void MakeSettingsFilePrivate(const std::string& iniFile) {
    struct stat st {};
    // The mask includes the set-id and sticky bits, so these are cleared too.
    if (::lstat(iniFile.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        (st.st_mode & 07777) != 0600) {
        (void)::chmod(iniFile.c_str(), 0600);
    }
}

std::string LearnedWordsDirectory(const std::string& programDir) {
    // AT_EACCESS tests the effective user, whose rights later writes use.
    if (!programDir.empty() && IsDirectory(programDir) &&
        ::faccessat(AT_FDCWD, programDir.c_str(), W_OK, AT_EACCESS) == 0) {
        return WithSlash(programDir);
    }
    const std::string data = UserDataDirectory();
    (void)MakePrivateDirectory(data);
    return data;
}

}  // namespace platform
