/*
 * Drives the code editor by keys, menu commands and insertions, and checks what has to follow a
 * change: the enabled state of the edit commands, the changed marker on the tabs, the preview file
 * with its viewer, and the colours of the code. Each test builds its own TestEnv and, except for
 * the comparison of the two colouring scans, starts the main window from it. Options such as
 * livePreview and liveColouring live in the shared program() object and are set by the tests that
 * need them. The preview is written after a pause, so those tests poll with the QTRY macros, while
 * colours and command states are compared straight after the change. Answers to dialogs are queued
 * before the command that asks for them.
 */
#include "TestHarness.h"

#include "app/Program.h"
#include "app/frmMDI.h"
#include "editor/Colouring.h"
#include "editor/IncrementalColouring.h"
#include "editor/InsertMarkup.h"
#include "editor/frmFind.h"
#include "platform/Files.h"
#include "platform/RichTextBox.h"
#include "preview/LivePreview.h"
#include "preview/frmHTML.h"
#include "preview/frmHTMLWebster.h"
#include "site/frmSite.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QFile>
#include <QScrollBar>
#include <QTabBar>
#include <QTextBrowser>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QRandomGenerator>
#include <QtTest>

class TestLiveEditing : public QObject
{
    Q_OBJECT

private slots:
    void editCommandsEnabledWhenTheyCanAct();
    void editCommandsFollowTheActiveSite();
    void changedPagesAreMarked();
    void livePreviewFollowsEveryChange();
    void livePreviewWritesNothingUnchanged();
    void livePreviewNeedsAutoRefresh();
    void textViewerKeepsItsScrollPosition();
    void engineViewerKeepsItsScrollPosition();
    void incrementalColouringMatchesAFullPass_data();
    void incrementalColouringMatchesAFullPass();
    void liveColouringFollowsEveryChange();
    void liveColouringColoursAPageReadFromASiteFile();
    void liveColouringNeedsColourCoding();
};

namespace {

// Looks the site up anew on each call, so a pointer kept from before newSite() or Open Site still
// means the earlier site. Tests that open another site call this again.
frmSite *active()
{
    return program().activeSite;
}

// The edit commands as one value, so that a single QCOMPARE checks them together. The last member
// defaults to true: an expected value that lists five flags still demands that the buttons agree
// with the menu.
struct EditStates
{
    bool undo, redo, cut, copy, paste;
    // Every menu entry in the state of its toolbar button.
    bool buttonsAgree = true;
    bool operator==(const EditStates &) const = default;
};

// Reads the actions as they stand at the moment of the call, without opening a menu. The numbers
// are toolbar positions counted from 1 with separators included, which is why Undo is 21.
EditStates editStates(frmMDI *mdi)
{
    const std::pair<QAction *, int> pairs[] = {{mdi->mnuEditUndo, 21}, {mdi->mnuEditRedo, 22}, {mdi->mnuEditCut, 9},
                                               {mdi->mnuEditCopy, 10}, {mdi->mnuEditPaste, 11}};
    bool agree = true;
    // One pair that differs turns the flag false for good, since each round is joined to the last
    // with a logical and.
    for (const auto &[entry, button] : pairs)
        agree = agree && entry->isEnabled() == mdi->toolbar1Button(button)->isEnabled();
    return {mdi->mnuEditUndo->isEnabled(), mdi->mnuEditRedo->isEnabled(), mdi->mnuEditCut->isEnabled(),
            mdi->mnuEditCopy->isEnabled(), mdi->mnuEditPaste->isEnabled(), agree};
}

// QCOMPARE finds this overload through the argument's namespace and prints both values with it
// when they differ. QTest::toString() allocates the text and the test library frees it.
char *toString(const EditStates &s)
{
    return QTest::toString(QStringLiteral("undo %1 redo %2 cut %3 copy %4 paste %5 buttons agree %6")
                               .arg(s.undo).arg(s.redo).arg(s.cut).arg(s.copy).arg(s.paste).arg(s.buttonsAgree));
}

// A change as the insertion protocol makes it.
void change(frmSite *s, const QString &text)
{
    // The snapshot has to come first: it records the text that Undo goes back to. Taken after
    // setSelText() it would hold the changed text, and the first Undo would bring nothing back.
    s->snapShot();
    s->Text1->setSelText(text);
}

} // namespace

