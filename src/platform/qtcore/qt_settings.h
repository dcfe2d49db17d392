#pragma once

#include <memory>
#include <string>

#include "platform/settings_store.h"

class QSettings;

namespace platform {

// QSettings in INI form: by default the user's
// ~/.config/LarkspireQuillmark/LarkspireQuillmark.ini, or a file of the
// caller's choice (the programs' --settings). Sections are INI groups.
// Values are texts, kept as UTF-8: they are numbers and directory paths,
// and paths are native UTF-8 on this platform. Every Set is written through
// at once, so a second program reading the file sees it at once.
class QtSettingsStore final : public SettingsStore {
  public:
    QtSettingsStore();
    explicit QtSettingsStore(const std::string& iniFile);
    ~QtSettingsStore() override;
    std::string Get(const std::string& section, const std::string& key,
                    const std::string& fallback) const override;
    bool Set(const std::string& section, const std::string& key, const std::string& value) override;
    // Where the values are kept, for messages and tests.
    std::string FileName() const;

  private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace platform
