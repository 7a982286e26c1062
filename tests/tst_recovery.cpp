/*
 * Drives the real main window, its journal and its page watcher through a test environment, and
 * checks what lands on disk and in the windows. Edited text goes from a page's text box into an
 * entry file below the recovery directory. When the program that wrote it has ended,
 * OrphanedJournals claims the entry, the recovery window lists it, and recovering it puts the text
 * back into a site window. The cases share the application state behind program() and the
 * environment's queue of dialog answers, so an answer has to be queued before the action that asks
 * for it. Journal writes and file notices come later than the edit that causes them, so the checks
 * wait for them with the QTRY macros or with flush() and waitForWriter().
 */
#include "TestHarness.h"

#include "app/Program.h"
#include "app/frmMDI.h"
#include "platform/Files.h"
#include "platform/RichTextBox.h"
#include "preview/PreviewFile.h"
#include "site/PageWatcher.h"
#include "site/RecoveryJournal.h"
#include "site/frmRecover.h"
#include "site/frmSite.h"

#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTreeWidget>
#include <QtTest>

// The journal of unsaved work, its recovery at start, and page files
// changed by other programs.

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kJournalWait = 10000;   // well above the journal's second, for a busy machine

// The pointer is read anew on each call, so a test that keeps the result keeps the window that was
// active at that moment, not whichever is active later.
frmSite *active()
{
    return program().activeSite.data();
}

// Composes the path without creating the directory. Tests that need it before a program has
// started make it by writing something below it.
QString recoveryDir(const TestEnv &env)
{
    return env.appDir() + QStringLiteral("/recovery");
}

// The journal files of a program's folder, by name.
QStringList entriesIn(const QString &folder)
{
    // A folder that does not exist gives an empty list as well, so an empty result shows that no
    // entry is there, not that the folder is. Unfinished files such as
    // ".1-1.journal.pagewhirl-Xy12Ab" do not end in ".journal" and are left out.
    return QDir(folder).entryList({QStringLiteral("*.journal")}, QDir::Files, QDir::Name);
}

JournalEntry sampleEntry()
{
    // Each value strains the format somewhere: a comma and spaces in the site file, "=" in the
    // page file and the caption, milliseconds in the time, characters of two and three UTF-8
    // bytes, and a lone "\n" among "\r\n" line ends. A format that trimmed, split or normalised
    // them would not give the entry back equal.
    JournalEntry e;
    e.siteFile = QStringLiteral("/home/ann/WebSites/Shop, and more.site");
    e.window = 3;
    e.slot = 2;
    e.pageFile = QStringLiteral("/home/ann/HTML/Shop/index=1.html");
    e.caption = QStringLiteral("index=1");
    e.encoding = TextEncoding::Windows1252;
    e.changed = QDateTime(QDate(2026, 12, 20), QTime(12, 30, 5, 250), Qt::UTC);
    e.text = QStringLiteral("<P>caf\u00e9 \u20ac</P>\r\n\r\n<P>second\nline</P>\r\n");
    return e;
}

// Writes an entry into a folder of the recovery directory, as a program
// that has since ended left it.
QString leaveEntry(const QString &folder, const JournalEntry &e)
{
    // Makes the missing parents too, so an entry can be left before any program has created the
    // recovery directory. No lock file is written beside the folder; a test that wants one adds
    // it.
    QDir().mkpath(folder);
    // The name is window, then slot: the sample entry with window 3 and slot 2 becomes
    // "3-2.journal". Two entries for one folder need to differ in one of the two, or the second
    // overwrites the first.
    const QString path = folder + QStringLiteral("/%1-%2.journal").arg(e.window).arg(e.slot);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(composeJournalEntry(e).toUtf8());
    return path;
}

// Every file and link below dir with its bytes (a link as its target),
// to show that nothing there changed.
QMap<QString, QByteArray> snapshotOf(const QString &dir)
{
    QMap<QString, QByteArray> out;
    // Subdirectories without FollowSymlinks lists a link but does not walk into it, so the
    // snapshot stays below dir and cannot loop. QDir::System is there for links whose target is
    // missing, which would not be listed otherwise.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // The link test has to come first: isFile() follows a link, so a link to a file would
        // otherwise be recorded with its target's bytes, and replacing the link by a copy would go
        // unnoticed.
        out.insert(info.filePath(), info.isSymLink() ? ("-> " + info.symLinkTarget().toUtf8())
                                    : info.isFile()  ? TestEnv::readFile(info.filePath())
                                                     : QByteArray("dir"));
    }
    return out;
}

