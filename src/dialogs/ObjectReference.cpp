#include "dialogs/ObjectReference.h"

#include "app/Program.h"
#include "editor/InsertMarkup.h"
#include "platform/CommonDialog.h"
#include "platform/Files.h"
#include "platform/Windows.h"
#include "site/frmSite.h"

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
        if (frmSite *s = activeSiteWindow())
            s->addPendingCopy(title);
}

} // namespace

QString objectReference(const QString &path, const QString &title)
{
    Program &p = program();
    if (!p.copyToPrivate)
        return fileUrlText(path);
    if (!p.workingSite.siteDir.isEmpty())
        copyPicked(path, p.workingSite.sitePrivateDir + title);
    else
        copyForUntitledSite(path, title);
    return QStringLiteral("Private/") + title;
}

QString pageReference(const QString &path, const QString &title)
{
    Program &p = program();
    if (!p.workingSite.siteDir.isEmpty()) {
        const QString target = p.workingSite.siteDir + QLatin1Char('/') + title;
        // A page of the site itself may carry that name: it is replaced
        // only when the user says so.
        const bool other = QFileInfo::exists(target)
            && QFileInfo(target).canonicalFilePath() != QFileInfo(path).canonicalFilePath();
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
