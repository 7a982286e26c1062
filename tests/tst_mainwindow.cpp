/*
 * Checks the main window by what it shows and does: menu captions and shortcuts, toolbar buttons,
 * view switches, window arrangements, printing, help, the About window and the status bar. Each
 * test starts from a fresh TestEnv, triggers the window's own actions, and compares the widgets or
 * the list of dialogs that the environment recorded. Common dialogs and messages are answered from
 * a queue filled beforehand, whereas real modal windows are dismissed by a timer object that has
 * to exist before the command runs. Large tables of names, positions and texts feed the
 * data-driven tests, so a changed menu or toolbar has to be changed in those tables too. Layout,
 * focus and the destruction of windows may lag behind a command, and are polled for.
 */
#include "TestHarness.h"

#include "app/HelpWindow.h"
#include "app/Program.h"
#include "app/frmAbout.h"
#include "app/frmMDI.h"
#include "platform/RichTextBox.h"
#include "site/frmSite.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QTextBrowser>
#include <QToolBar>
#include <QtTest>

namespace {

// Closes every modal window that comes up while it lives, noting its name.
class ModalCloser
{
public:
    // A modal window blocks the command that opened it but runs an event loop of its own. The
    // timer fires inside that loop, which lets the window be closed while trigger() has not
    // returned.
    ModalCloser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                shown << QString::fromLatin1(w->metaObject()->className());
                // Rejecting answers a dialog as Cancel does. A window still up at the next tick, 5
                // ms later, is noted and closed again.
                if (auto *dlg = qobject_cast<QDialog *>(w))
                    dlg->reject();
                else
                    w->close();
            }
        });
        m_timer.start(5);
    }
    // Class names in the order in which the windows were met; tests read it after the command has
    // returned.
    QStringList shown;

private:
    QTimer m_timer;
};

// What a command left behind: page text, tabs, and the dialogs it showed.
QString outcome(TestEnv &env, const ModalCloser &closer)
{
    // Puts the state in one string, so that two runs can be compared at once and a difference is
    // readable in the failure. Without a site the text is empty and the tab count is -1, which
    // differs from a site that has no tabs.
    frmSite *site = program().activeSite;
    QStringList dialogs;
    // The environment's recorded dialogs and the modal windows met by the closer are separate
    // lists, and both go into the result.
    for (const ShownDialog &d : env.dialogs().shown)
        dialogs << d.kind + QLatin1Char(':') + d.title;
    return QStringLiteral("text=%1|tabs=%2|windows=%3|dialogs=%4|modal=%5")
        .arg(site ? site->Text1->text() : QString())
        .arg(site ? site->Tab1->count() : -1)
        .arg(program().mainWindow->mdiArea()->subWindowList().size())
        .arg(dialogs.join(QLatin1Char(',')), closer.shown.join(QLatin1Char(',')));
}

QString captionsOf(QMenu *menu)
{
    // Writes a menu as one line: "-" for a separator, ">" before a submenu and "(hidden)" after an
    // invisible entry. A hidden separator thus reads "-(hidden)", and a hidden entry without a
    // caption just "(hidden)".
    QStringList out;
    for (QAction *a : menu->actions()) {
        QString item = a->isSeparator() ? QStringLiteral("-") : a->text();
        if (a->menu())
            item = QStringLiteral(">") + item;
        if (!a->isVisible())
            item += QStringLiteral("(hidden)");
        out << item;
    }
    return out.join(QLatin1Char('|'));
}

QString pdfText(const QString &pdf)
{
    QProcess p;
    // The last argument makes the program write to its standard output, and -layout keeps the
    // words of a line together. A program that does not start or takes over 20 seconds gives an
    // empty text.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(20000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Points at the manual in the source tree, so the help tests do not depend on a copy in the test's
// own folder.
const QString kManual = QStringLiteral(PAGEWHIRL_SOURCE_DIR "/src/resources/Pagewhirl.hlp");

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void menuEntries_data();
    void menuEntries();
    void menuLayout();
    void toolbarButtons_data();
    void toolbarButtons();
    void toolbarButtonRunsTheMenuCommand_data();
    void toolbarButtonRunsTheMenuCommand();
    void focusBackToTheCodeViewAfterEveryButton();
    void toolbarsShowPicturesOnly();
    void viewSwitches_data();
    void viewSwitches();
    void arrangements();
    void arrangeIconsLinesUpMinimisedWindows();
    void windowMenuListsTheChildWindows();
    void printing_data();
    void printing();
    void printCancelledPrintsNothing();
    void printFailureIsReported();
    void helpContentsAsksForTheManual();
    void helpWindowOpensAtTheContents();
    void helpWindowFallsBackToTheBuiltInManual();
    void manualDescribesEveryMenuEntry();
    void aboutWindow();
    void statusBarPanels();
    void lockKeysLightTheirPanels();
};

