#pragma once

#include "platform/Files.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <vector>

class QLockFile;
class frmSite;

// One page's unsaved text as the journal keeps it.
struct JournalEntry
{
    QString siteFile;      // empty for an untitled site
    int window = 0;        // the site window within its program: an untitled site's pages stay together
    int slot = 0;          // the page's entry in its site
    QString pageFile;      // empty for a page never saved
    QString caption;
    TextEncoding encoding = TextEncoding::Utf8;   // the page's encoding
    QDateTime changed;     // when the text was taken, UTC
    QString text;          // CR LF line ends
    QString session;       // the folder it was found in; not part of the file

    bool operator==(const JournalEntry &) const = default;
};

// The text of a journal file: a header of one field a line, a blank line,
// then the page text. The header gives the text's length in bytes and its
// SHA-256, so a file cut short or damaged is known as such.
QString composeJournalEntry(const JournalEntry &entry);

struct ParsedJournalEntry
{
    bool ok = false;
    QString problem;       // why the file cannot be used, when !ok
    JournalEntry entry;
};
ParsedJournalEntry parseJournalEntry(const QByteArray &bytes);

// The journal of unsaved work. Every page whose text differs from its file
// is written, within about a second of a change, to a file of its own in this
// program's folder of the recovery directory; the entry goes once the page
// matches its file again (a save) or its site window closes. The program
// holds a lock on its folder, so no other program offers its entries while it
// runs. The files are written by a thread of their own: the GUI thread only
// takes a shared copy of each changed text.
class RecoveryJournal : public QObject
{
    Q_OBJECT

public:
    // directory: where the folders of all programs' journals live.
    explicit RecoveryJournal(const QString &directory, QObject *parent = nullptr);
    ~RecoveryJournal() override;

    // recoveryDirectory() (platform/Files.h).
    static QString defaultDirectory();

    QString directory() const { return m_directory; }
    // This program's folder within directory(), and its name.
    QString sessionDirectory() const;
    QString sessionName() const { return m_session; }
    // False when the lock could not be taken; nothing is journaled then.
    bool isActive() const { return m_active; }

    // Journals the pages of a site window from now on.
    void watch(frmSite *site);

    // Hands every page changed since the last flush to the writer. Runs by
    // itself about a second after a change.
    void flush();
    // Blocks until the writer has finished all it was handed.
    void waitForWriter();

    static constexpr int kDelayMs = 1000;

private:
    struct Kept
    {
        QString text;
        quint64 copy = 0;     // which copy of the shown text, 0 for a stored one
        bool lfText = false;
        QString siteFile;
        QString pageFile;
        QString caption;
        TextEncoding encoding = TextEncoding::Utf8;
        const QChar *fileText = nullptr;
        bool fileMissing = false;

        bool sameAs(const Kept &other) const;
    };
    struct Watched
    {
        int id = 0;
        QHash<int, Kept> kept;
        bool shownChanged = true;   // the code view's text changed since it was taken
    };
    class Writer;

    void changed();
    void shownTextChanged(frmSite *site);
    void forget(frmSite *site);
    // Page index of site closed: the entries from that slot on are written anew.
    void pageClosed(frmSite *site, int index);
    QString entryPath(int window, int slot) const;

    QString m_directory;
    QString m_session;
    bool m_active = false;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<Writer> m_writer;
    QHash<frmSite *, Watched> m_sites;
    quint64 m_copies = 0;   // copies taken of shown texts
    int m_nextWindow = 1;
    QTimer m_timer;
};

// The journal entries that no running program owns: those of programs that
// ended without closing their sites. Building it claims their folders (takes
// their locks) until it is destroyed, so two programs starting together never
// both offer them; a lock that is damaged (not a file, or not readable as a
// lock) holds nothing. Files that cannot be read as entries are moved into the
// "unreadable" folder of the recovery directory and reported, never deleted.
// Nothing is followed through a link: a folder, entry, lock or recovery
// directory that is a link is left alone. Folders left empty go at once.
class OrphanedJournals
{
public:
    OrphanedJournals(const QString &directory, const QString &ownSession);
    ~OrphanedJournals();
    OrphanedJournals(const OrphanedJournals &) = delete;
    OrphanedJournals &operator=(const OrphanedJournals &) = delete;

    const QList<JournalEntry> &entries() const { return m_entries; }
    // One line per file that could not be used: where it is kept now, and why.
    const QStringList &unreadable() const { return m_unreadable; }
    bool isEmpty() const { return m_entries.isEmpty() && m_unreadable.isEmpty(); }

    // Deletes the claimed entries, with what an interrupted write left beside
    // them, and their folders once empty. No other file is deleted.
    void remove();

private:
    struct Claim
    {
        QString folder;
        QStringList entryFiles;   // the entries offered, by path
        std::unique_ptr<QLockFile> lock;
    };

    std::unique_ptr<QLockFile> claim(const QString &lockPath, const QString &folder);
    void readFolder(Claim &claim, const QString &name);
    QString unreadableDirectory();
    void removeStaleLocks();

    QString m_directory;
    std::vector<Claim> m_claims;
    QList<JournalEntry> m_entries;
    QStringList m_unreadable;
};
