#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

struct SiteRecord;

// Where a site is published to, as the publish dialog gathers it and the
// settings store keeps it per site.
struct PublishFields
{
    enum Kind { Sftp, Folder } kind = Sftp;
    QString host;
    int port = 22;
    QString user;
    QString remoteDir;
    QString keyFile;
    bool useAgent = true;
    QString folder;
    bool publishAll = false;   // send every file, changed or not (not stored)

    // One line of text for the settings store, and back.
    QString toSetting() const;
    static PublishFields fromSetting(const QString &text);
    // Names the target: the manifest of what was sent is kept per target.
    QString targetKey() const;
    // How the status bar and the panel name the target.
    QString targetText() const;
};

// A file to publish and the path it takes under the target's root.
struct PublishItem
{
    QString localPath;
    QString relPath;
};

struct PublishSkip
{
    QString path;
    QString reason;
};

struct PublishCandidates
{
    std::vector<PublishItem> files;
    std::vector<PublishSkip> skipped;
};

// The files a publish of the site considers: every page file, the files in
// the site's private folder and the local files the pages refer to, each
// once, under its path relative to the site folder. Never the site file,
// the preview file, hidden files, or anything outside the site folder.
PublishCandidates collectPublishFiles(const SiteRecord &site);

// The addresses a page refers to (src, href, background and the like, and
// CSS url()), as written in the markup.
QStringList pageReferences(const QString &pageText);

// The local path an address names, resolved against the page's folder; empty
// for an address with a scheme other than file: (http:, mailto:, ...) or a
// fragment alone.
QString referencedLocalPath(const QString &reference, const QString &pageFolder);

// What the last publish to a target sent: size and SHA-256 per relative path.
struct ManifestEntry
{
    qint64 size = 0;
    QByteArray sha256;   // hex
    bool operator==(const ManifestEntry &o) const { return size == o.size && sha256 == o.sha256; }
};
using PublishManifest = QHash<QString, ManifestEntry>;

// Kept in the application directory, one file per target.
QString manifestPath(const QString &targetKey);
PublishManifest readManifest(const QString &path);
bool writeManifest(const QString &path, const PublishManifest &manifest);
