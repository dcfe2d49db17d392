#pragma once

#include <string>
#include <vector>

#include "platform/settings_store.h"

namespace platform {

// The settings store read and written without Qt, in the INI form QSettings
// keeps (so the desktop program and the command-line tool share one file):
// "[Section]" groups, keys with characters outside [A-Za-z0-9_.-] escaped as
// "%XX" ("A:" is "A%3A"), values with QSettings' quoting and backslash
// escapes, UTF-8 text. The command-line tool uses it so that it loads no Qt
// library at all; a contract test holds it to what QSettings writes and reads.
class IniSettingsStore final : public SettingsStore {
  public:
    // The file is read once, here; a missing or unreadable file is an empty
    // store.
    explicit IniSettingsStore(std::string iniFile);
    std::string Get(const std::string& section, const std::string& key,
                    const std::string& fallback) const override;
    // Written through at once: the file is read again, changed and replaced
    // in one step (a new file renamed over the old one).
    bool Set(const std::string& section, const std::string& key, const std::string& value) override;
    const std::string& FileName() const { return file_; }

    // Where QSettings keeps the user's store:
    // $XDG_CONFIG_HOME/LarkspireQuillmark/LarkspireQuillmark.ini, with
    // ~/.config in place of an unset or relative $XDG_CONFIG_HOME.
    static std::string DefaultFile();

    // The escapes of keys and values, for the contract test.
    static std::string EscapeKey(const std::string& utf8Key);
    static std::string EscapeValue(const std::string& utf8Value);

  private:
    struct Entry {
        std::string key;       // unescaped, relative to the section; may hold "/"
        std::string rawKey;    // as written in the file
        std::string rawValue;  // as written in the file, escapes and quotes kept
    };
    struct Section {
        std::string name;     // unescaped; empty for "[General]"
        std::string rawName;  // as written between the brackets
        std::vector<Entry> entries;
    };
    void Parse(const std::string& text);
    std::string Render() const;

    std::string file_;
    std::vector<Section> sections_;
};

}  // namespace platform
