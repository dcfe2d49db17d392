#pragma once

#include <memory>
#include <string>

#include "platform/clipboard.h"
#include "platform/help_viewer.h"
#include "platform/messages.h"
#include "platform/os/os_platform.h"
#include "platform/platform.h"
#include "platform/qt/window_focus.h"
#include "platform/qtcore/qt_settings.h"

namespace platform {

class HelpWindow;

// Modal message boxes over the window they belong to (OpenerWindow), so
// that the window manager keeps them above it and the keyboard returns to
// it when they close.
class QtMessageBoxes final : public MessageBoxes {
  public:
    Answer Show(const Message& message) override;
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
    void ShowTopic(const std::string& helpFile, const std::string& topic) override;
    // The viewer window once it was asked for; null before.
    HelpWindow* Window() const { return window_.get(); }

  private:
    HelpWindow& EnsureWindow();
    std::unique_ptr<HelpWindow> window_;
};

// The real platform, built once by main() after the application object.
// `settingsFile` empty: the user's own settings store. While it lives, the
// keyboard returns to the opener of every window that closes (FocusReturn).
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
    FocusReturn focusReturn_;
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
