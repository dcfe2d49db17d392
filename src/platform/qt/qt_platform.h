#pragma once

#include <memory>
#include <string>

#include "platform/clipboard.h"
#include "platform/help_viewer.h"
#include "platform/messages.h"
#include "platform/os/os_platform.h"
#include "platform/platform.h"
#include "platform/settings_store.h"

class QSettings;

namespace platform {

class HelpWindow;

// The application and organisation name of the settings store.
inline constexpr const char* kSettingsApplication = "LarkspireQuillmark";

// Modal message boxes over the active window.
class QtMessageBoxes final : public MessageBoxes {
  public:
    Answer Show(const Message& message) override;
};

// QSettings in INI form: by default the user's
// ~/.config/LarkspireQuillmark/LarkspireQuillmark.ini, or a file of the
// caller's choice (the programs' --settings). Sections are INI groups.
// Values are texts, kept as UTF-8: they are numbers and directory paths,
// and paths are native UTF-8 on this platform. Every Set is written through
// at once, because the command-line tool has no event loop to do it later.
class QtSettingsStore final : public SettingsStore {
  public:
    QtSettingsStore();
    explicit QtSettingsStore(const std::string& iniFile);
    ~QtSettingsStore() override;
    std::string Get(const std::string& section, const std::string& key,
                    const std::string& fallback) const override;
    void Set(const std::string& section, const std::string& key, const std::string& value) override;
    // Where the values are kept, for messages and tests.
    std::string FileName() const;

  private:
    std::unique_ptr<QSettings> settings_;
};

// The system clipboard. A character the diaries' code page cannot hold
// arrives as "?", so a paste never loses its place in the text.
class QtClipboard final : public Clipboard {
  public:
    void Clear() override;
    void SetText(const std::string& text) override;
    std::string Text() const override;
};

// Our own viewer window for the help file (see help_window.h). The help
// file path is a native (UTF-8) path.
class QtHelpViewer final : public HelpViewer {
  public:
    QtHelpViewer();
    ~QtHelpViewer() override;
    void ShowContents(const std::string& helpFile) override;
    void Search(const std::string& helpFile, const std::string& keyword) override;
    void HelpOnHelp() override;
    // The viewer window once it was asked for; null before.
    HelpWindow* Window() const { return window_.get(); }

  private:
    HelpWindow& EnsureWindow();
    std::unique_ptr<HelpWindow> window_;
};

// The real platform, built once by main(). `settingsFile` empty: the user's
// own settings store.
class QtPlatform {
  public:
    explicit QtPlatform(const std::string& settingsFile = std::string());
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    Platform& Get() { return platform_; }
    // For --today: the clock can be fixed to a day.
    SystemClock& Clock() { return clock_; }
    QtSettingsStore& Settings() { return *settings_; }
    QtHelpViewer& Help() { return help_; }

  private:
    QtMessageBoxes messages_;
    SystemClock clock_;
    QtClipboard clipboard_;
    std::unique_ptr<QtSettingsStore> settings_;
    ClockSeededRandom random_;
    PosixFileSystem files_;
    SettingsDrives drives_;
    QtHelpViewer help_;
    Platform platform_;
};

}  // namespace platform
