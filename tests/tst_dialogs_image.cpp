/*
 * Checks how a picked media file becomes a reference and a private copy, and how the image dialog
 * turns its boxes into an IMG element. The free functions objectReference(), copyName() and
 * composeImage() are called directly with table rows, while frmImage is driven through its widgets
 * or slots and judged by the page text, the copied files, pendingCopies() and the recorded
 * dialogs. Tests that touch a site first make a TestEnv and open a site in it, because site() and
 * program() read that shared state. Switches such as copyToPrivate are set, and file picks queued,
 * before the action that uses them.
 */
#include "DialogTests.h"
#include "TestHarness.h"
#include "ModernRows.h"

#include "app/Program.h"
#include "dialogs/DialogSupport.h"
#include "dialogs/ObjectReference.h"
#include "dialogs/frmImage.h"
#include "platform/RichTextBox.h"
#include "site/frmSite.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

// Rows carry ImageFields through a QVariant, which needs the type registered. This must stand at
// global scope and ahead of the first addColumn<ImageFields>().
Q_DECLARE_METATYPE(ImageFields)

class TestImageDialog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its table by the _data suffix and runs the slot once for each row,
    // so the two names have to change together.
    void copyNames_data();
    void copyNames();
    void objectReference_data();
    void objectReference();
    void repeatedPicksAndSameTitles();
    void failedCopyIsReportedAndNotPending();
    void composeImage_data();
    void composeImage();
    void dialogThroughWidgets();
    void copyOffCentred();
    void emptySourceAndCancelledPicker();
    void sinkTakesElement();
    void imagePickersListTodaysFormats();
    void alignmentHeadingsStandOverTheirColumns();
};

namespace {

// Looks the active site up on every call instead of keeping a pointer, since each test opens a
// site of its own.
frmSite *site() { return program().activeSite.data(); }

// Pretends the active site was saved under a name.
void giveSiteDirectory(const TestEnv &env)
{
    // Only the directories are filled in; no site file is written. That is enough for the copy
    // code to treat the site as saved, so copies go below HTML/Mine and are no longer pending.
    Program &p = program();
    p.workingSite.siteDir = env.path(QStringLiteral("HTML/Mine"));
    // The closing slash is needed: sinkTakesElement() appends a file name straight to this path.
    p.workingSite.sitePrivateDir = p.workingSite.siteDir + QStringLiteral("/Private/");
    // mkpath() also creates the missing parents, so siteDir exists after this as well.
    QDir().mkpath(p.workingSite.sitePrivateDir);
}

} // namespace

// Two switches decide the outcome. With copying off the reference is a file address whether or not
// the site is saved. With copying on the reference reads the same in both cases, but the file
// lands in a different folder and only the untitled site has to remember it as pending.
void TestImageDialog::objectReference_data()
{
    QTest::addColumn<bool>("copy");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("copiedTo");     // relative to the app dir, empty: no copy
    QTest::addColumn<QStringList>("pending");

    QTest::newRow("copy off: file address, nothing copied")
        << false << false << "file://" << "" << QStringList {};
    QTest::newRow("copy off, saved site: file address")
        << false << true << "file://" << "" << QStringList {};
    QTest::newRow("untitled site: program private dir, pending")
        << true << false << "Private/song.wav" << "Private/song.wav" << QStringList {"song.wav"};
    QTest::newRow("saved site: site private dir, not pending")
        << true << true << "Private/song.wav" << "HTML/Mine/Private/song.wav" << QStringList {};
}

