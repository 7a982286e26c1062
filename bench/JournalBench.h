#pragma once

#include <QString>

// Times the recovery journal on a 1 MB page: journal_write_1mb_ms is the time
// the GUI thread spends per journal write (taking the changed text, and any
// extra time the next edit then takes because of it);
// journal_writer_1mb_ms the time the writer thread takes to put it on disk.
// On 20 and 43 MB pages: journal_write_*_ms the writer thread's time for a
// flush of the changed page, journal_flush_*_ms the GUI thread's (the copy
// of the shown text), and journal_lag_20mb_ms the time from a typed key to
// the entry on disk, the journal's one-second delay included.
// Returns false when the entries were not written.
bool runJournalBench(const QString &page1m);

// Runs only the journal's figures (on a generated 1 MB page).
inline constexpr const char *kJournalOnlySwitch = "--journal";
