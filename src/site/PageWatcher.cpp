/*
 * Notices when another program changes, deletes or replaces the file of an open page, and reloads
 * the page or asks first. Each site's pages have a record of path and file stamp, set when synced
 * runs and renumbered when a page closes. File events and the program's activation start one
 * timer, which leads to checkAll and from there to checkPage for each page whose stamp differs. A
 * message box can let sites and pages close meanwhile, so records are looked up again after it.
 * mayOverwrite uses the same records to guard the other direction, writing over a changed file.
 */
#include "site/PageWatcher.h"

#include "platform/CommonDialog.h"
#include "platform/Files.h"
#include "platform/RichTextBox.h"
#include "site/frmSite.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The current page's text is in the editor; the other pages' text is in their records.
QString shownText(frmSite *site, int index)
{
    return index == site->currentPage ? site->Text1->text() : site->site.page(index).pageText;
}

QString quoted(const QString &path)
{
    return QStringLiteral("The page \"") + path + QStringLiteral("\"");
}

// The status bar has room for the file's name only.
QString named(const QString &path)
{
    return quoted(QFileInfo(path).fileName());
}

} // namespace

PageWatcher::PageWatcher(QObject *parent)
    : QObject(parent)
{
    // One check for a burst of events: a checkout changes many files at once.
    m_checkSoon.setSingleShot(true);
    // Each event restarts the timer, so the check runs 150 ms after the last one of a burst.
    m_checkSoon.setInterval(150);
    connect(&m_checkSoon, &QTimer::timeout, this, &PageWatcher::checkAll);
    connect(&m_files, &QFileSystemWatcher::fileChanged, this, &PageWatcher::scheduleCheck);
    connect(&m_files, &QFileSystemWatcher::directoryChanged, this, &PageWatcher::scheduleCheck);
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // Coming back to the program asks for a check too, which finds changes that no file event
        // reported.
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                scheduleCheck();
        });
    }
}

void PageWatcher::watch(frmSite *site)
{
    connect(site, &frmSite::pageFileSynced, this,
            [this, site](int index, const QString &path) { synced(site, index, path); });
    connect(site, &frmSite::unloaded, this, &PageWatcher::forget);
    connect(site, &frmSite::pageClosed, this, [this, site](int index) { pageClosed(site, index); });
}

void PageWatcher::pageClosed(frmSite *site, int index)
{
    const auto records = m_records.find(site);
    if (records == m_records.end())
        return;
    // Pages after the closed one move down by one: closing 1 of 0 to 3 keeps 0, turns 2 into 1 and
    // 3 into 2. A new hash keeps moved records from overwriting ones not yet moved.
    QHash<int, Record> moved;
    for (auto r = records->cbegin(); r != records->cend(); ++r)
        if (r.key() != index)
            moved.insert(r.key() > index ? r.key() - 1 : r.key(), r.value());
    *records = std::move(moved);
}

// Page and file agree at this moment, so the stamp becomes the new baseline and an earlier refusal
// to reload no longer counts.
void PageWatcher::synced(frmSite *site, int index, const QString &path)
{
    Record &r = m_records[site][index];
    r.path = path;
    r.stamp = fileStamp(path);
    r.declined.reset();
    follow(path);
}

void PageWatcher::forget(frmSite *site)
{
    m_records.remove(site);
}

void PageWatcher::follow(const QString &path)
{
    // A file replaced by rename, as most editors and this program save, drops
    // out of the watch list; its directory still reports it.
    if (QFileInfo::exists(path) && !m_files.files().contains(path))
        m_files.addPath(path);
    const QString dir = QFileInfo(path).absolutePath();
    if (QFileInfo::exists(dir) && !m_files.directories().contains(dir))
        m_files.addPath(dir);
}

void PageWatcher::scheduleCheck()
{
    m_checkSoon.start();
}