void TestMainWindow::menuEntries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("checked");

    // One expected menu entry. The caption keeps its "&" for the access key, and an empty key
    // means that the entry has no shortcut.
    struct Row { const char *name; const char *caption; const char *key; bool visible; bool checked; };
    // The first column is the object name that the test searches for and must match letter for
    // letter, odd spellings included. Entries that are normally out of sight are listed too, with
    // visible set to false.
    const Row rows[] = {
        {"mnuFileNewSite", "&New Site", "Ctrl+N", true, false},
        {"mnuFileOpenSite", "&Open Site ...", "Ctrl+O", true, false},
        {"mnuFileClose", "&Close", "", true, false},
        {"mnuFileSavePage", "&Save Page", "Ctrl+S", true, false},
        {"mnuFileSavePageAs", "Save Page &As ...", "", true, false},
        {"mnuFileSaveSite", "Sa&ve Site", "", true, false},
        {"mnuFileSaveSiteAs", "Sav&e Site As ...", "", false, false},
        {"mnuFileNewPage", "New &Page", "Ctrl+P", true, false},
        {"mnuFileNewFramedPage", "New &Framed Page", "", true, false},
        {"mnuFileAddPage", "Add Pa&ge", "", true, false},
        {"mnuFileOpenPage", "&Open Page...", "Ctrl+Shift+O", true, false},
        {"mnuFileClosePage", "&Close Page", "Ctrl+W", true, false},
        {"mnuFilePrintCode", "Print &HTML Code ...", "", true, false},
        {"mnuFilePrintViewer", "Print Viewer Contents ...", "", false, false},
        {"recentFile0", "", "", false, false},
        {"recentFile3", "", "", false, false},
        {"mnuFileExit", "E&xit", "", true, false},
        {"mnuEditUndo", "&Undo", "Ctrl+Z", true, false},
        {"mnuEditRedo", "&Redo", "Ctrl+Y", true, false},
        {"mnuEditCut", "Cu&t", "Ctrl+X", true, false},
        {"mnuEditCopy", "&Copy", "Ctrl+C", true, false},
        {"mnuEditPaste", "&Paste", "Ctrl+V", true, false},
        {"mnuEditFind", "&Find And Replace ...", "Ctrl+F", true, false},
        {"mnuEditColorCode", "Color HTML Co&de", "Ctrl+D", true, false},
        {"mnuInsertComment", "Comment &Out Region", "", true, false},
        {"mnuEditSelectAll", "&Select All", "", true, false},
        {"mnuViewHTMLViewer", "&HTMLViewer", "", true, true},
        {"mnuViewFormattingToolbar", "&Formatting Toolbar", "", true, true},
        {"mnuViewHTMLToolbar", "H&TML Toolbar", "", true, true},
        {"mnuViewStatusBar", "&Status Bar", "", true, true},
        {"mnuViewRefresh", "&Refresh Viewer", "Ctrl+R", true, false},
        {"mnuViewInBrowser", "View in &Browser", "F12", true, false},
        {"mnuInsertHypertextLink", "H&ypertext Link ...", "F5", true, false},
        {"mnuInsertMulitediaObjectsImage", "&Image ...", "Ctrl+I", true, false},
        {"mnuInsertMulitediaObjectsAudio", "&Audio ...", "", true, false},
        {"mnuInsertMulitediaObjectsVideo", "&Video ...", "", true, false},
        {"mnuInsertMulitediaObjectsShockwave", "&Shockwave ...", "Ctrl+K", true, false},
        {"mnuInsertTableTableWizard", "&Table Wizard ...", "Ctrl+T", true, false},
        {"mnuInsertTableRow", "&Row", "", true, false},
        {"mnuInsertTableColoumn", "&Column", "", true, false},
        {"mnuInsertFormDefinition", "&Definition", "", true, false},
        {"mnuInsertFormObject", "&Object", "Ctrl+E", true, false},
        {"mnuInsertListListItem", "List &Item", "", true, false},
        {"mnuInsertListOrderedList", "&Ordered List ...", "Ctrl+L", true, false},
        {"mnuInsertListUnorderedList", "&Unordered List ...", "", true, false},
        {"mnuInsertListDefinitionList", "&Image List ...", "", true, false},
        {"mnuInsertHeadingH1", "H&1", "", true, false},
        {"mnuInsertHeadingH2", "H&2", "", true, false},
        {"mnuInsertHeadingH3", "H&3", "", true, false},
        {"mnuInsertHeadingH4", "H&4", "", true, false},
        {"mnuInsertHeadingH5", "H&5", "", true, false},
        {"mnuInsertHeadingH6", "H&6", "", true, false},
        {"mnuInsertMarquee", "Mar&quee ...", "", true, false},
        {"mnuHorizontalLine", "Horizont&al Line", "Ctrl+H", true, false},
        {"mnuInsertActiveXControl", "Active&X Control ...", "", true, false},
        {"mnuInsertJavaApplet", "&Java Applet ...", "Ctrl+J", true, false},
        {"mnuInsertScript", "Scri&pt ...", "", true, false},
        {"mnuInsertLayoutControl", "Layout &Control ...", "", true, false},
        {"mnuInsertHTMLTags", "HTML Ta&gs ...", "Ctrl+G", true, false},
        {"mnuInsertSpecialCharacters", "&Special Characters ...", "", true, false},
        {"mnuEmbeddedObject", "Em&bed Object ...", "Ctrl+M", true, false},
        {"mnuInsertImportTextFile", "I&mport Text File ...", "", true, false},
        {"mnuSetDocumentTitle", "&Document Title ...", "", true, false},
        {"mnuSetPageHTMLProperties", "&Page Properties ...", "", true, false},
        {"mnuSetFontColor", "&Text Color ...", "", true, false},
        {"mnuSetBackgrodSound", "&Background Sound ...", "", true, false},
        {"mnuWindowAutoRefresh", "Auto &Refresh", "", true, true},
        {"mnuWindowAutoLineBreak", "Auto &Line-break", "", true, false},
        {"mnuWindowAutoCodeColoring", "&Color Syntax Highlighting", "", true, true},
        {"mnuSetOptions", "&Options ...", "", true, false},
        {"mnuWindowCascade", "&Cascade", "", true, false},
        {"mnuWindowTileV", "Tile &Vertically", "", true, false},
        {"mnuWindowTileH", "Tile &Horizontally", "", true, false},
        {"mnuWindowArrangeIcons", "Arrange &Icons", "", true, false},
        {"mnuWindowFirstSeparator", "", "", false, false},
        {"mnuWindowCloseAll", "Close &All", "", false, false},
        {"mnuHelpContents", "&Contents ...", "F1", true, false},
        {"mnuHelpFeedback", "&Feedback ...", "", false, false},
        {"mnuHelpAbout", "About &Pagewhirl ...", "", true, false},
    };
    for (const Row &r : rows)
        QTest::newRow(r.name) << QString::fromLatin1(r.name) << QString::fromLatin1(r.caption)
                              << QString::fromLatin1(r.key) << r.visible << r.checked;
}