// Runs one pick per row and checks the returned reference, the place of the copy, the pending list
// and that no message came up.
void TestImageDialog::objectReference()
{
    QFETCH(bool, copy);
    QFETCH(bool, saved);
    QFETCH(QString, reference);
    QFETCH(QString, copiedTo);
    QFETCH(QStringList, pending);

    TestEnv env;
    env.openSite();
    const QString source = env.writeFile(QStringLiteral("media/song.wav"), "RIFF");
    program().copyToPrivate = copy;
    // Has to come before the call below, which reads the site directories to choose the target
    // folder.
    if (saved)
        giveSiteDirectory(env);

    // The leading :: picks the free function. Without it the name would find this test slot, which
    // takes no arguments.
    const QString ref = ::objectReference(source, QStringLiteral("song.wav"));
    QCOMPARE(ref, reference == QLatin1String("file://") ? QStringLiteral("file://") + source : reference);
    // Compares two truth values, so it also fails when a saved site's file turns up in the
    // program's private folder by mistake.
    QCOMPARE(QFileInfo::exists(env.path(QStringLiteral("Private/song.wav"))), copiedTo == QLatin1String("Private/song.wav"));
    if (!copiedTo.isEmpty())
        QCOMPARE(TestEnv::readFile(env.path(copiedTo)), QByteArray("RIFF"));
    else
        QVERIFY(!QFileInfo::exists(env.path(QStringLiteral("HTML/Mine/Private/song.wav"))));
    QCOMPARE(site()->pendingCopies(), pending);
    QVERIFY(env.dialogs().messages().isEmpty());
}

// Follows picks whose file names collide. The same file picked again keeps its name, while a
// different file with that name gets a numbered one, so a reference already in a page goes on
// showing the same picture.
void TestImageDialog::repeatedPicksAndSameTitles()
{
    TestEnv env;
    env.openSite();
    const QString first = env.writeFile(QStringLiteral("a/logo.gif"), "first");
    const QString second = env.writeFile(QStringLiteral("b/logo.gif"), "second");

    QCOMPARE(::objectReference(first, QStringLiteral("logo.gif")), QStringLiteral("Private/logo.gif"));
    QCOMPARE(::objectReference(first, QStringLiteral("logo.gif")), QStringLiteral("Private/logo.gif"));
    // The pending list gets an entry per pick, not per file, so a repeated pick leaves a duplicate
    // in it.
    QCOMPARE(site()->pendingCopies(), QStringList({"logo.gif", "logo.gif"}));

    // Another file of the same name replaces nothing: it comes in under a
    // free name, which a later pick of it reuses.
    QCOMPARE(::objectReference(second, QStringLiteral("logo.gif")), QStringLiteral("Private/logo-2.gif"));
    QCOMPARE(TestEnv::readFile(env.path(QStringLiteral("Private/logo.gif"))), QByteArray("first"));
    QCOMPARE(TestEnv::readFile(env.path(QStringLiteral("Private/logo-2.gif"))), QByteArray("second"));
    QCOMPARE(::objectReference(second, QStringLiteral("logo.gif")), QStringLiteral("Private/logo-2.gif"));
    QCOMPARE(site()->pendingCopies(), QStringList({"logo.gif", "logo.gif", "logo-2.gif", "logo-2.gif"}));
    // With several dots in a name the number goes before the first one: logo.tar.gz becomes
    // logo-2.tar.gz, not logo.tar-2.gz.
    const QString third = env.writeFile(QStringLiteral("c/logo.tar.gz"), "third");
    const QString fourth = env.writeFile(QStringLiteral("d/logo.tar.gz"), "fourth");
    QCOMPARE(::objectReference(third, QStringLiteral("logo.tar.gz")), QStringLiteral("Private/logo.tar.gz"));
    QCOMPARE(::objectReference(fourth, QStringLiteral("logo.tar.gz")), QStringLiteral("Private/logo-2.tar.gz"));
}

// Only the last segment of the typed text may become the name of the copy, so folders in it,
// relative or absolute, have no say in where the copy goes.
void TestImageDialog::copyNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain name") << "b.gif" << "b.gif";
    QTest::newRow("parent folder") << "../index.html" << "index.html";
    QTest::newRow("absolute path") << "/etc/passwd" << "passwd";
    QTest::newRow("deep relative") << "a/../../b.gif" << "b.gif";
    // These last three rows leave no usable name after the final slash, so the name of the picked
    // file, a.gif, is expected instead.
    QTest::newRow("dot dot") << ".." << "a.gif";
    QTest::newRow("dot") << "." << "a.gif";
    QTest::newRow("folder only") << "pics/" << "a.gif";
}

