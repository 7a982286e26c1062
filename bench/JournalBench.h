#pragma once

#include <QString>

// Times the recovery journal on a 1 MB page: journal_write_1mb_ms is the time
// the GUI thread spends per journal write (taking the changed text, and any
// extra time the next edit then takes because of it);
// journal_writer_1mb_ms the time the writer thread takes to put it on disk.
// Returns false when the entries were not written.
bool runJournalBench(const QString &page1m);