void TestMainWindow::menuEntries()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, key);
    QFETCH(bool, visible);
    QFETCH(bool, checked);

    TestEnv env;
    frmMDI *mdi = env.start();
    // Searches all descendants of the window by object name. A name that no action bears gives
    // null, and the message then names the missing entry.
    auto *a = mdi->findChild<QAction *>(name);
    QVERIFY2(a, qPrintable(name));
    QCOMPARE(a->text(), caption);
    // The portable form does not change with the platform or the language, so the table can hold
    // plain text such as "Ctrl+Shift+O".
    QCOMPARE(a->shortcut().toString(QKeySequence::PortableText), key);
    QCOMPARE(a->isVisible(), visible);
    QCOMPARE(a->isChecked(), checked);
    // The edit commands that need a change, a selection or a clipboard
    // have their own test.
    static const QStringList waiting = {"mnuEditUndo", "mnuEditRedo", "mnuEditCut", "mnuEditCopy", "mnuEditPaste"};
    if (visible && !waiting.contains(name))
        QVERIFY(a->isEnabled());
}

void TestMainWindow::menuLayout()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    QStringList bar;
    for (QAction *a : mdi->menuBar()->actions())
        bar << a->text();
    QCOMPARE(bar.join(QLatin1Char('|')), QStringLiteral("&File|&Edit|&View|&Insert|&Set|&Window|&Help"));

    // The four "(hidden)" items in a row are the slots for recent files, which have neither a
    // caption nor visibility at the start.
    QCOMPARE(captionsOf(mdi->mnuFile),
             QStringLiteral("&New Site|&Open Site ...|&Close|-|&Save Page|Save Page &As ...|Sa&ve Site|"
                            "Sav&e Site As ...(hidden)|P&ublish Site...|-|New &Page|New &Framed Page|Add Pa&ge|"
                            "&Open Page...|&Close Page|-|Print &HTML Code ...|Print Viewer Contents ...(hidden)|-|"
                            "(hidden)|(hidden)|(hidden)|(hidden)|-|E&xit"));
    QCOMPARE(captionsOf(mdi->mnuEdit),
             QStringLiteral("&Undo|&Redo|-|Cu&t|&Copy|&Paste|-|&Find And Replace ...|Find &Next|Find &Previous|Color HTML Co&de|"
                            "Comment &Out Region|-|&Go to Line...|Go to &Matching Tag|-|&Select All"));
    QCOMPARE(captionsOf(mdi->mnuView),
             QStringLiteral("&HTMLViewer|-|&Formatting Toolbar|H&TML Toolbar|&Status Bar|-|&Line Numbers|&Word Wrap|-|&Refresh Viewer|"
                            "Follow &Caret|View in &Browser"));
    // Kept in a variable because the beginning alone is compared; the whole line is printed if
    // that fails.
    const QString insert = captionsOf(mdi->mnuInsert);
    QVERIFY2(insert.startsWith(QStringLiteral("H&ypertext Link ...|-|>Multime&dia object|>&Table|>&Form|>&List|"
                                              ">&Header|Mar&quee ...|Horizont&al Line|-|Active&X Control ...|"
                                              "&Java Applet ...|Scri&pt ...|Layout &Control ...|-|HTML Ta&gs ...|"
                                              "&Special Characters ...|Em&bed Object ...|I&mport Text File ...")),
             qPrintable(insert));
    QCOMPARE(captionsOf(mdi->mnuInsertMultimediaObjects), QStringLiteral("&Image ...|&Audio ...|&Video ...|&Shockwave ..."));
    QCOMPARE(captionsOf(mdi->mnuInsertTable), QStringLiteral("&Table Wizard ...|&Row|&Column"));
    QCOMPARE(captionsOf(mdi->mnuInsertForm), QStringLiteral("&Definition|&Object"));
    QCOMPARE(captionsOf(mdi->mnuInsertList),
             QStringLiteral("List &Item|&Ordered List ...|&Unordered List ...|&Image List ..."));
    QCOMPARE(captionsOf(mdi->mnuInsertHeader), QStringLiteral("H&1|H&2|H&3|H&4|H&5|H&6"));
    QCOMPARE(captionsOf(mdi->mnuSet),
             QStringLiteral("&Document Title ...|&Page Properties ...|&Text Color ...|&Background Sound ...|-|"
                            "Auto &Refresh|Auto &Line-break|&Color Syntax Highlighting|-|&Options ...|-|"
                            "Chec&k Page|Check &Site|Ne&xt Problem|Pre&vious Problem"));
    // Sent by hand, as opening the menu would do, so that the window list is filled without a
    // popup on the screen. The list follows the fixed entries, hence the comparison of the start
    // alone.
    emit mdi->mnuWindow->aboutToShow();
    QVERIFY(captionsOf(mdi->mnuWindow)
                .startsWith(QStringLiteral("&Cascade|Tile &Vertically|Tile &Horizontally|Arrange &Icons|"
                                           "-(hidden)|Close &All(hidden)|-|")));
    QCOMPARE(captionsOf(mdi->mnuHelp), QStringLiteral("&Contents ...|&Feedback ...(hidden)|-|About &Pagewhirl ..."));
}

