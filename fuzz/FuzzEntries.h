#pragma once

#include <QByteArray>
#include <QString>

// The readers of files the user did not write, each given raw bytes as a
// file would hold them. The fuzz targets call these, and the regression test
// replays the inputs that once broke them. A broken invariant aborts.
void fuzzSiteFile(const QByteArray &bytes);
void fuzzRegistry(const QByteArray &bytes);
// The colouring scan. An input whose first byte is odd is the rest taken as
// UTF-16 code units (any text at all, lone surrogates and NULs included);
// any other is decoded as a page file is.
void fuzzColouring(const QByteArray &bytes);
// A recovery journal entry, as a crash or a damaged disk may leave it.
void fuzzJournalEntry(const QByteArray &bytes);
// The page file reader: whatever its bytes, a page read and written back
// unedited is the same bytes.
void fuzzTextFile(const QByteArray &bytes);
// The markup check: the first byte picks the options, the rest is decoded as
// a page file is.
void fuzzMarkupCheck(const QByteArray &bytes);

// Names of the targets, as used for their fixture directories.
inline const char *const kFuzzTargets[] = {"site_file", "registry", "colouring", "journal_entry", "text_file",
                                           "markup_check"};
// Runs the entry of the target called name; false for an unknown name.
bool runFuzzEntry(const QString &name, const QByteArray &bytes);
