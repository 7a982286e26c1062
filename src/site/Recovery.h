#pragma once

#include <QList>

class QWidget;
class RecoveryJournal;
class SiteHost;
class frmSite;
struct JournalEntry;

// Looks for journal entries that no running program owns and, when there
// are any, asks in the "Recover unsaved work" window what to do with them.
// openSites may hold an untouched untitled site, which an untitled site's
// recovered pages then use instead of a new window.
void offerRecovery(RecoveryJournal &journal, QWidget *parent, SiteHost &host,
                   const QList<frmSite *> &openSites);

// Opens each entry's site (an untitled one for an untitled or unreadable
// site) and puts the journaled text into its page, marked as changed, with
// one undo step back to the page file's text. An entry's page file counts
// only when its site file opens and lists it; otherwise the text comes back
// as a new page without a file. No file is written or read but the site's.
void recoverEntries(const QList<JournalEntry> &entries, SiteHost &host,
                    frmSite *blankSite = nullptr);
