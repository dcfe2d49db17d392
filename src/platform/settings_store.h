#pragma once

#include <string>

namespace platform {

// The application and organisation name of the settings store.
inline constexpr const char* kSettingsApplication = "LarkspireQuillmark";

// The per-user settings store: text values by section and key, application
// "LarkspireQuillmark".
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    virtual std::string Get(const std::string& section, const std::string& key,
                            const std::string& fallback) const = 0;
    // Writes the value through to the store; false when the store could not
    // be written (read-only or full disk), the value then being lost at the
    // end of the run.
    virtual bool Set(const std::string& section, const std::string& key,
                     const std::string& value) = 0;
};

}  // namespace platform