void TestMainWindow::toolbarButtons_data()
{
    QTest::addColumn<int>("toolbar");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("tip");   // empty for a separator

    // The position in the list plus one is the number of the button, and separators take a number
    // as well. Cut is the ninth item and so button 9, as in the test that pairs buttons with menu
    // entries.
    const QStringList first = {"New Page", "Add Page", "Save Page", "", "Bold", "Italic", "Underline", "",
                               "Cut", "Copy", "Paste", "", "Align Left", "Align Center", "Align Right", "",
                               "Align Top", "Align Middle", "Align Bottom", "", "Undo", "Redo", "",
                               "Refresh Viewer", "Insert Line Break"};
    const QStringList second = {"New Framed Page", "", "Hypertext Link (Anchor)", "", "Image", "Audio", "",
                                "Table", "Row", "Column", "", "Form Definition", "Form Object", "",
                                "Ordered List", "Unordered List", "", "Horizontal Line"};
    for (int i = 0; i < first.size(); ++i)
        QTest::addRow("Toolbar1 %d %s", i + 1, qPrintable(first.at(i).isEmpty() ? "separator" : first.at(i)))
            << 1 << i + 1 << first.at(i);
    for (int i = 0; i < second.size(); ++i)
        QTest::addRow("Toolbar2 %d %s", i + 1, qPrintable(second.at(i).isEmpty() ? "separator" : second.at(i)))
            << 2 << i + 1 << second.at(i);
    // Asks for the number one past the end, where there must be no button. Together with the rows
    // above, this fixes the length of each toolbar.
    QTest::newRow("Toolbar1 has 25") << 1 << 26 << "none";
    QTest::newRow("Toolbar2 has 18") << 2 << 19 << "none";
}

void TestMainWindow::toolbarButtons()
{
    QFETCH(int, toolbar);
    QFETCH(int, index);
    QFETCH(QString, tip);

    TestEnv env;
    frmMDI *mdi = env.start();
    QAction *a = toolbar == 1 ? mdi->toolbar1Button(index) : mdi->toolbar2Button(index);
    // The row for a number past the end expects null and stops here, before the pointer is used.
    if (tip == QLatin1String("none")) {
        QVERIFY(!a);
        return;
    }
    QVERIFY(a);
    // An empty tip stands for a separator, which has no picture to check.
    QCOMPARE(a->isSeparator(), tip.isEmpty());
    if (tip.isEmpty())
        return;
    QCOMPARE(a->toolTip(), tip);
    QVERIFY(!a->icon().isNull());
    // Draws the icon at 24 by 24, since an icon object can exist without a usable picture behind
    // it.
    const QImage picture = a->icon().pixmap(QSize(24, 24)).toImage();
    QVERIFY(!picture.isNull());
    // Something is drawn: not every pixel is the same.
    bool drawn = false;
    // Compares with the top left pixel and stops at the first that differs. A picture of a single
    // colour, or a wholly transparent one, fails.
    for (int y = 0; y < picture.height() && !drawn; ++y)
        for (int x = 0; x < picture.width() && !drawn; ++x)
            drawn = picture.pixel(x, y) != picture.pixel(0, 0);
    QVERIFY(drawn);
}

// A button and its menu entry leave the same page, tabs, windows and
// dialogs behind, dialogs being answered Cancel.
void TestMainWindow::toolbarButtonRunsTheMenuCommand_data()
{
    QTest::addColumn<int>("toolbar");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("entry");

    // Pairs the number of a button with the object name of its menu entry. Numbers include the
    // separators, so on the first toolbar Undo is 21 and Redo 22.
    const std::pair<int, const char *> first[] = {
        {1, "mnuFileNewPage"}, {2, "mnuFileAddPage"}, {3, "mnuFileSavePage"}, {9, "mnuEditCut"},
        {10, "mnuEditCopy"}, {11, "mnuEditPaste"}, {21, "mnuEditUndo"}, {22, "mnuEditRedo"},
        {24, "mnuViewRefresh"}};
    const std::pair<int, const char *> second[] = {
        {1, "mnuFileNewFramedPage"}, {3, "mnuInsertHypertextLink"}, {5, "mnuInsertMulitediaObjectsImage"},
        {6, "mnuInsertMulitediaObjectsAudio"}, {8, "mnuInsertTableTableWizard"}, {9, "mnuInsertTableRow"},
        {10, "mnuInsertTableColoumn"}, {12, "mnuInsertFormDefinition"}, {13, "mnuInsertFormObject"},
        {15, "mnuInsertListOrderedList"}, {16, "mnuInsertListUnorderedList"}, {18, "mnuHorizontalLine"}};
    for (const auto &[i, name] : first)
        QTest::addRow("Toolbar1 %d, %s", i, name) << 1 << i << QString::fromLatin1(name);
    for (const auto &[i, name] : second)
        QTest::addRow("Toolbar2 %d, %s", i, name) << 2 << i << QString::fromLatin1(name);
}

