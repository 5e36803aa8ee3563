#pragma once
// The per-user settings store: values by application, section and key, kept
// for the user who runs the program and never shared with the database.
#include <QHash>
#include <QString>

namespace common {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The stored text, or `fallback` when the key is missing.
    virtual QString GetSetting(const QString &application, const QString &section,
                               const QString &key, const QString &fallback = {}) const = 0;
    // False when the value could not be written.
    virtual bool SaveSetting(const QString &application, const QString &section,
                             const QString &key, const QString &value) = 0;
};

// One INI file per application: <configHome>/<application>/<application>.ini.
class FileSettingsStore final : public SettingsStore {
public:
    explicit FileSettingsStore(QString configHome);
    QString GetSetting(const QString &application, const QString &section, const QString &key,
                       const QString &fallback = {}) const override;
    bool SaveSetting(const QString &application, const QString &section, const QString &key,
                     const QString &value) override;
    QString filePath(const QString &application) const;

private:
    QString configHome_;
};

// Kept in memory only, for tests.
class MemorySettingsStore final : public SettingsStore {
public:
    QString GetSetting(const QString &application, const QString &section, const QString &key,
                       const QString &fallback = {}) const override;
    bool SaveSetting(const QString &application, const QString &section, const QString &key,
                     const QString &value) override;

private:
    QHash<QString, QString> values_;
};

} // namespace common