// Answers the "Recover unsaved work" window with a click on button,
// keeping the rows it listed.
void answerRecovery(const char *button, QStringList *rows = nullptr)
{
    // Only registers the answer, so it has to be called before offerRecovery(), which opens the
    // window. The pointers button and rows are used when the window appears and must still be
    // valid then; callers pass literals or locals that outlive that call.
    whenModalShown([button, rows](QWidget *w) {
        auto *window = qobject_cast<frmRecover *>(w);
        QVERIFY(window);
        // Without a rows list the condition is false at once and nothing is collected. Column 1
        // holds the page's text, column 0 its site.
        for (int i = 0; rows && i < window->lstPages->topLevelItemCount(); ++i)
            *rows << window->lstPages->topLevelItem(i)->text(1);
        QTest::mouseClick(window->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
    });
}

void makeOld(const QString &path)
{
    // Moves the modification time one hour back, so that a lock file counts as left over and not
    // as one just being written. ReadWrite keeps the contents, where WriteOnly alone would
    // truncate them. A failing QVERIFY here leaves only this helper, though the test is still
    // marked as failed.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
}

QString writeSite(TestEnv &env, const QString &name, const QString &pagePath)
{
    const QString siteDir = env.appDir() + QStringLiteral("/HTML/") + name;
    const QString siteFile = env.appDir() + QStringLiteral("/WebSites/") + name + QStringLiteral(".site");
    // For "Shop" the first line is four fields parted by commas: the site's folder, its Private
    // folder, the site file itself and the name. The second line is the one page with its caption
    // "index", which the tests expect to find later in slot 1 and in the journal entry.
    const QString text = siteDir + QLatin1Char(',') + siteDir + QStringLiteral("/Private/,") + siteFile
                         + QLatin1Char(',') + name + kCrLf + pagePath + QStringLiteral(",index") + kCrLf;
    QDir().mkpath(siteDir);
    return env.writeFile(siteFile, text.toUtf8());
}

frmSite *openSite(TestEnv &env, const QString &siteFile)
{
    // The file name is queued first, because triggering the menu item asks for it at once. The
    // result is whatever window is active afterwards, which is the opened site when opening
    // worked.
    env.dialogs().pushFile(siteFile);
    env.mdi()->mnuFileOpenSite->trigger();
    return active();
}

void typeAtEnd(frmSite *s, const QString &text)
{
    // Sends key presses instead of setting the text, so the edit takes the path of a user's typing
    // and involves no mouse-up. The text goes to the page shown, so a test has to select the tab
    // first.
    s->Text1->setSelStart(s->Text1->textLength());
    s->Text1->setFocus();
    QTest::keyClicks(s->Text1, text);
}

// Replaces a file's bytes in place, as an editor that writes over its file does.
void changeOnDisk(const QString &path, const QByteArray &bytes)
{
    // The file is empty for a moment between the truncation and the write, and the bytes are
    // certain to be out only when f closes at the end. Tests therefore wait for the final text and
    // not for the first sign of a change.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

// Qt Test runs the private slots as test functions, and a slot ending in _data fills the table of
// rows for the slot of the same name. The two tests of the entry format work on bytes alone; the
// others each build a TestEnv of their own, so none relies on files that another one wrote.
class TestRecovery : public QObject
{
    Q_OBJECT

private slots:
    void entryRoundTrip_data();
    void entryRoundTrip();
    void damagedEntries_data();
    void damagedEntries();
    void journalFollowsChanges();
    void bigShownPageWrittenWhole();
    void journalEntryGoesWithCloseNo();
    void closedPageMovesJournalAndWatch();
    void runningProgramsEntriesNotOffered();
    void truncatedEntriesKeptAndReported();
    void recoverThroughWindow();
    void discardThroughWindow();
    void unchangedPageReloads();
    void changedPageAsks();
    void deletedFileStaysOpen();
    void linksAndForeignFilesSurvive_data();
    void linksAndForeignFilesSurvive();
    void linkedRecoveryDirectoryLeftAlone();
    void plantedPagePathsWriteNothingOutside_data();
    void plantedPagePathsWriteNothingOutside();
    void damagedLocksStillOffered_data();
    void damagedLocksStillOffered();
    void deadRunsEmptyFoldersRemoved();
};

void TestRecovery::entryRoundTrip_data()
{
    QTest::addColumn<JournalEntry>("entry");
    QTest::newRow("saved site, Windows-1252 page") << sampleEntry();
    JournalEntry untitled = sampleEntry();
    // An untitled site has no site file and its page no page file. Both must come back empty and
    // not as some placeholder text.
    untitled.siteFile.clear();
    untitled.pageFile.clear();
    untitled.caption = QStringLiteral("Page 1");
    untitled.encoding = TextEncoding::Utf8;
    QTest::newRow("untitled site") << untitled;
    JournalEntry empty = sampleEntry();
    empty.text.clear();
    QTest::newRow("empty text") << empty;
    JournalEntry header = sampleEntry();
    // The text holds a blank line and lines shaped like header fields, so the parser may end the
    // header only at the first blank line and must take the rest as it stands, a leading-mark
    // character U+FEFF at the end included. In the caption, a raw line break would end its header
    // line early, and the literal "%20" must not come back as a space.
    header.text = QStringLiteral("\n\nsite=untitled\nbytes=0\n\n") + QChar(0xFEFF);
    header.caption = QStringLiteral("line\nbreak%20");
    QTest::newRow("text and caption that look like a header") << header;
    JournalEntry astral = sampleEntry();
    // One line is 15 UTF-16 units but 20 bytes in UTF-8, as its characters take one to four bytes.
    // Repeated 9000 times that gives 135,000 units and 180,000 bytes, so a length counted in units
    // where bytes are meant shows up here.
    astral.text = QStringLiteral("<P>\U0001F600 a\u00e9\u20ac</P>\r\n").repeated(9000);
    QTest::newRow("characters of every UTF-8 length, over many pieces") << astral;
    JournalEntry wide = sampleEntry();
    // The encoding is that of the page's own file. The entry is still composed and parsed as UTF-8
    // here, so the value must travel as a field and leave the entry's bytes alone.
    wide.encoding = TextEncoding::Utf16BE;
    QTest::newRow("UTF-16 page") << wide;
}

void TestRecovery::entryRoundTrip()
{
    QFETCH(JournalEntry, entry);
    const ParsedJournalEntry parsed = parseJournalEntry(composeJournalEntry(entry).toUtf8());
    QVERIFY2(parsed.ok, qPrintable(parsed.problem));
    QCOMPARE(parsed.entry, entry);
}

void TestRecovery::damagedEntries_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The rows are all cut or altered from one valid entry, so each differs from a readable one by
    // a single damage. The text starts just after the first blank line, which is what textStart
    // points at.
    const QByteArray whole = composeJournalEntry(sampleEntry()).toUtf8();
    const qsizetype textStart = whole.indexOf("\n\n") + 2;
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("cut in the header") << whole.left(40);
    // The header is complete here and says nothing false about itself; only the comparison with
    // the missing text can reveal the damage.
    QTest::newRow("cut after the header") << whole.left(textStart);
    QTest::newRow("last byte missing") << whole.chopped(1);
    QTest::newRow("cut inside a character") << whole.left(whole.indexOf("\xc3\xa9") + 1);
    QTest::newRow("a byte too many") << whole + "x";
    QByteArray changed = whole;
    // Turns the "P" of the opening "<P>" into "Q". The length stays the same and the bytes are
    // still valid UTF-8, so a check of the length alone would accept this row; the contents have
    // to be checked too.
    changed[textStart + 1] = 'Q';
    QTest::newRow("a byte changed") << changed;
    QTest::newRow("another file") << QByteArray("<HTML>\n\n</HTML>\n");
}

void TestRecovery::damagedEntries()
{
    QFETCH(QByteArray, bytes);
    const ParsedJournalEntry parsed = parseJournalEntry(bytes);
    QVERIFY(!parsed.ok);
    // A refusal has to carry its reason, since the tests that expect success print this string
    // when parsing fails.
    QVERIFY(!parsed.problem.isEmpty());
}

void TestRecovery::journalFollowsChanges()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    RecoveryJournal *journal = mdi->journal();
    QVERIFY(journal->isActive());
    QVERIFY(journal->sessionDirectory().startsWith(recoveryDir(env) + QLatin1Char('/')));
    const QString page = env.writeFile(QStringLiteral("HTML/Shop/index.html"), "<P>Before</P>\r\n");
    frmSite *s = openSite(env, writeSite(env, QStringLiteral("Shop"), page));

    // Pages as their files hold them have nothing to journal.
    journal->flush();
    journal->waitForWriter();
    QCOMPARE(entriesIn(journal->sessionDirectory()), QStringList());

    // Typing alone, with no mouse-up, is journaled by itself.
    typeAtEnd(s, QStringLiteral("<P>typed</P>"));
    // The QTRY macro keeps the event loop running while it waits, so the journal can act by
    // itself. No flush() is called here, because the point is that typing alone is enough.
    QTRY_COMPARE_WITH_TIMEOUT(entriesIn(journal->sessionDirectory()).size(), 1, kJournalWait);
    const QString entryFile = journal->sessionDirectory() + QLatin1Char('/') + entriesIn(journal->sessionDirectory()).constFirst();
    journal->waitForWriter();
    ParsedJournalEntry parsed = parseJournalEntry(TestEnv::readFile(entryFile));
    QVERIFY2(parsed.ok, qPrintable(parsed.problem));
    QCOMPARE(parsed.entry.text, s->Text1->text());
    QCOMPARE(parsed.entry.pageFile, page);
    QCOMPARE(parsed.entry.siteFile, s->site.siteFile);
    QCOMPARE(parsed.entry.caption, QStringLiteral("index"));
    QCOMPARE(parsed.entry.encoding, TextEncoding::Utf8);

    // Further typing reaches the same entry.
    typeAtEnd(s, QStringLiteral("more"));
    // The entry is read again on each round while the writer may be replacing it. A read that does
    // not end in "more" yet just leads to another round.
    QTRY_VERIFY_WITH_TIMEOUT(parseJournalEntry(TestEnv::readFile(entryFile)).entry.text.endsWith(QStringLiteral("more")),
                             kJournalWait);

    // Saving the page removes its entry; the page file never held journal text before.
    QCOMPARE(TestEnv::readFile(page), QByteArray("<P>Before</P>\r\n"));
    mdi->mnuFileSavePage->trigger();
    QVERIFY(env.dialogs().messages().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(entriesIn(journal->sessionDirectory()), QStringList(), kJournalWait);

    // Undoing back to the file's text leaves nothing to journal either.
    typeAtEnd(s, QStringLiteral("x"));
    QTRY_COMPARE_WITH_TIMEOUT(entriesIn(journal->sessionDirectory()).size(), 1, kJournalWait);
    // Selects the last character, the "x", and replaces it with nothing. This is an ordinary edit
    // and not the Undo command, so the entry has to go because the text equals the saved one
    // again, not because of the undo history.
    s->Text1->setSelStart(s->Text1->textLength() - 1);
    s->Text1->setSelLength(1);
    s->Text1->setSelText(QString());
    QTRY_COMPARE_WITH_TIMEOUT(entriesIn(journal->sessionDirectory()), QStringList(), kJournalWait);
}

void TestRecovery::bigShownPageWrittenWhole()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    RecoveryJournal *journal = mdi->journal();
    const QString page = env.writeFile(QStringLiteral("HTML/Big/index.html"), "<P>Before</P>\r\n");
    frmSite *s = openSite(env, writeSite(env, QStringLiteral("Big"), page));

    // Several pieces of the writer's size, characters of every UTF-8 length,
    // and a surrogate pair across the first piece's end.
    // The writer takes a million characters at a time.
    constexpr int kPiece = 1 << 20;
    QString lf;
    while (lf.size() < kPiece - 1)
        lf += QStringLiteral("<P>caf\u00e9 \u20ac</P>\n");
    // Leaves 1,048,575 characters, so the two halves of the next character land at index
    // 1,048,575, the last of the first piece, and 1,048,576, the first of the second. Encoding
    // each piece for itself would break the character. The cut itself cannot split a pair, as the
    // text so far holds none.
    lf.truncate(kPiece - 1);
    lf += QStringLiteral("\U0001F600");
    // Fills up to at least 2,247,152 characters, which is two whole pieces and part of a third, so
    // the first, a middle and a short last piece are all written.
    while (lf.size() < 2 * kPiece + 150000)
        lf += QStringLiteral("<P>\U0001F600 \u00e9\u20ac</P>\n\n");
    s->Text1->setText(QString(lf).replace(QLatin1Char('\n'), kCrLf));
    // Positions were counted with "\n" line ends, while the text is set with "\r\n". This makes
    // sure that the box holds the "\n" form, on which the place of the pair depends.
    QCOMPARE(s->Text1->plainText(), QStringView(lf));
    journal->flush();
    journal->waitForWriter();

    const QStringList entries = entriesIn(journal->sessionDirectory());
    QCOMPARE(entries.size(), 1);
    const QByteArray bytes = TestEnv::readFile(journal->sessionDirectory() + QLatin1Char('/') + entries.constFirst());
    const ParsedJournalEntry parsed = parseJournalEntry(bytes);
    QVERIFY2(parsed.ok, qPrintable(parsed.problem));
    QCOMPARE(parsed.entry.text, s->Text1->text());
    QVERIFY(parsed.entry.text.contains(kCrLf));
    // No temporary file is left beside it.
    QCOMPARE(QDir(journal->sessionDirectory()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             entries);
}

void TestRecovery::journalEntryGoesWithCloseNo()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    RecoveryJournal *journal = mdi->journal();
    frmSite *s = active();
    // A second page, so that entries of pages not shown are journaled too.
    s->newPage();
    typeAtEnd(s, QStringLiteral("<P>page two</P>"));
    // Tabs count from 0 and page slots from 1, so index 0 is slot 1. The new page was shown when
    // it was typed into, and its text has to reach the journal although another page is shown
    // afterwards.
    s->Tab1->setCurrentIndex(0);
    typeAtEnd(s, QStringLiteral("<P>page one</P>"));
    QTRY_COMPARE_WITH_TIMEOUT(entriesIn(journal->sessionDirectory()), (QStringList {QStringLiteral("1-1.journal"),
                                                                                     QStringLiteral("1-2.journal")}),
                              kJournalWait);
    journal->waitForWriter();
    const ParsedJournalEntry two = parseJournalEntry(TestEnv::readFile(journal->sessionDirectory() + QStringLiteral("/1-2.journal")));
    QVERIFY(two.ok);
    QCOMPARE(two.entry.siteFile, QString());
    QCOMPARE(two.entry.caption, QStringLiteral("Page 2"));
    QVERIFY(two.entry.text.contains(QStringLiteral("<P>page two</P>")));

    // One answer serves the whole window, although two pages have changed.
    env.dialogs().pushMessage(MsgResult::No);
    mdi->mnuFileClose->trigger();
    QCOMPARE(mdi->siteWindows().size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(entriesIn(journal->sessionDirectory()), QStringList(), kJournalWait);

    // A program that ends leaves no folder behind.
    const QString folder = journal->sessionDirectory();
    delete mdi;
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(QDir(recoveryDir(env)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    env.start();
}

void TestRecovery::closedPageMovesJournalAndWatch()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    RecoveryJournal *journal = mdi->journal();
    frmSite *s = active();
    QStringList files;
    for (const char *name : {"a", "b", "c", "d"}) {
        files << env.writeFile(QStringLiteral("work/%1.html").arg(QLatin1String(name)),
                               QStringLiteral("<P>%1</P>\r\n").arg(QLatin1String(name)).toUtf8());
        QVERIFY(s->openPage(files.constLast()));
    }
    // Four files give four tabs and not five, so the first one opened took the place of the blank
    // page. That puts a, b, c and d in slots 1 to 4, which the entry names below rely on.
    QCOMPARE(s->Tab1->count(), 4);
    s->Tab1->setCurrentIndex(1);
    typeAtEnd(s, QStringLiteral("b typed"));
    s->Tab1->setCurrentIndex(3);
    typeAtEnd(s, QStringLiteral("d typed"));
    QTRY_COMPARE_WITH_TIMEOUT(entriesIn(journal->sessionDirectory()),
                              (QStringList {QStringLiteral("1-2.journal"), QStringLiteral("1-4.journal")}), kJournalWait);

    // b closes unsaved: its text is not to be offered again, and d's entry
    // follows d to the slot before.
    env.dialogs().pushMessage(MsgResult::No);
    // closePage() takes the slot number, counted from 1, so 2 is b. Afterwards c is in slot 2 and
    // d in slot 3: "1-2.journal" goes with b, and "1-4.journal" gives way to "1-3.journal".
    QVERIFY(s->closePage(2));
    QTRY_COMPARE_WITH_TIMEOUT(entriesIn(journal->sessionDirectory()), QStringList {QStringLiteral("1-3.journal")},
                              kJournalWait);
    journal->waitForWriter();
    const ParsedJournalEntry d = parseJournalEntry(TestEnv::readFile(journal->sessionDirectory() + QStringLiteral("/1-3.journal")));
    QVERIFY(d.ok);
    // The slot inside the entry has to move along with the file name. An entry that still said 4
    // would contradict its own name.
    QCOMPARE(d.entry.slot, 3);
    QCOMPARE(d.entry.pageFile, files[3]);
    QVERIFY(d.entry.text.endsWith(QStringLiteral("d typed")));

    // c, now second, still takes its file's new text, and asks nothing.
    env.dialogs().shown.clear();
    // The list files keeps the order of opening, so index 2 is still c, while the site now has c
    // as page 2. If the watch had stayed with the old slot, the new text would miss the page or
    // reach the wrong one.
    changeOnDisk(files[2], "<P>c from elsewhere</P>\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(s->site.page(2).pageText, QStringLiteral("<P>c from elsewhere</P>\r\n"), kJournalWait);
    QCOMPARE(s->site.page(2).pageFile, files[2]);
    QVERIFY(env.dialogs().messages().isEmpty());
}

void TestRecovery::runningProgramsEntriesNotOffered()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    RecoveryJournal *journal = mdi->journal();
    typeAtEnd(active(), QStringLiteral("<P>mine</P>"));
    QTRY_COMPARE_WITH_TIMEOUT(entriesIn(journal->sessionDirectory()).size(), 1, kJournalWait);
    journal->waitForWriter();

    // A second program starting now finds the first one's folder locked.
    {
        // Stands in for a second program looking through the same directory. It claims what it
        // finds for as long as the object lives, so it is confined to this block and cannot get in
        // the way of the claim made below.
        const OrphanedJournals found(recoveryDir(env), QStringLiteral("another"));
        QVERIFY(found.isEmpty());
    }

    // A folder whose program has ended: without a lock, or with the lock of
    // a process that is gone.
    QProcess gone;
    gone.start(QStringLiteral("true"));
    QVERIFY(gone.waitForFinished());
    // QProcess reports 0 when its program is no longer running, and 999999 then serves as the id
    // of the process that is gone.
    const qint64 deadPid = gone.processId() ? gone.processId() : 999999;
    // Takes a real lock to learn what such a file holds on this machine. The text has to be read
    // before unlock(), which removes the file.
    QLockFile own(recoveryDir(env) + QStringLiteral("/pattern.lock"));
    QVERIFY(own.tryLock(0));
    QByteArray lockText = TestEnv::readFile(recoveryDir(env) + QStringLiteral("/pattern.lock"));
    own.unlock();
    // Replaces only the first line, the process id. indexOf('\n') finds its end, and mid() keeps
    // that line break and all that follows, so "1234\n..." becomes "999999\n..." and the rest
    // still fits this machine.
    lockText = QByteArray::number(deadPid) + lockText.mid(lockText.indexOf('\n'));
    env.writeFile(QStringLiteral("recovery/1-1.lock"), lockText);
    // A lock left without its folder by a program that died at once.
    env.writeFile(QStringLiteral("recovery/3-3.lock"), lockText);
    JournalEntry e = sampleEntry();
    leaveEntry(recoveryDir(env) + QStringLiteral("/1-1"), e);
    // The two folders get entries "3-2.journal" and "7-2.journal". The first folder has the lock
    // of the ended process, the second none, and both must be offered, while the running program's
    // folder is passed over.
    e.window = 7;
    leaveEntry(recoveryDir(env) + QStringLiteral("/2-2"), e);

    const OrphanedJournals found(recoveryDir(env), QStringLiteral("another"));
    QCOMPARE(found.entries().size(), 2);
    QVERIFY(found.unreadable().isEmpty());
    for (const JournalEntry &entry : found.entries())
        QVERIFY(entry.text == e.text);
    QVERIFY(!QFileInfo::exists(recoveryDir(env) + QStringLiteral("/3-3.lock")));
    QVERIFY(QFileInfo::exists(journal->sessionDirectory() + QStringLiteral(".lock")));
    // While claimed, nobody else is offered them.
    const OrphanedJournals second(recoveryDir(env), QStringLiteral("yet another"));
    QVERIFY(second.isEmpty());
}

void TestRecovery::truncatedEntriesKeptAndReported()
{
    TestEnv env;
    const QString dir = recoveryDir(env);
    const QString folder = dir + QStringLiteral("/4242-1");
    JournalEntry e = sampleEntry();
    e.slot = 1;
    leaveEntry(folder, e);
    const QByteArray whole = composeJournalEntry(e).toUtf8();
    env.writeFile(QStringLiteral("recovery/4242-1/1-2.journal"), whole.chopped(3));
    env.writeFile(QStringLiteral("recovery/4242-1/1-3.journal"), whole.left(30));
    // What a write cut off by a kill leaves: the new file, not yet renamed.
    env.writeFile(QStringLiteral("recovery/4242-1/.1-1.journal.pagewhirl-Xy12Ab"), whole.left(100));
    // Not named as ours: it stays, and keeps the folder.
    env.writeFile(QStringLiteral("recovery/4242-1/1-1.journal.Xy12Ab"), whole.left(100));

    {
        // The object holds its claim on the folder until the block ends. The last check needs
        // that, since a folder still claimed would be passed over and look empty for the wrong
        // reason.
        OrphanedJournals found(dir, QStringLiteral("mine"));
        QCOMPARE(found.entries().size(), 1);
        QCOMPARE(found.entries().constFirst().slot, 1);
        QCOMPARE(found.entries().constFirst().text, e.text);
        QCOMPARE(found.unreadable().size(), 2);
        // The new name is the folder's name, a hyphen and the entry's name, so "1-2.journal" of
        // folder "4242-1" becomes "unreadable/4242-1-1-2.journal". Entries with equal names from
        // different folders therefore do not collide.
        for (const QString &line : found.unreadable())
            QVERIFY2(line.startsWith(dir + QStringLiteral("/unreadable/4242-1-1-")), qPrintable(line));
        found.remove();
    }
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList {QStringLiteral("1-1.journal.Xy12Ab")});
    // The damaged ones are kept byte for byte.
    QCOMPARE(TestEnv::readFile(dir + QStringLiteral("/unreadable/4242-1-1-2.journal")), whole.chopped(3));
    QCOMPARE(TestEnv::readFile(dir + QStringLiteral("/unreadable/4242-1-1-3.journal")), whole.left(30));
    // Reported once: the next start finds nothing more.
    const OrphanedJournals again(dir, QStringLiteral("mine"));
    QVERIFY(again.isEmpty());
}

void TestRecovery::recoverThroughWindow()
{
    TestEnv env;
    const QByteArray before = "<P>Before</P>\r\n";
    const QString page = env.writeFile(QStringLiteral("HTML/Shop/index.html"), before);
    const QString siteFile = writeSite(env, QStringLiteral("Shop"), page);
    const QByteArray siteBytes = TestEnv::readFile(siteFile);
    const QString folder = recoveryDir(env) + QStringLiteral("/31337-5");
    JournalEntry saved;
    saved.siteFile = siteFile;
    saved.window = 2;
    saved.slot = 1;
    saved.pageFile = page;
    saved.caption = QStringLiteral("index");
    saved.changed = QDateTime::currentDateTimeUtc();
    saved.text = QStringLiteral("<P>After \u00e9</P>\r\n<P>more</P>");
    leaveEntry(folder, saved);
    JournalEntry untitled;
    untitled.window = 1;
    untitled.slot = 2;
    untitled.caption = QStringLiteral("Page 2");
    untitled.changed = saved.changed;
    untitled.text = QStringLiteral("<P>never saved</P>");
    leaveEntry(folder, untitled);
    // Damaged on purpose, beside two good entries of the same folder, to show that it is reported
    // in the window and does not keep the others from being offered.
    env.writeFile(QStringLiteral("recovery/31337-5/9-9.journal"), "damaged");

    frmMDI *mdi = env.start();
    program().livePreview = true;
    program().autoRefresh = true;
    frmSite *blank = active();
    QStringList rows;
    QString report;
    // The lambda runs inside offerRecovery(), while the locals it captures by reference are still
    // alive. It copies the rows and the report out, because the window is finished with when the
    // checks run.
    whenModalShown([&](QWidget *w) {
        auto *window = qobject_cast<frmRecover *>(w);
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Recover unsaved work"));
        for (int i = 0; i < window->lstPages->topLevelItemCount(); ++i)
            rows << window->lstPages->topLevelItem(i)->text(0) + QLatin1Char('|') + window->lstPages->topLevelItem(i)->text(1);
        report = window->lblUnreadable->text();
        QTest::mouseClick(window->cmdRecover, Qt::LeftButton);
    });
    mdi->offerRecovery();
    // The rows are compared in order, window 1 before window 2, although the entries were left the
    // other way round. A page without a file shows only its caption; one with a file has the path
    // added in brackets.
    QCOMPARE(rows, (QStringList {QStringLiteral("untitled|Page 2"),
                                 siteFile + QStringLiteral("|index (") + page + QLatin1Char(')')}));
    QVERIFY(report.contains(QStringLiteral("unreadable/31337-5-9-9.journal")));

    // The untitled page went into the untouched untitled site of the start.
    QCOMPARE(mdi->siteWindows().size(), 2);
    QVERIFY(blank->site.page(2).inUse());
    QCOMPARE(blank->site.page(2).pageText, untitled.text);
    // The value -1 marks a page as modified. The cast gives both sides of QCOMPARE the same type,
    // which the macro needs.
    QCOMPARE(blank->site.page(2).modified, qint16(-1));
    QCOMPARE(blank->Tab1->count(), 2);

    frmSite *shop = nullptr;
    // The windows are searched by site name because their order in the list is not part of what is
    // checked.
    for (frmSite *s : mdi->siteWindows())
        if (s->site.siteName == QLatin1String("Shop"))
            shop = s;
    QVERIFY(shop);
    QCOMPARE(shop->currentPage, 1);
    QCOMPARE(shop->Text1->text(), saved.text);
    QVERIFY(shop->isSiteModified());
    // With Live Preview on, the preview shows the recovered text.
    QCOMPARE(active(), shop);
    QCOMPARE(readPreview(program().previewFile), saved.text);
    // Nothing was written to the page or the site file.
    QCOMPARE(TestEnv::readFile(page), before);
    QCOMPARE(TestEnv::readFile(siteFile), siteBytes);
    // One undo step leads back to the file's text.
    shop->Undo();
    QCOMPARE(shop->Text1->text(), QString::fromUtf8(before));
    // The first Undo reached the file's text, Redo brings the recovered text back and the next
    // Undo leaves it again. The second Undo then has nothing before it and must not empty the
    // page, which would happen if the text had been set in more than one step.
    shop->Redo();
    shop->Undo();
    shop->Undo();
    QCOMPARE(shop->Text1->text(), QString::fromUtf8(before));

    // The old entries are gone; this program journals the recovered pages.
    QVERIFY(!QFileInfo::exists(folder));
    RecoveryJournal *journal = mdi->journal();
    journal->flush();
    journal->waitForWriter();
    QCOMPARE(entriesIn(journal->sessionDirectory()).size(), 1);   // page 1 of Shop is back at its file's text
}

void TestRecovery::discardThroughWindow()
{
    TestEnv env;
    const QString folder = recoveryDir(env) + QStringLiteral("/31337-6");
    leaveEntry(folder, sampleEntry());
    frmMDI *mdi = env.start();
    whenModalShown([](QWidget *w) {
        auto *window = qobject_cast<frmRecover *>(w);
        QVERIFY(window);
        QTest::mouseClick(window->cmdDiscard, Qt::LeftButton);
    });
    mdi->offerRecovery();
    // Still one window: throwing the entries away must not open the site they name. The folder
    // goes all the same, so the next start does not offer them again.
    QCOMPARE(mdi->siteWindows().size(), 1);
    QVERIFY(!QFileInfo::exists(folder));

    // Closing the window without an answer keeps the entries for next time.
    leaveEntry(folder, sampleEntry());
    whenModalShown([](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
    mdi->offerRecovery();
    QCOMPARE(entriesIn(folder).size(), 1);
    // Clears the readable entry away by hand, so that the next round finds nothing but the damaged
    // one.
    QVERIFY(QDir(folder).removeRecursively());

    // Nothing readable: the window only reports, with no Recover to press.
    env.writeFile(QStringLiteral("recovery/31337-7/1-1.journal"), "cut");
    // Starts as true, so the check below fails if the window does not appear at all.
    bool recoverShown = true;
    QString report;
    whenModalShown([&](QWidget *w) {
        auto *window = qobject_cast<frmRecover *>(w);
        QVERIFY(window);
        // isVisibleTo() asks whether the button would show once its window does, so the answer
        // does not depend on whether the window is already on the screen.
        recoverShown = window->cmdRecover->isVisibleTo(window);
        report = window->lblUnreadable->text();
        window->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    mdi->offerRecovery();
    QVERIFY(!recoverShown);
    QVERIFY(report.contains(QStringLiteral("unreadable/31337-7-1-1.journal")));
    QCOMPARE(mdi->siteWindows().size(), 1);
    QCOMPARE(TestEnv::readFile(recoveryDir(env) + QStringLiteral("/unreadable/31337-7-1-1.journal")), QByteArray("cut"));
}

void TestRecovery::unchangedPageReloads()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    const QString page = env.writeFile(QStringLiteral("HTML/Shop/index.html"), "<P>Before</P>\r\n");
    frmSite *s = openSite(env, writeSite(env, QStringLiteral("Shop"), page));
    // A mouse-up marks the page modified, but its text is still the file's.
    s->Text1_MouseUp();

    // Our own save never counts as another program's change.
    s->site.page(1).modified = -1;
    mdi->mnuFileSavePage->trigger();
    // checkAll() compares the files at once instead of waiting for a notice. As changedPageAsks()
    // shows, a save writes the page's text plus one more line end, so the file now differs from
    // the box; taking it for another program's version would reload it and change the text checked
    // below.
    program().pageWatcher->checkAll();
    QVERIFY(env.dialogs().messages().isEmpty());
    QCOMPARE(s->Text1->text(), QStringLiteral("<P>Before</P>\r\n"));

    changeOnDisk(page, "<P>From elsewhere</P>\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(s->Text1->text(), QStringLiteral("<P>From elsewhere</P>\r\n"), kJournalWait);
    QVERIFY(env.dialogs().messages().isEmpty());
    QVERIFY(mdi->statusBar()->currentMessage().contains(QStringLiteral("changed by another program")));
    QVERIFY(!s->isSiteModified());
    // The preview follows the page it shows.
    QCOMPARE(readPreview(program().previewFile), QStringLiteral("<P>From elsewhere</P>\r\n"));
    s->Undo();
    // The reload is a single step in the undo history, so one Undo leads back to the text before
    // it, the same as for a recovered page.
    QCOMPARE(s->Text1->text(), QStringLiteral("<P>Before</P>\r\n"));
}

void TestRecovery::changedPageAsks()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    const QString page = env.writeFile(QStringLiteral("HTML/Shop/index.html"), "<P>Before</P>\r\n");
    frmSite *s = openSite(env, writeSite(env, QStringLiteral("Shop"), page));
    typeAtEnd(s, QStringLiteral("<P>mine</P>"));
    const QString mine = s->Text1->text();
    // The whole wording is compared, quotes and path included, so a change to the message in the
    // program has to be made here too.
    const QString question = QStringLiteral("The page \"") + page
                             + QStringLiteral("\" was changed by another program. Reload it and lose your changes?");

    // No keeps the page's text, and does not ask again for that version.
    env.dialogs().pushMessage(MsgResult::No);
    changeOnDisk(page, "<P>Theirs</P>\r\n");
    // The counts of messages in this test add up from here: 1 for this question, 2 and 3 for the
    // two saves, 4 for the last reload. A question asked once too often breaks the next count.
    QTRY_COMPARE_WITH_TIMEOUT(env.dialogs().messages(), QStringList {question}, kJournalWait);
    QCOMPARE(s->Text1->text(), mine);
    program().pageWatcher->checkAll();
    QCOMPARE(env.dialogs().messages().size(), 1);

    // The next save asks before it writes over their version; No writes nothing.
    env.dialogs().pushMessage(MsgResult::No);
    mdi->mnuFileSavePage->trigger();
    QCOMPARE(env.dialogs().messages().size(), 2);
    QVERIFY(env.dialogs().messages().at(1).contains(QStringLiteral("was changed by another program since it was read")));
    QCOMPARE(TestEnv::readFile(page), QByteArray("<P>Theirs</P>\r\n"));
    QVERIFY(s->isSiteModified());
    // Yes writes.
    env.dialogs().pushMessage(MsgResult::Yes);
    mdi->mnuFileSavePage->trigger();
    QCOMPARE(env.dialogs().messages().size(), 3);
    // The file ends up with the page's text and one line end more, which the save adds. The box
    // itself keeps the text without it.
    QCOMPARE(TestEnv::readFile(page), (mine + kCrLf).toUtf8());
    QVERIFY(!s->isSiteModified());

    // Yes to the question reloads, with an undo step back to the page's text.
    typeAtEnd(s, QStringLiteral("<P>again</P>"));
    const QString mineAgain = s->Text1->text();
    env.dialogs().pushMessage(MsgResult::Yes);
    changeOnDisk(page, "<P>Theirs again</P>\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(s->Text1->text(), QStringLiteral("<P>Theirs again</P>\r\n"), kJournalWait);
    QCOMPARE(env.dialogs().messages().size(), 4);
    s->Undo();
    QCOMPARE(s->Text1->text(), mineAgain);
}

void TestRecovery::deletedFileStaysOpen()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    const QString page = env.writeFile(QStringLiteral("HTML/Shop/index.html"), "<P>Before</P>\r\n");
    frmSite *s = openSite(env, writeSite(env, QStringLiteral("Shop"), page));
    // A page not shown is followed as well.
    s->newPage();
    QCOMPARE(s->currentPage, 2);
    // A precondition: the site has to be unmodified here, or the wait below would end at once
    // without the deletion having been noticed.
    QVERIFY(!s->isSiteModified());

    QVERIFY(QFile::remove(page));
    QTRY_VERIFY_WITH_TIMEOUT(s->isSiteModified(), kJournalWait);
    QCOMPARE(s->site.page(1).modified, qint16(-1));
    QCOMPARE(s->site.page(1).pageText, QStringLiteral("<P>Before</P>\r\n"));
    QVERIFY(env.dialogs().messages().isEmpty());
    QVERIFY(mdi->statusBar()->currentMessage().contains(QStringLiteral("deleted")));
    // Its text is now only in the program, so it is journaled.
    QTRY_COMPARE_WITH_TIMEOUT(entriesIn(mdi->journal()->sessionDirectory()),
                              QStringList {QStringLiteral("2-1.journal")}, kJournalWait);

    // Saving writes it back without a question.
    s->Tab1->setCurrentIndex(0);
    mdi->mnuFileSavePage->trigger();
    QVERIFY(env.dialogs().messages().isEmpty());
    // Two line ends now: the one the text already had and the one a save adds.
    QCOMPARE(TestEnv::readFile(page), QByteArray("<P>Before</P>\r\n\r\n"));
}

void TestRecovery::linksAndForeignFilesSurvive_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::newRow("Recover") << QByteArray("cmdRecover");
    QTest::newRow("Discard") << QByteArray("cmdDiscard");
}

void TestRecovery::linksAndForeignFilesSurvive()
{
    QFETCH(QByteArray, button);
    TestEnv env;
    const QString dir = recoveryDir(env);
    // A folder elsewhere that looks like a dead program's, with entries of its own.
    const QString outside = env.path(QStringLiteral("docs"));
    JournalEntry e = sampleEntry();
    e.slot = 1;
    leaveEntry(outside, e);
    env.writeFile(QStringLiteral("docs/2-2.journal"), "damaged");
    env.writeFile(QStringLiteral("docs/letter.txt"), "Dear Ann");
    QDir().mkpath(dir);
    // The link sits where a program's folder would be and leads to a folder with entry files in
    // it. Following it would offer, move or delete files that do not belong to the recovery
    // directory.
    QVERIFY(QFile::link(outside, dir + QStringLiteral("/evil")));
    // A dead program's folder: one real entry beside links and a file not ours.
    const QString folder = dir + QStringLiteral("/31337-8");
    e.window = 4;
    const QString real = leaveEntry(folder, e);
    QVERIFY(QFile::link(outside + QStringLiteral("/1-1.journal"), folder + QStringLiteral("/5-5.journal")));
    QVERIFY(QFile::link(outside + QStringLiteral("/2-2.journal"), folder + QStringLiteral("/6-6.journal")));
    QVERIFY(QFile::link(outside, folder + QStringLiteral("/7-7.journal")));
    env.writeFile(QStringLiteral("recovery/31337-8/notes.txt"), "mine");
    // Taken before the program starts, so that anything it does to the outside folder at any point
    // shows in the comparison.
    const QMap<QString, QByteArray> before = snapshotOf(outside);

    frmMDI *mdi = env.start();
    QStringList rows;
    answerRecovery(button.constData(), &rows);
    mdi->offerRecovery();
    // Of all the entries and links only the real file "4-1.journal" may be listed; a link is
    // passed over whatever it points at.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(snapshotOf(outside), before);
    QVERIFY(QFileInfo(dir + QStringLiteral("/evil")).isSymLink());
    // Only the entry offered went; the links and the other file stay, so the folder does.
    QVERIFY(!QFileInfo::exists(real));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
             (QStringList {QStringLiteral("5-5.journal"), QStringLiteral("6-6.journal"), QStringLiteral("7-7.journal"),
                           QStringLiteral("notes.txt")}));
    // A damaged entry is moved to this folder, but a link must not be. When the folder does not
    // exist the list is empty and the loop has nothing to check.
    for (const QFileInfo &kept : QDir(dir + QStringLiteral("/unreadable")).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        QVERIFY2(!kept.isSymLink(), qPrintable(kept.filePath()));
}

void TestRecovery::linkedRecoveryDirectoryLeftAlone()
{
    TestEnv env;
    const QString elsewhere = env.path(QStringLiteral("shared"));
    const QString entry = leaveEntry(elsewhere + QStringLiteral("/31337-9"), sampleEntry());
    // Readable by everybody, so that a program which narrows the access to its own recovery
    // directory would visibly change the mode if it went through the link.
    QVERIFY(QFile::setPermissions(elsewhere, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                 | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                 | QFileDevice::ReadOther | QFileDevice::ExeOther));
    const QFileDevice::Permissions mode = QFileInfo(elsewhere).permissions();
    QVERIFY(QFile::link(elsewhere, recoveryDir(env)));

    frmMDI *mdi = env.start();
    // With a link in place of the directory the journal stays off and the program runs without it,
    // instead of writing into the folder behind the link.
    QVERIFY(!mdi->journal()->isActive());
    mdi->offerRecovery();   // nothing is offered: a window would wait here for an answer
    QVERIFY(OrphanedJournals(recoveryDir(env), QStringLiteral("mine")).isEmpty());
    QCOMPARE(QFileInfo(elsewhere).permissions(), mode);
    QVERIFY(QFileInfo::exists(entry));
    QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList {QStringLiteral("31337-9")});
}

void TestRecovery::plantedPagePathsWriteNothingOutside_data()
{
    QTest::addColumn<QString>("pageFile");
    QTest::addColumn<bool>("relativeSite");
    // The row carries only a name, as the environment and its folders do not exist yet when the
    // table is filled. The test turns "victim.html" into the full path.
    QTest::newRow("absolute path the site does not list") << QStringLiteral("victim.html") << false;
    QTest::newRow("relative path") << QStringLiteral("../../victim.html") << false;
    QTest::newRow("site file by a relative name") << QString() << true;
}

void TestRecovery::plantedPagePathsWriteNothingOutside()
{
    QFETCH(QString, pageFile);
    QFETCH(bool, relativeSite);
    TestEnv env;
    const QString page = env.writeFile(QStringLiteral("HTML/Shop/index.html"), "<P>Before</P>\r\n");
    const QString siteFile = writeSite(env, QStringLiteral("Shop"), page);
    const QString victim = env.writeFile(QStringLiteral("victim.html"), "<P>Victim</P>\r\n");
    // The program runs two folders below the victim, so "../../victim.html" names it.
    QDir().mkpath(env.path(QStringLiteral("run/here")));
    const QString formerFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(env.path(QStringLiteral("run/here"))));
    // Goes back to the former folder on each way out, the early return and a failed check
    // included. It is declared after env and so is destroyed before it, which means the process
    // has left the environment's folder by then.
    const auto restore = qScopeGuard([&] { QDir::setCurrent(formerFolder); });

    JournalEntry e = sampleEntry();
    e.slot = 1;
    e.caption = QStringLiteral("index");
    e.encoding = TextEncoding::Utf8;
    e.text = QStringLiteral("<P>Planted</P>");
    if (relativeSite) {
        // From this folder "WebSites/Shop.site" does name the real site file. The entry is
        // therefore refused because its name is relative, not because nothing is there.
        QVERIFY(QDir::setCurrent(env.appDir()));
        e.siteFile = QStringLiteral("WebSites/Shop.site");
        e.pageFile = page;
    } else {
        e.siteFile = siteFile;
        e.pageFile = pageFile == QLatin1String("victim.html") ? victim : pageFile;
    }
    leaveEntry(recoveryDir(env) + QStringLiteral("/31337-10"), e);
    const QMap<QString, QByteArray> before = snapshotOf(env.appDir());

    frmMDI *mdi = env.start();
    answerRecovery("cmdRecover");
    mdi->offerRecovery();
    QCOMPARE(TestEnv::readFile(victim), QByteArray("<P>Victim</P>\r\n"));
    QCOMPARE(TestEnv::readFile(page), QByteArray("<P>Before</P>\r\n"));
    frmSite *s = active();
    QVERIFY(s);
    const PageRecord &recovered = s->site.page(s->currentPage);
    QCOMPARE(s->Text1->text(), e.text);
    // An empty page file is what protects the other files: a page without one has to ask for a
    // name at the first save. The path from the entry lives on only in the caption, for example
    // "index (recovered from ../../victim.html)".
    QCOMPARE(recovered.pageFile, QString());
    QCOMPARE(recovered.pageCaption, QStringLiteral("index (recovered from %1)").arg(e.pageFile));
    // In the first two rows the site itself is opened and only the page loses its file. In the
    // third the text lands in a window without a site file.
    QCOMPARE(s->site.siteFile.isEmpty(), relativeSite);
    if (relativeSite) {
        // No site was opened, so the only note is that it could not be.
        QCOMPARE(env.dialogs().messages().size(), 1);
        return;
    }

    // The first save asks for a name and writes only there.
    const QString chosen = env.appDir() + QStringLiteral("/HTML/Shop/saved.html");
    env.dialogs().pushFile(chosen);
    mdi->mnuFileSavePage->trigger();
    QCOMPARE(TestEnv::readFile(chosen), (e.text + kCrLf).toUtf8());
    QCOMPARE(TestEnv::readFile(victim), QByteArray("<P>Victim</P>\r\n"));
    QCOMPARE(TestEnv::readFile(page), QByteArray("<P>Before</P>\r\n"));
    // Nothing else outside the application's own folders was written.
    QMap<QString, QByteArray> after = snapshotOf(env.appDir());
    for (auto it = after.begin(); it != after.end();) {
        // Drops what is expected to differ: the recovery directory, the chosen file, the site
        // file, and new paths outside "run". && binds tighter than ||, so the last two conditions
        // belong together. What remains are paths that existed before and everything below "run".
        const bool own = it.key().startsWith(recoveryDir(env)) || it.key() == chosen || it.key() == siteFile
                         || !before.contains(it.key()) && !it.key().startsWith(env.path(QStringLiteral("run")));
        // erase() returns the entry after the one removed, so the loop goes on from there and does
        // not step from an iterator that is no longer valid.
        it = own ? after.erase(it) : std::next(it);
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        QVERIFY2(before.value(it.key()) == it.value(), qPrintable(it.key()));
    QVERIFY(!QFileInfo::exists(env.path(QStringLiteral("run/here/victim.html"))));
}

void TestRecovery::damagedLocksStillOffered_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("empty file") << QStringLiteral("empty");
    QTest::newRow("garbage") << QStringLiteral("garbage");
    QTest::newRow("directory") << QStringLiteral("directory");
    QTest::newRow("dangling link") << QStringLiteral("dangling");
    QTest::newRow("link to a running program's lock") << QStringLiteral("live link");
}

void TestRecovery::damagedLocksStillOffered()
{
    QFETCH(QString, kind);
    TestEnv env;
    const QString dir = recoveryDir(env);
    const QString folder = dir + QStringLiteral("/31337-11");
    const QString lock = folder + QStringLiteral(".lock");
    leaveEntry(folder, sampleEntry());
    // A running program's own lock, for a link to point at.
    RecoveryJournal running(dir);
    QVERIFY(running.isActive());
    const QString liveLock = running.sessionDirectory() + QStringLiteral(".lock");
    if (kind == QLatin1String("empty") || kind == QLatin1String("garbage")) {
        env.writeFile(QStringLiteral("recovery/31337-11.lock"), kind == QLatin1String("empty") ? "" : "\x01\xff garbage\n");
        // Only these two kinds are made old. An unreadable lock file of just now could belong to a
        // program that is still writing it.
        makeOld(lock);
    } else if (kind == QLatin1String("directory")) {
        QVERIFY(QDir().mkpath(lock));
    } else {
        // Either the target does not exist, or it is the lock of a running program. The second
        // must not make the dead folder look alive, and clearing the link away must not touch the
        // lock behind it.
        QVERIFY(QFile::link(kind == QLatin1String("dangling") ? dir + QStringLiteral("/gone.lock") : liveLock, lock));
    }

    {
        OrphanedJournals found(dir, QStringLiteral("mine"));
        QCOMPARE(found.entries().size(), 1);
        QCOMPARE(found.entries().constFirst().text, sampleEntry().text);
        // Claimed: a second program starting now is not offered them.
        QVERIFY(OrphanedJournals(dir, QStringLiteral("another")).isEmpty());
        found.remove();
    }
    QVERIFY(!QFileInfo::exists(folder));
    // exists() follows a link and says false for a dangling one, so isSymLink() is needed to see
    // that the link itself is gone.
    QVERIFY(!QFileInfo(lock).exists() && !QFileInfo(lock).isSymLink());
    QVERIFY(QFileInfo(liveLock).isFile());
    QVERIFY(QFileInfo::exists(running.sessionDirectory()));
}

void TestRecovery::deadRunsEmptyFoldersRemoved()
{
    TestEnv env;
    const QString dir = recoveryDir(env);
    RecoveryJournal running(dir);
    QVERIFY(running.isActive());
    // Four remains of ended programs: a folder with nothing beside it, one with an old empty lock,
    // one with only an unfinished entry, and one with a file of somebody else. The first three
    // must go and the last must stay.
    QDir().mkpath(dir + QStringLiteral("/111-1"));
    QDir().mkpath(dir + QStringLiteral("/222-2"));
    env.writeFile(QStringLiteral("recovery/222-2.lock"), "");
    makeOld(dir + QStringLiteral("/222-2.lock"));
    // A kill in the middle of the first write leaves only the unfinished file.
    env.writeFile(QStringLiteral("recovery/333-3/.1-1.journal.pagewhirl-a1B2c3"), "Pagewhirl rec");
    env.writeFile(QStringLiteral("recovery/444-4/readme.txt"), "not ours");

    // Looking for entries is what clears the folders away; no remove() is called. Nothing is
    // offered, since none of the folders holds a finished entry.
    QVERIFY(OrphanedJournals(dir, QStringLiteral("mine")).isEmpty());
    // The running journal's folder and its lock have to survive too. Its name is known only at run
    // time, so the list is sorted to match the order by name of the listing.
    QStringList left {QStringLiteral("444-4"), running.sessionName(), running.sessionName() + QStringLiteral(".lock")};
    left.sort();
    QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), left);
    QCOMPARE(QDir(dir + QStringLiteral("/444-4")).entryList(QDir::Files), QStringList {QStringLiteral("readme.txt")});
}

// The .moc file is included at the end because the class with Q_OBJECT is defined in this source
// file and not in a header, and the generated code needs to see the whole class.
QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
