/*
 * Checks what the media insert commands do, from the markup they build to the picker they show,
 * the file they copy and the text left in the editor. Qt Test calls a slot ending in _data first
 * to fill a table, then runs its partner once per row. The tests that run a command open a site in
 * a fresh TestEnv, queue the answer for the coming dialog, run the command and read the editor
 * back. The answer must be queued first, because the command asks for its file while it runs.
 * Program settings such as copyToPrivate and workingSite decide where a picked file ends up.
 */
#include "TestHarness.h"
#include "ModernRows.h"
#include "app/Program.h"
#include "dialogs/MultimediaCommands.h"
#include "platform/RichTextBox.h"
#include "site/frmSite.h"

#include <QHash>
#include <QDir>
#include <QtTest>

// Qt Test stores table cells by meta type, so the enum must be known to Qt before addColumn and
// QFETCH can use it as a column type.
Q_DECLARE_METATYPE(MediaCommand)

namespace {

// The routines the menu entries of the rows run.
void runEntry(const QString &entry)
{
    // The keys have to match the strings in the tables below letter for letter, odd spellings
    // included; changing one side alone makes the lookup fail.
    static const QHash<QString, void (*)()> routines = {
        {QStringLiteral("mnuInsertMulitediaObjectsAudio"), &insertAudio},
        {QStringLiteral("mnuInsertMulitediaObjectsVideo"), &insertVideo},
        {QStringLiteral("mnuInsertMulitediaObjectsShockwave"), &insertShockwave},
        {QStringLiteral("mnuEmbeddedObject"), &insertEmbedObject},
        {QStringLiteral("mnuSetBackgrodSound"), &setBackgroundSound},
        {QStringLiteral("mnuInsertLayoutControl"), &insertLayoutControl},
    };
    // value() returns a null pointer for a name that is not in the table, and the check below
    // reports that name instead of calling through null.
    const auto routine = routines.value(entry);
    // A failing QVERIFY2 returns from this helper, not from the test that called it. The test is
    // marked as failed but carries on with its own checks.
    QVERIFY2(routine, qPrintable(entry));
    routine();
}

} // namespace

// The object has no data members, so nothing passes from one row to the next through it; a test
// that needs a site builds its own TestEnv.
class TestMultimedia : public QObject
{
    Q_OBJECT

private slots:
    void composeMediaMarkup_data();
    void composeMediaMarkup();
    void cancelledPickChangesNothing_data();
    void cancelledPickChangesNothing();
    void pickersListTodaysFormats_data();
    void pickersListTodaysFormats();
    void savedSiteGetsTheCopy();
    void pickedFileGoesInAtTheCaret_data();
    void pickedFileGoesInAtTheCaret();
};

