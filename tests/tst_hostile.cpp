/*
 * Feeds the editor oversized, undecodable, missing, linked, badly named and unwritable files, and
 * checks what it shows, says and writes. A typical test lays out files with TestEnv and writeSite,
 * takes a picture of the folder with filesUnder, queues a file dialog answer and triggers the real
 * menu action. It then compares the messages, the site's state and the list from changedFiles with
 * what is expected. The picture has to be taken after the test's own files are written and the
 * answer queued before the action is triggered. Site pages are numbered from 1 while tabs are
 * numbered from 0, so tab 1 shows page 2.
 */
#include "TestHarness.h"

#include "app/Program.h"
#include "app/frmMDI.h"
#include "dialogs/frmActiveX.h"
#include "platform/Files.h"
#include "platform/RichTextBox.h"
#include "platform/SettingsStore.h"
#include "site/PageWatcher.h"
#include "site/frmSite.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

#include "dialogs/ObjectReference.h"
#include "app/RecentSites.h"

#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

// Files and answers no user meant to give the program: it must stay up, say
// at most one clear thing per command and write only what it was asked to.

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Opening a site changes the active one, so this is asked again after each command that may do so,
// and not kept from before.
frmSite *active()
{
    return program().activeSite.data();
}

// Everything under dir by relative path: directories and special files by
// their kind, regular files by a digest of their bytes. The preview file is
// left out, as every activation of a site window writes it, and so is the
// recovery journal, which follows every edit by itself.
QMap<QString, QByteArray> filesUnder(const QString &dir)
{
    // Keys are relative to dir, so the expected lists in the tests do not depend on where the test
    // folder lies.
    QMap<QString, QByteArray> out;
    const QDir root(dir);
    // System brings in named pipes and broken links, Hidden the dot files, such as a temporary
    // file left behind by a save.
    QDirIterator it(dir, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // The second test is on the start of the relative path. It leaves out everything below the
        // recovery folder, and also any other top entry whose name starts that way.
        if (info.fileName() == QLatin1String("PWtmp.html")
            || root.relativeFilePath(path).startsWith(QLatin1String("recovery")))
            continue;
        QByteArray what;
        if (info.isDir()) {
            what = "directory";
        } else if (!info.isFile()) {
            // A pipe is told by its kind and not opened, as opening it to read would wait for a
            // writer.
            what = "special";
        } else {
            QFile f(path);
            // The digest only has to show a change. A file that cannot be opened gets the digest
            // of no data, the same as an empty file.
            QCryptographicHash hash(QCryptographicHash::Sha1);
            if (f.open(QIODevice::ReadOnly))
                hash.addData(&f);
            what = hash.result().toHex();
        }
        out.insert(root.relativeFilePath(path), what);
    }
    return out;
}

// The entries of after that are new or differ from before.
QStringList changedFiles(const QMap<QString, QByteArray> &before, const QMap<QString, QByteArray> &after)
{
    QStringList out;
    // A path missing from before gives an empty value, and filesUnder stores no empty values, so a
    // new file always differs. Changed and new paths come first in path order, then those that are
    // gone; the expected lists follow that order.
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key()) != it.value())
            out << it.key();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key()))
            out << it.key() + QStringLiteral(" (gone)");
    return out;
}

// A site named name in the usual places listing the given page paths, each
// captioned by its position.
QString writeSite(TestEnv &env, const QString &name, const QStringList &pagePaths)
{
    const QString siteDir = env.appDir() + QStringLiteral("/HTML/") + name;
    const QString siteFile = env.appDir() + QStringLiteral("/WebSites/") + name + QStringLiteral(".sit");
    // The first line has four fields: the site's folder, its private folder with a slash at the
    // end, the site file itself and the site's name. One line per page follows, its path and its
    // caption, p1 for the first.
    QString text = siteDir + QLatin1Char(',') + siteDir + QStringLiteral("/Private/,") + siteFile + QLatin1Char(',')
                   + name + kCrLf;
    for (int i = 0; i < pagePaths.size(); ++i)
        text += pagePaths.at(i) + QStringLiteral(",p%1").arg(i + 1) + kCrLf;
    QDir().mkpath(siteDir);
    return env.writeFile(siteFile, text.toUtf8());
}

// Returns the site that is active afterwards. If the file does not open, that is the one that was
// active before, so callers check the window count or the site's contents.
frmSite *openViaDialog(TestEnv &env, const QString &path)
{
    // Queued before the action, because the command asks for the file while trigger() is still
    // running.
    env.dialogs().pushFile(path);
    env.mdi()->mnuFileOpenSite->trigger();
    return active();
}

// Types text at the end of the code view, as a user would.
void typeAtEnd(frmSite *s, const QString &text)
{
    // The keys go in at the caret, so it has to be moved to the end first.
    s->Text1->setSelStart(s->Text1->textLength());
    s->Text1->setFocus();
    QTest::keyClicks(s->Text1, text);
}

// piece over and over, to at least megabytes MB.
QByteArray repeatedTo(const QByteArray &piece, int megabytes)
{
    // Widened before the multiplication, so that a large megabyte count does not overflow int.
    const qsizetype size = qsizetype(megabytes) * 1024 * 1024;
    QByteArray out;
    // The loop adds whole pieces and can overshoot by less than one, so room for one more avoids a
    // second allocation.
    out.reserve(size + piece.size());
    while (out.size() < size)
        out += piece;
    return out;
}