void TestLiveEditing::editCommandsEnabledWhenTheyCanAct()
{
    TestEnv env;
    // The clipboard is shared by the whole process, so an earlier test may have left text in it.
    // Emptied here, it lets Paste start out disabled.
    QGuiApplication::clipboard()->setText(QString());
    frmMDI *mdi = env.start();
    frmSite *s = active();
    QCOMPARE(editStates(mdi), (EditStates {false, false, false, false, false}));

    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    QCOMPARE(editStates(mdi), (EditStates {false, false, false, false, true}));
    QGuiApplication::clipboard()->setText(QString());
    QCOMPARE(editStates(mdi).paste, false);

    s->Text1->setSelStart(0);
    s->Text1->setSelLength(6);
    QCOMPARE(editStates(mdi), (EditStates {false, false, true, true, false}));
    // Setting the start drops the selection of six characters made above, so Cut and Copy are
    // disabled again without any change to the text.
    s->Text1->setSelStart(3);
    QCOMPARE(editStates(mdi), (EditStates {false, false, false, false, false}));

    // Two changes leave two snapshots: the untouched page and the page with <P>. The text that
    // also has <BR> is in neither. The first Undo therefore shows the <P> page with nothing to
    // redo, the second shows the untouched page with Undo used up and Redo possible, and Redo
    // returns to the <P> page.
    change(s, QStringLiteral("<P>"));
    change(s, QStringLiteral("<BR>"));
    QCOMPARE(editStates(mdi), (EditStates {true, false, false, false, false}));
    mdi->mnuEditUndo->trigger();
    // The state the first Undo started from was never recorded.
    QCOMPARE(editStates(mdi), (EditStates {true, false, false, false, false}));
    mdi->mnuEditUndo->trigger();
    QCOMPARE(editStates(mdi), (EditStates {false, true, false, false, false}));
    mdi->mnuEditRedo->trigger();
    QCOMPARE(editStates(mdi), (EditStates {true, false, false, false, false}));

    // Another page has a history of its own.
    mdi->mnuFileNewPage->trigger();
    QCOMPARE(s->currentPage, 2);
    QCOMPARE(editStates(mdi), (EditStates {false, false, false, false, false}));
    // Tabs count from 0 while currentPage counts from 1, so index 0 is page 1. Its history comes
    // back as it was left, with Undo enabled and Redo not.
    s->Tab1->setCurrentIndex(0);
    QCOMPARE(editStates(mdi), (EditStates {true, false, false, false, false}));

    // Typing a Space takes a snapshot: Undo can act at once.
    s->Tab1->setCurrentIndex(1);
    QTest::keyClick(s->Text1, Qt::Key_Space);
    QCOMPARE(editStates(mdi).undo, true);
}

void TestLiveEditing::editCommandsFollowTheActiveSite()
{
    TestEnv env;
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    frmMDI *mdi = env.start();
    frmSite *first = active();
    // Gives the first site something to undo, so that a disabled Undo after newSite() can come
    // from nothing but the change of active site.
    change(first, QStringLiteral("<P>"));
    QCOMPARE(editStates(mdi).undo, true);
    mdi->newSite();
    frmSite *second = active();
    QVERIFY(second != first);
    // Undo belongs to the site and is off in the new one; Paste depends on the shared clipboard
    // and stays on.
    QCOMPARE(editStates(mdi), (EditStates {false, false, false, false, true}));
    // The unchanged second site is closed with no answer queued. The first one has a change, so
    // the No for its question must be waiting before close() runs.
    second->parentWidget()->close();
    env.dialogs().pushMessage(MsgResult::No);
    first->parentWidget()->close();
    // Polls while events run, because a closed window may be taken down later than the close()
    // call returns.
    QTRY_COMPARE(program().siteCount, 0);
    // The clipboard still holds "clip", yet Paste is off: without a site there is nowhere to
    // paste.
    QCOMPARE(editStates(mdi), (EditStates {false, false, false, false, false}));
}

