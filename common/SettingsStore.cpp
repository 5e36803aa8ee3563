/*
 * Keeps per-user text settings by application, section and key, either in one INI file per
 * application under the configuration folder through QSettings, or in a hash for tests. Both
 * stores build the key the same way, escaping the section so that it stays a single group level.
 */
#include "common/SettingsStore.h"

#include <QDir>
#include <QSettings>

namespace common {

namespace {

// QSettings reads "/" and "\" as group separators: escape them so that a
// doctor named "A/B" never shares values with one named "A\B".
QString settingsKey(const QString &section, const QString &key) {
    // "%" is escaped first, so a typed "%2F" becomes "%252F" and never matches the escape of a
    // real "/".
    QString s = section;
    s.replace(u'%', QStringLiteral("%25"))
        .replace(u'/', QStringLiteral("%2F"))
        .replace(u'\\', QStringLiteral("%5C"));
    return s + u'/' + key;
}

// The application name becomes both a folder name and a file name, so an empty name, ".", ".." and
// any name with a separator are refused; GetSetting then returns the fallback and SaveSetting
// returns false.
bool usableName(const QString &application) {
    return !application.isEmpty() && application != u'.' && application != QStringLiteral("..") &&
           !application.contains(u'/') && !application.contains(u'\\');
}

} // namespace

FileSettingsStore::FileSettingsStore(QString configHome) : configHome_(std::move(configHome)) {}

// For example, configHome "/home/u/.config" and application "Labo" give
// "/home/u/.config/Labo/Labo.ini".
QString FileSettingsStore::filePath(const QString &application) const {
    return QDir(configHome_).filePath(application + u'/' + application + QStringLiteral(".ini"));
}

QString FileSettingsStore::GetSetting(const QString &application, const QString &section,
                                      const QString &key, const QString &fallback) const {
    if (!usableName(application) || configHome_.isEmpty())
        return fallback;
    QSettings s(filePath(application), QSettings::IniFormat);
    return s.value(settingsKey(section, key), fallback).toString();
}

bool FileSettingsStore::SaveSetting(const QString &application, const QString &section,
                                    const QString &key, const QString &value) {
    if (!usableName(application) || configHome_.isEmpty())
        return false;
    // Creates the application folder, and configHome if needed, before QSettings writes the file
    // into it.
    if (!QDir(configHome_).mkpath(application))
        return false;
    QSettings s(filePath(application), QSettings::IniFormat);
    s.setValue(settingsKey(section, key), value);
    // sync writes the file now, so status() reports a write failure to the caller.
    s.sync();
    return s.status() == QSettings::NoError;
}

QString MemorySettingsStore::GetSetting(const QString &application, const QString &section,
                                        const QString &key, const QString &fallback) const {
    // Application and escaped key are joined by a newline into one hash key; application names are
    // not checked here.
    return values_.value(application + u'\n' + settingsKey(section, key), fallback);
}

bool MemorySettingsStore::SaveSetting(const QString &application, const QString &section,
                                      const QString &key, const QString &value) {
    // insert replaces any earlier value for the same key.
    values_.insert(application + u'\n' + settingsKey(section, key), value);
    return true;
}

} // namespace common
