#pragma once

#include "platform/FileStamp.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>

class frmSite;

// Watches the file of every open page for changes made by other programs.
// An unchanged page takes the new text (with an undo step back); a changed
// page asks first. The page's own saves and reads are noted as they happen,
// so they never count as changes.
class PageWatcher : public QObject
{
    Q_OBJECT

public:
    explicit PageWatcher(QObject *parent = nullptr);

    // Follows the pages of a site window from now on.
    void watch(frmSite *site);

    // Compares every watched page file with the version the page knows and
    // acts on those that differ. Runs soon after the file system reports a
    // change and whenever the program becomes the active application.
    void checkAll();

    // Asked before page index of site is written to path: true when nothing
    // but this program changed the file since the page read or wrote it, or
    // when the user agrees to write over the other program's version.
    bool mayOverwrite(frmSite *site, int index, const QString &path);

signals:
    // A line for the status bar.
    void note(const QString &text);
    // Page index of site took its file's new text.
    void pageReloaded(frmSite *site, int index);

private:
    struct Record
    {
        QString path;
        FileStamp stamp;      // the version the page knows
        std::optional<FileStamp> declined;   // a version the user chose not to take
    };

    void synced(frmSite *site, int index, const QString &path);
    void forget(frmSite *site);
    // Page index of site closed: its record goes, the later ones move down.
    void pageClosed(frmSite *site, int index);
    void follow(const QString &path);
    // Acts on one page whose file no longer has the stamp the page knows.
    void checkPage(frmSite *site, int index);
    void scheduleCheck();

    QHash<frmSite *, QHash<int, Record>> m_records;
    QFileSystemWatcher m_files;
    QTimer m_checkSoon;
    bool m_checking = false;
    bool m_checkAgain = false;
};