// Both the command and the copied flag shape the result. Shockwave adds a fixed size in either
// case, while a background sound gets a leading line break when the file is referred to directly
// and none when it was copied.
void TestMultimedia::composeMediaMarkup_data()
{
    QTest::addColumn<MediaCommand>("command");
    QTest::addColumn<bool>("copied");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<MarkupStyle>("style");
    QTest::addColumn<QString>("expected");

    const MarkupStyle classic = MarkupStyle::Classic;
    // The two forms a reference can take: relative to the page for a copied file, a file URL for
    // one left in place. The function under test receives them ready made and puts them between
    // the quotes unchanged.
    const QString priv = QStringLiteral("Private/song.wav");
    const QString direct = QStringLiteral("file:///media/song.wav");
    QTest::newRow("audio, copied") << MediaCommand::Audio << true << priv << classic
                                   << "<EMBED SRC=\"Private/song.wav\">\r\n";
    QTest::newRow("video, direct") << MediaCommand::Video << false << direct << classic
                                   << "<EMBED SRC=\"file:///media/song.wav\">\r\n";
    QTest::newRow("embed object, copied") << MediaCommand::EmbedObject << true << priv << classic
                                          << "<EMBED SRC=\"Private/song.wav\">\r\n";
    QTest::newRow("shockwave, copied") << MediaCommand::Shockwave << true << priv << classic
                                       << "<EMBED SRC=\"Private/song.wav\" WIDTH=400 HEIGHT=400>\r\n";
    QTest::newRow("shockwave, direct") << MediaCommand::Shockwave << false << direct << classic
                                       << "<EMBED SRC=\"file:///media/song.wav\" WIDTH=400 HEIGHT=400>\r\n";
    QTest::newRow("background sound, copied: no leading break")
        << MediaCommand::BackgroundSound << true << priv << classic << "<BGSOUND LOOP=\"100\" SRC=\"Private/song.wav\">\r\n";
    QTest::newRow("background sound, direct: leading break")
        << MediaCommand::BackgroundSound << false << direct << classic
        << "\r\n<BGSOUND LOOP=\"100\" SRC=\"file:///media/song.wav\">\r\n";
    QTest::newRow("title with blanks is not escaped")
        << MediaCommand::Audio << true << "Private/my song.wav" << classic << "<EMBED SRC=\"Private/my song.wav\">\r\n";
    // The expected modern markup comes from a shared row list, so these rows run through the same
    // test body with nothing but the style switched.
    for (const ModernRow<MediaInput> &r : modernMediaRows())
        QTest::newRow(r.name) << r.input.command << r.input.copied << r.input.reference << MarkupStyle::Modern << r.expected;
}

void TestMultimedia::composeMediaMarkup()
{
    QFETCH(MediaCommand, command);
    QFETCH(bool, copied);
    QFETCH(QString, reference);
    QFETCH(MarkupStyle, style);
    QFETCH(QString, expected);
    // The leading :: is needed because this slot has the same name as the function under test;
    // without it the call would find the member, which takes no arguments.
    QCOMPARE(::composeMediaMarkup(command, reference, copied, style), expected);
}

// Filters are written as label, bar, patterns, with a further bar before the next pair. They are
// compared as whole strings, so a format added to a picker, or a change in the order of its
// patterns, has to be repeated here.
void TestMultimedia::cancelledPickChangesNothing_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("filter");

    QTest::newRow("audio") << "mnuInsertMulitediaObjectsAudio" << "Insert an Audio Object ..."
                           << "All Audio Files (*.wav; *.au; *.midi; *.mid; *.ra; *.ram; *.mp3; *.ogg; *.oga; *.opus; *.flac; *.m4a; *.aac)"
                              "|*.wav;*.au;*.midi;*.mid;*.ra;*.ram;*.mp3;*.ogg;*.oga;*.opus;*.flac;*.m4a;*.aac|All Files (*)|*";
    QTest::newRow("video") << "mnuInsertMulitediaObjectsVideo" << "Insert a Video Object ..."
                           << "All Video Files (*.mpg; *.mpeg; *.mpe; *.mpv; *.avi; *.mov; *.qt; *.mp4; *.m4v; *.webm; *.ogv; *.mkv)"
                              "|*.mpg;*.mpeg;*.mpe;*.mpv;*.avi;*.mov;*.qt;*.mp4;*.m4v;*.webm;*.ogv;*.mkv|All Files (*)|*";
    QTest::newRow("shockwave") << "mnuInsertMulitediaObjectsShockwave" << "Insert a ShockWave file ..."
                               << "ShockWave Files (*.dcr)|*.dcr";
    QTest::newRow("embed object") << "mnuEmbeddedObject" << "Insert an Embed Object ..." << "All Files (*.*)|*.*";
    QTest::newRow("background sound") << "mnuSetBackgrodSound" << "Select File For Background Sound ..."
                                      << "Audio Files (*.wav; *.midi; *.mid; *.mp3; *.ogg; *.oga; *.opus; *.flac; *.m4a; *.aac)"
                                         "|*.wav;*.midi;*.mid;*.mp3;*.ogg;*.oga;*.opus;*.flac;*.m4a;*.aac|All Files (*)|*";
    QTest::newRow("layout control") << "mnuInsertLayoutControl" << "Insert an Layout Control ..."
                                    << "HTML Layout (*.alx)|*.alx";
}