void TestLiveEditing::changedPagesAreMarked()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *s = active();
    QLabel *panel = mdi->modifiedPanel();
    QVERIFY(panel);
    // The marker is the tab's icon, so a null icon means an unchanged page. The panel's text
    // speaks for the page in front, the icons for each page by itself.
    QVERIFY(s->Tab1->tabIcon(0).isNull());
    QCOMPARE(panel->text(), QString());
    // A click changes nothing, though it stores the page.
    QTest::mouseClick(s->Text1->viewport(), Qt::LeftButton);
    QVERIFY(s->Tab1->tabIcon(0).isNull());
    QCOMPARE(panel->text(), QString());

    // Typing marks the page at once; its caption stays as it was.
    QTest::keyClicks(s->Text1, QStringLiteral("abc"));
    QVERIFY(!s->Tab1->tabIcon(0).isNull());
    QCOMPARE(s->Tab1->tabText(0), QStringLiteral("Page 1"));
    QCOMPARE(panel->text(), QStringLiteral("Modified"));

    // A new page is not changed; the first one keeps its marker.
    mdi->mnuFileNewPage->trigger();
    // With the new page in front the panel is empty although page 1 is still changed; going back
    // to tab 0 shows "Modified" again.
    QVERIFY(s->Tab1->tabIcon(1).isNull());
    QVERIFY(!s->Tab1->tabIcon(0).isNull());
    QCOMPARE(panel->text(), QString());
    s->Tab1->setCurrentIndex(0);
    QCOMPARE(panel->text(), QStringLiteral("Modified"));

    // An insertion marks the page too.
    s->Tab1->setCurrentIndex(1);
    change(s, QStringLiteral("<HR>"));
    QVERIFY(!s->Tab1->tabIcon(1).isNull());

    // Saving the site saves both pages: the markers go.
    env.dialogs().pushFile(program().sitesDir + QStringLiteral("Marks.sit"));
    env.dialogs().pushFile(program().htmlDir + QStringLiteral("Marks/one.html"));
    env.dialogs().pushFile(program().htmlDir + QStringLiteral("Marks/two.html"));
    mdi->mnuFileSaveSite->trigger();
    // Besides the markers, the site's own flag has to be down, since it covers more than the page
    // in front.
    QVERIFY(!s->isSiteModified());
    QVERIFY(s->Tab1->tabIcon(0).isNull());
    QVERIFY(s->Tab1->tabIcon(1).isNull());
    QCOMPARE(panel->text(), QString());

    // Typing then saving the page alone.
    QTest::keyClicks(s->Text1, QStringLiteral("x"));
    QCOMPARE(panel->text(), QStringLiteral("Modified"));
    mdi->mnuFileSavePage->trigger();
    QVERIFY(s->Tab1->tabIcon(1).isNull());
    QCOMPARE(panel->text(), QString());

    // A page given a text of another origin is changed; one that takes its
    // file's text again is not.
    s->replacePageText(1, QStringLiteral("<P>recovered</P>"));
    // replacePageText() and reloadPage() count pages from 1, so page 1 is tab 0. The page in front
    // is page 2 at this point, so the marker has to follow changes to a page that is not shown.
    QVERIFY(!s->Tab1->tabIcon(0).isNull());
    s->reloadPage(1, QStringLiteral("<P>from the file</P>"), TextEncoding::Utf8);
    QVERIFY(s->Tab1->tabIcon(0).isNull());
}

namespace {

// Reads the file again on each call, so it can be polled until the preview has been written.
QString previewText()
{
    return QString::fromUtf8(TestEnv::readFile(program().previewFile));
}

QString viewerText(frmMDI *mdi)
{
    // The cast gives null when the viewer window is of another class, such as the web engine one.
    // The result is then an empty text rather than a crash.
    auto *viewer = qobject_cast<frmHTMLWebster *>(mdi->viewerWindow());
    return viewer ? viewer->Webster1->toPlainText() : QString();
}

} // namespace

void TestLiveEditing::livePreviewFollowsEveryChange()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    program().livePreview = true;
    frmSite *s = active();
    s->Text1->setFocus();
    // Places the caret where a new page takes its content, so that the markup typed next is
    // rendered by the viewer.
    s->Text1->setSelStart(kNewPageCaret);

    QTest::keyClicks(s->Text1, QStringLiteral("<P>Typed live</P>"));
    // Not at once: the preview waits for a pause in the typing.
    QVERIFY(!previewText().contains(QStringLiteral("Typed live")));
    // Read directly after the keys, before the pause can end: the text is not in the file yet, but
    // a write is scheduled.
    QVERIFY(s->livePreview()->isPending());
    // The file and the viewer are awaited one after the other, so a failure tells whether the
    // writing or the showing fell short.
    QTRY_VERIFY(previewText().contains(QStringLiteral("Typed live")));
    QTRY_VERIFY(viewerText(mdi).contains(QStringLiteral("Typed live")));

    QVERIFY(insertMarkup(QStringLiteral("<P>Inserted live</P>")));
    QTRY_VERIFY(viewerText(mdi).contains(QStringLiteral("Inserted live")));
    mdi->mnuEditUndo->trigger();
    // Undo has to reach the preview as well. The typed paragraph must survive it, because the
    // insertion took its snapshot after the typing.
    QTRY_VERIFY(!viewerText(mdi).contains(QStringLiteral("Inserted live")));
    QVERIFY(previewText().contains(QStringLiteral("Typed live")));
    // Typing marked nothing as stored: the page record follows its own rules.
    QVERIFY(!s->current().pageText.contains(QStringLiteral("Typed live")));
}

