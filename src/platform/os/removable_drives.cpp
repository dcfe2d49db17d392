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

// The block tree's directory of the disk that holds the block device
// `majorMinor` ("8:17"): the device's own for a whole disk, its parent's for
// a partition; empty when the tree does not know the device.
std::filesystem::path DiskOf(const std::string& sysfs, const std::string& majorMinor) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path device = fs::canonical(fs::path(sysfs) / "dev" / "block" / majorMinor, ec);
    if (ec) return {};
    return fs::exists(device / "partition", ec) ? device.parent_path() : device;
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
    struct Mount {
        std::string majorMinor;
        std::string point;
        std::filesystem::path disk;
    };
    std::vector<Mount> known;
    std::filesystem::path systemDisk;
    std::string line;
    while (std::getline(table, line)) {
        // id, parent id, major:minor, root, mount point, ...
        std::istringstream fields(line);
        std::string id, parent, majorMinor, root, mountPoint;
        if (!(fields >> id >> parent >> majorMinor >> root >> mountPoint)) continue;
        mountPoint = Unescaped(mountPoint);
        if (mountPoint.empty() || mountPoint.front() != '/') continue;
        Mount m{majorMinor, mountPoint, DiskOf(sources.sysfs, majorMinor)};
        if (mountPoint == "/") systemDisk = m.disk;
        known.push_back(std::move(m));
    }
    std::set<std::string> devices;
    for (const Mount& m : known) {
        // A system started from a stick: its own disk is no drive to copy to.
        if (!m.disk.empty() && m.disk == systemDisk) continue;
        const bool removable = !m.disk.empty() && FlagSet(m.disk / "removable");
        if (!removable && !Below(m.point, sources.mediaDirs)) continue;
        // A device mounted twice is one drive, at its first place.
        if (!devices.insert(m.majorMinor).second) continue;
        mounts.push_back(m.point);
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