bool isFifo(const QString &path)
{
    // stat() looks at the file without opening it, so a pipe that nobody writes to does not block
    // the test.
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

struct stat statOf(const QString &path)
{
    // lstat() below describes a link itself and not its target, so a file replaced by a link would
    // show up.
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

// The bytes of text as UTF-16 in the given byte order, worked out here and
// not by the code under test.
QByteArray utf16(const QString &text, bool littleEndian)
{
    // The mark is U+FEFF in the chosen order: FF FE for little endian, FE FF for big endian.
    QByteArray out = littleEndian ? QByteArray("\xff\xfe") : QByteArray("\xfe\xff");
    // Each QChar is one 16-bit unit. U+20AC gives AC 20 in little endian and 20 AC in big endian.
    for (const QChar c : text) {
        const char lo = char(c.unicode() & 0xFF);
        const char hi = char(c.unicode() >> 8);
        out += littleEndian ? lo : hi;
        out += littleEndian ? hi : lo;
    }
    return out;
}

// Writes bytes to the file whose name is the bytes path, past Qt's decoding
// of names.
bool writeNative(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    // A short write counts as a failure, so a test does not go on with half a file.
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    // close() comes first in the condition, so the descriptor is released even when the write
    // failed.
    return ::close(fd) == 0 && written;
}

QByteArray readNative(const QByteArray &path)
{
    QByteArray out;
    const int fd = ::open(path.constData(), O_RDONLY);
    // The marker text shows up in a failed comparison, which tells a missing file from an empty
    // one.
    if (fd < 0)
        return "(missing)";
    char buffer[4096];
    ssize_t n = 0;
    // Ends at the end of the file (0) and also on a read error (-1).
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        out.append(buffer, n);
    ::close(fd);
    return out;
}

} // namespace

class TestHostile : public QObject
{
    Q_OBJECT

private slots:
    void largePage_data();
    void largePage();
    void pageBytesKept_data();
    void pageBytesKept();
    void pagePathsThatAreNotFiles_data();
    void pagePathsThatAreNotFiles();
    void samePageListed128Times();
    void chosenFileVanished_data();
    void chosenFileVanished();
    void pickedFileThatIsADevice();
    void privateDirectoryCannotBeWritten_data();
    void privateDirectoryCannotBeWritten();
    void brokenRegistryFile_data();
    void brokenRegistryFile();
    void ownFilesNeverFollowALink();
    void relativePagePathsAreBesideTheSiteFile();
    void siteFileFieldDecidesNothing();
    void unicodePagesKeepTheirForm_data();
    void unicodePagesKeepTheirForm();
    void saveKeepsOwnerModeAndLinks();
    void fullDiskIsNamed();
    void staleTemporaryFilesGo();
    void fieldSeparatorsInNamesAreRefused_data();
    void fieldSeparatorsInNamesAreRefused();
    void ownFilesAreNeverPages_data();
    void ownFilesAreNeverPages();
    void namesThatAreNotUtf8Open_data();
    void namesThatAreNotUtf8Open();
};

void TestHostile::largePage_data()
{
    QTest::addColumn<QByteArray>("page");
    // One case has very many short lines, the other a single line without any break, since the two
    // strain a text view in different ways. Both are plain ASCII, so bytes and characters have the
    // same count.
    QTest::newRow("20 MB of lines")
        << repeatedTo("<TR><TD ALIGN=\"LEFT\"><A HREF=\"page.html\">A link</A></TD><!-- cell --></TR>\r\n", 20);
    QTest::newRow("one line of 5 MB") << repeatedTo("<B>bold</B> <I CLASS=\"x\">it</I> ", 5);
}

void TestHostile::largePage()
{
    QFETCH(QByteArray, page);
    TestEnv env;
    frmMDI *mdi = env.start();
    // NOTE: auto refresh off: the plain fallback viewer the tests get takes
    // some twenty seconds to lay out 20 MB of markup, a cost of that viewer
    // and not of the editor under test here.
    mdi->mnuWindowAutoRefresh->trigger();
    // The menu entry toggles the setting, so this also shows that auto refresh was on before.
    QVERIFY(!program().autoRefresh);
    const QString pageFile = env.writeFile(QStringLiteral("HTML/Big/big.html"), page);
    const QString siteFile = writeSite(env, QStringLiteral("Big"), {pageFile});
    // Taken after both files are written, so whatever differs later was written by the program.
    const auto before = filesUnder(env.appDir());

    frmSite *s = openViaDialog(env, siteFile);
    // One window comes from the start of the program and one from the site just opened.
    QCOMPARE(mdi->siteWindows().size(), 2);
    QVERIFY(env.dialogs().messages().isEmpty());
    // Holds only if the view counts a CR LF as two characters and drops nothing.
    QCOMPARE(s->Text1->textLength(), int(page.size()));
    // QVERIFY and not QCOMPARE, which would turn megabytes of text into a failure message.
    QVERIFY(s->Text1->text() == QString::fromLatin1(page));
    QVERIFY(!s->isSiteModified());
    QCOMPARE(changedFiles(before, filesUnder(env.appDir())), QStringList());

    // An edit at the end, then Save Site writes the page back whole.
    typeAtEnd(s, QStringLiteral("X"));
    mdi->mnuFileSaveSite->trigger();
    QVERIFY(env.dialogs().messages().isEmpty());
    // Save ends the page with a CR LF of its own after the typed X, and the bytes before it are
    // unchanged.
    QVERIFY(TestEnv::readFile(pageFile) == page + "X\r\n");
    // The site file is written again, to the same bytes.
    QCOMPARE(changedFiles(before, filesUnder(env.appDir())), QStringList {QStringLiteral("HTML/Big/big.html")});
}

void TestHostile::pageBytesKept_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Says which decoding is expected: UTF-8 if the bytes are valid as such, otherwise
    // Windows-1252, which works byte by byte.
    QTest::addColumn<bool>("utf8");
    // The length is passed because QByteArray would otherwise end at the first NUL. NUL is valid
    // in UTF-8 and must not push the page into the other encoding.
    QTest::newRow("NUL bytes in UTF-8") << QByteArray("<P>a\0b\0</P>\r\n<P>caf\xc3\xa9</P>", 24) << true;
    QTest::newRow("invalid UTF-8 with NUL bytes")
        << QByteArray("<P>\xff\xfe\0\x80\x81\x8d\x9d caf\xc3(</P>\r\n\0", 24) << false;
    // C3 announces a two-byte character whose second byte is missing, so the whole page counts as
    // invalid UTF-8.
    QTest::newRow("UTF-8 cut inside a character") << QByteArray("<P>caf\xc3") << false;
    // ED A0 80 would stand for U+D800, half of a surrogate pair, which UTF-8 does not allow. A
    // lenient decoder would take it and could not write it back.
    QTest::newRow("encoded surrogate") << QByteArray("<P>\xed\xa0\x80</P>") << false;
}

void TestHostile::pageBytesKept()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    TestEnv env;
    frmMDI *mdi = env.start();
    const QString plain = env.writeFile(QStringLiteral("HTML/Odd/index.html"), "<P>home</P>");
    // The site is opened with an ordinary page first, so that the odd one comes in through Add
    // Page.
    openViaDialog(env, writeSite(env, QStringLiteral("Odd"), {plain}));
    const QString odd = env.writeFile(QStringLiteral("HTML/Odd/odd.html"), bytes);
    const auto before = filesUnder(env.appDir());

    env.dialogs().pushFile(odd);
    mdi->mnuFileAddPage->trigger();
    frmSite *s = active();
    QCOMPARE(s->Tab1->count(), 2);
    // The encoding has to be remembered for the page, as Save needs it to turn the text back into
    // the same bytes.
    QCOMPARE(s->site.page(2).encoding, utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1252);
    QCOMPARE(s->Text1->text(), utf8 ? QString::fromUtf8(bytes) : decodeWindows1252(bytes));

    // Added pages count as modified: Save Site writes it back byte for byte.
    mdi->mnuFileSaveSite->trigger();
    QVERIFY(env.dialogs().messages().isEmpty());
    // The original bytes come back exactly, NUL and undecodable ones too, followed by the CR LF
    // that Save puts at the end.
    QCOMPARE(TestEnv::readFile(odd), bytes + "\r\n");
    // The site file changes as well, because it now lists a second page.
    QCOMPARE(changedFiles(before, filesUnder(env.appDir())),
             (QStringList {QStringLiteral("HTML/Odd/odd.html"), QStringLiteral("WebSites/Odd.sit")}));
}

