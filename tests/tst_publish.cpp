// Publishing a site to a folder and to a real OpenSSH server on 127.0.0.1.
#include "SshServer.h"
#include "TestHarness.h"

#include "app/Program.h"
#include "app/frmMDI.h"
#include "platform/RichTextBox.h"
#include "platform/FileTransport.h"
#include "platform/SecretPrompt.h"
#include "platform/SettingsStore.h"
#include "site/PublishPanel.h"
#include "site/Publisher.h"
#include "site/frmPublish.h"
#include "site/frmSite.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTreeWidget>
#include <QtTest>

#include <sys/stat.h>

namespace {

// A file that can't be opened reads as an empty array, the same as an empty file, so compare the
// result with content known to be non-empty, as the tests here do.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates missing parent folders and replaces a file that is already there. A failed open is
// recorded as a test failure, but the QVERIFY leaves only this helper and the caller runs on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A small saved site on disk: pages, a picture, a private file, a large file,
// and files that must never go (the site file, the preview file, a hidden
// file, a picture outside the site folder).
struct TestSite
{
    // The site as the publisher is given it. Its page texts and paths must stay in step with the
    // files on disk, so change a page through setPage().
    SiteRecord record;
    QString dir;

    // Lays out a complete site below the application folder, so the environment must exist first.
    // Each reference in the pages stands for one case: a picture, a file above the site, another
    // page, a web address, a link with a fragment and a hidden file.
    explicit TestSite(const QString &appDir)
    {
        dir = appDir + QStringLiteral("/HTML/Shop");
        record.siteDir = dir;
        // This path ends in a slash and siteDir does not, which is why a.gif is appended below
        // without a separator.
        record.sitePrivateDir = dir + QStringLiteral("/Private/");
        record.siteFile = dir + QStringLiteral("/Shop.sit");
        record.siteName = QStringLiteral("Shop");
        writeBytes(record.siteFile, "site file\r\n");
        writeBytes(dir + QStringLiteral("/PWtmp.html"), "preview");
        writeBytes(dir + QStringLiteral("/img/logo.png"), QByteArray(3000, 'L'));
        writeBytes(dir + QStringLiteral("/.secret"), "hidden");
        // The application folder is two levels above the site (HTML/Shop), so this is the file
        // that index.html names as ../../outside.png.
        writeBytes(appDir + QStringLiteral("/outside.png"), "outside");
        writeBytes(record.sitePrivateDir + QStringLiteral("a.gif"), "GIF89a");
        // 6 MiB, filled with a pattern that repeats every 251 bytes. As 251 divides no power of
        // two, blocks of such a size that were swapped, lost or sent twice would show up in the
        // byte comparison.
        QByteArray big(6 * 1024 * 1024, '\0');
        for (int i = 0; i < big.size(); ++i)
            big[i] = char(i * 7 % 251);
        writeBytes(dir + QStringLiteral("/big.bin"), big);
        setPage(1, QStringLiteral("index.html"),
                QStringLiteral("<IMG SRC=\"img/logo.png\"><IMG SRC='../../outside.png'><A HREF=about.html>a</A>"
                               "<A HREF=\"http://example.org/x.png\">x</A><A HREF=\"big.bin#top\">b</A>"
                               "<A HREF=\".secret\">s</A>"));
        setPage(2, QStringLiteral("about.html"), QStringLiteral("<P>About</P>"));
        // The reference is relative to the page's own folder: from news/, ../Private/a.gif leads
        // to Private/a.gif in the site.
        setPage(3, QStringLiteral("news/today.html"), QStringLiteral("<BODY BACKGROUND=\"../Private/a.gif\">"));
    }

    // Fills slot i and writes the page's file, replacing what was there, so calling it again with
    // the same slot is how the tests change a page between two runs. The file gets a line end that
    // pageText lacks: "<P>About</P>" is 14 bytes on disk, not 12.
    void setPage(int i, const QString &rel, const QString &text)
    {
        PageRecord &p = record.page(i);
        p.freeSlot = 0;
        p.pageFile = dir + QLatin1Char('/') + rel;
        p.pageText = text;
        writeBytes(p.pageFile, text.toUtf8() + "\r\n");
    }

