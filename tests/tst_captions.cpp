/*
 * Opens small site files through the main window's menus and checks that odd names come out right.
 * Each test writes a site file into its TestEnv, opens it with a queued answer to the file dialog,
 * and compares what tabs, window titles, menu entries, lists and message boxes draw with what the
 * site object holds. Two views of a name are kept apart: the stored text, which must stay whole,
 * and the shown text, which may have "&" doubled or its end cut. Queued answers and modal handlers
 * must be set up before the action that needs them, because the action asks while it runs.
 */
#include "HostileFixtures.h"
#include "TestHarness.h"

#include "app/Program.h"
#include "app/frmMDI.h"
#include "check/frmProblems.h"
#include "dialogs/frmActiveX.h"
#include "platform/RichTextBox.h"
#include "platform/SettingsStore.h"
#include "platform/Windows.h"
#include "site/frmSite.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

namespace {

// Ends the lines of the site files the tests write by hand.
const QString kCrLf = QStringLiteral("\r\n");

// Read anew at each call, since opening a site changes which one is active; a pointer kept from
// before would still name the earlier site.
frmSite *active() { return program().activeSite.data(); }

// The text as a tab or a menu entry draws it: "&&" as "&", a lone "&" marks
// the next character and is not drawn.
QString drawn(const QString &caption)
{
    // "Tom&&Jerry" becomes "Tom&Jerry", while "Tom&Jerry" becomes "TomJerry", so a caption whose
    // "&" was not doubled fails the comparison. An "&" at the very end has nothing to mark and is
    // kept.
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        out += caption.at(i);
    }
    return out;
}

// The Window menu's entries for the site windows, as drawn.
QStringList windowList(frmMDI *mdi)
{
    // The menu is not opened here, so its signal is sent by hand to let the connected code bring
    // the entries up to date before they are read.
    emit mdi->mnuWindow->aboutToShow();
    QStringList out;
    bool afterSeparator = false;
    for (QAction *a : mdi->mnuWindow->actions()) {
        // Entries up to and including Close All are commands; those after it, separators left out,
        // are taken as the windows.
        if (a == mdi->mnuWindowCloseAll)
            afterSeparator = true;
        else if (afterSeparator && !a->isSeparator())
            out << drawn(a->text());
    }
    return out;
}

// The labels under w that would draw their text as markup.
QStringList richLabels(const QWidget *w)
{
    // A label set to plain text is fine whatever it holds; otherwise its text is tested the way
    // Qt's automatic format decides. The result carries object names, so a failed comparison with
    // the empty list tells which label is at fault.
    QStringList out;
    for (const QLabel *label : w->findChildren<QLabel *>())
        if (label->textFormat() != Qt::PlainText && Qt::mightBeRichText(label->text()))
            out << label->objectName() + QStringLiteral(": ") + label->text();
    return out;
}

// The file name is queued before the action is triggered, because the dialog asks for it during
// trigger(). The result is whatever site is active afterwards, so callers verify it first.
frmSite *openSite(TestEnv &env, const QString &siteFile)
{
    env.dialogs().pushFile(siteFile);
    env.mdi()->mnuFileOpenSite->trigger();
    return active();
}

} // namespace

// Qt Test runs the private slots one by one; each builds its own TestEnv, so no site or setting is
// handed from one test to the next.
class TestCaptions : public QObject
{
    Q_OBJECT

private slots:
    void ampersandsShowAsTheyAre();
    void longNamesAreCutForDisplayAndKeptWhole();
    void activeXListCutsLongNamesAndListsEveryControl();
    void markupInNamesShowsAsPlainText();
};