void TestHostile::pagePathsThatAreNotFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("named");        // the opening message names the page
    QTest::addColumn<bool>("saveRefused");  // an edit saved to it is refused
    QTest::newRow("a directory") << QStringLiteral("directory") << true << true;
    QTest::newRow("the device /dev/zero") << QStringLiteral("device") << true << false;
    QTest::newRow("a named pipe") << QStringLiteral("fifo") << true << true;
    QTest::newRow("a file over the size limit") << QStringLiteral("large") << true << false;
    // The path goes through index.html, a regular file, so nothing can exist there. It opens as an
    // empty page without a message, and only the save is refused.
    QTest::newRow("a path under a regular file") << QStringLiteral("under file") << false << true;
}

void TestHostile::pagePathsThatAreNotFiles()
{
    QFETCH(QString, kind);
    QFETCH(bool, named);
    QFETCH(bool, saveRefused);
    TestEnv env;
    frmMDI *mdi = env.start();
    const QString good = env.writeFile(QStringLiteral("HTML/S/index.html"), "<P>home</P>");
    QString odd = env.path(QStringLiteral("HTML/S/odd.html"));
    if (kind == QLatin1String("directory")) {
        QDir().mkpath(odd);
    } else if (kind == QLatin1String("device")) {
        odd = QStringLiteral("/dev/zero");
    } else if (kind == QLatin1String("fifo")) {
        // Opening a pipe without a writer blocks, so a program that tried to read this page would
        // hang here.
        QCOMPARE(::mkfifo(QFile::encodeName(odd).constData(), 0644), 0);
    } else if (kind == QLatin1String("large")) {
        // Sparse: no disk is used for it.
        QFile f(odd);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The first size over the limit, one byte more than may be read.
        QVERIFY(f.resize(kMaxReadBytes + 1));
    } else {
        odd = good + QStringLiteral("/odd.html");
    }
    // The good page comes first, so the test also shows that the bad one does not stop it from
    // opening.
    const QString siteFile = writeSite(env, QStringLiteral("S"), {good, odd});
    const auto before = filesUnder(env.appDir());

    frmSite *s = openViaDialog(env, siteFile);
    QCOMPARE(mdi->siteWindows().size(), 2);
    QCOMPARE(s->Tab1->count(), 2);
    QCOMPARE(s->Text1->text(), QStringLiteral("<P>home</P>"));
    // The page stays in the site with no text and with its path, so a later save still lists it.
    QVERIFY(s->site.page(2).pageText.isEmpty());
    QCOMPARE(s->site.page(2).pageFile, odd);
    const QStringList messages = env.dialogs().messages();
    QCOMPARE(messages.size(), named ? 1 : 0);
    if (named)
        QVERIFY2(messages.constFirst().contains(odd), qPrintable(messages.constFirst()));
    QCOMPARE(changedFiles(before, filesUnder(env.appDir())), QStringList());
    // The device and the large file end here; no edit is saved to either.
    if (!saveRefused)
        return;

    s->Tab1->setCurrentIndex(1);
    typeAtEnd(s, QStringLiteral("<P>new</P>"));
    mdi->mnuFileSaveSite->trigger();
    // The refused save adds exactly one message to those from the opening.
    QCOMPARE(env.dialogs().messages().size(), messages.size() + 1);
    QVERIFY(env.dialogs().messages().constLast().contains(odd));
    // The page stays modified, so the edit is not taken for saved.
    QVERIFY(s->site.page(2).modified);
    // Saving by putting a new file in place of the old one would turn the pipe into a regular file
    // without any error.
    if (kind == QLatin1String("fifo"))
        QVERIFY(isFifo(odd));
    if (kind == QLatin1String("directory"))
        QVERIFY(QFileInfo(odd).isDir());
    // The site file is written again as it was, listing the page still.
    QCOMPARE(changedFiles(before, filesUnder(env.appDir())), QStringList());
    // Compared as the bytes of the file name, the form in which the site file holds paths.
    QVERIFY(TestEnv::readFile(siteFile).contains(QFile::encodeName(odd)));
}

void TestHostile::samePageListed128Times()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    const QString page = env.writeFile(QStringLiteral("HTML/Same/index.html"), "<P>one</P>");
    QStringList paths;
    // Fills the site to its limit, every line naming the same file.
    for (int i = 0; i < kMaxPages; ++i)
        paths << page;
    const QString siteFile = writeSite(env, QStringLiteral("Same"), paths);
    const auto before = filesUnder(env.appDir());

    frmSite *s = openViaDialog(env, siteFile);
    QCOMPARE(s->Tab1->count(), kMaxPages);
    QVERIFY(env.dialogs().messages().isEmpty());
    s->Tab1->setCurrentIndex(kMaxPages - 1);
    // The last tab has index kMaxPages - 1 and shows page kMaxPages.
    QCOMPARE(s->currentPage, kMaxPages);
    QCOMPARE(s->Text1->text(), QStringLiteral("<P>one</P>"));
    // The site is full, so New Page adds no tab and does not mark the site modified.
    mdi->mnuFileNewPage->trigger();
    QCOMPARE(s->Tab1->count(), kMaxPages);
    QVERIFY(!s->isSiteModified());
    QCOMPARE(changedFiles(before, filesUnder(env.appDir())), QStringList());

    // Each tab is a page of its own; the one edited is the one saved.
    typeAtEnd(s, QStringLiteral("<P>last</P>"));
    mdi->mnuFileSaveSite->trigger();
    QVERIFY(env.dialogs().messages().isEmpty());
    // If every tab were written, the unedited ones could put "<P>one</P>" back over this text.
    QCOMPARE(TestEnv::readFile(page), QByteArray("<P>one</P><P>last</P>\r\n"));
    // Each page line names index.html once and the first line not at all, so the count is the
    // number of pages still listed.
    QCOMPARE(TestEnv::readFile(siteFile).count("index.html"), kMaxPages);
    // The first tab keeps the text it was read with, although the file beneath it has changed.
    QCOMPARE(s->site.page(1).pageText, QStringLiteral("<P>one</P>"));
}

void TestHostile::chosenFileVanished_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("title");   // of the file that is gone
    // Import Text File is the one command here that gives up without a message.
    QTest::addColumn<bool>("told");
    QTest::newRow("Open Site") << QStringLiteral("mnuFileOpenSite") << QStringLiteral("gone.sit") << true;
    QTest::newRow("Add Page") << QStringLiteral("mnuFileAddPage") << QStringLiteral("gone.html") << true;
    // The name is looked up as the action's object name, so its spelling has to match the one in
    // the program.
    QTest::newRow("Audio, copied to the private directory")
        << QStringLiteral("mnuInsertMulitediaObjectsAudio") << QStringLiteral("gone.wav") << true;
    QTest::newRow("Import Text File") << QStringLiteral("mnuInsertImportTextFile") << QStringLiteral("gone.txt")
                                      << false;
    QTest::newRow("Save Site As, into a folder that is gone")
        << QStringLiteral("mnuFileSaveSiteAs") << QStringLiteral("folder/Gone.sit") << true;
}

