#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The per-user settings store of application "Pagewhirl": values are text,
// kept by section and key exactly as named.
class SettingsStore
{
public:
    static QString getSetting(const QString &section, const QString &key,
                              const QString &defaultValue = QString());
    static bool hasSetting(const QString &section, const QString &key);
    static void saveSetting(const QString &section, const QString &key, const QString &value);
    static void deleteSetting(const QString &section, const QString &key);
    // Every key of a section with its value, in the order stored.
    static QList<QPair<QString, QString>> getAllSettings(const QString &section);
    // Path of the file behind the store.
    static QString fileName();
};