void TestMultimedia::pickersListTodaysFormats_data()
{
    QTest::addColumn<MediaCommand>("command");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("audio") << MediaCommand::Audio
                           << QStringList {"a.wav", "b.mid", "c.MP3", "d.ogg", "e.opus", "f.flac", "g.m4a"};
    // The upper-case extension in c.MP4 checks that the patterns match regardless of case; the
    // audio and background sound rows do the same with c.MP3 and d.OGG.
    QTest::newRow("video") << MediaCommand::Video
                           << QStringList {"a.mpg", "b.avi", "c.MP4", "d.webm", "e.ogv", "f.mkv"};
    QTest::newRow("background sound") << MediaCommand::BackgroundSound
                                      << QStringList {"a.wav", "b.midi", "c.mp3", "d.OGG"};
}

void TestMultimedia::pickersListTodaysFormats()
{
    QFETCH(MediaCommand, command);
    QFETCH(QStringList, shown);
    const QString filter = mediaFileDialog(command).filter;
    // Index 0 is the first entry of the filter, the one with the media formats. The catch-all
    // entry comes last, so it cannot make a missing format pass here.
    for (const QString &name : shown)
        QVERIFY2(filterShows(filter, 0, name), qPrintable(name));
    QVERIFY(!filterShows(filter, 0, QStringLiteral("notes.txt")));
    QVERIFY(filter.endsWith(QStringLiteral("|All Files (*)|*")));
}

void TestMultimedia::cancelledPickChangesNothing()
{
    QFETCH(QString, action);
    QFETCH(QString, title);
    QFETCH(QString, filter);
    TestEnv env;
    env.openSite();
    frmSite *site = program().activeSite;
    const QString before = site->Text1->text();

    // Queued before the command runs; the picker then returns as if the user had cancelled it.
    env.dialogs().pushCancel();
    runEntry(action);

    QCOMPARE(env.dialogs().shown.size(), 1);
    const ShownDialog &d = env.dialogs().shown.first();
    QCOMPARE(d.kind, QStringLiteral("open"));
    QCOMPARE(d.title, title);
    QCOMPARE(d.filter, filter);
    QCOMPARE(d.flags, 4100);
    QCOMPARE(site->Text1->text(), before);
    // A newly opened site already counts one undo step, so 1 means that the cancelled command took
    // no snapshot. The cast is there because QCOMPARE wants both sides to have the same type.
    QCOMPARE(site->current().undoCount, qint16(1));
}

// Covers a site that has a directory of its own: the copy goes straight into that site's private
// directory and is not listed as pending, unlike the untitled site in pickedFileGoesInAtTheCaret.
void TestMultimedia::savedSiteGetsTheCopy()
{
    TestEnv env;
    env.openSite();
    Program &p = program();
    // The saved state is set up by hand instead of through a save, so the private directory must
    // also be created here before the command copies into it.
    p.workingSite.siteDir = env.path(QStringLiteral("HTML/Demo"));
    p.workingSite.sitePrivateDir = p.workingSite.siteDir + QStringLiteral("/Private/");
    QDir().mkpath(p.workingSite.sitePrivateDir);
    const QString song = env.writeFile(QStringLiteral("media/song.wav"), "RIFF");
    RichTextBox *view = p.activeSite->Text1;
    const QString before = view->text();
    // Six characters of tag plus two of line break make 8, so the selection starts at the tag and
    // its length of 6 covers the tag without the break. The insert must replace the selection, not
    // go in beside it.
    view->setSelStart(kNewPageCaret - 8);   // "<BODY>" and its line break
    view->setSelLength(6);

    env.dialogs().pushFile(song);
    insertAudio();

    QCOMPARE(TestEnv::readFile(p.workingSite.sitePrivateDir + QStringLiteral("song.wav")), QByteArray("RIFF"));
    // replace() edits the string it is called on, so it works on a copy; before is still needed
    // for the check after Undo.
    QCOMPARE(view->text(), QString(before).replace(kNewPageCaret - 8, 6, QStringLiteral("<EMBED SRC=\"Private/song.wav\">\r\n")));
    QVERIFY(p.activeSite->pendingCopies().isEmpty());
    p.activeSite->Undo();
    QCOMPARE(view->text(), before);
}

