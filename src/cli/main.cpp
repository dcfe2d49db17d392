#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/stream_messages.h"
#include "platform/os/directories.h"
#include "platform/os/ini_settings.h"
#include "platform/os/os_platform.h"
#include "platform/os/process_setup.h"

namespace {

class NoClipboard final : public platform::Clipboard {
  public:
    void Clear() override {}
    void SetText(const std::string&) override {}
    std::string Text() const override { return {}; }
};

class NoHelp final : public platform::HelpViewer {
  public:
    void ShowContents(const std::string&) override {}
    void Search(const std::string&, const std::string&) override {}
    void HelpOnHelp() override {}
    void ShowTopic(const std::string&, const std::string&) override {}
};

}  // namespace

// The tool reads the settings store with a reader of its own rather than
// QSettings, so that it loads no Qt library and starts as fast as a small
// system tool.
int main(int argc, char** argv) {
    // Before any password is read or any entry deciphered.
    (void)platform::ForbidCoreDumps();
    // Nothing here writes through C stdio: the streams may buffer on their
    // own, which a find or list with thousands of lines feels.
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string settingsFile = cli::SettingsFileOption(args);
    platform::IniSettingsStore settings(
        settingsFile.empty() ? platform::IniSettingsStore::DefaultFile() : settingsFile);
    platform::PosixFileSystem files;
    platform::SystemClock clock;
    platform::ClockSeededRandom random;
    platform::SettingsDrives drives(settings);
    cli::StreamMessageBoxes messages(std::cerr);
    NoClipboard clipboard;
    NoHelp help;
    platform::Platform real{messages, clock, clipboard, settings, random, files, drives, help};
    return cli::Run(
        args, std::cin, std::cout, std::cerr, real,
        cli::EnvironmentFromProcess(platform::ProgramDirFor(platform::RunningExecutable())));
}
