/*
 * Checks the program as a desktop user meets it: command line, dialogs, printing, help search,
 * palettes, start-up, the single running copy and the tiling of its windows. Many tests build a
 * TestEnv, take the main window from its start() or from a Startup run, and act through real menu
 * entries. A modal dialog blocks the code that opens it, so a test registers a whenModalShown
 * callback first, lets it copy what it sees into local variables and reject the dialog, and
 * compares after the opening call returns. Results that arrive later in the event loop are awaited
 * with the QTRY macros.
 */
#include "TestHarness.h"

#include "app/HelpWindow.h"
#include "app/Program.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "app/WindowLayout.h"
#include "app/frmAbout.h"
#include "app/frmMDI.h"
#include "dialogs/frmLink.h"
#include "platform/CommonDialog.h"
#include "platform/RichTextBox.h"
#include "platform/Windows.h"
#include "preview/frmHTML.h"
#include "site/frmSite.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QWebEngineView>
#include <QVBoxLayout>
#include <QtTest>
#include <future>

namespace {

// The directory macro is a string literal joined at compile time, so the manual is found whatever
// directory the test runs in.
const QString kManual = QStringLiteral(PAGEWHIRL_SOURCE_DIR "/src/resources/Pagewhirl.hlp");

// Runs the program with arguments and no display; its standard output.
QString runProgram(const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    // Both variables are taken out so the child neither finds an X display nor inherits the
    // platform plugin chosen for the tests; the options have to be answered before any window
    // system is needed.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(PAGEWHIRL_PROGRAM), args);
    // False also when the child could not be started. The marker text then fails the caller's
    // comparison, and exitCode keeps the value it had.
    if (!p.waitForFinished(30000))
        return QStringLiteral("(did not end)");
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// QTest runs the private slots in the order declared here, in one process. The application palette
// and the environment variables are common to them, so a test that changes one has to put it back.
class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    void shortOptionsDoWhatTheLongOnesDo();
    void aboutGivesVersionLicenceAndHome();
    void fileDialogIsTheDesktopsOwnOrRoomy();
    void printingOffersAPreviewFirst();
    void helpSearchFindsAndGoesRound();
    void darkPaletteKeepsToolbarPicturesVisible();
    void modalDialogsCannotBeMaximised();
    void startupMessagesAreNotCoveredByTheSplash();
    void previewFileIsWrittenAfterTheFirstPaint();
    void secondStartHandsItsSiteToTheRunningProgram();
    void tilingFollowsTheMainWindowsFinalSize();
    void laterSiteWindowStandsBesideTheViewer();
    void deferredViewerLoadsWhatWasAskedBeforeItsEngine();
};

void TestDesktop::shortOptionsDoWhatTheLongOnesDo()
{
    // Starts at -1 because runProgram leaves it untouched when the child does not end, so that
    // case cannot pass for exit code 0.
    int rc = -1;
    const QString version = runProgram({QStringLiteral("--version")}, &rc);
    QCOMPARE(rc, 0);
    QCOMPARE(version, QStringLiteral("Pagewhirl " PAGEWHIRL_VERSION " (Build 1022)\n"));
    // Comparing with the whole output of the long option means a change to the text needs no
    // second expected string here.
    QCOMPARE(runProgram({QStringLiteral("-v")}), version);
    const QString help = runProgram({QStringLiteral("--help")}, &rc);
    QCOMPARE(rc, 0);
    QVERIFY(help.startsWith(QLatin1String("Usage: pagewhirl")));
    QCOMPARE(runProgram({QStringLiteral("-h")}), help);
}

void TestDesktop::aboutGivesVersionLicenceAndHome()
{
    frmAbout about;
    QCOMPARE(about.Label2->text(), QStringLiteral("Build 1022"));
    const QString details = about.Label3->text();
    QVERIFY2(details.contains(QStringLiteral("Version " PAGEWHIRL_VERSION)), qPrintable(details));
    QVERIFY(details.contains(QLatin1String(kLicence)));
    QVERIFY(details.contains(QStringLiteral("<a href=\"%1\">").arg(QLatin1String(kProjectHome))));
    // Without this property a QLabel only emits linkActivated on a click and opens nothing itself.
    QVERIFY(about.Label3->openExternalLinks());
}

void TestDesktop::fileDialogIsTheDesktopsOwnOrRoomy()
{
    // Qt's own dialogs answer here, as for a user.
    setDialogBackend(nullptr);
    QTemporaryDir dir;
    // Starts as true so the test fails if the callback never runs or meets something other than a
    // QFileDialog.
    bool nativeRefused = true;
    QSize size;
    QString title;
    whenModalShown([&](QWidget *w) {
        auto *dlg = qobject_cast<QFileDialog *>(w);
        if (dlg) {
            nativeRefused = dlg->testOption(QFileDialog::DontUseNativeDialog);
            size = dlg->size();
            title = dlg->windowTitle();
        }
        // Rejecting ends the dialog's own event loop; showOpen() below returns only after that.
        qobject_cast<QDialog *>(w)->reject();
    });
    CommonDialog &d = commonDialog();
    // commonDialog() hands out a reference to an object used elsewhere too, so its fields go back
    // to their defaults before the ones needed here are set.
    d = CommonDialog();
    d.initDir = dir.path();
    d.dialogTitle = QStringLiteral("Open a Site ...");
    d.filter = QStringLiteral("Sites (*.site; *.sit)|*.site;*.sit");
    // A cancelled dialog is reported as false, which is what the callback's reject() brings about.
    QVERIFY(!d.showOpen());
    QCOMPARE(title, QStringLiteral("Open a Site ..."));
    QVERIFY(!nativeRefused);
    // Qt's own dialog (no desktop dialog under the offscreen platform) opens
    // wide enough for its columns, within the screen.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    // The lower bound gives way on small screens: at 1920x1080 the dialog needs 900x560, at
    // 800x600 it needs 720x540, nine tenths of each side.
    QVERIFY2(size.width() >= qMin(900, screen.width() * 9 / 10) && size.height() >= qMin(560, screen.height() * 9 / 10),
             qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
}

void TestDesktop::printingOffersAPreviewFirst()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    setDialogBackend(nullptr);
    QString shown;
    int pagesPainted = 0;
    whenModalShown([&](QWidget *w) {
        // metaObject() gives the class the object really has, so a plain print dialog opening in
        // place of the preview shows up by name.
        shown = QString::fromLatin1(w->metaObject()->className());
        // The page count is read while the preview is still open, and stays 0 if the dialog or its
        // preview widget is not found.
        if (auto *preview = qobject_cast<QPrintPreviewDialog *>(w))
            if (auto *pages = preview->findChild<QPrintPreviewWidget *>())
                pagesPainted = pages->pageCount();
        qobject_cast<QDialog *>(w)->reject();
    });
    mdi->mnuFilePrintCode->trigger();
    QCOMPARE(shown, QStringLiteral("QPrintPreviewDialog"));
    QVERIFY(pagesPainted > 0);
}

void TestDesktop::helpSearchFindsAndGoesRound()
{
    HelpWindow *help = HelpWindow::showHelp(kManual, HelpWindow::kHelpContents);
    // The box and the label are looked up by object name, so renaming them in the window breaks
    // this test.
    auto *search = help->findChild<QLineEdit *>(QStringLiteral("helpSearch"));
    auto *result = help->findChild<QLabel *>(QStringLiteral("helpSearchResult"));
    QVERIFY(search && result);
    QVERIFY(!search->accessibleName().isEmpty());
    // Keyboard focus goes to widgets of the active window, so the shortcut below has to wait for
    // that.
    QVERIFY(QTest::qWaitForWindowActive(help));

    // Ctrl+F goes to the box; Return finds the next match.
    QTest::keyClick(help, Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(search->hasFocus());
    QTest::keyClicks(search, QStringLiteral("table wizard"));
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(help->browser()->textCursor().selectedText().toLower(), QStringLiteral("table wizard"));
    // After a find the cursor's position is the end of the selected match, so comparing positions
    // tells one match from another.
    const int first = help->browser()->textCursor().position();
    QTest::keyClick(search, Qt::Key_Return);
    const int second = help->browser()->textCursor().position();
    QVERIFY(second > first);
    // Shift+Return goes back to the first match.
    QTest::keyClick(search, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(help->browser()->textCursor().position(), first);
    // Past the last match the search goes round to the first.
    const int matches = int(help->browser()->toPlainText().count(QStringLiteral("table wizard"), Qt::CaseInsensitive));
    QVERIFY(matches >= 2);
    // As many presses as there are matches lead once round. With three matches, starting on the
    // first, they select the second, the third and the first again.
    for (int i = 0; i < matches; ++i)
        QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(help->browser()->textCursor().position(), first);
    // Going round the end is a normal hit and leaves no message.
    QCOMPARE(result->text(), QString());

    // Text that is not there is said so, and the last match stays selected.
    search->clear();
    QTest::keyClicks(search, QStringLiteral("zzqqzz"));
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(result->text(), QStringLiteral("Not found"));
    // A failed search must not move the cursor, or the next Return would start from another place.
    QCOMPARE(help->browser()->textCursor().position(), first);
    help->close();
    // The window may be let go only once the event loop runs, so its disappearance is awaited, not
    // read at once.
    QTRY_VERIFY(!HelpWindow::current());
}

namespace {

// Pixels of an icon drawn at least half opaque and clearly lighter than the
// background they stand on.
int lightPixels(const QIcon &icon, const QColor &background)
{
    // ARGB32 holds colours not multiplied by alpha, so the lightness of a half transparent pixel
    // is that of its ink. The loops use the image's own size, which may differ from 24x24.
    const QImage img = icon.pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Faint edge pixels are left out by the alpha test. On a 0x33 background, lightness
            // 51, a pixel has to be lighter than 131: 0xee (238) counts, 0x80 (128) does not.
            if (c.alpha() > 128 && c.lightness() > background.lightness() + 80)
                ++n;
        }
    return n;
}

} // namespace

void TestDesktop::darkPaletteKeepsToolbarPicturesVisible()
{
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    // The three groups are set alike, so the colours stay dark whether the window is active,
    // inactive or disabled.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(g, QPalette::Window, QColor(0x2a, 0x2a, 0x2a));
        dark.setColor(g, QPalette::Button, QColor(0x33, 0x33, 0x33));
        dark.setColor(g, QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
        dark.setColor(g, QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    }
    // Set before the main window is built, so its toolbars are made under the dark palette.
    QApplication::setPalette(dark);
    TestEnv env;
    frmMDI *mdi = env.start();
    // Bold, Italic, Underline, Align Left; Ordered List, Unordered List.
    const QList<QAction *> buttons {mdi->toolbar1Button(5), mdi->toolbar1Button(6), mdi->toolbar1Button(7),
                                    mdi->toolbar1Button(13), mdi->toolbar2Button(15), mdi->toolbar2Button(16)};
    for (QAction *a : buttons)
        QVERIFY2(lightPixels(a->icon(), dark.color(QPalette::Button)) >= 20, qPrintable(a->text()));
    // Back on the light palette the same icons draw dark ink again.
    QApplication::setPalette(light);
    for (QAction *a : buttons)
        QCOMPARE(lightPixels(a->icon(), QColor(0x33, 0x33, 0x33)), 0);
}

void TestDesktop::modalDialogsCannotBeMaximised()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    QString seen;
    whenModalShown([&](QWidget *w) {
        // Packs the three findings into one string, so a failure shows them together. Fixed means
        // that minimum, maximum and present size are equal; the bool arguments print as 1 or 0.
        seen = QStringLiteral("%1 fixed=%2 max=%3")
                   .arg(w->objectName())
                   .arg(w->minimumSize() == w->maximumSize() && w->size() == w->minimumSize())
                   .arg(bool(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        qobject_cast<QDialog *>(w)->reject();
    });
    mdi->mnuInsertTableTableWizard->trigger();
    QCOMPARE(seen, QStringLiteral("frmTable fixed=1 max=0"));

    // Fixed, it still grows when a label shown later needs more room.
    QDialog dlg;
    auto *layout = new QVBoxLayout(&dlg);
    layout->addWidget(new QLabel(QStringLiteral("Find what:"), &dlg));
    auto *note = new QLabel(QStringLiteral("The text was not found in the page, nor anywhere else at all."), &dlg);
    // A hidden widget takes no room in a layout, so the dialog opens at the size of the short
    // label alone.
    note->hide();
    layout->addWidget(note);
    QSize grown;
    whenModalShown([&](QWidget *w) {
        note->show();
        // Showing the label only posts a layout request; waiting here runs the event loop, which
        // lets the dialog take its new size.
        QTest::qWaitFor([&] { return w->width() >= note->sizeHint().width(); }, 10000);
        grown = w->size();
        qobject_cast<QDialog *>(w)->reject();
    });
    showDialog(&dlg, true);
    QVERIFY(grown.width() >= note->sizeHint().width());
    // After growing, the dialog is fixed again at its larger size.
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());

    // The link dialog's Details and Hide still grow and shrink it.
    int opened = 0;
    int detailed = 0;
    int hidden = 0;
    whenModalShown([&](QWidget *w) {
        auto *link = qobject_cast<frmLink *>(w);
        opened = link->height();
        // click() runs the button's handler before it returns, so each height can be read on the
        // next line without a wait.
        link->cmdDetails->click();
        detailed = link->height();
        link->cmdHide->click();
        hidden = link->height();
        link->reject();
    });
    mdi->mnuInsertHypertextLink->trigger();
    // The details have to add at least 113 pixels: a dialog that opened 200 high must reach 313.
    // Hide then has to give back exactly that growth.
    QVERIFY2(detailed >= opened + 113, qPrintable(QStringLiteral("%1 -> %2").arg(opened).arg(detailed)));
    QCOMPARE(hidden, opened);
}

void TestDesktop::startupMessagesAreNotCoveredByTheSplash()
{
    TestEnv env;
    setDialogBackend(nullptr);
    QString seen;
    whenModalShown([&](QWidget *w) {
        bool splashShown = false;
        // The splash is looked for among the top-level windows by its type. One that exists but is
        // hidden does not count, as it covers nothing.
        for (QWidget *top : QApplication::topLevelWidgets())
            splashShown |= qobject_cast<frmAbout *>(top) && top->isVisible();
        seen = QStringLiteral("%1 splash=%2").arg(QString::fromLatin1(w->metaObject()->className())).arg(splashShown);
        qobject_cast<QDialog *>(w)->reject();
    });
    // A site file that cannot be opened is said so while the program starts.
    Startup startup;
    // The message box opens inside run(), so seen is already filled when it returns, and the main
    // window must still come up afterwards.
    frmMDI *mdi = startup.run({env.path(QStringLiteral("WebSites/Missing.site"))});
    QCOMPARE(seen, QStringLiteral("QMessageBox splash=0"));
    QVERIFY(mdi->isVisible());
}

namespace {

// Whether the preview file was on disk when a code view first painted.
class FirstCodePaint : public QObject
{
public:
    bool painted = false;
    bool previewExisted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // An application-wide filter sees the events of every widget. A code view paints through a
        // child of the RichTextBox, hence the look at the parent, and a paint before a site is
        // active is passed over.
        if (!painted && event->type() == QEvent::Paint && watched->parent()
            && qobject_cast<RichTextBox *>(watched->parent()) && program().activeSite) {
            // Latched at the first match, so later paints cannot overwrite the answer. The filter
            // runs before the widget handles the event, so the file is looked for just before the
            // paint.
            painted = true;
            previewExisted = QFileInfo::exists(program().previewFile);
        }
        // Passes the event on; returning true would swallow the paint.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void TestDesktop::previewFileIsWrittenAfterTheFirstPaint()
{
    TestEnv env;
    FirstCodePaint watch;
    // Installed before run(), since the first paint may already happen inside it.
    qApp->installEventFilter(&watch);
    Startup startup;
    frmMDI *mdi = startup.run({});
    QTRY_VERIFY(watch.painted);
    qApp->removeEventFilter(&watch);
    // Nothing reads it before the viewer's engine starts, after that paint.
    QVERIFY(!watch.previewExisted);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(program().previewFile), 20000);
    QFile written(program().previewFile);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Looks into the file as well, since one that merely exists could still be empty.
    QVERIFY(written.readAll().contains("<BODY>"));
    QVERIFY(mdi->isVisible());
}

void TestDesktop::secondStartHandsItsSiteToTheRunningProgram()
{
    QTemporaryDir runtime;
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    // Set before any server name is asked for, because the names lie under this directory. The
    // temporary one keeps the test apart from a program the user has running.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    const QString home = QStringLiteral("/tmp/pw-home-a");
    // The name is the user's and the application directory's alone.
    QCOMPARE(SingleInstance::serverName(home), SingleInstance::serverName(home + QLatin1Char('/')));
    QVERIFY(SingleInstance::serverName(home) != SingleInstance::serverName(QStringLiteral("/tmp/pw-home-b")));
    QVERIFY(SingleInstance::serverName(home).startsWith(runtime.path() + QLatin1Char('/')));

    SingleInstance first(home);
    // Nobody runs yet: the start goes on by itself.
    QCOMPARE(first.handOver(QStringLiteral("/s/Shop.site"), 2000), SingleInstance::HandOver::NoProgram);
    QVERIFY(first.listen());
    // The spy has to be in place before the first hand-over, or its signal would go uncounted.
    QSignalSpy handed(&first, &SingleInstance::siteFileHandedOver);

    // A later start for the same directory hands its site over (from another
    // thread, as it is another process, so the running one can answer).
    const QString site = QStringLiteral("/home/ann/My Sites/Shop, new.site");
    auto later = std::async(std::launch::async,
                            [&] { return SingleInstance(home).handOver(site) == SingleInstance::HandOver::Done; });
    // QTRY keeps this thread's event loop running, and there the first instance answers. Calling
    // handOver() here directly would block the very thread that has to reply.
    QTRY_COMPARE(handed.size(), 1);
    QCOMPARE(handed.at(0).at(0).toString(), site);
    // A zero wait only polls, so the loop goes on between looks; get() is called when it can no
    // longer block.
    QTRY_VERIFY(later.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    QVERIFY(later.get());
    // A start with no site file only asks for the window.
    auto bare = std::async(std::launch::async,
                           [&] { return SingleInstance(home).handOver(QString()) == SingleInstance::HandOver::Done; });
    QTRY_COMPARE(handed.size(), 2);
    QCOMPARE(handed.at(1).at(0).toString(), QString());
    QVERIFY(bare.get());
    // Another application directory never reaches this program.
    auto other = std::async(std::launch::async,
                            [&] { return SingleInstance(QStringLiteral("/tmp/pw-home-b")).handOver(site, 1000); });
    QTRY_VERIFY(other.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    QCOMPARE(other.get(), SingleInstance::HandOver::NoProgram);
    QCOMPARE(handed.size(), 2);

    // A program that takes the connection but never answers (busy) is no
    // hand-over: the later start goes on alone and leaves the name alone.
    const QString busyHome = QStringLiteral("/tmp/pw-home-busy");
    // A bare QLocalServer accepts the connection but sends nothing back, which is how a busy
    // program looks from outside.
    QLocalServer busy;
    QVERIFY(busy.listen(SingleInstance::serverName(busyHome)));
    auto unanswered = std::async(std::launch::async, [&] { return SingleInstance(busyHome).handOver(site, 300); });
    QTRY_VERIFY(unanswered.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    // NoAnswer differs from NoProgram: somebody holds the name, so it may not be taken over.
    QCOMPARE(unanswered.get(), SingleInstance::HandOver::NoAnswer);
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

void TestDesktop::tilingFollowsTheMainWindowsFinalSize()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    mdi->setGeometry(0, 0, 1000, 760);
    TilingKeeper keeper(mdi->mdiArea(), [mdi] { mdi->tileVertically(); });
    keeper.tileNow();
    // A window manager maximises the window after it was shown and tiled:
    // the area shrinks, and the tiled windows still fit it.
    mdi->resize(980, 700);
    // True when each visible window ends exactly at the bottom of the area and lies wholly inside
    // it; hidden ones are skipped.
    auto fits = [mdi] {
        const QRect area = mdi->mdiArea()->viewport()->rect();
        for (QMdiSubWindow *sub : mdi->mdiArea()->subWindowList())
            if (sub->isVisible() && (sub->geometry().bottom() != area.bottom() || !area.contains(sub->geometry())))
                return false;
        return true;
    };
    QTRY_VERIFY(fits());
    // Once the user moves a window, its place is left alone.
    QMdiSubWindow *site = mdi->mdiArea()->subWindowList().constLast();
    // Moved directly by geometry, as a user's drag would leave it, away from its tiled place.
    site->setGeometry(40, 40, 300, 200);
    mdi->resize(900, 650);
    // Waits until the area has taken the new size; comparing earlier would prove nothing, as no
    // tiling would have been due yet.
    QTRY_VERIFY(mdi->mdiArea()->viewport()->width() <= 900);
    QCOMPARE(site->geometry(), QRect(40, 40, 300, 200));
}

void TestDesktop::laterSiteWindowStandsBesideTheViewer()
{
    // An odd width is halved downwards: 1001 / 2 = 500, so the window starts at 500 and takes the
    // remaining 501 pixels. Without the split, as in the next line, it gets the whole area.
    QCOMPARE(siteWindowPlace(QRect(0, 0, 1001, 700), true), QRect(500, 0, 501, 700));
    QCOMPARE(siteWindowPlace(QRect(0, 0, 1000, 700), false), QRect(0, 0, 1000, 700));

    TestEnv env;
    frmMDI *mdi = env.start();
    mdi->setGeometry(0, 0, 1000, 760);
    mdi->tileVertically();
    mdi->mnuFileNewSite->trigger();
    QMdiSubWindow *later = mdi->mdiArea()->activeSubWindow();
    QVERIFY(qobject_cast<frmSite *>(later->widget()));
    // Read after the new window has opened, so both comparisons use the area as it now is.
    const QRect area = mdi->mdiArea()->viewport()->rect();
    QCOMPARE(later->geometry(), siteWindowPlace(area, true));
    QVERIFY(!later->geometry().intersects(mdi->viewerSubWindow()->geometry()));
}

void TestDesktop::deferredViewerLoadsWhatWasAskedBeforeItsEngine()
{
    TestEnv env;
    const QString file = env.writeFile(QStringLiteral("PWtmp.html"), "<html><body>Early page</body></html>");
    // The second argument puts off the web engine, which is then made only by createEngine().
    frmHTML viewer(nullptr, true);
    viewer.resize(400, 300);
    viewer.show();
    QVERIFY(!viewer.engineCreated());
    // The request comes before there is an engine to load it; the viewer has to remember the file
    // and must not start the engine for it.
    viewer.updateHTMLControl(file);
    QVERIFY(!viewer.engineCreated());
    viewer.createEngine();
    QVERIFY(viewer.engineCreated());
    // The load finishes through the event loop, which has not run since createEngine(), so a spy
    // made here is in time.
    QSignalSpy loaded(viewer.WebBrowser1, &QWebEngineView::loadFinished);
    QTRY_VERIFY_WITH_TIMEOUT(loaded.size() >= 1, 20000);
    QString shown;
    // The text is delivered later through the callback, so shown is polled below and not read at
    // once.
    viewer.WebBrowser1->page()->toPlainText([&](const QString &text) { shown = text; });
    QTRY_COMPARE_WITH_TIMEOUT(shown, QStringLiteral("Early page"), 20000);
    // The viewer got its size before the engine existed, so the web view has to take that size
    // over when it is made.
    QCOMPARE(viewer.WebBrowser1->geometry(), viewer.rect());
}

// Creates the application object and runs the slots. The moc file is included because a Q_OBJECT
// class stands in this source file and not in a header.
QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