void TestImageDialog::copyNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    // The first argument is the picked file and only supplies the fallback name. For
    // "a/../../b.gif" the typed text wins and gives b.gif.
    QCOMPARE(copyName(QStringLiteral("/home/ann/a.gif"), typed), name);
}

// A copy that fails is reported once and kept out of the pending list, yet the caller still gets
// the reference it would have had.
void TestImageDialog::failedCopyIsReportedAndNotPending()
{
    TestEnv env;
    env.openSite();
    // path() only builds the name here and nothing is written to it, so the copy has no source to
    // read.
    const QString missing = env.path(QStringLiteral("nowhere/gone.gif"));

    QCOMPARE(::objectReference(missing, QStringLiteral("gone.gif")), QStringLiteral("Private/gone.gif"));
    QCOMPARE(env.dialogs().messages().size(), 1);
    QVERIFY(env.dialogs().messages().first().contains(missing));
    QCOMPARE(env.dialogs().shown.last().icon, MsgIcon::Exclamation);
    QVERIFY(site()->pendingCopies().isEmpty());

    // Nothing picked at all: no copy is tried, so nothing to report.
    QCOMPARE(::objectReference(QString(), QString()), QStringLiteral("Private/"));
    // Still 1, which is the message from the failed copy above; the empty pick added none.
    QCOMPARE(env.dialogs().messages().size(), 1);
}

// Each row leaves the fields it does not set at their defaults, and an empty field must produce no
// attribute at all.
void TestImageDialog::composeImage_data()
{
    QTest::addColumn<ImageFields>("fields");
    QTest::addColumn<QString>("element");

    ImageFields example;
    example.source = QStringLiteral("logo.gif");
    example.imageAlign = QStringLiteral("LEFT");
    example.alt = QStringLiteral("Our logo");
    // "0" is text and not an empty field, so BORDER="0" has to appear. A test for a number above
    // zero would lose it.
    example.border = QStringLiteral("0");
    example.ismap = true;
    QTest::newRow("copy on, left, alt, border 0, ismap")
        << example << "<IMG SRC=\"Private/logo.gif\" ALIGN=\"LEFT\" ALT=\"Our logo\" BORDER=\"0\" ISMAP>";

    ImageFields centred;
    centred.copyToPrivate = false;
    centred.source = QStringLiteral("/home/ann/pic.gif");
    // CENTER is the one alignment here that is not written as ALIGN: the element is wrapped in a
    // CENTER pair instead.
    centred.imageAlign = QStringLiteral("CENTER");
    QTest::newRow("center wraps, no ALIGN")
        << centred << "<CENTER><IMG SRC=\"file:///home/ann/pic.gif\"></CENTER>";

    ImageFields all;
    all.source = QStringLiteral("big.jpg");
    all.lowSource = QStringLiteral("small.gif");
    all.imageAlign = QStringLiteral("TEXTTOP");
    all.alt = QStringLiteral("A");
    all.vspace = QStringLiteral("1");
    all.hspace = QStringLiteral("2");
    all.border = QStringLiteral("3");
    // Neither a percentage nor a plain "x" is checked or converted; whatever the size fields hold
    // goes between the quotes.
    all.height = QStringLiteral("40%");
    all.width = QStringLiteral("x");
    QTest::newRow("every attribute, in order, values unchanged")
        << all << "<IMG SRC=\"Private/big.jpg\" LOWSRC=\"Private/small.gif\" ALIGN=\"TEXTTOP\" ALT=\"A\""
                  " VSPACE=\"1\" HSPACE=\"2\" BORDER=\"3\" HEIGHT=\"40%\" WIDTH=\"x\">";

    ImageFields low;
    low.copyToPrivate = false;
    low.source = QStringLiteral("/p/big.jpg");
    low.lowSource = QStringLiteral("/p/small.gif");
    QTest::newRow("copy off: both sources as file addresses")
        << low << "<IMG SRC=\"file:///p/big.jpg\" LOWSRC=\"file:///p/small.gif\">";

    ImageFields typed;
    typed.copyToPrivate = false;
    // There is no leading slash here, yet three slashes are expected, so the prefix supplies the
    // third itself. An absolute path such as /p/big.jpg brings its own and must not end up with
    // four.
    typed.source = QStringLiteral("pic.gif");
    QTest::newRow("copy off, typed name gets the prefix") << typed << "<IMG SRC=\"file:///pic.gif\">";

    ImageFields windows;
    windows.copyToPrivate = false;
    windows.source = QStringLiteral("C:\\Media\\pic.gif");
    QTest::newRow("copy off, backslashes kept") << windows << "<IMG SRC=\"file:///C:\\Media\\pic.gif\">";

    // These rows bring their own name, input and expected element and go through the same
    // comparison as the ones above.
    for (const ModernRow<ImageFields> &r : modernImageRows())
        QTest::newRow(r.name) << r.input << r.expected;
}