    // The six files a full publish sends, named relative to the site folder. The list is not
    // sorted, while Run::with() is, so sort it before comparing the two.
    static QStringList published()
    {
        return {QStringLiteral("index.html"), QStringLiteral("img/logo.png"), QStringLiteral("about.html"),
                QStringLiteral("big.bin"), QStringLiteral("news/today.html"), QStringLiteral("Private/a.gif")};
    }
};

// One publish run, its per-file results collected.
struct Run
{
    // Outcome and reason by the name the publisher reports: relative to the site for files inside
    // it, the full path for a file outside. A second report for the same name replaces the first.
    QMap<QString, QPair<PublishOutcome, QString>> results;
    PublishSummary summary;

    // Names with the given outcome, in sorted order, so an expected list has to be sorted as well.
    QStringList with(PublishOutcome outcome) const
    {
        QStringList out;
        for (auto it = results.begin(); it != results.end(); ++it)
            if (it->first == outcome)
                out.append(it.key());
        out.sort();
        return out;
    }
};

} // namespace

// Each test, and each data row of a test, gets a new environment, a new site and empty targets
// from init(), while the SSH server and the home folder last for the whole run. A test picks a
// target with target(), runs publish() once or more, changing files between the runs, and then
// checks the reported outcomes and the bytes that arrived. Questions to the user are answered in
// advance, through the environment's dialogs or the secret prompter.
class tst_publish : public QObject
{
    Q_OBJECT

private:
    SshServer m_server;
    // Set once in initTestCase(). While it is false, init() writes no known hosts entry.
    bool m_serverUp = false;
    // Takes the place of HOME for the whole process, so it must outlive the tests.
    QTemporaryDir m_home;
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<TestSite> m_site;
    // Target of the folder cases, made anew inside each environment.
    QString m_folder;
    // The text of each password or passphrase question since init(), so its size tells how often
    // the user was asked.
    QStringList m_secretPrompts;
    // What the secret prompter answers. Empty means that the user declines.
    QString m_password;

    // Any kind other than "folder" gives the SFTP target. The agent is off, so the login rests on
    // the key file, or on a password once a test clears keyFile.
    PublishFields target(const QString &kind) const
    {
        PublishFields f;
        if (kind == QLatin1String("folder")) {
            f.kind = PublishFields::Folder;
            f.folder = m_folder;
        } else {
            f.kind = PublishFields::Sftp;
            f.host = QStringLiteral("127.0.0.1");
            f.port = m_server.port();
            f.user = m_server.user();
            f.remoteDir = m_server.webRoot();
            f.keyFile = m_server.clientKey();
            f.useAgent = false;
        }
        return f;
    }
    // Where the published files can be read back. The server runs on this machine, so its web root
    // is opened as an ordinary folder too.
    QString root(const QString &kind) const { return kind == QLatin1String("folder") ? m_folder : m_server.webRoot(); }

    void trustServer() { writeBytes(userKnownHostsFile(), m_server.knownHostsLine().toLatin1()); }

    // Runs one publish to its end and returns what it reported. The Publisher is new each time, so
    // a later run can know what was already sent only from what the earlier one stored outside the
    // object. The prepare function runs before start(), so its connections see the first signal.
    Run publish(const PublishFields &fields, const std::function<void(Publisher &)> &prepare = {})
    {
        Publisher publisher;
        Run run;
        connect(&publisher, &Publisher::fileResult, this, [&run](const QString &rel, int outcome, const QString &reason) {
            run.results.insert(rel, {PublishOutcome(outcome), reason});
        });
        if (prepare)
            prepare(publisher);
        // The spy has to exist before start(), or a run that ends inside that call would go
        // unnoticed.
        QSignalSpy done(&publisher, &Publisher::finished);
        publisher.start(fields, m_site->record);
        // On a timeout QTRY_VERIFY returns without a value, which this function can't do, so it
        // sits in a lambda. The failure is recorded and the run is still returned with what has
        // been collected.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(done.count() == 1, 60000); }();
        run.summary = publisher.summary();
        return run;
    }