void TestHostile::chosenFileVanished()
{
    QFETCH(QString, command);
    QFETCH(QString, title);
    QFETCH(bool, told);
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *s = active();
    // The folder "gone" is never made, so reading from it and writing into it both fail.
    const QString gone = env.path(QStringLiteral("gone/") + title);
    const QString textBefore = s->Text1->text();
    const auto before = filesUnder(env.appDir());

    env.dialogs().pushFile(gone);
    auto *action = mdi->findChild<QAction *>(command);
    QVERIFY(action);
    action->trigger();
    QCOMPARE(mdi->siteWindows().size(), 1);
    // A failed command leaves the same site active, with no extra window or tab.
    QCOMPARE(active(), s);
    QCOMPARE(s->Tab1->count(), 1);
    const QStringList messages = env.dialogs().messages();
    QCOMPARE(messages.size(), told ? 1 : 0);
    if (told)
        QVERIFY2(messages.constFirst().contains(gone), qPrintable(messages.constFirst()));

    QStringList written;
    if (command == QLatin1String("mnuInsertMulitediaObjectsAudio")) {
        // The reference goes in all the same, as the user was told.
        QVERIFY(s->Text1->text().contains(QStringLiteral("Private/gone.wav")));
        QVERIFY(s->pendingCopies().isEmpty());
    } else {
        // Except for the audio command, nothing may reach the page when the file is gone.
        QCOMPARE(s->Text1->text(), textBefore);
    }
    // Save Site As has made the folders of the new site although the site file itself could not be
    // written; they stay and are the one expected change.
    if (command == QLatin1String("mnuFileSaveSiteAs"))
        written = QStringList {QStringLiteral("HTML/Gone"), QStringLiteral("HTML/Gone/Private")};
    QCOMPARE(changedFiles(before, filesUnder(env.appDir())), written);
}

void TestHostile::pickedFileThatIsADevice()
{
    // A device is not copied: taken for a file it would give an empty copy,
    // or, read to its end, fill the disk; a limit on file sizes keeps any
    // such copy here under 1 MB.
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *s = active();
    const auto before = filesUnder(env.appDir());
    env.dialogs().pushFile(QStringLiteral("/dev/zero"));
    {
        // A write past the size limit sends SIGXFSZ, which ends the process by default. Ignored,
        // it lets the write fail with an error instead.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        // Only the soft limit goes down, to 1048576 bytes. The hard limit stays, so the old value
        // can be set again without special rights.
        small.rlim_cur = 1 << 20;
        setrlimit(RLIMIT_FSIZE, &small);
        mdi->mnuInsertMulitediaObjectsAudio->trigger();
        // Restored at once, since the limit holds for the whole process and would affect later
        // tests.
        setrlimit(RLIMIT_FSIZE, &old);
    }
    const QStringList messages = env.dialogs().messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.constFirst().contains(QStringLiteral("/dev/zero"))
                 && messages.constFirst().contains(QStringLiteral("not a regular file")),
             qPrintable(messages.constFirst()));
    // The page still gets its reference, named after the last part of the path.
    QVERIFY(s->Text1->text().contains(QStringLiteral("Private/zero")));
    QVERIFY(s->pendingCopies().isEmpty());
    // Not even an empty file named zero may be left in the private directory.
    QCOMPARE(changedFiles(before, filesUnder(env.appDir())), QStringList());
}

void TestHostile::privateDirectoryCannotBeWritten_data()
{
    QTest::addColumn<bool>("savedSite");
    QTest::newRow("untitled site, the program's private directory") << false;
    QTest::newRow("saved site, the site's private directory") << true;
}

void TestHostile::privateDirectoryCannotBeWritten()
{
    // NOTE: a private "directory" that is a regular file fails to take files
    // even for the superuser the tests may run as, where permissions do not.
    QFETCH(bool, savedSite);
    TestEnv env;
    frmMDI *mdi = env.start();
    const QString picked = env.writeFile(QStringLiteral("media/tune.wav"), "RIFF....WAVE");
    // A site that was never saved uses the program's private directory; a saved one uses its own,
    // taken from the opened site below.
    QString privateDir = program().privateDir;
    if (savedSite) {
        const QString page = env.writeFile(QStringLiteral("HTML/Shop/index.html"), "<P>home</P>");
        openViaDialog(env, writeSite(env, QStringLiteral("Shop"), {page}));
        privateDir = active()->site.sitePrivateDir;
    }
    // The folder has to go first, as a file cannot take its name while it exists.
    QDir(privateDir).removeRecursively();
    // privateDir ends in a slash. Without its last character it is a plain name that a regular
    // file can have.
    const QString blocker = privateDir.chopped(1);
    env.writeFile(blocker, "not a directory");
    frmSite *s = active();
    const auto before = filesUnder(env.appDir());

    env.dialogs().pushFile(picked);
    mdi->mnuInsertMulitediaObjectsAudio->trigger();
    const QStringList messages = env.dialogs().messages();
    QCOMPARE(messages.size(), 1);
    // The message names the file that could not be made, not just the one that was picked.
    QVERIFY2(messages.constFirst().contains(privateDir + QStringLiteral("tune.wav")), qPrintable(messages.constFirst()));
    QVERIFY(s->Text1->text().contains(QStringLiteral("Private/tune.wav")));
    QVERIFY(s->pendingCopies().isEmpty());
    // The file in the way must not be deleted or replaced to make room for a folder.
    QCOMPARE(TestEnv::readFile(blocker), QByteArray("not a directory"));
    QCOMPARE(changedFiles(before, filesUnder(env.appDir())), QStringList());
}

void TestHostile::brokenRegistryFile_data()
{
    QTest::addColumn<QString>("path");
    // The names expected in the dialog's list, in order. An empty list still means that the dialog
    // opens, with nothing in it.
    QTest::addColumn<QStringList>("listed");
    const QString fixtures = QStringLiteral(PAGEWHIRL_FIXTURES);
    QTest::newRow("broken lines") << fixtures + QStringLiteral("/broken_lines.reg")
                                  << QStringList {QStringLiteral("Alpha"), QString(), QString(), QStringLiteral("Tab\there")};
    QTest::newRow("keys nested 20000 deep") << fixtures + QStringLiteral("/fuzz/registry/deep-keys.reg")
                                            << QStringList();
    QTest::newRow("a value over 8000 lines")
        << fixtures + QStringLiteral("/fuzz/registry/continuation-lines.reg") << QStringList();
    // This device never ends, so reading it to the end would hang or use up the memory.
    QTest::newRow("the device /dev/zero") << QStringLiteral("/dev/zero") << QStringList();
    QTest::newRow("a directory") << fixtures << QStringList();
    QTest::newRow("a file that is not there") << fixtures + QStringLiteral("/none.reg") << QStringList();
}

