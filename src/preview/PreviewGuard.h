#pragma once

#include <QSet>
#include <QString>
#include <QWebEngineUrlRequestInterceptor>

// Whether the preview may load url at all. Only the preview's own scheme
// (whose handler decides what it serves), inline data and about:blank load,
// and file: addresses only of the files the user picked: nothing else on
// the disk, nothing on the network (http, https, ws, ftp, ...).
bool previewMayLoad(const QUrl &url, const QSet<QString> &pickedFiles);

// Applies previewMayLoad to every request of the preview's profile.
class PreviewGuard : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    // The picked files (canonical paths) the page now shown may show.
    void setPickedFiles(const QSet<QString> &files) { m_pickedFiles = files; }
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    QSet<QString> m_pickedFiles;
};
