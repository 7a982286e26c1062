/*
 * Reads and writes text settings in one INI file. Calls share no state: each builds its own
 * QSettings object on the current path, and the writing ones sync before they return.
 */
#include "platform/SettingsStore.h"

#include <QSettings>
#include <QStandardPaths>

namespace {

QString storePath()
{
    // Worked out on every use (not cached as QSettings' own user path is),
    // so a changed XDG_CONFIG_HOME takes effect at once.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Pagewhirl/Pagewhirl.ini");
}

QSettings store()
{
    // QSettings cannot be copied; returning the temporary directly works because C++17 builds it
    // in the caller's place.
    return QSettings(storePath(), QSettings::IniFormat);
}

QString path(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

} // namespace

QString SettingsStore::getSetting(const QString &section, const QString &key, const QString &defaultValue)
{
    return store().value(path(section, key), defaultValue).toString();
}

bool SettingsStore::hasSetting(const QString &section, const QString &key)
{
    return store().contains(path(section, key));
}

void SettingsStore::saveSetting(const QString &section, const QString &key, const QString &value)
{
    QSettings s = store();
    s.setValue(path(section, key), value);
    s.sync();
}

void SettingsStore::deleteSetting(const QString &section, const QString &key)
{
    QSettings s = store();
    s.remove(path(section, key));
    s.sync();
}

QList<QPair<QString, QString>> SettingsStore::getAllSettings(const QString &section)
{
    QSettings s = store();
    // Inside the group, keys come back without the section prefix. childKeys skips nested groups,
    // so a key that itself contains a slash is not listed.
    s.beginGroup(section);
    QList<QPair<QString, QString>> out;
    for (const QString &key : s.childKeys())
        out.append({key, s.value(key).toString()});
    return out;
}

QString SettingsStore::fileName()
{
    return storePath();
}
