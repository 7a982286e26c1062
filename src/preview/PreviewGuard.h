#pragma once

#include <QMutex>
#include <QStringList>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

// Whether the preview may load url as a resource of the given type, given
// the folders its page may read from.
//  - Nothing leaves the machine: any scheme but file:, data:, blob: and
//    about: is refused, the page itself included.
//  - The page itself, its pictures, media, fonts and style sheets load from
//    anywhere: a page refers to pictures picked with copying off by their
//    file address.
//  - Anything a script can read (requests by script, frames, scripts,
//    workers, objects) loads only from inside the folders.
bool previewMayLoad(const QUrl &url, QWebEngineUrlRequestInfo::ResourceType type, const QStringList &folders);

// Applies previewMayLoad to every request of the preview's profile.
class PreviewGuard : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    // The folders the page now shown may read from.
    void setFolders(const QStringList &folders);
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    QMutex m_mutex;
    QStringList m_folders;   // canonical, each ending in "/"
};
