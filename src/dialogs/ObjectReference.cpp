#include "dialogs/ObjectReference.h"

#include "app/Program.h"
#include "editor/InsertMarkup.h"
#include "platform/CommonDialog.h"
#include "platform/Files.h"
#include "platform/Windows.h"
#include "site/frmSite.h"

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
        copyPicked(path, p.workingSite.siteDir + QLatin1Char('/') + title);
        return title;
    }
    copyForUntitledSite(path, title);
    return QStringLiteral("Private/") + title;
}
