#pragma once

#include <QString>
#include <array>

class QAction;

// The four most recent site files, newest first, kept in the settings store
// under "Recent Files" as "RecentFile1" to "RecentFile4".

// Puts path at the top of the list; the oldest drops out. No check for
// duplicates is made.
void addRecentSite(const QString &path);
// The stored value n (1 to 4); empty when never written.
QString recentSite(int n);
// Shows the stored list on the menu entries, in the order the store lists
// them. Entries only ever become visible; an empty list changes nothing.
void showRecentSites(const std::array<QAction *, 4> &entries);