void TestCaptions::ampersandsShowAsTheyAre()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    const QString dir = env.path(QStringLiteral("HTML/R&D"));
    const QString page = env.writeFile(QStringLiteral("HTML/R&D/Tom&Jerry.html"), "<HTML></HTML>");
    const QString siteFile = env.path(QStringLiteral("WebSites/R&D.site"));
    // First line: site folder, private folder, the site file itself, site name. Then one line per
    // page with its path and caption. The "&" is written singly, as the stored form.
    env.writeFile(QStringLiteral("WebSites/R&D.site"),
                  QString(dir + QLatin1Char(',') + dir + QStringLiteral("/Private/,") + siteFile
                          + QStringLiteral(",R&D") + kCrLf + page + QStringLiteral(",Tom&Jerry") + kCrLf)
                      .toUtf8());
    frmSite *s = openSite(env, siteFile);
    QVERIFY(s);
    // A window title has no mnemonics, so it must hold the single "&"; the tab text below is
    // compared as drawn instead.
    QCOMPARE(s->windowTitle(), QStringLiteral("R&D"));
    QCOMPARE(drawn(s->Tab1->tabText(0)), QStringLiteral("Tom&Jerry"));
    // A lone "&" before the J would make Alt+J a shortcut for the tab; a doubled one gives no
    // mnemonic.
    QVERIFY(QKeySequence::mnemonic(s->Tab1->tabText(0)).isEmpty());
    const QStringList windows = windowList(mdi);
    QVERIFY2(windows.contains(QStringLiteral("3 R&D")), qPrintable(windows.join(QLatin1Char('|'))));

    // A page saved under a name with "&" shows it too.
    env.dialogs().pushFile(dir + QStringLiteral("/A&B.html"));
    mdi->mnuFileSavePageAs->trigger();
    // Pages count from 1 and tabs from 0, so page 1 is tab 0. The caption comes from the new file
    // name without its extension and is stored with a single "&".
    QCOMPARE(s->site.page(1).pageCaption, QStringLiteral("A&B"));
    QCOMPARE(drawn(s->Tab1->tabText(0)), QStringLiteral("A&B"));
    QVERIFY(QKeySequence::mnemonic(s->Tab1->tabText(0)).isEmpty());
}

void TestCaptions::longNamesAreCutForDisplayAndKeptWhole()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    const int length = 100000;
    const QString dir = env.path(QStringLiteral("HTML/Long"));
    const QString page = env.writeFile(QStringLiteral("HTML/Long/index.html"), "<HTML></HTML>");
    const QString siteFile = env.path(QStringLiteral("WebSites/Long.site"));
    env.writeFile(QStringLiteral("WebSites/Long.site"), siteFileWithLongNames(dir, siteFile, page, length).toUtf8());
    frmSite *s = openSite(env, siteFile);
    QVERIFY(s);

    const QString ellipsis(QChar(0x2026));
    // The limit includes the ellipsis, which is a single character.
    for (const QString &shown : {s->windowTitle(), s->Tab1->tabText(0)}) {
        QVERIFY2(shown.size() <= kShownTextLimit, qPrintable(QString::number(shown.size())));
        QVERIFY(shown.endsWith(ellipsis));
    }
    QVERIFY(s->windowTitle().startsWith(QStringLiteral("nnnn")));
    QVERIFY(s->Tab1->tabText(0).startsWith(QStringLiteral("cccc")));
    bool listed = false;
    // The entry is a number and a space before the name, as in "3 R&D", hence two characters more
    // than the limit.
    for (const QString &entry : windowList(mdi))
        listed |= entry.size() <= kShownTextLimit + 2 && entry.endsWith(ellipsis);
    QVERIFY(listed);

    // What the site holds, and what a save writes back, is the whole text.
    QCOMPARE(s->site.siteName.size(), length);
    QCOMPARE(s->site.page(1).pageCaption.size(), length);
    s->Text1->setText(QStringLiteral("<HTML>edited</HTML>"));
    // The page is marked as modified by hand, so the save runs on a changed page.
    s->site.page(1).modified = -1;
    mdi->mnuFileSaveSite->trigger();
    const QByteArray saved = TestEnv::readFile(siteFile);
    // Looking for the full run of letters in the file on disk shows that the cut text was not
    // written back in place of the name.
    QVERIFY(saved.contains(QByteArray(length, 'n')));
    QVERIFY(saved.contains(QByteArray(length, 'c')));
}