void PageWatcher::checkAll()
{
    // NOTE: a question asked here runs an event loop, in which further
    // events may ask for a check; it runs once the question is answered.
    if (m_checking) {
        m_checkAgain = true;
        return;
    }
    m_checking = true;
    do {
        m_checkAgain = false;
        // Collected first and checked afterwards, because a question in checkPage lets m_records
        // change, which would break a loop over it. The QPointer turns null if its site is
        // destroyed in the meantime.
        QList<QPair<QPointer<frmSite>, int>> changed;
        for (auto s = m_records.cbegin(); s != m_records.cend(); ++s)
            for (auto r = s->cbegin(); r != s->cend(); ++r) {
                const FileStamp now = fileStamp(r->path);
                // A version the user declined is not asked about again; the next change gives
                // another stamp and a new question.
                if (now != r->stamp && r->declined != now)
                    changed.append({QPointer<frmSite>(s.key()), r.key()});
            }
        for (const auto &[site, index] : changed)
            if (site && m_records.contains(site))
                checkPage(site, index);
    } while (m_checkAgain);
    m_checking = false;
}

void PageWatcher::checkPage(frmSite *site, int index)
{
    auto records = m_records.find(site);
    if (records == m_records.end() || !records->contains(index))
        return;
    Record &r = (*records)[index];
    PageRecord &page = site->site.page(index);
    const QString path = r.path;
    // The page now belongs to another file, so this record says nothing about it.
    if (page.pageFile != path)
        return;
    const FileStamp now = fileStamp(path);
    // A file replaced by rename has left the watch list and is added again here.
    follow(path);
    if (!now.exists) {
        // Recording the absence keeps the next check quiet until the file comes back with a
        // different stamp.
        r.stamp = now;
        if (!page.fileMissing) {
            // The text is now only in the program: the page counts as
            // changed, so that it is saved and asked about.
            page.fileMissing = true;
            page.modified = -1;
            emit site->pageStateChanged(index);
            emit note(named(path) + QStringLiteral(" was deleted by another program; it stays open, marked as changed."));
        }
        return;
    }
    const TextFileContent file = readTextFile(path);
    // The stamp stays old, so a file that cannot be read now is tried again at the next check.
    if (!file.ok)
        return;
    const QString text = shownText(site, index);
    if (file.text == page.fileText && !page.fileMissing) {
        r.stamp = now;   // touched, not changed
        return;
    }
    // The page already shows the file's new text: there is nothing to reload, just the baseline to
    // move.
    if (pageMatchesFile(text, file.text)) {
        r.stamp = now;
        page.fileText = file.text;
        page.fileMissing = false;
        return;
    }
    // Unsaved edits, or a text that existed in the program alone, must not be lost without asking.
    const bool pageChanged = page.fileMissing || !pageMatchesFile(text, page.fileText);
    if (pageChanged) {
        const MsgResult answer = messageBox(quoted(path)
                                                + QStringLiteral(" was changed by another program. Reload it and lose your changes?"),
                                            MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Pagewhirl"));
        // The site may have been closed while the question was up.
        records = m_records.find(site);
        if (records == m_records.end() || !records->contains(index))
            return;
        // Only the refusal is noted. The stamp stays old, so mayOverwrite still asks before this
        // version is overwritten.
        if (answer != MsgResult::Yes) {
            (*records)[index].declined = now;
            return;
        }
    }
    // Read again, since the file may have changed once more while the question was open.
    const TextFileContent current = readTextFile(path);
    if (!current.ok)
        return;
    site->reloadPage(index, current.text, current.encoding);
    (*records)[index].stamp = fileStamp(path);
    (*records)[index].declined.reset();
    emit note(named(path) + QStringLiteral(" was changed by another program and reloaded; Undo brings back the old text."));
    emit pageReloaded(site, index);
}

// True means the save may go ahead. It asks only if the recorded file exists with another stamp
// and its text differs from the one last read or cannot be read.
bool PageWatcher::mayOverwrite(frmSite *site, int index, const QString &path)
{
    const auto records = m_records.constFind(site);
    if (records == m_records.cend() || !records->contains(index))
        return true;
    const Record r = records->value(index);
    if (r.path != path)
        return true;
    const FileStamp now = fileStamp(path);
    if (now == r.stamp || !now.exists)
        return true;
    const TextFileContent file = readTextFile(path);
    if (file.ok && file.text == site->site.page(index).fileText)
        return true;
    return messageBox(quoted(path) + QStringLiteral(" was changed by another program since it was read.") + kCrLf
                          + QStringLiteral("Save your version over it?"),
                      MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Pagewhirl"))
           == MsgResult::Yes;
}
