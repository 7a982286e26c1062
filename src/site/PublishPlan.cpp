/*
 * Works out what a publish may send and keeps the record of what was sent. collectPublishFiles
 * starts from the page files, pulls the addresses out of their text, turns these into local paths,
 * adds the private folder and passes every path through one filter that accepts it, drops it or
 * lists it as skipped. PublishFields converts to a settings line and back, and supplies the key
 * that names a target's manifest. Files without a matching manifest entry count as changed, so a
 * lost manifest leads to sending again.
 */
#include "site/PublishPlan.h"

#include "platform/Files.h"
#include "site/SiteRecord.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QUrl>
#include <QUrlQuery>

QString PublishFields::toSetting() const
{
    // Free text is percent-encoded before it goes in, since a bare & or = would split the line in
    // the wrong place: a&b is stored as a%26b. fromSetting asks for the still encoded value and
    // decodes it once; the two must stay in step.
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("kind"), kind == Sftp ? QStringLiteral("SFTP") : QStringLiteral("Folder"));
    q.addQueryItem(QStringLiteral("host"), QString::fromLatin1(QUrl::toPercentEncoding(host)));
    q.addQueryItem(QStringLiteral("port"), QString::number(port));
    q.addQueryItem(QStringLiteral("user"), QString::fromLatin1(QUrl::toPercentEncoding(user)));
    q.addQueryItem(QStringLiteral("dir"), QString::fromLatin1(QUrl::toPercentEncoding(remoteDir)));
    q.addQueryItem(QStringLiteral("key"), QString::fromLatin1(QUrl::toPercentEncoding(keyFile)));
    q.addQueryItem(QStringLiteral("agent"), useAgent ? QStringLiteral("1") : QStringLiteral("0"));
    q.addQueryItem(QStringLiteral("folder"), QString::fromLatin1(QUrl::toPercentEncoding(folder)));
    return q.toString(QUrl::FullyEncoded);
}

// Fields that are missing or unusable keep their defaults, so an empty text gives SFTP, port 22
// and the agent switched on. A stored port of 70000 is out of range and also leaves 22.
PublishFields PublishFields::fromSetting(const QString &text)
{
    PublishFields f;
    const QUrlQuery q(text);
    auto item = [&](const char *name) {
        return QUrl::fromPercentEncoding(q.queryItemValue(QString::fromLatin1(name), QUrl::FullyEncoded).toLatin1());
    };
    if (q.queryItemValue(QStringLiteral("kind")) == QLatin1String("Folder"))
        f.kind = Folder;
    f.host = item("host");
    bool ok = false;
    const int port = q.queryItemValue(QStringLiteral("port")).toInt(&ok);
    if (ok && port > 0 && port < 65536)
        f.port = port;
    f.user = item("user");
    f.remoteDir = item("dir");
    f.keyFile = item("key");
    f.useAgent = q.queryItemValue(QStringLiteral("agent")) != QLatin1String("0");
    f.folder = item("folder");
    return f;
}

// The manifest's file name is a hash of this text, so changing its format makes every target look
// new and sends all files again. The key file and the agent setting are left out: another way to
// log in still reaches the same files. Cleaning the folder lets /srv/www/ and /srv/www share one
// manifest.
QString PublishFields::targetKey() const
{
    if (kind == Folder)
        return QStringLiteral("folder:") + QDir::cleanPath(folder);
    return QStringLiteral("sftp://%1@%2:%3/%4").arg(user, host).arg(port).arg(remoteDir);
}

QString PublishFields::targetText() const
{
    if (kind == Folder)
        return QDir::cleanPath(folder);
    return QStringLiteral("%1@%2:%3").arg(user, host, remoteDir.isEmpty() ? QStringLiteral("~") : remoteDir);
}