void TestLiveEditing::livePreviewWritesNothingUnchanged()
{
    TestEnv env;
    env.start();
    program().livePreview = true;
    frmSite *s = active();
    // With the caret at 0 the typed "x" becomes the first character, so a preview that starts with
    // "x" proves that the click wrote the changed text.
    s->Text1->setSelStart(0);
    QTest::keyClicks(s->Text1, QStringLiteral("x"));
    QVERIFY(s->livePreview()->isPending());
    // A mouse-up writes the same text before the pause ends.
    QTest::mouseClick(s->Text1->viewport(), Qt::LeftButton);
    QVERIFY(previewText().startsWith(QLatin1Char('x')));
    // Removing the file makes a second write visible. The pause started by the key is still
    // running; if its end wrote the same text again, the file would be back when the last check
    // looks.
    QVERIFY(QFile::remove(program().previewFile));
    QTRY_VERIFY(!s->livePreview()->isPending());
    QVERIFY(!QFile::exists(program().previewFile));
}

void TestLiveEditing::livePreviewNeedsAutoRefresh()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    program().livePreview = true;
    // The entry is a switch that starts out checked, so the first trigger turns automatic refresh
    // off and the second one below turns it on again.
    mdi->mnuWindowAutoRefresh->trigger();
    QVERIFY(!program().autoRefresh);
    frmSite *s = active();
    QTest::keyClicks(s->Text1, QStringLiteral("Quiet"));
    QVERIFY(!s->livePreview()->isPending());
    // And with the option off, typing leaves the preview alone (as always).
    program().livePreview = false;
    mdi->mnuWindowAutoRefresh->trigger();
    QTest::keyClicks(s->Text1, QStringLiteral("Still"));
    // Now automatic refresh is on and livePreview off, the reverse of the case above. Both are
    // needed before typing schedules a preview.
    QVERIFY(!s->livePreview()->isPending());
    QVERIFY(!previewText().contains(QStringLiteral("Still")));
}

namespace {

// A page long enough to scroll, with a marker line at its end.
QString longPage()
{
    QString page = QStringLiteral("<HTML><HEAD><TITLE>Long page</TITLE></HEAD><BODY>\r\n");
    for (int i = 0; i < 300; ++i)
        page += QStringLiteral("<P>Line %1</P>\r\n").arg(i);
    return page + QStringLiteral("<P>End</P></BODY></HTML>");
}

} // namespace

void TestLiveEditing::textViewerKeepsItsScrollPosition()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    program().livePreview = true;
    auto *viewer = qobject_cast<frmHTMLWebster *>(mdi->viewerWindow());
    QVERIFY(viewer);
    frmSite *s = active();
    s->Text1->setText(longPage());
    QTRY_VERIFY(viewer->Webster1->toPlainText().contains(QStringLiteral("Line 299")));
    QScrollBar *bar = viewer->Webster1->verticalScrollBar();
    // The range grows as the document is laid out. Waiting for more than 200 puts the middle at
    // least 100 away from both ends, so a viewer that jumps to the top or the bottom is caught.
    QTRY_VERIFY(bar->maximum() > 200);
    bar->setValue(bar->maximum() / 2);
    const int at = bar->value();
    s->Text1->setSelStart(0);
    // An HTML comment at the very start changes the file but nothing that is rendered, so the
    // height of the document and the right scroll value stay the same.
    s->Text1->setSelText(QStringLiteral("<!-- edited -->"));
    QTRY_VERIFY(previewText().startsWith(QStringLiteral("<!-- edited -->")));
    // The new file and the finished wait together show that the refresh is over. Compared earlier,
    // the scroll bar could still show its value from before the reload.
    QTRY_VERIFY(!s->livePreview()->isPending());
    QCOMPARE(bar->value(), at);
}

