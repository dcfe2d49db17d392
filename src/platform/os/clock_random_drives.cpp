#include <fcntl.h>
#include <spawn.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "platform/os/os_platform.h"

namespace platform {

std::chrono::year_month_day SystemClock::Today() const {
    if (hasFixed_) return fixed_;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                       std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

int RunProgram(const std::vector<std::string>& argv, std::string& output) {
    output.clear();
    if (argv.empty() || argv[0].empty() || argv[0][0] != '/') return -1;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The client's answers are read in English; the time of day it is given
    // is local time, so the zone goes along.
    std::vector<std::string> envText = {"PATH=/usr/sbin:/usr/bin:/sbin:/bin", "LC_ALL=C"};
    if (const char* zone = std::getenv("TZ")) envText.push_back(std::string("TZ=") + zone);
    std::vector<char*> envp;
    for (std::string& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return -1;
    }
    char buffer[512];
    for (;;) {
        const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
        if (got > 0) {
            // What the client says is short; more is not needed to judge it.
            if (output.size() < 64 * 1024) output.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        break;
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (!WIFEXITED(status)) return -1;
    // The shell's convention for "command not found" when run through env.
    return WEXITSTATUS(status) == 127 ? -1 : WEXITSTATUS(status);
}

DateSetting ClassifyDateAnswer(int exitStatus, const std::string& output) {
    if (exitStatus == 0) return DateSetting::Done;
    if (exitStatus < 0) return DateSetting::NoService;
    auto says = [&](const char* words) { return output.find(words) != std::string::npos; };
    if (says("Automatic time synchronization is enabled")) return DateSetting::AutomaticSync;
    if (says("Access denied") || says("ermission denied") || says("authentication") ||
        says("Not authorized") || says("not authorized") || says("Interactive authentication"))
        return DateSetting::NotPermitted;
    if (says("Failed to connect to bus") || says("Failed to create bus") ||
        says("not been booted with systemd") || says("was not provided by any .service"))
        return DateSetting::NoService;
    return DateSetting::Failed;
}

DateSetting SystemClock::SetToday(std::chrono::year_month_day day) {
    if (hasFixed_) {
        fixed_ = day;
        return DateSetting::Done;
    }
    std::string output;
    // Asked first, so that a date kept from the network is named as the
    // reason rather than whatever the setting call says about it.
    const int asked = RunProgram({dateTool_, "show", "--property=NTP", "--value"}, output);
    if (asked != 0) return ClassifyDateAnswer(asked < 0 ? -1 : asked, output);
    while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) output.pop_back();
    if (output == "yes") return DateSetting::AutomaticSync;

    // The day changes; the time of day stays.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char when[64];
    std::snprintf(when, sizeof when, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()),
                  local.tm_hour, local.tm_min, local.tm_sec);
    return ClassifyDateAnswer(RunProgram({dateTool_, "set-time", when}, output), output);
}

int ClockSeededRandom::Draw(int low, int high) {
    // Seeded afresh before every draw, from the clock and a counter, so two
    // draws in the same tick still differ.
    auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seq{static_cast<unsigned long>(ticks), ++draws_,
                      static_cast<unsigned long>(std::random_device{}())};
    std::mt19937 gen(seq);
    std::uniform_int_distribution<int> dist(low, high);
    return dist(gen);
}

}  // namespace platform
