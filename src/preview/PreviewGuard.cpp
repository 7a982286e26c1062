#include "preview/PreviewGuard.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QUrl>

namespace {

bool insideFolders(const QString &localFile, const QStringList &folders)
{
    // Links and ".." are resolved first, so neither leads out of a folder.
    const QString path = QFileInfo(localFile).canonicalFilePath();
    if (path.isEmpty())
        return false;
    for (const QString &folder : folders)
        if (path.startsWith(folder))
            return true;
    return false;
}

QString canonicalFolder(const QString &folder)
{
    const QString path = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty())
        return QString();
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

} // namespace

bool previewMayLoad(const QUrl &url, QWebEngineUrlRequestInfo::ResourceType type, const QStringList &folders)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("data") || scheme == QLatin1String("blob") || scheme == QLatin1String("about"))
        return true;
    if (scheme != QLatin1String("file"))
        return false;
    switch (type) {
    case QWebEngineUrlRequestInfo::ResourceTypeMainFrame:
    case QWebEngineUrlRequestInfo::ResourceTypeImage:
    case QWebEngineUrlRequestInfo::ResourceTypeMedia:
    case QWebEngineUrlRequestInfo::ResourceTypeFontResource:
    case QWebEngineUrlRequestInfo::ResourceTypeStylesheet:
    case QWebEngineUrlRequestInfo::ResourceTypeFavicon:
        return true;
    default:
        return insideFolders(url.toLocalFile(), folders);
    }
}

void PreviewGuard::setFolders(const QStringList &folders)
{
    QStringList canonical;
    for (const QString &folder : folders)
        if (const QString c = canonicalFolder(folder); !c.isEmpty())
            canonical << c;
    const QMutexLocker lock(&m_mutex);
    m_folders = canonical;
}

void PreviewGuard::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    QStringList folders;
    {
        const QMutexLocker lock(&m_mutex);
        folders = m_folders;
    }
    if (!previewMayLoad(info.requestUrl(), info.resourceType(), folders))
        info.block(true);
}