    void needServer(const QString &kind)
    {
        if (kind == QLatin1String("sftp") && !m_serverUp)
            QSKIP(qPrintable(QStringLiteral("no SSH server: ") + m_server.error()));
    }

private slots:
    void initTestCase()
    {
        // The user's own ssh files and agent stay out of the tests.
        qputenv("HOME", m_home.path().toLocal8Bit());
        qunsetenv("SSH_AUTH_SOCK");
        m_serverUp = m_server.start();
        // A server that does not start is only a warning, because a failure here would stop the
        // folder cases as well.
        if (!m_serverUp)
            qWarning("SFTP cases skipped: %s", qPrintable(m_server.error()));
    }

    void cleanupTestCase() { m_server.stop(); }

    // Qt Test calls this before each test function and each data row. The environment comes first,
    // as the site and the target folder are made inside it.
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        m_site = std::make_unique<TestSite>(m_env->appDir());
        m_folder = m_env->path(QStringLiteral("webroot"));
        QDir().mkpath(m_folder);
        // The server outlives the single test, so its web root still holds what the last one sent
        // and is emptied by hand.
        QDir(m_server.webRoot()).removeRecursively();
        QDir().mkpath(m_server.webRoot());
        QFile::remove(userKnownHostsFile());
        // With the host key known, ordinary runs connect without a question. The host key tests
        // remove or replace this file afterwards.
        if (m_serverUp)
            trustServer();
        m_secretPrompts.clear();
        m_password.clear();
        // Stands in for the password dialog: it notes the question and answers with m_password as
        // it is at that moment, so a test may change the answer between two runs.
        setSecretPrompter([this](const QString &prompt, QString &secret) {
            m_secretPrompts.append(prompt);
            secret = m_password;
            return !m_password.isEmpty();
        });
    }

    // The prompter holds a pointer to this object and goes first. The site goes before the
    // environment whose folder it lies in.
    void cleanup()
    {
        setSecretPrompter(nullptr);
        m_site.reset();
        m_env.reset();
    }

    // The references are resolved from the folder /s/p. An empty result means that the reference
    // names no local file.
    void references_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("expected");
        QTest::newRow("relative") << "img/a.gif" << "/s/p/img/a.gif";
        QTest::newRow("parent") << "../a.gif" << "/s/a.gif";
        QTest::newRow("fragment and query cut") << "b.html?x=1#top" << "/s/p/b.html";
        QTest::newRow("escaped blank") << "my%20pic.png" << "/s/p/my pic.png";
        QTest::newRow("file address") << "file:///s/q/c.png" << "/s/q/c.png";
        // Finding the path does not mean that the file is sent: outside.png resolves as well and
        // is then skipped.
        QTest::newRow("absolute path") << "/etc/passwd" << "/etc/passwd";
        QTest::newRow("web address") << "http://example.org/a.gif" << "";
        // Begins with a slash like a local path, but two slashes name a host.
        QTest::newRow("network path") << "//example.org/a.gif" << "";
        QTest::newRow("mail") << "mailto:ann@example.org" << "";
        QTest::newRow("script") << "javascript:go()" << "";
        QTest::newRow("fragment alone") << "#top" << "";
    }

    void references()
    {
        QFETCH(QString, reference);
        QFETCH(QString, expected);
        QCOMPARE(referencedLocalPath(reference, QStringLiteral("/s/p")), expected);
    }

    // The user name holds & and =, and the folder a blank, to show that such characters survive
    // storing. A field lost on the way out would be missing from both settings and leave them
    // equal, so several fields are also compared by value.
    void fieldsRoundTripThroughTheSetting()
    {
        PublishFields f;
        f.host = QStringLiteral("web.example.org");
        f.port = 2222;
        f.user = QStringLiteral("ann&bob=");
        f.remoteDir = QStringLiteral("/var/www/my site");
        f.keyFile = QStringLiteral("/home/ann/.ssh/id_ed25519");
        f.useAgent = false;
        f.folder = QStringLiteral("/mnt/web");
        const PublishFields g = PublishFields::fromSetting(f.toSetting());
        QCOMPARE(g.toSetting(), f.toSetting());
        QCOMPARE(g.user, f.user);
        QCOMPARE(g.remoteDir, f.remoteDir);
        QCOMPARE(g.port, 2222);
        QVERIFY(!g.useAgent);
    }

    // Rows shared by the tests that run against both targets. Qt Test finds rows by the test's
    // name plus _data, so each of those tests has its own slot that calls this one. A slot ending
    // in _data is not run as a test itself.
    void targets_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        QTest::newRow("sftp") << "sftp";
    }

    // First publish sends every file byte for byte and nothing it must not;
    // the second sends nothing; after one page changes only it goes.
    void firstUnchangedOneChanged_data() { targets_data(); }
    // With six files the four runs send 6, 0, 1 and 6. Each run relies on what the one before left
    // at the target, so their order matters.
    void firstUnchangedOneChanged()
    {
        QFETCH(QString, kind);
        needServer(kind);
        const QString top = root(kind);
        Run first = publish(target(kind));
        QVERIFY2(first.summary.error.isEmpty(), qPrintable(first.summary.error));
        QStringList expected = TestSite::published();
        expected.sort();
        QCOMPARE(first.with(PublishOutcome::Sent), expected);
        for (const QString &rel : expected)
            QVERIFY2(bytesOf(top + QLatin1Char('/') + rel) == bytesOf(m_site->dir + QLatin1Char('/') + rel), qPrintable(rel));
        for (const char *never : {"Shop.sit", "PWtmp.html", ".secret", "outside.png"})
            QVERIFY2(!QFileInfo::exists(top + QLatin1Char('/') + QLatin1String(never)), never);
        // A file outside the site has no relative name, so it is reported under its full path.
        QCOMPARE(first.results.value(m_env->path(QStringLiteral("outside.png"))).first, PublishOutcome::Skipped);
        // The filter lists plain and hidden files at the top of the target. Lower-case "pw" must
        // be in none of their names; subfolders are not looked at.
        QVERIFY(!QDir(top).entryList(QDir::Hidden | QDir::Files).join(QLatin1Char(' ')).contains(QLatin1String("pw")));

        Run second = publish(target(kind));
        QCOMPARE(second.summary.sent, 0);
        QCOMPARE(second.summary.unchanged, expected.size());
        QVERIFY(second.summary.statusText().startsWith(QLatin1String("Nothing to publish")));

        m_site->setPage(2, QStringLiteral("about.html"), QStringLiteral("<P>About us, new</P>"));
        Run third = publish(target(kind));
        QCOMPARE(third.with(PublishOutcome::Sent), QStringList {QStringLiteral("about.html")});
        QCOMPARE(bytesOf(top + QStringLiteral("/about.html")), QByteArray("<P>About us, new</P>\r\n"));

        // publishAll sends the unchanged files too, so the count is six again.
        PublishFields all = target(kind);
        all.publishAll = true;
        QCOMPARE(publish(all).summary.sent, expected.size());
    }

    void readOnlyFileFailsOthersGo_data() { targets_data(); }
    // The first run puts about.html at the target, where that copy, not the source, is made
    // read-only. Of two changed pages one then arrives and the other fails, keeping its old bytes.
    void readOnlyFileFailsOthersGo()
    {
        QFETCH(QString, kind);
        needServer(kind);
        const QString top = root(kind);
        publish(target(kind));
        QVERIFY(::chmod(QFile::encodeName(top + QStringLiteral("/about.html")).constData(), 0444) == 0);
        m_site->setPage(1, QStringLiteral("index.html"), QStringLiteral("<P>new index</P>"));
        m_site->setPage(2, QStringLiteral("about.html"), QStringLiteral("<P>new about</P>"));
        Run run = publish(target(kind));
        QCOMPARE(run.with(PublishOutcome::Sent), QStringList {QStringLiteral("index.html")});
        QCOMPARE(run.with(PublishOutcome::Failed), QStringList {QStringLiteral("about.html")});
        QVERIFY2(run.results.value(QStringLiteral("about.html")).second.contains(QLatin1String("read-only")),
                 qPrintable(run.results.value(QStringLiteral("about.html")).second));
        QCOMPARE(bytesOf(top + QStringLiteral("/about.html")), QByteArray("<P>About</P>\r\n"));
        QVERIFY(run.summary.statusText().contains(QLatin1String("1 failed")));
        // The failed file is tried again next time.
        ::chmod(QFile::encodeName(top + QStringLiteral("/about.html")).constData(), 0644);
        QCOMPARE(publish(target(kind)).with(PublishOutcome::Sent), QStringList {QStringLiteral("about.html")});
    }

    // Cancel stops after the file being sent; what was not sent goes next time.
    void cancelStopsAfterTheCurrentFile_data() { targets_data(); }
    // With six files, one is sent and five are not; the next run sends those five and finds one
    // unchanged.
    void cancelStopsAfterTheCurrentFile()
    {
        QFETCH(QString, kind);
        needServer(kind);
        Run run = publish(target(kind), [](Publisher &p) {
            // The direct connection runs cancel() inside the progress signal, while the first
            // named file is being handled. A queued one could arrive some files later and spoil
            // the counts. Reports without a name are ignored.
            connect(&p, &Publisher::progress, &p, [&p](const QString &rel) {
                if (!rel.isEmpty())
                    p.cancel();
            }, Qt::DirectConnection);
        });
        QVERIFY(run.summary.cancelled);
        QCOMPARE(run.summary.sent, 1);
        QCOMPARE(run.summary.notSent, TestSite::published().size() - 1);
        QVERIFY(run.summary.statusText().contains(QLatin1String("cancelled")));
        Run rest = publish(target(kind));
        QCOMPARE(rest.summary.sent, TestSite::published().size() - 1);
        QCOMPARE(rest.summary.unchanged, 1);
    }

    void unknownHostKeyIsAsked()
    {
        needServer(QStringLiteral("sftp"));
        QFile::remove(userKnownHostsFile());
        // Answers are queued before the run that asks for them. No must leave the web root empty,
        // and it is not remembered: the next run asks again.
        m_env->dialogs().pushMessage(MsgResult::No);
        Run refused = publish(target(QStringLiteral("sftp")));
        QCOMPARE(refused.summary.sent, 0);
        QVERIFY(!refused.summary.error.isEmpty());
        QVERIFY(QDir(m_server.webRoot()).isEmpty());
        QCOMPARE(m_env->dialogs().shown.size(), 1);
        QCOMPARE(m_env->dialogs().shown.at(0).buttons, MsgButtons::YesNo);
        QVERIFY2(m_env->dialogs().shown.at(0).text.contains(m_server.hostKeyFingerprint()),
                 qPrintable(m_env->dialogs().shown.at(0).text + QStringLiteral(" / ") + m_server.hostKeyFingerprint()));

        m_env->dialogs().pushMessage(MsgResult::Yes);
        QCOMPARE(publish(target(QStringLiteral("sftp"))).summary.sent, TestSite::published().size());
        // Only the part after the first blank of the key line is looked for in the file of
        // accepted hosts.
        QVERIFY(bytesOf(acceptedHostsFile()).contains(m_server.hostKeyLine().section(QLatin1Char(' '), 1).toLatin1()));
        // Accepted once, known from then on.
        m_site->setPage(2, QStringLiteral("about.html"), QStringLiteral("again"));
        QCOMPARE(publish(target(QStringLiteral("sftp"))).summary.sent, 1);
        // Still the two questions from before, so the third run asked nothing.
        QCOMPARE(m_env->dialogs().shown.size(), 2);
    }

    // Known hosts names this server with a different key. Unlike an unknown key, this ends the run
    // without a question, so the user can't accept it by a click.
    void changedHostKeyIsRefused()
    {
        needServer(QStringLiteral("sftp"));
        writeBytes(userKnownHostsFile(), m_server.knownHostsLine(m_server.otherKeyLine()).toLatin1());
        Run run = publish(target(QStringLiteral("sftp")));
        QCOMPARE(run.summary.sent, 0);
        QVERIFY2(run.summary.error.contains(QLatin1String("has changed")), qPrintable(run.summary.error));
        QVERIFY(m_env->dialogs().shown.isEmpty());
        QVERIFY(QDir(m_server.webRoot()).isEmpty());
    }

    void cutConnectionKeepsTheOldFile()
    {
        needServer(QStringLiteral("sftp"));
        publish(target(QStringLiteral("sftp")));
        const QByteArray old = bytesOf(m_server.webRoot() + QStringLiteral("/big.bin"));
        QByteArray changed = bytesOf(m_site->dir + QStringLiteral("/big.bin"));
        // fill() also sets the size, so the new file is 1,048,576 bytes of x and, after the next
        // line, 1,048,575. It differs from the old 6 MiB file in both size and content, so either
        // one can be told from a mixture.
        changed.fill('x', 1024 * 1024);
        changed.resize(changed.size() - 1);
        writeBytes(m_site->dir + QStringLiteral("/big.bin"), changed);
        m_site->setPage(3, QStringLiteral("news/today.html"), QStringLiteral("after the big file"));
        Run run = publish(target(QStringLiteral("sftp")), [this](Publisher &p) {
            // The first report for big.bin gives the starting count, which need not be zero. A
            // higher count shows that part of the file is on its way, and only then is the
            // connection cut.
            connect(&p, &Publisher::progress, &p, [this](const QString &rel, int, int, qint64 bytes) {
                static qint64 firstBytes = -1;
                if (rel == QLatin1String("big.bin")) {
                    if (firstBytes < 0)
                        firstBytes = bytes;
                    else if (bytes > firstBytes)
                        m_server.dropConnections();
                }
            }, Qt::DirectConnection);
        });
        QCOMPARE(run.with(PublishOutcome::Failed), QStringList {QStringLiteral("big.bin")});
        QVERIFY2(run.results.value(QStringLiteral("big.bin")).second.contains(QLatin1String("connection was lost")),
                 qPrintable(run.results.value(QStringLiteral("big.bin")).second));
        // The target must hold the complete old file, not the part that had arrived.
        QCOMPARE(bytesOf(m_server.webRoot() + QStringLiteral("/big.bin")), old);
        // news/today.html comes after the big file; the loss stopped it.
        QCOMPARE(run.results.value(QStringLiteral("news/today.html")).first, PublishOutcome::NotSent);
        // Next time both go.
        QCOMPARE(publish(target(QStringLiteral("sftp"))).with(PublishOutcome::Sent),
                 (QStringList {QStringLiteral("big.bin"), QStringLiteral("news/today.html")}));
        QCOMPARE(bytesOf(m_server.webRoot() + QStringLiteral("/big.bin")), changed);
    }

    void wrongPasswordSendsNothing()
    {
        needServer(QStringLiteral("sftp"));
        PublishFields f = target(QStringLiteral("sftp"));
        // Without a key file, and with the agent off, the password is what is left to log in with.
        f.keyFile.clear();
        m_password = QStringLiteral("not-the-password");
        Run run = publish(f);
        // One question only: a refused password does not lead to a second one in the same run.
        QCOMPARE(m_secretPrompts.size(), 1);
        QVERIFY(m_secretPrompts.at(0).contains(m_server.user()));
        QVERIFY2(run.summary.error.contains(QLatin1String("refused the password")), qPrintable(run.summary.error));
        QVERIFY(!run.summary.statusText().contains(m_password));
        QCOMPARE(run.summary.sent, 0);
        QVERIFY(QDir(m_server.webRoot()).isEmpty());
        // Asked again each time: nothing was kept.
        publish(f);
        QCOMPARE(m_secretPrompts.size(), 2);
    }

    void keyPassphraseIsAskedEachTime()
    {
        needServer(QStringLiteral("sftp"));
        PublishFields f = target(QStringLiteral("sftp"));
        // A key the server accepts but which is locked with a passphrase, so reading it needs the
        // prompter.
        f.keyFile = m_server.addClientKey(QStringLiteral("locked_key"), QStringLiteral("open sesame"));
        QVERIFY(!f.keyFile.isEmpty());
        m_password = QStringLiteral("open sesame");
        QCOMPARE(publish(f).summary.sent, TestSite::published().size());
        QCOMPARE(m_secretPrompts.size(), 1);
        QVERIFY2(m_secretPrompts.at(0).startsWith(QLatin1String("Passphrase")), qPrintable(m_secretPrompts.at(0)));

        m_password = QStringLiteral("wrong");
        // Gives the second run something to send. Otherwise a count of zero could just mean that
        // nothing had changed.
        m_site->setPage(2, QStringLiteral("about.html"), QStringLiteral("changed"));
        Run refused = publish(f);
        QCOMPARE(m_secretPrompts.size(), 2);
        QCOMPARE(refused.summary.sent, 0);
        QVERIFY(!refused.summary.error.isEmpty());
        QCOMPARE(bytesOf(m_server.webRoot() + QStringLiteral("/about.html")), QByteArray("<P>About</P>\r\n"));
    }

    // The File menu command with its dialog and panel, to a folder.
    void menuCommandPublishesThroughDialogAndPanel()
    {
        // The program loads the site from disk here, so the filler text in the site file gives way
        // to real content: a line with the folders, the file and the name, then a line for each
        // page with its path and title. Only pages 1 and 2 are listed.
        writeBytes(m_site->record.siteFile, QStringLiteral("%1,%2,%3,Shop\r\n%4,index\r\n%5,about\r\n")
                                                 .arg(m_site->dir, m_site->record.sitePrivateDir,
                                                      m_site->record.siteFile,
                                                      m_site->record.page(1).pageFile,
                                                      m_site->record.page(2).pageFile)
                                                 .toUtf8());
        frmMDI *mdi = m_env->start(m_site->record.siteFile);
        QVERIFY(mdi);
        QAction *publishAction = mdi->findChild<QAction *>(QStringLiteral("mnuFilePublish"));
        QVERIFY(publishAction);
        QCOMPARE(publishAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+U")));
        QTRY_VERIFY(publishAction->isEnabled());

        // Set up before the command is triggered, because the dialog is modal and has to be filled
        // in while it is open.
        whenModalShown([this](QWidget *w) {
            auto *d = qobject_cast<frmPublish *>(w);
            QVERIFY(d);
            d->optFolder->click();
            d->txtFolder->setText(m_folder);
            d->cmdPublish->click();
        });
        publishAction->trigger();
        PublishPanel *panel = mdi->publishPanel();
        QTRY_VERIFY(panel->isVisible());
        // The publisher is also idle before a run starts, so at least one result row is required
        // as well.
        QTRY_VERIFY_WITH_TIMEOUT(!panel->publisher()->busy() && panel->lstResults->topLevelItemCount() > 0, 30000);
        QTRY_VERIFY(mdi->statusBar()->currentMessage().startsWith(QLatin1String("Published to")));
        QCOMPARE(bytesOf(m_folder + QStringLiteral("/about.html")), bytesOf(m_site->record.page(2).pageFile));
        QVERIFY(!panel->lstResults->findItems(QStringLiteral("img/logo.png"), Qt::MatchExactly).isEmpty());
        // The chosen target is stored under the path of the site file.
        QVERIFY(SettingsStore::getSetting(QStringLiteral("Publish"), m_site->record.siteFile).contains(QLatin1String("Folder")));

        // An unsaved page is offered for saving first; Cancel stops there.
        frmSite *s = program().activeSite.data();
        s->Text1->setText(QStringLiteral("<P>typed</P>"));
        s->storeCurrentPage();
        // No handler is set for the publish dialog this time, since after Cancel it must not open.
        m_env->dialogs().pushMessage(MsgResult::Cancel);
        publishAction->trigger();
        QVERIFY(m_env->dialogs().messages().last().startsWith(QLatin1String("Some pages have unsaved changes.")));
        QVERIFY(!panel->publisher()->busy());

        // Yes saves them, and the dialog comes back with the stored folder.
        m_env->dialogs().pushMessage(MsgResult::Yes);
        QString shownFolder;
        // The folder is read before the button is clicked and compared after the run, to show that
        // the dialog was filled from the stored setting.
        whenModalShown([&shownFolder](QWidget *w) {
            auto *d = qobject_cast<frmPublish *>(w);
            shownFolder = d->txtFolder->text();
            d->cmdPublish->click();
        });
        publishAction->trigger();
        // Publishing goes on after the dialog has closed, so the test waits for the typed text to
        // reach the target. Only the beginning is compared, which leaves the line end open.
        QTRY_VERIFY_WITH_TIMEOUT(bytesOf(m_folder + QStringLiteral("/index.html")).startsWith("<P>typed</P>"), 30000);
        QCOMPARE(shownFolder, m_folder);

        // An untitled site cannot be published.
        mdi->findChild<QAction *>(QStringLiteral("mnuFileNewSite"))->trigger();
        QTRY_VERIFY(!publishAction->isEnabled());
    }
};

QTEST_MAIN(tst_publish)
#include "tst_publish.moc"
