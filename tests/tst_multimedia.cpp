#include "TestHarness.h"
#include "app/Program.h"
#include "app/frmMDI.h"
#include "dialogs/MultimediaCommands.h"
#include "platform/RichTextBox.h"
#include "site/frmSite.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QtTest>

Q_DECLARE_METATYPE(MediaCommand)

class TestMultimedia : public QObject
{
    Q_OBJECT

private slots:
    void composeMediaMarkup_data();
    void composeMediaMarkup();
    void cancelledPickChangesNothing_data();
    void cancelledPickChangesNothing();
    void savedSiteGetsTheCopy();
    void untitledSiteCopiesIntoPrivateDir();
    void directVariantsReferToThePickedFile();
    void layoutControlInsertsTheFileText();
};

void TestMultimedia::composeMediaMarkup_data()
{
    QTest::addColumn<MediaCommand>("command");
    QTest::addColumn<bool>("copied");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("expected");

    const QString priv = QStringLiteral("Private/song.wav");
    const QString direct = QStringLiteral("file:///media/song.wav");
    QTest::newRow("audio, copied") << MediaCommand::Audio << true << priv
                                   << "<EMBED SRC=\"Private/song.wav\">\r\n";
    QTest::newRow("video, direct") << MediaCommand::Video << false << direct
                                   << "<EMBED SRC=\"file:///media/song.wav\">\r\n";
    QTest::newRow("embed object, copied") << MediaCommand::EmbedObject << true << priv
                                          << "<EMBED SRC=\"Private/song.wav\">\r\n";
    QTest::newRow("shockwave, copied") << MediaCommand::Shockwave << true << priv
                                       << "<EMBED SRC=\"Private/song.wav\" WIDTH=400 HEIGHT=400>\r\n";
    QTest::newRow("shockwave, direct") << MediaCommand::Shockwave << false << direct
                                       << "<EMBED SRC=\"file:///media/song.wav\" WIDTH=400 HEIGHT=400>\r\n";
    QTest::newRow("background sound, copied: no leading break")
        << MediaCommand::BackgroundSound << true << priv << "<BGSOUND LOOP=\"100\" SRC=\"Private/song.wav\">\r\n";
    QTest::newRow("background sound, direct: leading break")
        << MediaCommand::BackgroundSound << false << direct
        << "\r\n<BGSOUND LOOP=\"100\" SRC=\"file:///media/song.wav\">\r\n";
    QTest::newRow("title with blanks is not escaped")
        << MediaCommand::Audio << true << "Private/my song.wav" << "<EMBED SRC=\"Private/my song.wav\">\r\n";
}

void TestMultimedia::composeMediaMarkup()
{
    QFETCH(MediaCommand, command);
    QFETCH(bool, copied);
    QFETCH(QString, reference);
    QFETCH(QString, expected);
    QCOMPARE(::composeMediaMarkup(command, reference, copied), expected);
}

void TestMultimedia::cancelledPickChangesNothing_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("filter");

    QTest::newRow("audio") << "mnuInsertMulitediaObjectsAudio" << "Insert an Audio Object ..."
                           << "All Audio FIles (*.wav;  *.au; *.midi; *.mid; *.ra; *.ram)|*.wav;  *.au; *.midi; *.mid; *.ra; *.ram";
    QTest::newRow("video") << "mnuInsertMulitediaObjectsVideo" << "Insert a Video Object ..."
                           << "All Video FIles (*.mpg;  *.mpeg; *.mpe; *.mpv; *.avi; *.mov; *.qt)|*.mpg;  *.mpeg; *.mpe; *.mpv; *.avi; *.mov; *.qt";
    QTest::newRow("shockwave") << "mnuInsertMulitediaObjectsShockwave" << "Insert a ShockWave file ..."
                               << "ShockWave FIles (*.dcr)|*.dcr";
    QTest::newRow("embed object") << "mnuEmbeddedObject" << "Insert an Embed Object ..." << "All Files (*.*)|*.*";
    QTest::newRow("background sound") << "mnuSetBackgrodSound" << "Select File For Background Sound ..."
                                      << "Audio FIles (*.wav;*.midi; *.mid;)|*.wav;*.midi; *.mid;";
    QTest::newRow("layout control") << "mnuInsertLayoutControl" << "Insert an Layout Control ..."
                                    << "HTML Layout (*.alx)|*.alx";
}

void TestMultimedia::cancelledPickChangesNothing()
{
    QFETCH(QString, action);
    QFETCH(QString, title);
    QFETCH(QString, filter);
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *site = program().activeSite;
    const QString before = site->Text1->text();

    env.dialogs().pushCancel();
    mdi->findChild<QAction *>(action)->trigger();

    QCOMPARE(env.dialogs().shown.size(), 1);
    const ShownDialog &d = env.dialogs().shown.first();
    QCOMPARE(d.kind, QStringLiteral("open"));
    QCOMPARE(d.title, title);
    QCOMPARE(d.filter, filter);
    QCOMPARE(d.flags, 4100);
    QCOMPARE(site->Text1->text(), before);
    QCOMPARE(site->current().undoCount, qint16(1));
}

