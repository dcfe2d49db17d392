#include "platform/qtcore/qt_settings.h"

#include <QSettings>
#include <QStringList>

#include "platform/os/directories.h"

namespace platform {
namespace {

QString Key(const std::string& section, const std::string& key) {
    return QString::fromStdString(section) + QChar(u'/') + QString::fromStdString(key);
}

}  // namespace

QtSettingsStore::QtSettingsStore()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QString::fromLatin1(kSettingsApplication),
                                            QString::fromLatin1(kSettingsApplication))) {}

QtSettingsStore::QtSettingsStore(const std::string& iniFile)
    : settings_(
          std::make_unique<QSettings>(QString::fromStdString(iniFile), QSettings::IniFormat)) {}

QtSettingsStore::~QtSettingsStore() = default;

std::string QtSettingsStore::Get(const std::string& section, const std::string& key,
                                 const std::string& fallback) const {
    const QVariant value = settings_->value(Key(section, key));
    if (!value.isValid()) return fallback;
    // An unquoted comma in a file edited by hand makes QSettings read a
    // list; the value is still the one text that was written.
    if (value.typeId() == QMetaType::QStringList) {
        return value.toStringList().join(QStringLiteral(", ")).toStdString();
    }
    return value.toString().toStdString();
}

bool QtSettingsStore::Set(const std::string& section, const std::string& key,
                          const std::string& value) {
    // Whoever could change the store could point the storage directory and
    // the drives elsewhere: its folder and file are the owner's alone.
    const std::string file = FileName();
    PrepareSettingsFolder(file);
    settings_->setValue(Key(section, key), QString::fromStdString(value));
    settings_->sync();
    MakeSettingsFilePrivate(file);
    return settings_->isWritable() && settings_->status() == QSettings::NoError;
}

std::string QtSettingsStore::FileName() const { return settings_->fileName().toStdString(); }

}  // namespace platform