void TestCaptions::activeXListCutsLongNamesAndListsEveryControl()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    const int controls = 20000;
    const QByteArray longName(100000, 'x');
    const QString reg = env.writeFile(QStringLiteral("system.reg"), registryWithControls(controls, longName));
    // The setting names the registry file to list controls from, so it has to be stored before the
    // dialog opens.
    SettingsStore::saveSetting(QStringLiteral("Options"), QStringLiteral("Registry File"), reg);
    RichTextBox *view = active()->Text1;
    view->setText(QString());

    bool ran = false;
    whenModalShown([&](QWidget *w) {
        auto *dlg = qobject_cast<frmActiveX *>(w);
        QVERIFY(dlg);
        // A failed check returns from this handler alone. Without the guard the dialog would then
        // stay open and the trigger() below would not come back.
        const auto closer = qScopeGuard([dlg] { dlg->reject(); });
        ran = true;
        QListWidget *list = dlg->lstActiveX;
        QCOMPARE(list->count(), controls);
        const QString first = list->item(0)->text();
        QVERIFY2(first.size() <= kShownTextLimit, qPrintable(QString::number(first.size())));
        QVERIFY(first.startsWith(QStringLiteral("xxx")) && first.endsWith(QChar(0x2026)));
        // The last entry, "Control 19999", together with the count shows that the list is not cut
        // short.
        QCOMPARE(list->item(controls - 1)->text(), QStringLiteral("Control %1").arg(controls - 1));
        list->setCurrentRow(0);
        QTest::mouseClick(dlg->cmdInsert, Qt::LeftButton);
    });
    mdi->mnuInsertActiveXControl->trigger();
    QVERIFY(ran);
    // The markup names the control by its whole name.
    QVERIFY(view->text().contains(QStringLiteral("ID=\"") + QString::fromLatin1(longName) + QLatin1Char('"')));
}

// The class is declared in a .cpp file, so its moc output has to be included here for the Q_OBJECT
// parts to link. A member defined after this point still belongs to the same unit.
QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"

// A site name and a caption that look like markup are drawn as the text
// they are, in message boxes and panels alike; a picture they name is never
// loaded.
void TestCaptions::markupInNamesShowsAsPlainText()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    const QString picture = env.writeFile(QStringLiteral("pic.png"), "not read");
    const QString caption = QStringLiteral("<b>p</b><img src=\"") + picture + QStringLiteral("\">");
    const QString dir = env.path(QStringLiteral("HTML/R"));
    const QString page = env.writeFile(QStringLiteral("HTML/R/p.html"), "<P>x</P>");
    const QString siteFile = env.path(QStringLiteral("WebSites/R.site"));
    env.writeFile(QStringLiteral("WebSites/R.site"),
                  QString(dir + QLatin1Char(',') + dir + QStringLiteral("/Private/,") + siteFile
                          + QStringLiteral(",<i>R</i>") + kCrLf + page + QLatin1Char(',') + caption + kCrLf)
                      .toUtf8());
    frmSite *s = openSite(env, siteFile);
    QVERIFY(s);

    mdi->mnuSetCheckPage->trigger();
    frmProblems *panel = mdi->problemsPanel();
    // The check runs in the background, so the event loop is kept turning until it is done; the
    // header is read after that.
    QTRY_VERIFY(!panel->checking());
    QVERIFY2(panel->header->text().startsWith(caption), qPrintable(panel->header->text()));
    QCOMPARE(richLabels(mdi), QStringList());

    // The close question, through Qt's own message box.
    s->Text1->setSelStart(s->Text1->textLength());
    s->Text1->setFocus();
    // Typed through the keyboard so that the page counts as changed and closing has something to
    // ask about.
    QTest::keyClicks(s->Text1, QStringLiteral("y"));
    // Takes away the test's own answers to dialogs; from here on a real QMessageBox appears, and
    // the handler below must be in place before close() is called.
    setDialogBackend(nullptr);
    QString asked;
    QStringList rich;
    whenModalShown([&](QWidget *w) {
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            asked = box->text();
            rich = richLabels(box);
            box->button(QMessageBox::Cancel)->click();
        } else {
            // Another dialog is dismissed so that the test goes on; `asked` then stays empty and
            // the comparison below fails.
            qobject_cast<QDialog *>(w)->reject();
        }
    });
    s->parentWidget()->close();
    QCOMPARE(asked, QStringLiteral("Do you want to save the site: [<i>R</i>]?"));
    QCOMPARE(rich, QStringList());
    // Cancel must leave the site window open.
    QVERIFY(s->isVisible());
}
