/*
 * Writes a generated site to a temporary directory and times publishing it to a folder and, where
 * an SSH server starts, over SFTP. For each target measure() runs three rounds that build on one
 * another: a first publish to an emptied target, a publish with nothing changed, and one with a
 * single page changed. The environment variables for the home directories and the SSH agent are
 * replaced during the run and put back at the end.
 */
#include "PublishBench.h"

#include "BenchSupport.h"
#include "PageGenerator.h"
#include "SshServer.h"

#include "platform/FileTransport.h"
#include "site/Publisher.h"
#include "site/SiteRecord.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The figure names contain 128x50kb as text, so a change of this number needs new names too.
constexpr int kPages = 128;
constexpr int kRuns = 3;

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // The parent directory is made first, as opening a file does not create it. The result is true
    // only when all bytes were taken.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

PublishSummary publishOnce(const PublishFields &fields, const SiteRecord &site, double *ms)
{
    Publisher publisher;
    QEventLoop loop;
    // Connected before start(), and finished must be emitted only after start() returns: a quit()
    // before exec() has no effect, and the loop would then wait for ever.
    QObject::connect(&publisher, &Publisher::finished, &loop, &QEventLoop::quit);
    *ms = timeMs([&] {
        publisher.start(fields, site);
        loop.exec();
    });
    return publisher.summary();
}

// The three figures for one target; clearTarget empties it for a first publish.
bool measure(const QString &prefix, const PublishFields &fields, SiteRecord &site,
             const std::function<void()> &clearTarget)
{
    bool ok = true;
    std::vector<double> first, unchanged, oneChanged;
    for (int r = 0; r < kRuns; ++r) {
        clearTarget();
        // The manifest goes together with the target's contents, so that each of these runs is a
        // first publish and has to send all 128 pages.
        QFile::remove(manifestPath(fields.targetKey()));
        double ms = 0;
        const PublishSummary s = publishOnce(fields, site, &ms);
        ok = ok && s.sent == kPages && s.error.isEmpty();
        if (!s.error.isEmpty())
            std::fprintf(stderr, "publish failed: %s\n", qPrintable(s.error));
        first.push_back(ms);
    }
    // Relies on the loop before: its last run left target and manifest up to date, so nothing may
    // be sent here.
    for (int r = 0; r < kRuns; ++r) {
        double ms = 0;
        const PublishSummary s = publishOnce(fields, site, &ms);
        ok = ok && s.sent == 0 && s.unchanged == kPages;
        unchanged.push_back(ms);
    }
    for (int r = 0; r < kRuns; ++r) {
        // Changes pages 1, 2 and 3 in turn. The publish of one run brings its page up to date, so
        // the next run again finds exactly one changed page.
        const QString page = site.page(1 + r).pageFile;
        QFile f(page);
        ok = ok && f.open(QIODevice::Append) && f.write("<!-- changed -->\r\n") > 0;
        // Closing writes the buffered bytes out, so the publish that follows reads the longer
        // file.
        f.close();
        double ms = 0;
        const PublishSummary s = publishOnce(fields, site, &ms);
        ok = ok && s.sent == 1;
        oneChanged.push_back(ms);
    }
    report(prefix + QStringLiteral("128x50kb_first_ms"), median(first), "ms");
    report(prefix + QStringLiteral("128x50kb_unchanged_ms"), median(unchanged), "ms");
    report(prefix + QStringLiteral("one_changed_ms"), median(oneChanged), "ms");
    return ok;
}

} // namespace

bool runPublishBench()
{
    QTemporaryDir home;
    // Read before they are overwritten, for the restore at the end. Without the agent's socket,
    // keys of an agent already running play no part in the SFTP figures.
    const QByteArray oldAppDir = qgetenv("PAGEWHIRL_HOME");
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldAgent = qgetenv("SSH_AUTH_SOCK");
    qputenv("PAGEWHIRL_HOME", home.path().toLocal8Bit());
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("SSH_AUTH_SOCK");

    SiteRecord site;
    site.siteDir = home.filePath(QStringLiteral("HTML/Bench"));
    site.sitePrivateDir = site.siteDir + QStringLiteral("/Private/");
    site.siteFile = home.filePath(QStringLiteral("WebSites/Bench.sit"));
    site.siteName = QStringLiteral("Bench");
    bool ok = true;
    for (int i = 1; i <= kPages; ++i) {
        PageRecord &p = site.page(i);
        p.freeSlot = 0;
        p.pageFile = site.siteDir + QStringLiteral("/page%1.html").arg(i);
        // The seeds run from 8 to 135, so the pages all have their own text.
        p.pageText = generatePage(50 * 1024, 7 + i);
        ok = ok && writeFile(p.pageFile, p.pageText.toUtf8());
    }

    PublishFields folder;
    folder.kind = PublishFields::Folder;
    folder.folder = home.filePath(QStringLiteral("webroot"));
    // measure() stands to the left of &&, so it runs and reports its figures even when an earlier
    // step failed.
    ok = measure(QStringLiteral("publish_folder_"), folder, site, [&] {
             QDir(folder.folder).removeRecursively();
             QDir().mkpath(folder.folder);
         }) && ok;

    SshServer server;
    if (server.start()) {
        // The server's key has to be in the known hosts file before the first SFTP publish, which
        // connects to it by that key.
        QFile known(userKnownHostsFile());
        QDir().mkpath(QFileInfo(known).absolutePath());
        known.open(QIODevice::WriteOnly);
        known.write(server.knownHostsLine().toLatin1());
        known.close();
        PublishFields sftp;
        sftp.host = QStringLiteral("127.0.0.1");
        sftp.port = server.port();
        sftp.user = server.user();
        sftp.remoteDir = server.webRoot();
        sftp.keyFile = server.clientKey();
        sftp.useAgent = false;
        ok = measure(QStringLiteral("publish_"), sftp, site, [&] {
                 // The server runs on this machine, so its web root can be emptied through the
                 // local file system, outside the timed part.
                 QDir(server.webRoot()).removeRecursively();
                 QDir().mkpath(server.webRoot());
             }) && ok;
        server.stop();
    } else {
        // A missing server leaves ok as it was: the figures are skipped and the benchmark does not
        // fail.
        std::printf("SKIP publish_128x50kb_first_ms publish_128x50kb_unchanged_ms publish_one_changed_ms: "
                    "no SSH server (%s)\n", qPrintable(server.error()));
        std::fflush(stdout);
    }

    for (const auto &[name, value] : {std::pair {"PAGEWHIRL_HOME", oldAppDir}, std::pair {"HOME", oldHome}}) {
        // qgetenv gives a null array for a variable that was not set; that one is removed again
        // rather than left behind as an empty one.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    if (!oldAgent.isEmpty())
        qputenv("SSH_AUTH_SOCK", oldAgent);
    return ok;
}