void TestImageDialog::composeImage()
{
    QFETCH(ImageFields, fields);
    QFETCH(QString, element);
    QCOMPARE(::composeImage(fields), element);
}

// Walks the whole way from two file picks to the inserted element, using mouse and keyboard so
// that the signal connections are tested along with the code behind them.
void TestImageDialog::dialogThroughWidgets()
{
    TestEnv env;
    env.openSite();
    const QString big = env.writeFile(QStringLiteral("pics/big.jpg"), "big");
    const QString small = env.writeFile(QStringLiteral("pics/small.gif"), "small");
    // Queued answers are used up in order: the first picker click gets big.jpg and the second
    // small.gif.
    env.dialogs().pushFile(big);
    env.dialogs().pushFile(small);
    RichTextBox *view = site()->Text1;
    view->setText(QStringLiteral("ab"));
    // A caret between "a" and "b" shows that the element goes in at the caret and not at either
    // end.
    view->setSelStart(1);
    const int undoBefore = site()->current().undoCount;

    bool ran = false;
    // The handler must be in place before run(), which returns only after the dialog has closed. A
    // failed QVERIFY leaves just this lambda, so ran is set last and stays false in that case.
    whenModalShown([&](QWidget *w) {
        auto *dlg = qobject_cast<frmImage *>(w);
        QVERIFY(dlg);
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Image"));
        for (QRadioButton *r : dlg->Option1)
            QVERIFY(!r->isChecked());
        QTest::mouseClick(dlg->findChild<QToolButton *>(QStringLiteral("SSCommand2")), Qt::LeftButton);
        QTest::mouseClick(dlg->findChild<QToolButton *>(QStringLiteral("SSCommand3")), Qt::LeftButton);
        QCOMPARE(dlg->Text1->text(), QStringLiteral("big.jpg"));
        QCOMPARE(dlg->Text2->text(), QStringLiteral("small.gif"));
        QVERIFY(!QFileInfo::exists(env.path(QStringLiteral("Private/big.jpg"))));   // not before OK
        auto *left = dlg->findChild<QRadioButton *>(QStringLiteral("Option1_3"));
        // Clicks near the left edge, on the indicator. A radio button can be wider than its label,
        // and a click in the middle of the empty part would not select it.
        QTest::mouseClick(left, Qt::LeftButton, {}, QPoint(8, left->height() / 2));
        QTest::keyClicks(dlg->findChild<QLineEdit *>(QStringLiteral("Text3")), QStringLiteral("Sea"));
        QTest::keyClicks(dlg->findChild<QLineEdit *>(QStringLiteral("Text6")), QStringLiteral("0"));
        QTest::keyClicks(dlg->findChild<QLineEdit *>(QStringLiteral("Text8")), QStringLiteral("120"));
        dlg->findChild<QCheckBox *>(QStringLiteral("Check2"))->setChecked(true);
        QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        ran = true;
    });
    frmImage::run();
    QVERIFY(ran);

    // HEIGHT, VSPACE and HSPACE were left empty and are missing here. The line break after the
    // element is added on insertion; composeImage() does not return one.
    QCOMPARE(view->text(), QStringLiteral("a<IMG SRC=\"Private/big.jpg\" LOWSRC=\"Private/small.gif\" ALIGN=\"LEFT\""
                                          " ALT=\"Sea\" BORDER=\"0\" WIDTH=\"120\" ISMAP>\r\nb"));
    // The whole element counts as a single undo step.
    QCOMPARE(site()->current().undoCount, undoBefore + 1);
    QCOMPARE(TestEnv::readFile(env.path(QStringLiteral("Private/big.jpg"))), QByteArray("big"));
    QCOMPARE(TestEnv::readFile(env.path(QStringLiteral("Private/small.gif"))), QByteArray("small"));
    QCOMPARE(site()->pendingCopies(), QStringList({"big.jpg", "small.gif"}));

    const QList<ShownDialog> &shown = env.dialogs().shown;
    // Message boxes are recorded in this list too, so a count of two also means that nothing was
    // reported.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].title, QStringLiteral("Insert an Image File ..."));
    QCOMPARE(shown[0].filter, imageFileFilter());
    QCOMPARE(shown[0].flags, 4100);
    QCOMPARE(shown[1].title, QStringLiteral("Insert an Image File ..."));
    QCOMPARE(shown[1].filter, imageFileFilter());
    QCOMPARE(shown[1].flags, 4100);
}

