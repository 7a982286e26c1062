#include "dialogs/ObjectReference.h"

#include "app/Program.h"
#include "dialogs/SiteTarget.h"
#include "editor/InsertMarkup.h"
#include "platform/CommonDialog.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"
#include "platform/Windows.h"

#include <QFileInfo>

namespace {

// Copies path to target under the wait cursor. A failure does not stop the
// command, but the user is told, since the page will refer to a file that
// is not where the reference points.
bool copyPicked(const QString &path, const QString &target)
{
    if (path.isEmpty())
        return false;
    QString error;
    bool copied = false;
    {
        WaitCursor wait;
        copied = copyFileReplacing(path, target, &error);
    }
    if (!copied)
        messageBox(QStringLiteral("The file \"%1\" could not be copied to \"%2\": %3\n"
                                  "The reference to it is inserted all the same.")
                       .arg(path, target, error),
                   MsgButtons::OK, MsgIcon::Exclamation);
    return copied;
}

// NOTE: the title joins pendingCopies only when the copy worked; otherwise a
// file of the same name that another untitled site put into the shared
// private directory would be carried into this site when it is saved.
void copyForUntitledSite(const QString &path, const QString &title)
{
    if (copyPicked(path, program().privateDir + title))
        if (SiteTarget *s = program().siteTarget())
            s->addPendingCopy(title);
}

// True when target is the file of a page of the active site.
bool isSitePage(const QString &target)
{
    const SiteTarget *s = program().siteTarget();
    if (!s)
        return false;
    const QString canonical = QFileInfo(target).canonicalFilePath();
    const QStringList files = s->pageFiles();
    for (const QString &file : files) {
        if (file == target || (!canonical.isEmpty() && QFileInfo(file).canonicalFilePath() == canonical))
            return true;
    }
    return false;
}

// A name in dir under which path can be copied without replacing anything
// else: title itself when it is free or already holds the same bytes, else
// title with "-2", "-3", ... after its stem ("logo-2.gif").
QString freeCopyName(const QString &dir, const QString &title, const QString &path)
{
    const QString stem = fileStem(title);
    const QString rest = title.mid(stem.size());
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? title : stem + QStringLiteral("-%1").arg(n) + rest;
        const QString target = dir + name;
        const QFileInfo info(target);
        if (!info.exists() && !info.isSymLink())
            return name;
        if (!isSitePage(target) && sameFileContent(target, path))
            return name;
    }
}

} // namespace

QString copyName(const QString &path, const QString &typed)
{
    // A typed name is a name in the private directory, never a way out of it.
    QString name = QFileInfo(typed).fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QFileInfo(path).fileName();
    return name;
}

QString objectCopy(const QString &path, const QString &title)
{
    const Program &p = program();
    const QString name = copyName(path, title);
    if (path.isEmpty() || name.isEmpty())
        return name;
    const bool titled = !p.workingSite.siteDir.isEmpty();
    const QString dir = titled ? p.workingSite.sitePrivateDir : p.privateDir;
    const QString free = freeCopyName(dir, name, path);
    if (!QFileInfo::exists(dir + free)) {
        if (titled)
            copyPicked(path, dir + free);
        else
            copyForUntitledSite(path, free);
    } else if (!titled) {
        // The same bytes are there already, perhaps for another site: this
        // site still takes them along when it is saved.
        if (SiteTarget *s = program().siteTarget())
            s->addPendingCopy(free);
    }
    return free;
}

namespace {

const QString kPickedSection = QStringLiteral("Preview");
const QString kPickedKey = QStringLiteral("Picked Files");
constexpr qsizetype kPickedKept = 1000;

} // namespace

QStringList pickedFiles()
{
    return SettingsStore::getSetting(kPickedSection, kPickedKey).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void rememberPickedFile(const QString &path)
{
    const QString file = path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
    if (file.isEmpty() || file.contains(QLatin1Char('\n')))
        return;
    QStringList files = pickedFiles();
    files.removeAll(file);
    files.append(file);
    if (files.size() > kPickedKept)
        files.remove(0, files.size() - kPickedKept);
    SettingsStore::saveSetting(kPickedSection, kPickedKey, files.join(QLatin1Char('\n')));
}

QString objectReference(const QString &path, const QString &title)
{
    Program &p = program();
    if (!p.copyToPrivate) {
        rememberPickedFile(path);
        return fileUrlText(path);
    }
    return QStringLiteral("Private/") + objectCopy(path, title);
}

QString pageReference(const QString &path, const QString &title)
{
    Program &p = program();
    if (!p.workingSite.siteDir.isEmpty()) {
        const QString dir = p.workingSite.siteDir + QLatin1Char('/');
        const QString target = dir + title;
        const bool other = QFileInfo::exists(target)
            && QFileInfo(target).canonicalFilePath() != QFileInfo(path).canonicalFilePath();
        // A page of the site is never replaced: the picked page comes in
        // beside it under a free name. Any other file of that name is
        // replaced only when the user says so.
        if (other && isSitePage(target)) {
            const QString free = freeCopyName(dir, title, path);
            if (!QFileInfo::exists(dir + free))
                copyPicked(path, dir + free);
            return free;
        }
        if (!other
            || messageBox(QStringLiteral("The site already has a file named \"%1\".\r\nReplace it with \"%2\"?")
                              .arg(title, path),
                          MsgButtons::YesNo, MsgIcon::Question)
                   == MsgResult::Yes)
            copyPicked(path, target);
        return title;
    }
    copyForUntitledSite(path, title);
    return QStringLiteral("Private/") + title;
}