QStringList pageReferences(const QString &pageText)
{
    // The value sits in one of three groups: in double quotes, in single quotes, or bare up to a
    // blank, > or quote. Tags are not parsed, so matches in comments and scripts count as well.
    static const QRegularExpression attr(
        QStringLiteral("\\b(?:src|href|background|lowsrc|dynsrc|data|code|codebase|poster)\\s*=\\s*"
                       "(?:\"([^\"]*)\"|'([^']*)'|([^\\s>\"']+))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression cssUrl(QStringLiteral("url\\(\\s*[\"']?([^\"')]+)[\"']?\\s*\\)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (auto it = attr.globalMatch(pageText); it.hasNext();) {
        const auto m = it.next();
        for (int g = 1; g <= 3; ++g) {
            // Tests whether the group took part in the match, not whether it holds text: href=""
            // matches group 1 with an empty value, which referencedLocalPath later turns away.
            if (m.capturedStart(g) >= 0) {
                out.append(m.captured(g).trimmed());
                break;
            }
        }
    }
    for (auto it = cssUrl.globalMatch(pageText); it.hasNext();)
        out.append(it.next().captured(1).trimmed());
    return out;
}

QString referencedLocalPath(const QString &reference, const QString &pageFolder)
{
    QString ref = reference;
    // Cuts at the first ? or #, so pic.gif?v=2#x becomes pic.gif and #top becomes empty. This has
    // to precede the decoding below: a%231.html names the file a#1.html, and its # must not be
    // taken for a fragment.
    for (int i = 0; i < ref.size(); ++i) {
        if (ref.at(i) == QLatin1Char('?') || ref.at(i) == QLatin1Char('#')) {
            ref.truncate(i);
            break;
        }
    }
    if (ref.isEmpty())
        return QString();
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (ref.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) {
        ref = ref.mid(7);
        if (!ref.startsWith(QLatin1Char('/')))
            return QString();   // file://host/...: not this machine's
    } else if (ref.startsWith(QLatin1String("//")) || scheme.match(ref).hasMatch()) {
        // Covers http:, mailto: and other schemes as well as //host/path, which borrows the page's
        // scheme.
        return QString();
    }
    ref = QUrl::fromPercentEncoding(ref.toUtf8());
    if (ref.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(ref);
    // Cleaning resolves the dots: ../img/a.png seen from /w/site/sub becomes /w/site/img/a.png.
    return QDir::cleanPath(pageFolder + QLatin1Char('/') + ref);
}

namespace {

// The path under root (resolved through links), or empty when it lies outside.
QString relativeInside(const QString &root, const QString &path)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    // An empty root must be refused, because every absolute path would pass the prefix test below.
    if (real.isEmpty() || root.isEmpty())
        return QString();
    // The added slash keeps a neighbour out: with the root /w/site, the path /w/site2/a.png does
    // not match, while /w/site/img/a.png gives img/a.png.
    if (!real.startsWith(root + QLatin1Char('/')))
        return QString();
    return real.mid(root.size() + 1);
}

// One dotted part anywhere is enough, so .git/config is hidden too.
bool hidden(const QString &rel)
{
    for (const QString &part : rel.split(QLatin1Char('/')))
        if (part.startsWith(QLatin1Char('.')))
            return true;
    return false;
}

} // namespace

PublishCandidates collectPublishFiles(const SiteRecord &site)
{
    PublishCandidates out;
    // Both paths are resolved through links, because they are compared with resolved paths later
    // on.
    const QString root = QFileInfo(site.siteDir).canonicalFilePath();
    const QString siteFile = QFileInfo(site.siteFile).canonicalFilePath();
    QSet<QString> seen;
    QSet<QString> skippedSeen;
    auto skip = [&](const QString &path, const QString &reason) {
        if (!skippedSeen.contains(path)) {
            skippedSeen.insert(path);
            out.skipped.push_back({path, reason});
        }
    };
    QSet<QString> considered;   // pages refer to the same files again and again
    auto consider = [&](const QString &path) {
        if (considered.contains(path))
            return;
        considered.insert(path);
        const QFileInfo info(path);
        if (!info.exists()) {
            skip(path, QStringLiteral("the file does not exist"));
            return;
        }
        // Folders, as in a link to sub/, are dropped without a skip entry.
        if (!info.isFile())
            return;
        const QString rel = relativeInside(root, path);
        if (rel.isEmpty()) {
            skip(path, QStringLiteral("outside the site folder"));
            return;
        }
        const QString real = info.canonicalFilePath();
        if (real == siteFile || info.fileName().compare(QLatin1String("PWtmp.html"), Qt::CaseInsensitive) == 0)
            return;
        if (hidden(rel)) {
            skip(path, QStringLiteral("a hidden file"));
            return;
        }
        // Different spellings or links can lead to one file, which the check on the raw path above
        // cannot notice.
        if (seen.contains(rel))
            return;
        seen.insert(rel);
        out.files.push_back({real, rel});
    };

    for (int i = 1; i <= kMaxPages; ++i) {
        const PageRecord &page = site.page(i);
        if (!page.inUse() || page.pageFile.isEmpty())
            continue;
        consider(page.pageFile);
        const QString folder = QFileInfo(page.pageFile).absolutePath();
        for (const QString &ref : pageReferences(page.pageText)) {
            const QString local = referencedLocalPath(ref, folder);
            if (!local.isEmpty())
                consider(local);
        }
    }
    if (!site.sitePrivateDir.isEmpty()) {
        // Without QDir::Hidden the iterator passes over hidden files, so these do not show up as
        // skipped.
        QDirIterator it(site.sitePrivateDir, QDir::Files, QDirIterator::Subdirectories);
        QStringList privateFiles;
        while (it.hasNext())
            privateFiles.append(it.next());
        // The iterator promises no order; sorting keeps the sending order and the result list the
        // same from run to run.
        privateFiles.sort();
        for (const QString &path : privateFiles)
            consider(path);
    }
    return out;
}

QString manifestPath(const QString &targetKey)
{
    // The key contains slashes and colons that a file name cannot take, so the first 24 of the
    // hash's 64 hex digits stand in for it.
    const QByteArray id = QCryptographicHash::hash(targetKey.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return applicationDirectory() + QStringLiteral("/Publish/") + QString::fromLatin1(id) + QStringLiteral(".manifest");
}

// One line per file: size, a tab, the SHA-256 in hex, a tab, the path.
PublishManifest readManifest(const QString &path)
{
    PublishManifest m;
    QFile f(path);
    // A manifest that cannot be opened reads as empty, which is the normal case for a first
    // publish.
    if (!f.open(QIODevice::ReadOnly))
        return m;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() < 3 || parts.at(0).startsWith('#'))
            continue;
        bool ok = false;
        const qint64 size = parts.at(0).toLongLong(&ok);
        if (!ok)
            continue;
        // Takes the rest of the line rather than the third part, so a tab inside the path
        // survives. For size 12 and hash ab34 the path starts at 2 + 4 + 2 = 8.
        m.insert(QString::fromUtf8(line.mid(parts.at(0).size() + parts.at(1).size() + 2)), {size, parts.at(1)});
    }
    return m;
}

bool writeManifest(const QString &path, const PublishManifest &manifest)
{
    makeDirectory(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the old manifest only in commit(), which
    // also reports earlier write errors. A failed write leaves the previous manifest in place.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QStringList keys = manifest.keys();
    keys.sort();
    for (const QString &rel : keys) {
        // value() returns a temporary; binding it to a const reference keeps it alive for this
        // pass of the loop.
        const ManifestEntry &e = manifest.value(rel);
        f.write(QByteArray::number(e.size) + '\t' + e.sha256 + '\t' + rel.toUtf8() + '\n');
    }
    return f.commit();
}