// With copying off, a picked file is referred to where it lies, even when the site has a private
// folder to copy into.
void TestImageDialog::copyOffCentred()
{
    TestEnv env;
    env.openSite();
    program().copyToPrivate = false;
    giveSiteDirectory(env);
    const QString pic = env.writeFile(QStringLiteral("pics/pic.gif"), "gif");
    env.dialogs().pushFile(pic);
    site()->Text1->setText(QString());

    frmImage dlg;
    dlg.SSCommand2_Click();
    // The source box shows the full path here, while with copying on it shows the bare file name.
    QCOMPARE(dlg.Text1->text(), pic);
    dlg.Option1[4]->setChecked(true);
    dlg.cmdOK_Click();

    QCOMPARE(site()->Text1->text(), QStringLiteral("<CENTER><IMG SRC=\"file://") + pic + QStringLiteral("\"></CENTER>\r\n"));
    // Both folders a copy could have gone to are checked, the site's and the program's.
    QVERIFY(QDir(program().workingSite.sitePrivateDir).isEmpty());
    QVERIFY(QDir(program().privateDir).isEmpty());
}

// Uses one dialog throughout: OK without a source, then a cancelled picker, then a typed name. The
// alt text entered at the start has to survive until the last OK.
void TestImageDialog::emptySourceAndCancelledPicker()
{
    TestEnv env;
    env.openSite();
    site()->Text1->setText(QStringLiteral("page"));
    const int undoBefore = site()->current().undoCount;

    frmImage dlg;
    dlg.show();
    dlg.Text3->setText(QStringLiteral("alt only"));
    QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
    // An empty source makes OK do nothing: the dialog stays open and the page and its undo count
    // are unchanged.
    QVERIFY(dlg.isVisible());
    QCOMPARE(site()->Text1->text(), QStringLiteral("page"));
    QCOMPARE(site()->current().undoCount, undoBefore);

    dlg.Text1->setText(QStringLiteral("typed.gif"));
    env.dialogs().pushCancel();
    dlg.SSCommand2_Click();
    QCOMPARE(dlg.Text1->text(), QStringLiteral("typed.gif"));
    // sourcePath belongs to a picked file. It stays empty after a cancel, and that separates a
    // typed name from a pick when OK comes.
    QVERIFY(dlg.sourcePath.isEmpty());

    // A name typed by hand gets the prefix; nothing was picked, so nothing is copied.
    site()->Text1->setSelStart(0);
    QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(site()->Text1->text(), QStringLiteral("<IMG SRC=\"Private/typed.gif\" ALT=\"alt only\">\r\npage"));
    QVERIFY(site()->pendingCopies().isEmpty());
    QVERIFY(env.dialogs().messages().isEmpty());
}