void TestLiveEditing::engineViewerKeepsItsScrollPosition()
{
    // With true the environment brings up the web engine viewer, which the cast to frmHTML below
    // confirms.
    TestEnv env(true);
    frmMDI *mdi = env.start();
    program().livePreview = true;
    auto *viewer = qobject_cast<frmHTML *>(mdi->viewerWindow());
    QVERIFY(viewer);
    // Created before the text is set, so the first load cannot finish unnoticed.
    QSignalSpy loaded(viewer->WebBrowser1, &QWebEngineView::loadFinished);
    frmSite *s = active();
    s->Text1->setText(longPage());
    // The title comes from the long page itself, so this tells its load apart from that of the
    // page shown at the start.
    QTRY_COMPARE_WITH_TIMEOUT(viewer->windowTitle(), QStringLiteral("Long page"), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(loaded.count() >= 1, 30000);
    QWebEnginePage *page = viewer->WebBrowser1->page();
    // The page may still be laid out or shown anew after its first load; the
    // scroll is asked for again until it holds.
    QVERIFY(QTest::qWaitFor([page] {
        // The position is reported back by the engine some time after the script ran. Each round
        // therefore looks first and asks again only while the value is not yet 600.
        if (page->scrollPosition().y() == 600.0)
            return true;
        page->runJavaScript(QStringLiteral("window.scrollTo(0, 600);"));
        return false;
    }, 20000));
    // Forgets the loads so far, so that the next count can come only from the edit. The position
    // is then polled too, since it may be restored after loadFinished.
    loaded.clear();
    s->Text1->setSelStart(0);
    s->Text1->setSelText(QStringLiteral("<!-- edited -->"));
    QTRY_VERIFY_WITH_TIMEOUT(loaded.count() >= 1, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(page->scrollPosition().y(), 600.0, 10000);
}

namespace {

QString fixture(const QString &name)
{
    // The macro is a string literal that the compiler joins with the folder name. A file that
    // cannot be opened gives an empty text, which the data function below turns into a failure.
    QFile f(QStringLiteral(PAGEWHIRL_FIXTURES "/colouring/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(f.readAll());
    // Makes a line end one character, as it is in the generated pages.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// Markup of every kind, in pieces that open and close tags, values and
// comments on their own as much as together.
QString generatedPage(QRandomGenerator &rng, int pieces)
{
    // Many pieces are deliberately incomplete: a lone quote, "<!--" or ">" changes the meaning of
    // what follows it. The texts are UTF-8, so they are decoded with fromUtf8() and the accented
    // letter counts as one character.
    static const char *const parts[] = {
        "<P>", "</P>", "<B>bold</B>", "<A HREF=\"page.html\">link</A>", "<IMG SRC=\"a.gif\" ALT=\"B\">",
        "<!-- note -->", "<!-- <B>x</B> -->", "text ", "TABLE and BODY words ", "WIDTH=50 ", "\"", "=",
        "<", ">", "<!--", "-->", "\n", "<FONT COLOR=\"red\" SIZE=2>", "<OL LI>", "HTTP-EQUIV", "caf\u00e9 ",
        "under_score ", "<TD NOWRAP>", "--", "!", "<SCRIPT LANGUAGE=\"JavaScript\">if (a<b) x=\"y\";</SCRIPT>",
    };
    QString out;
    for (int i = 0; i < pieces; ++i) {
        // Now and then a comment or a value longer than the scan's steps.
        const int pick = int(rng.bounded(int(std::size(parts)) + 2));
        // The number drawn runs past the table by two. With 26 parts it lies in 0 to 27: 26 makes
        // the long comment, 27 the long value, and the rest are table positions.
        if (pick == int(std::size(parts)))
            out += QStringLiteral("<!-- ") + QString(1500, QLatin1Char('c')) + QStringLiteral(" -->");
        else if (pick > int(std::size(parts)))
            out += QStringLiteral("<IMG ALT=\"") + QString(1500, QLatin1Char('v')) + QStringLiteral("\">");
        else
            out += QString::fromUtf8(parts[pick]);
    }
    return out;
}

QString randomSnippet(QRandomGenerator &rng)
{
    // Single characters such as "-", "!" and the quote matter most here: they can complete or
    // break a delimiter that is already in the page.
    static const char *const snippets[] = {
        "a", "x", " ", "<", ">", "\"", "=", "-", "!", "<!--", "-->", "<B>", "</B>", "HREF=\"x\"", "\n",
        "<IMG SRC=\"pic.gif\">", "<!-- pasted <P> -->", "TABLE", "OL LI", "\"quoted\"", "B", "_",
    };
    return QString::fromUtf8(snippets[rng.bounded(int(std::size(snippets)))]);
}

} // namespace

// Random edits on generated and real pages: after each, the kept classes
// equal a whole pass over the new text, character by character.
void TestLiveEditing::incrementalColouringMatchesAFullPass_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("sequences");
    QTest::addColumn<int>("edits");

    // The fixed seed gives the same pages in each run. The three generated rows draw from this one
    // generator in turn, so a row put in between changes the pages after it.
    QRandomGenerator rng(7);
    QTest::newRow("empty page") << QString() << 40 << 30;
    // The cost of a row is its sequences times its edits, each with a whole pass for comparison:
    // 120 times 40 makes 4800 for the short page, while the long page gets 10 times 30, or 300.
    QTest::newRow("generated, short") << generatedPage(rng, 60) << 120 << 40;
    QTest::newRow("generated, several checkpoints") << generatedPage(rng, 600) << 60 << 40;
    QTest::newRow("generated, long") << generatedPage(rng, 4000) << 10 << 30;
    for (const char *name : {"page.html", "script.html", "tricky.html"}) {
        const QString text = fixture(QString::fromLatin1(name));
        QVERIFY2(!text.isEmpty(), name);
        QTest::newRow(name) << text << 40 << 40;
    }
}

void TestLiveEditing::incrementalColouringMatchesAFullPass()
{
    QFETCH(QString, page);
    QFETCH(int, sequences);
    QFETCH(int, edits);
    TestEnv env;
    // The main window is not started in this test, so the call is made here, before the first
    // scan.
    initHTMLArray();
    const ColourScheme scheme = ColourScheme::fromProgram();

    for (int seq = 0; seq < sequences; ++seq) {
        // The seed depends on the sequence number alone, so the sequence and step named in a
        // failure lead back to the same edits.
        QRandomGenerator rng(quint32(1000 + seq));
        QString text = page;
        QStringList history {text};
        IncrementalColouring scan(scheme);
        // The scan the tag highlights keep: comments and quoted values only.
        IncrementalColouring hidden(ColourScheme {}, IncrementalColouring::Kept::CommentsAndValues);
        // Captures the text by reference and so reads it as it is after each replacement. The
        // range is half open, and the view returned is good until the text changes again.
        const TextSpans spans = [&text](int from, int to) { return QStringView(text).mid(from, to - from); };
        scan.reset(int(text.size()), spans);
        hidden.reset(int(text.size()), spans);
        for (int step = 0; step < edits; ++step) {
            const int n = int(text.size());
            // Position n is allowed and means appending at the end.
            int pos = n ? int(rng.bounded(n + 1)) : 0;
            int removed = 0;
            QString inserted;
            switch (rng.bounded(7)) {
            case 0: case 1:   // typing
                inserted = randomSnippet(rng);
                break;
            case 2:   // deleting a span, often across tags
                // Asks for 1 to 40 characters, cut down to what is left after the position. At the
                // end of the text nothing is removed, and an edit of length zero goes through the
                // scan.
                removed = std::min(n - pos, int(rng.bounded(40)) + 1);
                break;
            case 3:   // pasting markup over a selection
                removed = std::min(n - pos, int(rng.bounded(12)));
                inserted = generatedPage(rng, 1 + int(rng.bounded(4)));
                break;
            case 4: {   // undo to an older text: only the span that differs changes
                const QString &older = history.at(int(rng.bounded(int(history.size()))));
                int prefix = 0;
                const int common = int(std::min(text.size(), older.size()));
                while (prefix < common && text.at(prefix) == older.at(prefix))
                    ++prefix;
                int suffix = 0;
                // The suffix may use only what the prefix left over. Going from "aaa" to "aa" the
                // prefix is 2 and the suffix must be 0, which removes one character; without the
                // limit the suffix would be 2 and the count 3 - 2 - 2 = -1.
                while (suffix < common - prefix && text.at(n - 1 - suffix) == older.at(older.size() - 1 - suffix))
                    ++suffix;
                pos = prefix;
                removed = n - prefix - suffix;
                inserted = older.mid(prefix, older.size() - prefix - suffix);
                break;
            }
            case 5: {   // deleting the end of a comment or a quote
                const QString closer = rng.bounded(2) ? QStringLiteral("-->") : QStringLiteral("\"");
                QList<int> found;
                for (qsizetype at = text.indexOf(closer); at >= 0; at = text.indexOf(closer, at + 1))
                    found << int(at);
                // A page without the chosen closer keeps the values set above, so the step becomes
                // an empty edit at a random position.
                if (!found.isEmpty()) {
                    pos = found.at(int(rng.bounded(int(found.size()))));
                    removed = int(closer.size());
                }
                break;
            }
            default:   // Backspace
                if (pos > 0) {
                    --pos;
                    removed = 1;
                }
                break;
            }
            text.replace(pos, removed, inserted);
            history << text;
            // Copied before the edit, which updates the scan in place; the checks on the unchanged
            // parts need the old classes.
            const std::vector<CodeClass> before = scan.classes();
            // The text must already be replaced, as the scan reads the new one through spans. The
            // lengths tell it how old positions map to new ones, and the span returned is in
            // positions of the new text.
            const auto [from, to] = scan.edit(pos, removed, int(inserted.size()), int(text.size()), spans);
            hidden.edit(pos, removed, int(inserted.size()), int(text.size()), spans);
            const std::vector<CodeClass> full = computeClasses(text, 0, -1, scheme);
            const std::vector<CodeClass> kept = scan.classes();
            QCOMPARE(kept.size(), full.size());
            std::vector<CodeClass> commentsAndValues = full;
            // Derives what the second scan should hold from the full pass: comments and values
            // stay, other classes become plain.
            for (CodeClass &c : commentsAndValues)
                if (c != CodeClass::Comment && c != CodeClass::Value)
                    c = CodeClass::Plain;
            QVERIFY2(hidden.classes() == commentsAndValues, qPrintable(QStringLiteral("sequence %1 step %2").arg(seq).arg(step)));
            // Only the span reported can have changed, so only it is handed on.
            const int delta = int(inserted.size()) - removed;
            QVERIFY(from <= pos && to >= pos + int(inserted.size()));
            QVERIFY(std::equal(kept.begin(), kept.begin() + from, before.begin()));
            // Behind the span, old and new positions differ by delta. If 3 characters were
            // replaced by 5, delta is 2, and the class now at 60 was at 58 before.
            QVERIFY(std::equal(kept.begin() + to, kept.end(), before.begin() + (to - delta)));
            // Safe to walk with one end iterator because the sizes were compared above. The first
            // difference is enough for the message, which quotes the text from 20 characters
            // before it.
            const auto diff = std::mismatch(kept.begin(), kept.end(), full.begin());
            if (diff.first != kept.end()) {
                const int at = int(diff.first - kept.begin());
                QFAIL(qPrintable(QStringLiteral("sequence %1 step %2: class %3 instead of %4 at %5 (edit at %6, -%7 +%8, "
                                                "recoloured %9 to %10) near \"%11\"")
                                     .arg(seq).arg(step).arg(int(*diff.first)).arg(int(*diff.second)).arg(at)
                                     .arg(pos).arg(removed).arg(inserted.size()).arg(from).arg(to)
                                     .arg(text.mid(std::max(0, at - 20), 40))));
            }
        }
    }
}

namespace {

// Whether the code view shows what a whole colouring pass gives its text.
bool colouredAsAWholePass(RichTextBox *view)
{
    const ColourScheme scheme = ColourScheme::fromProgram();
    const QString text = view->plainText().toString();
    const std::vector<CodeClass> classes = computeClasses(text, 0, -1, scheme);
    const std::vector<RichTextBox::Colour> shown = view->docColours();
    // The view may report more colours than there are characters, but fewer would make the loop
    // read past the end.
    if (shown.size() < classes.size())
        return false;
    for (size_t i = 0; i < classes.size(); ++i)
        if (shown[i] != scheme.colourOf(classes[i])) {
            // Taking the larger of i and 10 before subtracting keeps the unsigned index from
            // wrapping when the difference lies in the first ten characters.
            qWarning() << "colour" << Qt::hex << shown[i] << "at" << Qt::dec << i << "near"
                       << text.mid(qsizetype(std::max<size_t>(i, 10) - 10), 20);
            return false;
        }
    return true;
}

} // namespace

void TestLiveEditing::liveColouringFollowsEveryChange()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    program().liveColouring = true;
    frmSite *s = active();
    RichTextBox *v = s->Text1;
    QVERIFY(colouredAsAWholePass(v));
    v->setFocus();
    v->setSelStart(kNewPageCaret);

    // Words typed right after a tag take the plain colour at once.
    QTest::keyClicks(v, QStringLiteral("<B>Words"));
    QVERIFY(colouredAsAWholePass(v));
    // Counted from the caret, "<B>Words" has "B" at 1 and the "o" of the word at 4, so these lines
    // look inside the tag and inside the plain text after it.
    QCOMPARE(v->colourAt(kNewPageCaret + 4), RichTextBox::kDefaultColour);
    QCOMPARE(v->colourAt(kNewPageCaret + 1), program().tagsColor);
    // An opening quote colours up to the next quote; the closing one ends it.
    QTest::keyClicks(v, QStringLiteral(" <A HREF=\"x"));
    QVERIFY(colouredAsAWholePass(v));
    QTest::keyClicks(v, QStringLiteral("\">"));
    QVERIFY(colouredAsAWholePass(v));
    // A comment opened near the top runs to the next "-->".
    v->setSelStart(v->textLength());
    v->setSelText(QStringLiteral("<P>after</P> -->"));
    v->setSelStart(0);
    QTest::keyClicks(v, QStringLiteral("<!--"));
    QVERIFY(colouredAsAWholePass(v));
    QCOMPARE(v->colourAt(10), program().commentsColor);
    // The text appended above is 16 characters long, so 8 from the end is the "<" of "</P>", which
    // now lies within the comment. Counting from the end is not upset by the four characters typed
    // at the top.
    QCOMPARE(v->colourAt(v->textLength() - 8), program().commentsColor);
    // Takes one hyphen away and leaves "<!-", which opens nothing. Text far from the caret has to
    // lose the comment colour again.
    QTest::keyClick(v, Qt::Key_Backspace);
    QVERIFY(colouredAsAWholePass(v));
    QVERIFY(v->colourAt(10) != program().commentsColor);

    // Cut, paste, an insertion, Undo and Redo, Replace All.
    v->setSelStart(20);
    v->setSelLength(30);
    mdi->cutText();
    QVERIFY(colouredAsAWholePass(v));
    v->setSelStart(40);
    mdi->pasteText();
    QVERIFY(colouredAsAWholePass(v));
    QVERIFY(insertMarkup(QStringLiteral("<IMG SRC=\"a.gif\" ALT=\"B\">")));
    QVERIFY(colouredAsAWholePass(v));
    mdi->mnuEditUndo->trigger();
    QVERIFY(colouredAsAWholePass(v));
    mdi->mnuEditUndo->trigger();
    QVERIFY(colouredAsAWholePass(v));
    mdi->mnuEditRedo->trigger();
    QVERIFY(colouredAsAWholePass(v));
    // The dialog is never shown; its fields are filled and the click handler is called directly.
    // Each replacement opens a comment, so one command changes the colours in several places.
    frmFind find(mdi->siteSearch(), mdi);
    find.Text1->setText(QStringLiteral("BODY"));
    find.Text2->setText(QStringLiteral("<!-- BODY"));
    find.Command3_Click();
    QVERIFY(v->plainText().contains(QStringLiteral("<!-- BODY")));
    QVERIFY(colouredAsAWholePass(v));

    // A snapshot taken before the option was on holds no colours; Undo to
    // it still shows the page coloured.
    program().liveColouring = false;
    // With the option off, this text and the snapshot after it get no live colours. The option
    // goes on again before the next change, so Undo meets the uncoloured snapshot with colouring
    // active.
    v->setText(QStringLiteral("<P>plain</P>"));
    s->snapShot();
    program().liveColouring = true;
    v->setSelStart(0);
    v->setSelText(QStringLiteral("<HR>"));
    mdi->mnuEditUndo->trigger();
    QCOMPARE(v->plainText().toString(), QStringLiteral("<P>plain</P>"));
    QVERIFY(colouredAsAWholePass(v));
    QCOMPARE(v->colourAt(1), program().tagsColor);
}

void TestLiveEditing::liveColouringColoursAPageReadFromASiteFile()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    const QString dir = env.appDir() + QStringLiteral("/HTML/Live");
    const QString siteFile = env.appDir() + QStringLiteral("/WebSites/Live.sit");
    const QString pageFile = env.writeFile(QStringLiteral("HTML/Live/home.html"),
                                           "<HTML><BODY BGCOLOR=\"white\"><!-- top --><P>Home</P></BODY></HTML>\r\n");
    // The first line holds two folders, the path of the site file and the site name, separated by
    // commas. The next line names one page with its path and title.
    env.writeFile(QStringLiteral("WebSites/Live.sit"),
                  (dir + QLatin1Char(',') + dir + QStringLiteral("/Private/,") + siteFile + QStringLiteral(",Live\r\n")
                   + pageFile + QStringLiteral(",home\r\n"))
                      .toUtf8());
    program().liveColouring = true;
    env.dialogs().pushFile(siteFile);
    mdi->mnuFileOpenSite->trigger();
    // Asked for again, because the opened site is now the active one; the name check makes sure of
    // it.
    frmSite *s = active();
    QCOMPARE(s->site.siteName, QStringLiteral("Live"));
    QVERIFY(s->Text1->plainText().startsWith(QStringLiteral("<HTML>")));
    QCOMPARE(s->Text1->colourAt(1), program().tagsColor);
    QVERIFY(colouredAsAWholePass(s->Text1));
    // Opening the page left it unchanged.
    QVERIFY(s->Tab1->tabIcon(0).isNull());
}

void TestLiveEditing::liveColouringNeedsColourCoding()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    program().liveColouring = true;
    mdi->mnuWindowAutoCodeColoring->trigger();
    QVERIFY(!program().colorCoding);
    frmSite *s = active();
    RichTextBox *v = s->Text1;
    // Empties the page, so that the loop below meets no characters but the eight typed ones.
    v->setText(QString());
    QTest::keyClicks(v, QStringLiteral("<B>x</B>"));
    for (int i = 0; i < v->textLength(); ++i)
        QCOMPARE(v->colourAt(i), RichTextBox::kDefaultColour);
    // On again: the next change colours the whole page.
    mdi->mnuWindowAutoCodeColoring->trigger();
    // A single space at the end is typed, yet the tag at position 0 must be coloured too: text
    // entered while the switch was off is caught up with.
    QTest::keyClicks(v, QStringLiteral(" "));
    QVERIFY(colouredAsAWholePass(v));
    QCOMPARE(v->colourAt(0), program().tagsColor);
}

// Supplies main() with an application object. The moc file is included after it because the class
// with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestLiveEditing)
#include "tst_live_editing.moc"