void TestMainWindow::toolbarButtonRunsTheMenuCommand()
{
    QFETCH(int, toolbar);
    QFETCH(int, index);
    QFETCH(QString, entry);

    QString results[2];
    // Run 0 triggers the menu entry and run 1 the button, each in an environment of its own.
    // Sharing one would let the second run start from what the first had changed.
    for (int run = 0; run < 2; ++run) {
        TestEnv env;
        frmMDI *mdi = env.start();
        // In this text position 3 with length 3 is "one". The lines below replace it by "ONE" and
        // select that again, so Cut and Copy have something to work on.
        frmSite *site = activePageWith(QStringLiteral("<P>one two</P>"), 3, 3);
        // A change to undo and the clipboard holding something to paste.
        site->snapShot();
        site->Text1->setSelText(QStringLiteral("ONE"));
        site->Text1->setSelStart(3);
        site->Text1->setSelLength(3);
        QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
        // Has to be alive before the trigger, because a command that opens a modal window does not
        // return until that window is gone.
        ModalCloser closer;
        QAction *command = run == 0 ? mdi->findChild<QAction *>(entry)
                                    : (toolbar == 1 ? mdi->toolbar1Button(index) : mdi->toolbar2Button(index));
        QVERIFY(command);
        command->trigger();
        // Collected while the environment and the site still exist; both are gone at the end of
        // the round.
        results[run] = outcome(env, closer);
    }
    QCOMPARE(results[1], results[0]);
}

void TestMainWindow::focusBackToTheCodeViewAfterEveryButton()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    // A focus widget exists only in an active window, so the checks below would fail before the
    // window has been activated.
    QVERIFY(QTest::qWaitForWindowActive(mdi));
    ModalCloser closer;
    // Something to undo and to paste, so those buttons can act.
    program().activeSite->snapShot();
    // Set before the loop, so Paste can act when its turn comes.
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    for (int bar = 1; bar <= 2; ++bar) {
        // Runs without a fixed limit and ends at the first number that has no button, so buttons
        // added later are covered too.
        for (int i = 1;; ++i) {
            QAction *a = bar == 1 ? mdi->toolbar1Button(i) : mdi->toolbar2Button(i);
            if (!a)
                break;
            if (a->isSeparator())
                continue;
            // A selection for Cut and Copy.
            program().activeSite->Text1->setSelStart(0);
            // Selected afresh in each round, since the button before may have changed the text or
            // the selection.
            program().activeSite->Text1->setSelLength(3);
            // Redo has nothing to bring back here, so it cannot act.
            if (!a->isEnabled() && a->toolTip() == QLatin1String("Redo"))
                continue;
            // Moves the focus away first and confirms it. Otherwise the code view might simply
            // have kept the focus, and the last check of the round would prove nothing.
            mdi->cmbHeadings->setFocus();
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(mdi->cmbHeadings));
            a->trigger();
            // Waits until no modal window is left, because the focus cannot return to the code
            // view while one is open.
            QTRY_COMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(nullptr));
            // A closed dialog hands the activation back to the main window.
            mdi->activateWindow();
            QTRY_VERIFY2(QApplication::focusWidget() == program().activeSite->Text1, qPrintable(a->toolTip()));
        }
    }
    // The dialog buttons did open their dialogs before the focus came back.
    QVERIFY2(closer.shown.contains(QStringLiteral("frmLink")), qPrintable(closer.shown.join(',')));
}

void TestMainWindow::toolbarsShowPicturesOnly()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    // A button with text beside its picture would make the bar wider; both bars are held to icons
    // alone.
    for (QToolBar *bar : {mdi->SSPanel2, mdi->SSPanel3})
        QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // The own pictures stand in wherever the icon theme has none.
    for (const char *name : {"new-page", "add-page", "save-page", "bold", "italic", "underline", "cut", "copy",
                             "paste", "align-left", "align-center", "align-right", "align-top", "align-middle",
                             "align-bottom", "undo", "redo", "refresh", "line-break", "framed-page", "link",
                             "image", "audio", "table", "table-row", "table-column", "form", "form-object",
                             "list-ordered", "list-unordered", "horizontal-line"}) {
        // Loads each picture from the resources directly, so the result does not depend on an icon
        // theme. A name missing from the resources gives a null pixmap, and the failure names it.
        const QIcon icon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
        QVERIFY2(!icon.pixmap(QSize(24, 24)).isNull(), name);
    }
}

void TestMainWindow::viewSwitches_data()
{
    // The number selects the panel in the test and is also the position in toolbarsHidden, so the
    // two must stay in the same order.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("which");
    QTest::newRow("Formatting Toolbar") << "mnuViewFormattingToolbar" << 0;
    QTest::newRow("HTML Toolbar") << "mnuViewHTMLToolbar" << 1;
    QTest::newRow("Status Bar") << "mnuViewStatusBar" << 2;
}

void TestMainWindow::viewSwitches()
{
    QFETCH(QString, entry);
    QFETCH(int, which);

    TestEnv env;
    frmMDI *mdi = env.start();
    QWidget *panel = which == 0 ? static_cast<QWidget *>(mdi->SSPanel2)
                     : which == 1 ? static_cast<QWidget *>(mdi->SSPanel3)
                                  : static_cast<QWidget *>(mdi->StatusBar1);
    auto *a = mdi->findChild<QAction *>(entry);
    // The height is taken once the panel is up. Measured before, it would lack the panel's share
    // and the comparison below would fail.
    QTRY_VERIFY(panel->isVisible());
    const int areaHeight = mdi->mdiArea()->height();

    a->trigger();
    QVERIFY(!panel->isVisible());
    QVERIFY(!a->isChecked());
    // The flag has the opposite sense of the check mark: true means hidden.
    QVERIFY(mdi->toolbarsHidden[size_t(which)]);
    // The three boxes sit in the HTML toolbar, so they have to disappear along with it.
    if (which == 1)
        for (QComboBox *box : {mdi->cmbTextFormat, mdi->cmbFontSize, mdi->cmbHeadings})
            QVERIFY(!box->isVisible());
    // The space set free goes to the area for child windows, but not before the next layout, hence
    // the waiting.
    QTRY_VERIFY(mdi->mdiArea()->height() > areaHeight);

    a->trigger();
    QVERIFY(panel->isVisible());
    QVERIFY(a->isChecked());
    QVERIFY(!mdi->toolbarsHidden[size_t(which)]);
    // The exact height must come back, which shows that the panel takes the same room as before.
    QTRY_COMPARE(mdi->mdiArea()->height(), areaHeight);
}

