#include "dialogs/ObjectReference.h"

#include "app/Program.h"
#include "editor/InsertMarkup.h"
#include "platform/Files.h"
#include "platform/Windows.h"
#include "site/frmSite.h"

namespace {

void copyForUntitledSite(const QString &path, const QString &title)
{
    Program &p = program();
    copyFileReplacing(path, p.privateDir + title);
    if (frmSite *s = activeSiteWindow())
        s->addPendingCopy(title);
}

} // namespace

QString objectReference(const QString &path, const QString &title)
{
    Program &p = program();
    if (!p.copyToPrivate)
        return fileUrlText(path);
    WaitCursor wait;
    if (!p.workingSite.siteDir.isEmpty())
        copyFileReplacing(path, p.workingSite.sitePrivateDir + title);
    else
        copyForUntitledSite(path, title);
    return QStringLiteral("Private/") + title;
}

QString pageReference(const QString &path, const QString &title)
{
    Program &p = program();
    WaitCursor wait;
    if (!p.workingSite.siteDir.isEmpty()) {
        copyFileReplacing(path, p.workingSite.siteDir + QLatin1Char('/') + title);
        return title;
    }
    copyForUntitledSite(path, title);
    return QStringLiteral("Private/") + title;
}