void TestHostile::brokenRegistryFile()
{
    QFETCH(QString, path);
    QFETCH(QStringList, listed);
    TestEnv env;
    frmMDI *mdi = env.start();
    SettingsStore::saveSetting(QStringLiteral("Options"), QStringLiteral("Registry File"), path);
    // Taken after the setting is saved, so that this write is not counted as one of the command's.
    const auto before = filesUnder(env.appDir());

    bool shown = false;
    QStringList names;
    // Set up before the trigger, because a modal dialog keeps trigger() from returning until it is
    // closed.
    whenModalShown([&](QWidget *w) {
        auto *dlg = qobject_cast<frmActiveX *>(w);
        shown = dlg != nullptr;
        // Any other dialog is closed as well, or the test would wait for ever; shown stays false
        // and the test fails below.
        if (!dlg) {
            w->close();
            return;
        }
        for (int i = 0; i < dlg->lstActiveX->count(); ++i)
            names << dlg->lstActiveX->item(i)->text();
        QTest::mouseClick(dlg->cmdClose, Qt::LeftButton);
    });
    mdi->mnuInsertActiveXControl->trigger();
    // Needed because an empty names would match the rows with an empty list even if no dialog had
    // opened.
    QVERIFY(shown);
    QCOMPARE(names, listed);
    QVERIFY(env.dialogs().messages().isEmpty());
    QCOMPARE(changedFiles(before, filesUnder(env.appDir())), QStringList());
}

// A link where the program keeps a file of its own (the preview, a copy in a
// private directory) is replaced, never written through.
void TestHostile::ownFilesNeverFollowALink()
{
    TestEnv env;
    env.start();
    const QByteArray precious("export SAFE=1\n");
    const QString bashrc = env.writeFile(QStringLiteral("home/.bashrc"), precious);
    const QString page = env.writeFile(QStringLiteral("HTML/Linked/index.html"), "<P>home</P>");
    const QString preview = env.path(QStringLiteral("HTML/Linked/PWtmp.html"));
    // The link stands where the preview belongs and points to .bashrc, so a plain open and write
    // would overwrite that file.
    QVERIFY(QFile::link(bashrc, preview));
    const QString copyTarget = env.path(QStringLiteral("HTML/Linked/Private/logo.gif"));
    QVERIFY(QDir().mkpath(QFileInfo(copyTarget).path()));
    QVERIFY(QFile::link(bashrc, copyTarget));

    // Opening the site activates its window, and that writes the preview.
    frmSite *s = openViaDialog(env, writeSite(env, QStringLiteral("Linked"), {page}));
    QCOMPARE(s->site.siteName, QStringLiteral("Linked"));
    QCOMPARE(TestEnv::readFile(bashrc), precious);
    // The preview is now a file of its own. An untouched link would mean that it was not written
    // at all.
    QVERIFY(!QFileInfo(preview).isSymLink());
    QVERIFY(TestEnv::readFile(preview).contains("<P>home</P>"));
    QTest::mouseClick(s->Text1->viewport(), Qt::LeftButton);
    QCOMPARE(TestEnv::readFile(bashrc), precious);

    const QString picked = env.writeFile(QStringLiteral("pictures/logo.gif"), "GIF89a picture");
    // The target exists as a link, so the copy has to take away the name and not open it.
    QVERIFY(copyFileReplacing(picked, copyTarget));
    QCOMPARE(TestEnv::readFile(bashrc), precious);
    QVERIFY(!QFileInfo(copyTarget).isSymLink());
    QCOMPARE(TestEnv::readFile(copyTarget), QByteArray("GIF89a picture"));
}

// A relative page line names the file beside the site file, when read and
// when saved, whatever the current directory.
void TestHostile::relativePagePathsAreBesideTheSiteFile()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    const QString siteDir = env.path(QStringLiteral("HTML/Rel"));
    QVERIFY(QDir().mkpath(siteDir));
    const QString sitePage = env.writeFile(QStringLiteral("elsewhere/rel.html"), "<P>the site's page</P>");
    // Has the same name as the page but lies in the folder made current below. A path resolved
    // against the current directory would pick this one.
    const QString decoy = env.writeFile(QStringLiteral("rel.html"), "<P>another file</P>");
    const QString siteFile = env.writeFile(QStringLiteral("elsewhere/Rel.site"),
                                           (siteDir + QLatin1Char(',') + siteDir + QStringLiteral("/Private/,")
                                            + env.path(QStringLiteral("elsewhere/Rel.site")) + QStringLiteral(",Rel\r\n")
                                            + QStringLiteral("rel.html,rel\r\n"))
                                               .toUtf8());
    QVERIFY(QDir::setCurrent(env.appDir()));
    frmSite *s = openViaDialog(env, siteFile);
    QCOMPARE(s->Text1->text(), QStringLiteral("<P>the site's page</P>"));
    // The relative name is made absolute when the site is read, so a later change of the current
    // directory cannot move it.
    QCOMPARE(s->site.page(1).pageFile, sitePage);

    typeAtEnd(s, QStringLiteral("X"));
    mdi->mnuFileSaveSite->trigger();
    QCOMPARE(TestEnv::readFile(sitePage), QByteArray("<P>the site's page</P>X\r\n"));
    QCOMPARE(TestEnv::readFile(decoy), QByteArray("<P>another file</P>"));
    // The site folder is a third place where the name could wrongly be resolved, so nothing may
    // appear there.
    QVERIFY(!QFileInfo::exists(siteDir + QStringLiteral("/rel.html")));
    // The save writes the absolute path into the site file in place of the relative one.
    QVERIFY(TestEnv::readFile(siteFile).contains((sitePage + QStringLiteral(",rel\r\n")).toUtf8()));
}

// Save writes the site file that was opened, never the path its third field
// names; the recent list holds the opened path too.
void TestHostile::siteFileFieldDecidesNothing()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    // Stands in the third field of the site file below, where the site file's own path belongs. A
    // program that trusted the field would save over it.
    const QString important = env.writeFile(QStringLiteral("home/important.txt"), "precious\n");
    const QString page = env.writeFile(QStringLiteral("HTML/Mine/index.html"), "<P>home</P>");
    const QString siteDir = env.path(QStringLiteral("HTML/Mine"));
    const QString siteFile = env.writeFile(QStringLiteral("WebSites/Mine.site"),
                                           (siteDir + QLatin1Char(',') + siteDir + QStringLiteral("/Private/,")
                                            + important + QStringLiteral(",Mine\r\n") + page
                                            + QStringLiteral(",index\r\n"))
                                               .toUtf8());
    frmSite *s = openViaDialog(env, siteFile);
    QCOMPARE(s->site.siteFile, siteFile);
    // The site just opened is the first entry of the recent list, under the path it was opened by.
    QCOMPARE(recentSite(1), siteFile);
    typeAtEnd(s, QStringLiteral("X"));
    mdi->mnuFileSaveSite->trigger();
    QVERIFY(env.dialogs().messages().isEmpty());
    QCOMPARE(TestEnv::readFile(important), QByteArray("precious\n"));
    // Saving puts the opened path into the third field, while the other fields and the page line
    // stay as they were.
    QCOMPARE(TestEnv::readFile(siteFile),
             (siteDir + QLatin1Char(',') + siteDir + QStringLiteral("/Private/,") + siteFile
              + QStringLiteral(",Mine\r\n") + page + QStringLiteral(",index\r\n"))
                 .toUtf8());
}