void TestMainWindow::arrangements()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    mdi->newSite();
    const QList<QMdiSubWindow *> windows = mdi->mdiArea()->subWindowList();
    // The viewer, the site from the start and the one just added.
    QCOMPARE(windows.size(), 3);
    const QRect area = mdi->mdiArea()->viewport()->rect();

    mdi->mnuWindowTileV->trigger();
    // Sums up the widths: each window has to begin where the one before it ended, in the order of
    // their creation. The final sum must equal the width of the area, so leftover pixels have to
    // go somewhere; a width of 1000 could be split into 333, 333 and 334.
    int x = 0;
    for (QMdiSubWindow *w : windows) {
        QCOMPARE(w->geometry().top(), 0);
        QCOMPARE(w->height(), area.height());
        QCOMPARE(w->x(), x);
        x += w->width();
    }
    QCOMPARE(x, area.width());

    mdi->mnuWindowTileH->trigger();
    // The same sum from top to bottom, with each window as wide as the area.
    int y = 0;
    for (QMdiSubWindow *w : windows) {
        QCOMPARE(w->x(), 0);
        QCOMPARE(w->width(), area.width());
        QCOMPARE(w->y(), y);
        y += w->height();
    }
    QCOMPARE(y, area.height());

    mdi->mnuWindowCascade->trigger();
    QList<QMdiSubWindow *> stack = windows;
    // The cascade may stack the windows in an order other than that of their creation, so they are
    // sorted by height on the screen first. Each must then lie further right and further down than
    // the last while still overlapping it.
    std::sort(stack.begin(), stack.end(), [](QMdiSubWindow *a, QMdiSubWindow *b) { return a->y() < b->y(); });
    for (int i = 1; i < stack.size(); ++i) {
        QVERIFY(stack.at(i)->x() > stack.at(i - 1)->x());
        QVERIFY(stack.at(i)->y() > stack.at(i - 1)->y());
        QVERIFY(stack.at(i)->geometry().intersects(stack.at(i - 1)->geometry()));
    }
}

void TestMainWindow::arrangeIconsLinesUpMinimisedWindows()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    mdi->newSite();
    const QList<QMdiSubWindow *> windows = mdi->mdiArea()->subWindowList();
    for (QMdiSubWindow *w : windows)
        w->showMinimized();
    // Two of the three are moved out of line, so that a command that does nothing cannot pass.
    windows.at(0)->move(200, 40);
    windows.at(2)->move(10, 90);

    mdi->mnuWindowArrangeIcons->trigger();
    const QRect area = mdi->mdiArea()->viewport()->rect();
    QList<QMdiSubWindow *> row = windows;
    // Sorted by position because the test does not prescribe which window comes first, just that
    // the row begins at the left edge and has no gaps.
    std::sort(row.begin(), row.end(), [](QMdiSubWindow *a, QMdiSubWindow *b) { return a->x() < b->x(); });
    QCOMPARE(row.first()->x(), 0);
    for (int i = 0; i < row.size(); ++i) {
        QVERIFY(row.at(i)->isMinimized());
        QCOMPARE(row.at(i)->geometry().bottom(), area.bottom());
        // QRect::right() is the last column inside the rectangle. A window at 0 that is 160 wide
        // ends at 159, and its neighbour starts at 160.
        if (i > 0)
            QCOMPARE(row.at(i)->x(), row.at(i - 1)->geometry().right() + 1);
    }
}

void TestMainWindow::windowMenuListsTheChildWindows()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    QVERIFY(QTest::qWaitForWindowActive(mdi));
    emit mdi->mnuWindow->aboutToShow();
    QStringList listed;
    QAction *viewerEntry = nullptr;
    const QList<QAction *> actions = mdi->mnuWindow->actions();
    // Skips Close All and the separator after it, hence the 2; what remains are the child windows.
    for (QAction *a : actions.mid(actions.indexOf(mdi->mnuWindowCloseAll) + 2)) {
        // The star stands for the check mark, which belongs to the active window: the site here,
        // not the viewer.
        listed << a->text() + (a->isChecked() ? QStringLiteral(" *") : QString());
        if (a->text().contains(QLatin1String("HTML Viewer")))
            viewerEntry = a;
    }
    QCOMPARE(listed.join(QLatin1Char('|')), QStringLiteral("&1 HTML Viewer|&2 Untitled Site *"));
    // Choosing an entry must bring its window to the front, so the viewer is picked because it is
    // not active yet.
    viewerEntry->trigger();
    QCOMPARE(mdi->mdiArea()->activeSubWindow(), mdi->viewerSubWindow());
}

void TestMainWindow::printing_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QStringList>("notPrinted");

    // The first row selects nothing and expects the page from its first tag to its last. The
    // second expects the selected words and also names text around them that must stay out.
    QTest::newRow("nothing selected: the whole page")
        << QString() << QStringList {"<HTML>", "Type here author name", "</HTML>"} << QStringList {};
    QTest::newRow("a selection alone")
        << "Type here author name" << QStringList {"Type here author name"} << QStringList {"<HTML>", "</HTML>", "META"};
}