// The copied column is separate from copyToPrivate because the layout control puts the file's text
// into the page and copies nothing, even with copying switched on.
void TestMultimedia::pickedFileGoesInAtTheCaret_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("copyToPrivate");
    QTest::addColumn<QString>("file");        // written unless it starts with "missing"
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("markup");      // %1: the picked path
    QTest::addColumn<bool>("copied");

    QTest::newRow("shockwave, untitled site: copied into the program's private directory")
        << "mnuInsertMulitediaObjectsShockwave" << true << "my clip.dcr" << QByteArray("FWS")
        << "<EMBED SRC=\"Private/my clip.dcr\" WIDTH=400 HEIGHT=400>\r\n" << true;
    QTest::newRow("embed object, copied") << "mnuEmbeddedObject" << true << "sheet.xls" << QByteArray("x")
                                          << "<EMBED SRC=\"Private/sheet.xls\">\r\n" << true;
    QTest::newRow("video, direct") << "mnuInsertMulitediaObjectsVideo" << false << "clip.avi" << QByteArray("RIFF")
                                   << "<EMBED SRC=\"file://%1\">\r\n" << false;
    QTest::newRow("background sound, direct: a line break first")
        << "mnuSetBackgrodSound" << false << "loop.mid" << QByteArray("MThd")
        << "\r\n<BGSOUND LOOP=\"100\" SRC=\"file://%1\">\r\n" << false;
    QTest::newRow("layout control: the file's text, nothing copied")
        << "mnuInsertLayoutControl" << true << "form.alx" << QByteArray("<DIV ID=\"L\">\r\n<OBJECT></OBJECT>\r\n</DIV>")
        << "\r\n<DIV ID=\"L\">\r\n<OBJECT></OBJECT>\r\n</DIV>\r\n" << false;
    // The layout control wraps the file's text in a line break on either side. With no text to
    // read, those two breaks are what remains.
    QTest::newRow("layout control, unreadable file: two line breaks")
        << "mnuInsertLayoutControl" << true << "missing.alx" << QByteArray() << "\r\n\r\n" << false;
}

void TestMultimedia::pickedFileGoesInAtTheCaret()
{
    QFETCH(QString, action);
    QFETCH(bool, copyToPrivate);
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, markup);
    QFETCH(bool, copied);
    TestEnv env;
    env.openSite();
    Program &p = program();
    p.copyToPrivate = copyToPrivate;
    // A name starting with "missing" gets a path but no file on disk, so the picker returns
    // something the command cannot open.
    const QString path = file.startsWith(QLatin1String("missing")) ? env.path(QStringLiteral("media/") + file)
                                                                   : env.writeFile(QStringLiteral("media/") + file, content);
    RichTextBox *view = p.activeSite->Text1;
    const QString before = view->text();
    view->setSelStart(kNewPageCaret);

    env.dialogs().pushFile(path);
    runEntry(action);

    QCOMPARE(view->text(), QString(before).insert(kNewPageCaret, markup.arg(path)));
    if (copied) {
        QCOMPARE(TestEnv::readFile(p.privateDir + file), content);
        // With an untitled site the copy lands in the program's private directory, and its name is
        // also kept in the site's list of pending copies.
        QCOMPARE(p.activeSite->pendingCopies(), QStringList {file});
    } else {
        QVERIFY(QDir(p.privateDir).entryList(QDir::Files).isEmpty());
        QVERIFY(p.activeSite->pendingCopies().isEmpty());
    }
    // One Undo has to take back the whole insert, including the line breaks around it.
    p.activeSite->Undo();
    QCOMPARE(view->text(), before);
}

// Supplies main() and runs the private slots. The moc include after it is required because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMultimedia)
#include "tst_multimedia.moc"