// When run() is given a function, the element goes to that function and the page is left alone.
// Copying the file still happens as usual.
void TestImageDialog::sinkTakesElement()
{
    TestEnv env;
    env.openSite();
    giveSiteDirectory(env);
    const QString pic = env.writeFile(QStringLiteral("pics/cell.gif"), "cell");
    env.dialogs().pushFile(pic);
    // Set by hand, as no table dialog is opened in this test.
    program().tableDialogUp = true;
    site()->Text1->setText(QStringLiteral("page"));
    const int undoBefore = site()->current().undoCount;

    QString delivered;
    whenModalShown([&](QWidget *w) {
        auto *dlg = qobject_cast<frmImage *>(w);
        dlg->SSCommand2_Click();
        dlg->cmdOK_Click();
    });
    frmImage::run([&](const QString &m) { delivered = m; });

    // No line break follows the element here, unlike one inserted into the page.
    QCOMPARE(delivered, QStringLiteral("<IMG SRC=\"Private/cell.gif\">"));
    QCOMPARE(site()->Text1->text(), QStringLiteral("page"));
    QCOMPARE(site()->current().undoCount, undoBefore);
    QCOMPARE(TestEnv::readFile(program().workingSite.sitePrivateDir + QStringLiteral("cell.gif")), QByteArray("cell"));
    QVERIFY(site()->pendingCopies().isEmpty());
}

// The main() made here needs only the class declaration, so the two tests defined after it are run
// as well.
QTEST_MAIN(TestImageDialog)
void TestImageDialog::imagePickersListTodaysFormats()
{
    const QString filter = imageFileFilter();
    // The upper-case name checks that patterns match regardless of case.
    for (const char *name : {"a.gif", "b.jpg", "PHOTO.JPEG", "photo.png", "logo.svg", "pic.webp", "favicon.ico"})
        QVERIFY2(filterShows(filter, 0, QLatin1String(name)), name);
    QVERIFY(!filterShows(filter, 0, QStringLiteral("notes.txt")));
    QVERIFY(filter.startsWith(QStringLiteral("All Image Files (*.gif; *.jpg")));
    QVERIFY(filter.endsWith(QStringLiteral("|All Files (*)|*")));
    // The name has no extension, so only a catch-all such as the closing * can show it.
    QVERIFY(filterShows(filter, -1, QStringLiteral("notes")));
}

void TestImageDialog::alignmentHeadingsStandOverTheirColumns()
{
    TestEnv env;
    env.openSite();
    frmImage dlg;
    dlg.show();
    // Positions are compared below, and the layout has settled only once the window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Matches the group box title as well as the text, so a label with the same word elsewhere in
    // the dialog is not taken by mistake.
    const auto heading = [&](const QString &text) -> QLabel * {
        for (QLabel *l : dlg.findChildren<QLabel *>())
            if (l->text() == text && qobject_cast<QGroupBox *>(l->parentWidget())
                && qobject_cast<QGroupBox *>(l->parentWidget())->title() == QLatin1String("Image alignment"))
                return l;
        return nullptr;
    };
    // Each number is the index in Option1 of the column's top button, so Vertical covers 0 to 2
    // and Horizontal starts at 3.
    const QPair<QString, int> columns[] = {{"Vertical", 0}, {"Horizontal", 3}, {"Other", 6}};
    for (const auto &[text, first] : columns) {
        QLabel *l = heading(text);
        // Stops here when the heading is missing, before the null pointer is used on the next
        // line.
        QVERIFY2(l, qPrintable(text));
        // x() is relative to the parent widget, so the comparison relies on heading and button
        // sharing the group box.
        QCOMPARE(l->x(), dlg.Option1[size_t(first)]->x());
    }
    QCOMPARE(dlg.Option1[0]->text(), QStringLiteral("Top"));
    QCOMPARE(dlg.Option1[3]->text(), QStringLiteral("Left"));
}

#include "tst_dialogs_image.moc"