void TestMainWindow::printing()
{
    QFETCH(QString, selected);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, notPrinted);

    // Without the program there is no way to read the result, so the rows are skipped rather than
    // failed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is needed to read the printed file");
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *site = program().activeSite;
    // Finds the wanted words in the page and selects them; an empty text gives start 0 and length
    // 0. The comparison that follows stops the test if the words are not in the page.
    site->Text1->setSelStart(selected.isEmpty() ? 0 : int(site->Text1->text().indexOf(selected)));
    site->Text1->setSelLength(int(selected.size()));
    QCOMPARE(site->Text1->selText(), selected);
    const QString pdf = env.path(QStringLiteral("code.pdf"));
    // Answers the printer dialog with a file, so that the page goes into a PDF that can be read
    // back.
    env.dialogs().pushPrinter(pdf);

    mdi->mnuFilePrintCode->trigger();

    // One dialog and no more: any message would be recorded in the same list.
    QCOMPARE(env.dialogs().shown.size(), 1);
    QCOMPARE(env.dialogs().shown.first().kind, QStringLiteral("printer"));
    QVERIFY(QFileInfo(pdf).size() > 0);
    // Looks at the text in the file and not at fonts or line breaks, so the expected pieces are
    // kept short enough to stay on one line.
    const QString text = pdfText(pdf);
    for (const QString &s : printed)
        QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral(" missing from:\n") + text));
    for (const QString &s : notPrinted)
        QVERIFY2(!text.contains(s), qPrintable(s));
    QVERIFY(env.dialogs().messages().isEmpty());
}

void TestMainWindow::printCancelledPrintsNothing()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    env.dialogs().pushCancel();
    mdi->mnuFilePrintCode->trigger();
    QCOMPARE(env.dialogs().shown.size(), 1);
    QCOMPARE(env.dialogs().shown.first().kind, QStringLiteral("printer"));
    // Cancelling is passed on through this flag of the shared dialog object. Together with the
    // missing PDF it shows that the command ended at the dialog.
    QVERIFY(commonDialog().cancelError);
    QCOMPARE(QDir(env.appDir()).entryList({QStringLiteral("*.pdf")}), QStringList());
}

void TestMainWindow::printFailureIsReported()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    // The folder does not exist, so the output file cannot be created, and the user has to be told
    // with a message.
    env.dialogs().pushPrinter(env.path(QStringLiteral("no-such-dir/code.pdf")));
    mdi->mnuFilePrintCode->trigger();
    QCOMPARE(env.dialogs().messages(), QStringList {QStringLiteral("The HTML code could not be printed.")});
}

void TestMainWindow::helpContentsAsksForTheManual()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    mdi->mnuHelpContents->trigger();
    QCOMPARE(env.dialogs().shown.size(), 1);
    // The request is recorded by the environment with the path in text and the command in flags,
    // and no help window has to be opened to check them.
    const ShownDialog &d = env.dialogs().shown.first();
    QCOMPARE(d.kind, QStringLiteral("help"));
    // The manual is asked for in the program's own folder.
    QCOMPARE(d.text, env.appDir() + QStringLiteral("/Pagewhirl.hlp"));
    QCOMPARE(d.flags, 3);
}

void TestMainWindow::helpWindowOpensAtTheContents()
{
    TestEnv env;
    HelpWindow *help = HelpWindow::showHelp(kManual, HelpWindow::kHelpContents);
    QVERIFY(help->isVisible());
    QCOMPARE(help->manualFile(), kManual);
    QCOMPARE(help->browser()->source().fragment(), QStringLiteral("contents"));
    QCOMPARE(help->browser()->documentTitle(), QStringLiteral("Pagewhirl Help"));
    QVERIFY(help->browser()->toPlainText().contains(QLatin1String("The Edit menu")));

    // Following a link and asking again goes back to the contents, same window.
    QUrl keys = QUrl::fromLocalFile(kManual);
    keys.setFragment(QStringLiteral("keys"));
    help->browser()->setSource(keys);
    QCOMPARE(help->browser()->source().fragment(), QStringLiteral("keys"));
    // The second call must return the same pointer: the open window is used again and moved back
    // to the contents.
    QCOMPARE(HelpWindow::showHelp(kManual, HelpWindow::kHelpContents), help);
    QCOMPARE(help->browser()->source().fragment(), QStringLiteral("contents"));
    help->close();
    // The window may be deleted after close() has returned, so the shared pointer is polled until
    // it is null.
    QTRY_VERIFY(!HelpWindow::current());
}

void TestMainWindow::helpWindowFallsBackToTheBuiltInManual()
{
    TestEnv env;
    // This test puts no file at that path, yet a manual must be shown. The title proves that it is
    // the real one and not an empty page.
    HelpWindow *help = HelpWindow::showHelp(env.path(QStringLiteral("Pagewhirl.hlp")), 3);
    QVERIFY(!help->manualFile().isEmpty());
    QCOMPARE(help->browser()->documentTitle(), QStringLiteral("Pagewhirl Help"));
    help->close();
    QTRY_VERIFY(!HelpWindow::current());
}