void TestHostile::unicodePagesKeepTheirForm_data()
{
    QTest::addColumn<QByteArray>("page");
    // The text in the view. The UTF-16 and UTF-32 marks are not part of it, but the UTF-8 mark is,
    // as U+FEFF.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("saved");
    const QString text = QStringLiteral("<P>caf\u00e9 \u20ac</P>\r\n<P>two</P>");
    const QString edited = text + QStringLiteral("X\r\n");
    QTest::newRow("UTF-16 LE") << utf16(text, true) << text << utf16(edited, true);
    QTest::newRow("UTF-16 BE") << utf16(text, false) << text << utf16(edited, false);
    // The mark FF FE 00 00 begins with the UTF-16 mark FF FE, so the longer one has to be tried
    // first. The mark and four characters take 20 bytes; X, CR and LF add 12 and make 32.
    QTest::newRow("UTF-32 LE") << QByteArray("\xff\xfe\0\0<\0\0\0P\0\0\0>\0\0\0\xe9\0\0\0", 20)
                               << QStringLiteral("<P>\u00e9")
                               << QByteArray("\xff\xfe\0\0<\0\0\0P\0\0\0>\0\0\0\xe9\0\0\0X\0\0\0\r\0\0\0\n\0\0\0", 32);
    // The mark stays in the text as its first character and is written back with it, so it must
    // come out once and not twice.
    QTest::newRow("UTF-8 with a mark") << QByteArray("\xef\xbb\xbf<P>caf\xc3\xa9</P>")
                                       << QString(QChar(0xFEFF)) + QStringLiteral("<P>caf\u00e9</P>")
                                       << QByteArray("\xef\xbb\xbf<P>caf\xc3\xa9</P>X\r\n");
}

// A page with a byte order mark is read in its form and saved in it, mark
// and all.
void TestHostile::unicodePagesKeepTheirForm()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, shown);
    QFETCH(QByteArray, saved);
    TestEnv env;
    frmMDI *mdi = env.start();
    const QString file = env.writeFile(QStringLiteral("HTML/Wide/index.html"), page);
    frmSite *s = openViaDialog(env, writeSite(env, QStringLiteral("Wide"), {file}));
    QCOMPARE(s->Text1->text(), shown);
    typeAtEnd(s, QStringLiteral("X"));
    mdi->mnuFileSaveSite->trigger();
    QVERIFY(env.dialogs().messages().isEmpty());
    QCOMPARE(TestEnv::readFile(file), saved);
}

