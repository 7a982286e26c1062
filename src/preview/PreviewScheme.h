#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

// The preview's pages are served through a URL scheme of the program's own,
// never as file: addresses. Each preview folder gets a host of its own, so
// two sites are never the same origin and a page shares its origin only
// with the files it may read.
inline constexpr char kPreviewScheme[] = "pagewhirl-preview";

// Registers the scheme and sets the engine's switches (no UDP for WebRTC).
// Must run before the application object is made.
void preparePreviewEngine();

// Once the application object exists and before the engine starts: where
// OpenGL is drawn by the processor (no GPU: virtual machines, remote
// desktops), the engine draws without it too, and its view paints finished
// pictures like any widget, so that the main window stays a plain window.
void chooseEngineDrawing();

// The folders that decide what the preview serves.
struct PreviewFolders
{
    QString root;               // the shown page's folder; the page reads below it
    QString appDir;             // the application directory
    QString htmlDir;            // the saved sites' parent
    QString privateDir;         // objects picked for sites never saved
    QStringList neverServed;    // recovery journals, settings
};

// The file a request for urlPath (decoded, starting with "/") reads, or an
// empty string when the preview may not read it: only regular files below
// the root (after resolving ".." and links), nothing hidden, nothing under
// neverServed; inside the application directory only the site's own folder
// under htmlDir, or privateDir for a page previewed from the application
// directory itself.
QString servedFile(const PreviewFolders &folders, const QString &urlPath);

// The host that stands for a preview folder.
QString previewHost(const QString &root);

// Answers the preview's requests: the shown page from memory (so it shows
// even when its file could not be written), other paths by servedFile.
class PreviewSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT

public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    // Makes page (the text of pageFile) the page shown and gives its URL.
    QUrl show(const QString &pageFile, const QByteArray &page, const PreviewFolders &folders);

    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    PreviewFolders m_folders;
    QString m_host;
    QString m_pagePath;
    QByteArray m_page;
};
