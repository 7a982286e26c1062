/*
 * Keeps the recent site list as numbered values in the settings store and copies it to the menu.
 * Nothing is cached: every call goes to the store.
 */
#include "app/RecentSites.h"

#include "platform/SettingsStore.h"
#include "platform/Windows.h"

#include <QAction>

namespace {

const QString kSection = QStringLiteral("Recent Files");

QString key(int n)
{
    return QStringLiteral("RecentFile%1").arg(n);
}

} // namespace

void addRecentSite(const QString &path)
{
    // Runs downwards so that each value is moved before its slot is overwritten: 3 goes to 4, then
    // 2 to 3, then 1 to 2. Upwards, the first entry would fill every slot.
    for (int n = 3; n >= 1; --n) {
        const QString value = recentSite(n);
        if (!value.isEmpty())
            SettingsStore::saveSetting(kSection, key(n + 1), value);
    }
    SettingsStore::saveSetting(kSection, key(1), path);
}

QString recentSite(int n)
{
    return SettingsStore::getSetting(kSection, key(n));
}

void showRecentSites(const std::array<QAction *, 4> &entries)
{
    if (recentSite(1).isEmpty())
        return;
    const QList<QPair<QString, QString>> stored = SettingsStore::getAllSettings(kSection);
    // Stops at the shorter of the two lists; entries beyond the stored values stay as they are.
    for (qsizetype i = 0; i < stored.size() && i < qsizetype(entries.size()); ++i) {
        QAction *entry = entries[size_t(i)];
        entry->setVisible(true);
        entry->setText(shownCaption(stored.at(i).second));
    }
}
