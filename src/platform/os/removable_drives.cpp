#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/os/os_platform.h"

namespace platform {

namespace {

// The kernel writes a blank, tab, line feed or backslash in a mount point as
// a backslash and three octal digits.
std::string Unescaped(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string::npos) {
                out += static_cast<char>(std::stoi(digits, nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

bool FlagSet(const std::filesystem::path& file) {
    std::ifstream in(file);
    char c = 0;
    return in.get(c) && c == '1';
}

// Whether the block device `majorMinor` ("8:17") is removable: its own flag,
// or for a partition the flag of the disk that holds it.
bool RemovableDevice(const std::string& sysfs, const std::string& majorMinor) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path device = fs::path(sysfs) / "dev" / "block" / majorMinor;
    if (fs::exists(device / "removable", ec)) return FlagSet(device / "removable");
    if (fs::exists(device / "partition", ec)) {
        const fs::path real = fs::canonical(device, ec);
        if (!ec) return FlagSet(real.parent_path() / "removable");
    }
    return false;
}

bool Below(const std::string& mountPoint, const std::vector<std::string>& dirs) {
    for (const std::string& dir : dirs) {
        if (!dir.empty() && mountPoint.size() > dir.size() &&
            mountPoint.compare(0, dir.size(), dir) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

MountSources MountSources::System() {
    MountSources sources;
    std::string user;
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_name != nullptr) {
        user = pw->pw_name;
    } else if (const char* env = std::getenv("USER")) {
        user = env;
    }
    if (!user.empty() && user.find('/') == std::string::npos) {
        sources.mediaDirs = {"/media/" + user + "/", "/run/media/" + user + "/"};
    }
    return sources;
}

std::vector<std::string> RemovableMounts(const MountSources& sources) {
    std::vector<std::string> mounts;
    std::ifstream table(sources.mountInfo);
    std::set<std::string> devices;
    std::string line;
    while (std::getline(table, line)) {
        // id, parent id, major:minor, root, mount point, ...
        std::istringstream fields(line);
        std::string id, parent, majorMinor, root, mountPoint;
        if (!(fields >> id >> parent >> majorMinor >> root >> mountPoint)) continue;
        mountPoint = Unescaped(mountPoint);
        if (mountPoint.empty() || mountPoint.front() != '/') continue;
        if (!RemovableDevice(sources.sysfs, majorMinor) && !Below(mountPoint, sources.mediaDirs)) {
            continue;
        }
        // A device mounted twice is one drive, at its first place.
        if (!devices.insert(majorMinor).second) continue;
        mounts.push_back(mountPoint);
    }
    return mounts;
}

FileError SettingsDrives::Directory(const std::string& drive, std::string& dir) const {
    std::string d = settings_.Get("Drives", drive, "");
    if (d.empty()) {
        std::size_t index = 0;
        if (drive == "B:" || drive == "b:") {
            index = 1;
        } else if (drive != "A:" && drive != "a:") {
            return FileError::DiskNotReady;
        }
        const std::vector<std::string> mounts = RemovableMounts(sources_);
        if (index >= mounts.size()) return FileError::DiskNotReady;
        d = mounts[index];
    }
    std::string probe = d;
    if (probe.back() != '/') probe += '/';
    // A directory that is not there is a drive without a disk.
    if (::access(probe.c_str(), F_OK) != 0) return FileError::DiskNotReady;
    dir = probe;
    return FileError::None;
}

}  // namespace platform