void TestMainWindow::manualDescribesEveryMenuEntry()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    const QString html = QString::fromUtf8(TestEnv::readFile(kManual));
    // Menu tables have three cells a row: entry, shortcut, what it does.
    QMap<QString, QString> keys;
    // The groups take as little as possible, so they end at the first closing cell. A dot does not
    // match a line end, so the row's first two cells and the start of the third have to stand on
    // one line of the manual.
    static const QRegularExpression row(QStringLiteral("<tr><td>(.*?)</td><td>(.*?)</td><td>"));
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    for (const QRegularExpressionMatch &m : row.globalMatch(html)) {
        QString name = m.captured(1);
        // Drops the path before an entry in a submenu. The separator is "&gt; ", five characters
        // in the HTML, so "Table &gt; Row" leaves "Row".
        if (const int submenu = name.lastIndexOf(QLatin1String("&gt; ")); submenu >= 0)
            name = name.mid(submenu + 5);
        // The shortcut cell may contain markup around the key, which is removed to leave the plain
        // text. An entry without a shortcut gives an empty string, as its action does.
        const QString key = m.captured(2).remove(tags);
        // One row may describe several entries, separated by a comma and a space; each of them
        // gets the row's shortcut. A name met again replaces the earlier key.
        for (const QString &n : name.split(QStringLiteral(", ")))
            keys.insert(n, key);
    }
    for (QMenu *menu : {mdi->mnuFile, mdi->mnuEdit, mdi->mnuView, mdi->mnuInsertMultimediaObjects,
                        mdi->mnuInsertTable, mdi->mnuInsertForm, mdi->mnuInsertList, mdi->mnuInsertHeader,
                        mdi->mnuInsert, mdi->mnuSet, mdi->mnuWindow, mdi->mnuHelp}) {
        for (QAction *a : menu->actions()) {
            // Submenus are passed over here because their own menus are in the list above.
            // Separators, hidden entries and those without a caption need no description.
            if (a->isSeparator() || a->menu() || !a->isVisible() || a->text().isEmpty())
                continue;
            // The names of open child windows change from run to run and cannot be in a manual, so
            // in this menu just the actions with a fixed object name count.
            if (menu == mdi->mnuWindow && !a->objectName().startsWith(QLatin1String("mnuWindow")))
                continue;
            const QString caption = a->text().remove(QLatin1Char('&'));
            QVERIFY2(keys.contains(caption), qPrintable(caption));
            // Beyond being mentioned, the entry must be given the shortcut it really has, so a
            // changed key has to be changed in the manual as well.
            QCOMPARE(keys.value(caption), a->shortcut().toString(QKeySequence::PortableText));
        }
    }
}

void TestMainWindow::aboutWindow()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    mdi->mnuHelpAbout->trigger();
    frmAbout *about = nullptr;
    // The search is part of the polled condition and is repeated until the window exists and is
    // visible. The pointer found last is used below.
    QTRY_VERIFY((about = mdi->findChild<frmAbout *>()) && about->isVisible());
    QCOMPARE(about->windowTitle(), QStringLiteral("About Pagewhirl ..."));
    // Not modal, so trigger() returns and the main window can be used while this one is open.
    QVERIFY(!about->isModal());
    QVERIFY(about->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(about->Label2->text(), QStringLiteral("Build 1022"));
    QVERIFY(!about->Picture1->pixmap().isNull());
    QVERIFY(about->cmdOK->isVisible());
    mdi->mnuHelpAbout->trigger();
    // A second request must use the window already there and not add another.
    QCOMPARE(mdi->findChildren<frmAbout *>().size(), 1);
    QTest::mouseClick(about->cmdOK, Qt::LeftButton);
    // Accepts both ways of closing, a window that is deleted and one that is merely hidden.
    QTRY_VERIFY(!mdi->findChild<frmAbout *>() || !mdi->findChild<frmAbout *>()->isVisible());
}

void TestMainWindow::statusBarPanels()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    QStringList texts;
    for (QLabel *panel : mdi->statusPanels)
        texts << panel->text();
    // The panel was filled a moment earlier, and the minute may have turned since. At 10:05 a
    // panel that reads 10:04 is right too, so both times are allowed.
    const QString now = QTime::currentTime().toString(QStringLiteral("HH:mm"));
    const QString before = QTime::currentTime().addSecs(-60).toString(QStringLiteral("HH:mm"));
    QVERIFY2(texts.at(2) == now || texts.at(2) == before, qPrintable(texts.at(2)));
    // Replaces the time by a fixed word once it has been checked, so that the panels can be
    // compared as one line.
    texts[2] = QStringLiteral("time");
    QCOMPARE(texts.join(QLatin1Char('|')), QStringLiteral("Pagewhirl|Color Syntax Highlighting|time|CAPS|NUM|SCRL"));

    // The panel is lit by being enabled and its text stays the same. Switching the colouring off
    // and on must change the option, the check mark and the panel together.
    QVERIFY(mdi->statusPanels[1]->isEnabled());
    mdi->mnuWindowAutoCodeColoring->trigger();
    QVERIFY(!program().colorCoding);
    QVERIFY(!mdi->mnuWindowAutoCodeColoring->isChecked());
    QVERIFY(!mdi->statusPanels[1]->isEnabled());
    mdi->mnuWindowAutoCodeColoring->trigger();
    QVERIFY(mdi->statusPanels[1]->isEnabled());
}

void TestMainWindow::lockKeysLightTheirPanels()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    // Waits for the window to be shown, since the keys below are sent to its native handle.
    QVERIFY(QTest::qWaitForWindowExposed(mdi));
    const std::pair<Qt::Key, QLabel *> keys[] = {{Qt::Key_CapsLock, mdi->statusPanels[3]},
                                                 {Qt::Key_NumLock, mdi->statusPanels[4]},
                                                 {Qt::Key_ScrollLock, mdi->statusPanels[5]}};
    for (const auto &[key, panel] : keys) {
        // Whether a lock is on at the start depends on the machine, so the test asks for a change
        // and not for a fixed state. The second press restores what was found.
        const bool before = panel->isEnabled();
        QTest::keyClick(mdi->windowHandle(), key);
        QTRY_COMPARE(panel->isEnabled(), !before);
        QTest::keyClick(mdi->windowHandle(), key);
        QTRY_COMPARE(panel->isEnabled(), before);
    }
}

// Creates the application object and runs the slots in the order in which they are declared. A
// slot with a _data partner runs once for each of its rows.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