void TestMultimedia::savedSiteGetsTheCopy()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    Program &p = program();
    p.workingSite.siteDir = env.path(QStringLiteral("HTML/Demo"));
    p.workingSite.sitePrivateDir = p.workingSite.siteDir + QStringLiteral("/Private/");
    QDir().mkpath(p.workingSite.sitePrivateDir);
    const QString song = env.writeFile(QStringLiteral("media/song.wav"), "RIFF");
    RichTextBox *view = p.activeSite->Text1;
    const QString before = view->text();
    view->setSelStart(kNewPageCaret - 8);   // "<BODY>" and its line break
    view->setSelLength(6);

    env.dialogs().pushFile(song);
    mdi->toolbar2Button(6)->trigger();   // "Audio"

    QCOMPARE(TestEnv::readFile(p.workingSite.sitePrivateDir + QStringLiteral("song.wav")), QByteArray("RIFF"));
    QCOMPARE(view->text(), QString(before).replace(kNewPageCaret - 8, 6, QStringLiteral("<EMBED SRC=\"Private/song.wav\">\r\n")));
    QVERIFY(p.activeSite->pendingCopies().isEmpty());
    p.activeSite->Undo();
    QCOMPARE(view->text(), before);
}

void TestMultimedia::untitledSiteCopiesIntoPrivateDir()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    Program &p = program();
    const QString clip = env.writeFile(QStringLiteral("media/my clip.dcr"), "FWS");
    RichTextBox *view = p.activeSite->Text1;
    const QString before = view->text();
    view->setSelStart(kNewPageCaret);

    env.dialogs().pushFile(clip);
    mdi->mnuInsertMulitediaObjectsShockwave->trigger();

    QCOMPARE(TestEnv::readFile(p.privateDir + QStringLiteral("my clip.dcr")), QByteArray("FWS"));
    QCOMPARE(p.activeSite->pendingCopies(), QStringList {QStringLiteral("my clip.dcr")});
    QCOMPARE(view->text(), QString(before).insert(kNewPageCaret, QStringLiteral("<EMBED SRC=\"Private/my clip.dcr\" WIDTH=400 HEIGHT=400>\r\n")));
}

void TestMultimedia::directVariantsReferToThePickedFile()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    Program &p = program();
    p.copyToPrivate = false;
    const QString sound = env.writeFile(QStringLiteral("media/loop.mid"), "MThd");
    RichTextBox *view = p.activeSite->Text1;
    const QString before = view->text();
    view->setSelStart(kNewPageCaret);

    env.dialogs().pushFile(sound);
    mdi->mnuSetBackgrodSound->trigger();

    const QString markup = QStringLiteral("\r\n<BGSOUND LOOP=\"100\" SRC=\"file://") + sound + QStringLiteral("\">\r\n");
    QCOMPARE(view->text(), QString(before).insert(kNewPageCaret, markup));
    QVERIFY(!QFile::exists(p.privateDir + QStringLiteral("loop.mid")));
    QVERIFY(p.activeSite->pendingCopies().isEmpty());
}

void TestMultimedia::layoutControlInsertsTheFileText()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    Program &p = program();
    const QString alx = env.writeFile(QStringLiteral("layouts/form.alx"), "<DIV ID=\"L\">\r\n<OBJECT></OBJECT>\r\n</DIV>");
    RichTextBox *view = p.activeSite->Text1;
    const QString before = view->text();
    view->setSelStart(kNewPageCaret);

    env.dialogs().pushFile(alx);
    mdi->mnuInsertLayoutControl->trigger();
    const QString markup = QStringLiteral("\r\n<DIV ID=\"L\">\r\n<OBJECT></OBJECT>\r\n</DIV>\r\n");
    QCOMPARE(view->text(), QString(before).insert(kNewPageCaret, markup));
    QVERIFY(QDir(p.privateDir).entryList(QDir::Files).isEmpty());

    // A file that cannot be read gives two line breaks.
    env.dialogs().pushFile(env.path(QStringLiteral("layouts/missing.alx")));
    mdi->mnuInsertLayoutControl->trigger();
    QCOMPARE(view->text(), QString(before).insert(kNewPageCaret, markup + QStringLiteral("\r\n\r\n")));
    QCOMPARE(p.activeSite->current().undoCount, qint16(3));
}

QTEST_MAIN(TestMultimedia)
#include "tst_multimedia.moc"