// A saved page keeps its owner, group and mode, and a page with another
// name keeps it: both names show the new text.
void TestHostile::saveKeepsOwnerModeAndLinks()
{
    if (::geteuid() != 0)
        QSKIP("giving files to another user needs the superuser");
    TestEnv env;
    frmMDI *mdi = env.start();
    const QString linked = env.writeFile(QStringLiteral("HTML/Shared/index.html"), "<P>one</P>");
    const QString alias = env.path(QStringLiteral("elsewhere/alias.html"));
    QVERIFY(QDir().mkpath(QFileInfo(alias).path()));
    // A hard link gives one file two names. A save that renames a new file over index.html would
    // leave the alias with the old text.
    QCOMPARE(::link(QFile::encodeName(linked).constData(), QFile::encodeName(alias).constData()), 0);
    const QString single = env.writeFile(QStringLiteral("HTML/Shared/two.html"), "<P>two</P>");
    for (const QString &f : {linked, single}) {
        // Owner and group are set to ids other than the superuser's, so a page saved as a new file
        // would show up by its owner.
        QCOMPARE(::chown(QFile::encodeName(f).constData(), 65534, 65534), 0);
        QCOMPARE(::chmod(QFile::encodeName(f).constData(), 0640), 0);
    }
    // Kept to tell writing in place from replacing, which would give the name a new inode.
    const ino_t inode = statOf(linked).st_ino;

    frmSite *s = openViaDialog(env, writeSite(env, QStringLiteral("Shared"), {linked, single}));
    typeAtEnd(s, QStringLiteral("X"));
    s->Tab1->setCurrentIndex(1);
    typeAtEnd(s, QStringLiteral("Y"));
    mdi->mnuFileSaveSite->trigger();
    QVERIFY(env.dialogs().messages().isEmpty());

    QCOMPARE(TestEnv::readFile(linked), QByteArray("<P>one</P>X\r\n"));
    QCOMPARE(TestEnv::readFile(alias), QByteArray("<P>one</P>X\r\n"));
    QCOMPARE(statOf(linked).st_ino, inode);
    // This page has one name, so its inode is not checked. Replacing it is fine as long as owner,
    // group and mode are carried over.
    QCOMPARE(TestEnv::readFile(single), QByteArray("<P>two</P>Y\r\n"));
    for (const QString &f : {linked, single}) {
        const struct stat st = statOf(f);
        QCOMPARE(int(st.st_uid), 65534);
        QCOMPARE(int(st.st_gid), 65534);
        // The mask drops the file type and keeps the permission bits with the set-id and sticky
        // bits.
        QCOMPARE(int(st.st_mode & 07777), 0640);
    }
    // No backup or temporary file is left beside them.
    QCOMPARE(QDir(QFileInfo(linked).path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

// A save that finds the disk full says so and names the file; the old text
// stays, also for a page overwritten in place.
void TestHostile::fullDiskIsNamed()
{
    TestEnv env;
    const QString small = env.path(QStringLiteral("small"));
    QVERIFY(QDir().mkpath(small));
    // Mounting needs special rights, so the test is skipped where they are not given.
    if (::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("a small file system cannot be mounted here");
    // Takes the small file system away on every way out, also when a check fails and returns
    // early. It is declared after env and so runs before env is destroyed.
    struct Unmount
    {
        QByteArray dir;
        // MNT_DETACH lets the unmount succeed even if something still has a file open there.
        ~Unmount() { ::umount2(dir.constData(), MNT_DETACH); }
    } unmount {QFile::encodeName(small)};

    frmMDI *mdi = env.start();
    const QString single = env.writeFile(QStringLiteral("small/index.html"), "<P>old one</P>");
    const QString linked = env.writeFile(QStringLiteral("small/two.html"), "<P>old two</P>");
    // The second name makes two.html the page that has to be overwritten in place, while
    // index.html has a single name and may be replaced.
    QCOMPARE(::link(QFile::encodeName(linked).constData(), QFile::encodeName(small + QStringLiteral("/alias.html")).constData()), 0);
    {
        QFile filler(small + QStringLiteral("/filler"));
        // Unbuffered, so each block goes to the file system at once and a full disk shows in the
        // result of write().
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        // Stops at the first block that does not fit whole, which leaves less than 4096 bytes
        // free.
        while (filler.write(block) == block.size()) {
        }
    }
    // The site file and the preview lie outside the small file system, so only the two pages run
    // out of room.
    frmSite *s = openViaDialog(env, writeSite(env, QStringLiteral("Small"), {single, linked}));
    // 20000 characters need nearly five blocks of 4096, more than is left.
    const QString big(20000, QLatin1Char('x'));
    s->Text1->setSelStart(s->Text1->textLength());
    s->Text1->setSelText(big);
    s->Tab1->setCurrentIndex(1);
    s->Text1->setSelStart(s->Text1->textLength());
    s->Text1->setSelText(big);
    mdi->mnuFileSaveSite->trigger();

    const QStringList messages = env.dialogs().messages();
    // Both failures are told in one message that names both files.
    QCOMPARE(messages.size(), 1);
    for (const QString &f : {single, linked}) {
        QVERIFY2(messages.constFirst().contains(f), qPrintable(messages.constFirst()));
    }
    QVERIFY2(messages.constFirst().contains(QStringLiteral("The disk is full.")), qPrintable(messages.constFirst()));
    QCOMPARE(TestEnv::readFile(single), QByteArray("<P>old one</P>"));
    // Overwriting in place could cut the file short before the lack of room shows, so the old text
    // has to survive that way as well.
    QCOMPARE(TestEnv::readFile(linked), QByteArray("<P>old two</P>"));
    QVERIFY(s->isSiteModified());
    // index.html, two.html, alias.html and filler make four; a temporary file left by the failed
    // save would be a fifth.
    QCOMPARE(QDir(small).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

// Temporary files that an earlier, killed save left beside a page go when
// its site is opened; nothing else does.
void TestHostile::staleTemporaryFilesGo()
{
    TestEnv env;
    env.start();
    const QString page = env.writeFile(QStringLiteral("HTML/Stale/index.html"), "<P>home</P>");
    // The form that counts as a leftover: a dot, the page's name, ".pagewhirl-" and six
    // characters.
    const QString stale = env.writeFile(QStringLiteral("HTML/Stale/.index.html.pagewhirl-Ab12Cd"), "half");
    // Has the right form but gets a time in the future below. A new file may belong to a save that
    // is still running, so it has to stay.
    const QString fresh = env.writeFile(QStringLiteral("HTML/Stale/.index.html.pagewhirl-Zz99Yy"), "now");
    const QString users = env.writeFile(QStringLiteral("HTML/Stale/index.html.backup"), "mine");
    // Has the right form, but the site lists no page named other.html.
    const QString other = env.writeFile(QStringLiteral("HTML/Stale/.other.html.pagewhirl-Ab12Cd"), "other");
    // Seven characters at the end and not six, so the name does not match.
    const QString longer = env.writeFile(QStringLiteral("HTML/Stale/.index.html.pagewhirl-Ab12Cd7"), "longer");
    // Pages beside it and in a folder of their own are cleaned too.
    const QString about = env.writeFile(QStringLiteral("HTML/Stale/about.html"), "<P>about</P>");
    const QString staleAbout = env.writeFile(QStringLiteral("HTML/Stale/.about.html.pagewhirl-Ef34Gh"), "half");
    const QString menu = env.writeFile(QStringLiteral("HTML/Stale/sub/menu.html"), "<P>menu</P>");
    const QString staleMenu = env.writeFile(QStringLiteral("HTML/Stale/sub/.menu.html.pagewhirl-Ij56Kl"), "half");
    // index.html is a page of the folder above and not of sub, so the match has to consider the
    // folder as well as the name.
    const QString notMenu = env.writeFile(QStringLiteral("HTML/Stale/sub/.index.html.pagewhirl-Ab12Cd"), "not a page");
    const time_t hourAgo = ::time(nullptr) - 3600;
    // The files that must stay are made just as old as the leftovers, so they are kept for their
    // names and not for their age.
    for (const QString &f : {stale, users, other, longer, staleAbout, staleMenu, notMenu}) {
        const struct utimbuf times {hourAgo, hourAgo};
        QCOMPARE(::utime(QFile::encodeName(f).constData(), &times), 0);
    }
    const struct utimbuf later {::time(nullptr) + 3600, ::time(nullptr) + 3600};
    QCOMPARE(::utime(QFile::encodeName(fresh).constData(), &later), 0);

    openViaDialog(env, writeSite(env, QStringLiteral("Stale"), {page, about, menu}));
    for (const QString &f : {stale, staleAbout, staleMenu})
        QVERIFY2(!QFileInfo::exists(f), qPrintable(f));
    for (const QString &f : {fresh, users, other, longer, notMenu, page, about, menu})
        QVERIFY2(QFileInfo::exists(f), qPrintable(f));
}

void TestHostile::fieldSeparatorsInNamesAreRefused_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("target");
    QTest::newRow("Save Page As my,page.html") << QStringLiteral("save page as") << QStringLiteral("HTML/S/my,page.html");
    // The comma is in the folder and not in the file name; the site file holds the whole path, so
    // this splits the line just the same.
    QTest::newRow("Save Page As into a folder a,b") << QStringLiteral("save page as") << QStringLiteral("a,b/page.html");
    QTest::newRow("Save Page As with a line break") << QStringLiteral("save page as") << QStringLiteral("HTML/S/my\npage.html");
    QTest::newRow("Add Page my,page.html") << QStringLiteral("add page") << QStringLiteral("elsewhere/my,page.html");
    QTest::newRow("Save Site As my,site.site") << QStringLiteral("save site as") << QStringLiteral("WebSites/my,site.site");
}

// A comma or a line break would split the site file's line: the name is
// refused, with the reason, before anything is written.
void TestHostile::fieldSeparatorsInNamesAreRefused()
{
    QFETCH(QString, command);
    QFETCH(QString, target);
    TestEnv env;
    frmMDI *mdi = env.start();
    const QString page = env.writeFile(QStringLiteral("HTML/S/index.html"), "<P>home</P>");
    frmSite *s = openViaDialog(env, writeSite(env, QStringLiteral("S"), {page}));
    // The folder is made beforehand, so a missing folder cannot be the reason for the refusal.
    QVERIFY(QDir().mkpath(QFileInfo(env.path(target)).path()));
    // Add Page needs a file that exists, or the message would be about that. The two save commands
    // name a new one.
    if (command == QLatin1String("add page"))
        env.writeFile(target, "<P>added</P>");
    const QString path = env.path(target);
    const auto before = filesUnder(env.appDir());

    env.dialogs().pushFile(path);
    QAction *action = command == QLatin1String("add page")       ? mdi->mnuFileAddPage
                      : command == QLatin1String("save page as") ? mdi->mnuFileSavePageAs
                                                                 : mdi->mnuFileSaveSiteAs;
    action->trigger();
    const QStringList messages = env.dialogs().messages();
    QCOMPARE(messages.size(), 1);
    // The message speaks of a comma also in the case with the line break, as one text covers both.
    QVERIFY2(messages.constFirst().contains(path) && messages.constFirst().contains(QLatin1String("comma")),
             qPrintable(messages.constFirst()));
    QCOMPARE(changedFiles(before, filesUnder(env.appDir())), QStringList());
    // The site in memory stays as it was too, without a new tab, page path or name.
    QCOMPARE(s->Tab1->count(), 1);
    QCOMPARE(s->site.page(1).pageFile, page);
    QCOMPARE(s->site.siteName, QStringLiteral("S"));
}

void TestHostile::ownFilesAreNeverPages_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("own");
    // Three commands on two files make six cases. "open" means that the file is already listed in
    // the site file.
    for (const char *command : {"open", "add page", "save page as"})
        for (const char *own : {"preview", "site file"})
            QTest::addRow("%s: the %s", command, own) << QString::fromLatin1(command) << QString::fromLatin1(own);
}

// The preview and the site file are written by the program itself: they are
// never pages, so none of its own writes looks like another program's.
void TestHostile::ownFilesAreNeverPages()
{
    QFETCH(QString, command);
    QFETCH(QString, own);
    TestEnv env;
    frmMDI *mdi = env.start();
    const QString page = env.writeFile(QStringLiteral("HTML/S/index.html"), "<P>home</P>");
    const QString siteFile = env.path(QStringLiteral("WebSites/S.sit"));
    const QString ownFile = own == QLatin1String("preview") ? env.path(QStringLiteral("HTML/S/PWtmp.html")) : siteFile;
    QStringList listed = {page};
    if (command == QLatin1String("open"))
        listed << ownFile;
    writeSite(env, QStringLiteral("S"), listed);
    frmSite *s = openViaDialog(env, siteFile);
    QVERIFY(s);
    // The preview appears when the window is activated, so the test waits until it is there to be
    // picked.
    QTRY_VERIFY(QFileInfo::exists(env.path(QStringLiteral("HTML/S/PWtmp.html"))));
    const QByteArray siteFileBefore = TestEnv::readFile(siteFile);
    if (command != QLatin1String("open")) {
        env.dialogs().pushFile(ownFile);
        (command == QLatin1String("add page") ? mdi->mnuFileAddPage : mdi->mnuFileSavePageAs)->trigger();
        // Compared at once, since the save further down writes the site file again.
        QCOMPARE(TestEnv::readFile(siteFile), siteFileBefore);
    }
    QStringList messages = env.dialogs().messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.constFirst().contains(ownFile) && messages.constFirst().contains(QLatin1String("Pagewhirl's own")),
             qPrintable(messages.constFirst()));
    // When the site file lists one of these files, that line is dropped with a message and the
    // real page still opens.
    QCOMPARE(s->Tab1->count(), 1);
    QCOMPARE(s->site.page(1).pageFile, page);

    // Connected only now, so it counts what the watcher says about the save and not about the
    // opening.
    QSignalSpy notes(program().pageWatcher.data(), &PageWatcher::note);
    typeAtEnd(s, QStringLiteral("<P>more</P>"));
    mdi->mnuFileSaveSite->trigger();
    // Activating writes the preview again, and checkAll then makes the watcher look at once
    // instead of waiting for its own signals.
    s->activate();
    program().pageWatcher->checkAll();
    QCOMPARE(env.dialogs().messages(), messages);
    QCOMPARE(notes.count(), 0);
    QCOMPARE(TestEnv::readFile(page), QByteArray("<P>home</P><P>more</P>\r\n"));
    // After the save a listed preview is gone from the site file as well.
    QVERIFY(!TestEnv::readFile(siteFile).contains("PWtmp"));
}

void TestHostile::namesThatAreNotUtf8Open_data()
{
    QTest::addColumn<bool>("added");
    QTest::newRow("listed in a site file") << false;
    QTest::newRow("added through the file dialog") << true;
}

// A page whose name is Latin-1 bytes opens, is saved to that same file, and
// the site file written for it opens it again.
void TestHostile::namesThatAreNotUtf8Open()
{
    QFETCH(bool, added);
    TestEnv env;
    frmMDI *mdi = env.start();
    const QString siteDir = env.path(QStringLiteral("HTML/N"));
    QVERIFY(QDir().mkpath(siteDir));
    // E9 alone is an accented e in Latin-1 and not valid UTF-8, so the name is put together from
    // bytes and never passes through a QString.
    const QByteArray raw = QFile::encodeName(siteDir) + "/caf\xe9.html";
    QVERIFY(writeNative(raw, "<P>caf</P>"));
    // Qt cannot name this file to remove it with the test's folder.
    const auto removeRaw = qScopeGuard([&raw] { ::unlink(raw.constData()); });
    const QString index = env.writeFile(QStringLiteral("HTML/N/index.html"), "<P>home</P>");
    QString siteFile;
    if (added) {
        siteFile = writeSite(env, QStringLiteral("N"), {index});
    } else {
        // writeSite takes its paths as QString and could not hold this name, so the site file is
        // written here as bytes.
        siteFile = env.path(QStringLiteral("WebSites/N.sit"));
        const QByteArray dir = QFile::encodeName(siteDir);
        env.writeFile(siteFile, dir + ',' + dir + "/Private/," + QFile::encodeName(siteFile) + ",N\r\n" + raw
                                    + ",caf\xe9\r\n");
    }
    frmSite *s = openViaDialog(env, siteFile);
    QVERIFY(s);
    if (added) {
        // Qt's dialog shows each byte that is not UTF-8 as U+FFFD.
        env.dialogs().pushFile(QFile::decodeName(raw));
        mdi->mnuFileAddPage->trigger();
    }
    QVERIFY2(env.dialogs().messages().isEmpty(), qPrintable(env.dialogs().messages().join(kCrLf)));
    // The page is the last tab: the only one, 0, when it is listed, and 1 when it is added after
    // index.html.
    const int tab = s->Tab1->count() - 1;
    QCOMPARE(s->Tab1->currentIndex(), tab);
    QCOMPARE(s->Text1->text(), QStringLiteral("<P>caf</P>"));
    // The caption shows the byte E9 as the letter it is in Latin-1, whichever way the page came
    // in.
    QCOMPARE(s->Tab1->tabText(tab), QStringLiteral("caf\u00e9"));

    typeAtEnd(s, QStringLiteral("X"));
    mdi->mnuFileSaveSite->trigger();
    QVERIFY2(env.dialogs().messages().isEmpty(), qPrintable(env.dialogs().messages().join(kCrLf)));
    // Read by the raw name, so a save to a file under some decoded form of it would leave the old
    // text here.
    QCOMPARE(readNative(raw), QByteArray("<P>caf</P>X\r\n"));
    // No second file under the name as Qt shows it.
    QVERIFY(!QFileInfo::exists(siteDir + QStringLiteral("/caf\ufffd.html")));
    // The site file has to hold the raw byte, or the name would not lead to the file the next
    // time.
    QVERIFY(TestEnv::readFile(siteFile).contains(raw + ",caf"));

    // Opening the same site file again gives a second window, whose contents come from what was
    // just saved.
    frmSite *again = openViaDialog(env, siteFile);
    QVERIFY(again != s);
    QVERIFY2(env.dialogs().messages().isEmpty(), qPrintable(env.dialogs().messages().join(kCrLf)));
    QCOMPARE(again->Tab1->count(), s->Tab1->count());
    QCOMPARE(again->Tab1->tabText(tab), QStringLiteral("caf\u00e9"));
    // The text now has the CR LF that the save added, so it was read from the file and not taken
    // from the first window.
    QCOMPARE(again->site.page(tab + 1).pageText, QStringLiteral("<P>caf</P>X\r\n"));
}

QTEST_MAIN(TestHostile)
#include "tst_hostile.moc"
