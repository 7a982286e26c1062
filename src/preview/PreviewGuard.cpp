/*
 * Decides by scheme which addresses the preview may load and blocks the others as the engine
 * requests them.
 */
#include "preview/PreviewGuard.h"

#include "preview/PreviewScheme.h"

#include <QFileInfo>
#include <QUrl>

bool previewMayLoad(const QUrl &url, const QSet<QString> &pickedFiles)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String(kPreviewScheme) || scheme == QLatin1String("data")
        || scheme == QLatin1String("blob"))
        return true;
    if (scheme == QLatin1String("about"))
        return url.path() == QLatin1String("blank") || url.path() == QLatin1String("srcdoc");
    // A file: address with a host names another machine.
    if (scheme != QLatin1String("file") || !url.host().isEmpty())
        return false;
    // Links are resolved to match the canonical paths in the set; a file that does not exist gives
    // an empty path.
    const QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
    return !path.isEmpty() && pickedFiles.contains(path);
}

void PreviewGuard::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (!previewMayLoad(info.requestUrl(), m_pickedFiles))
        info.block(true);
}
