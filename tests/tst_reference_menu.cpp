// The reference windows the main window owns: one of each, opened from the
// Insert menu, their lists enabled while a site window is open.
#include "TagsDialog.h"
#include "TestHarness.h"
#include "app/Program.h"
#include "app/frmMDI.h"
#include "platform/Grid.h"
#include "platform/RichTextBox.h"
#include "reference/frmCharacters.h"
#include "reference/frmTags.h"
#include "site/frmSite.h"

#include <QAction>
#include <QLabel>
#include <QtTest>

// The slots build their own TestEnv and start the main window from it. They create no dialog
// themselves: it is found among the main window's children or met when it is shown.
class TestReferenceMenu : public QObject
{
    Q_OBJECT

private slots:
    void opensFromTheMenuWithEmptyListsEachTime();
    void listsFollowTheSiteWindows();
    void gridFollowsTheSiteWindows();
};

void TestReferenceMenu::opensFromTheMenuWithEmptyListsEachTime()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *site = activePageWith("x", 1);
    QCOMPARE(mdi->mnuInsertHTMLTags->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));

    QStringList seen;
    // The handler has to be in place before trigger(), because the dialog is worked and closed
    // while trigger() runs; seen and the page text are checked once it is back.
    whenModalShown([&](QWidget *w) {
        auto *dlg = qobject_cast<frmTags *>(w);
        QVERIFY(dlg);
        seen << dlg->windowTitle() << QString::number(dlg->tagsList->count());
        clickTab(*dlg, "Text");
        doubleClickItem(dlg->tagsList, "EM");
        dlg->close();
    });
    mdi->mnuInsertHTMLTags->trigger();
    // The page held x with the caret at 1, so the double-clicked tag pair lands behind it.
    QCOMPARE(site->Text1->text(), QString("x<EM></EM>"));

    // The first opening switched to the Text tab and used its list. A count of 0, an empty label
    // and tab 1 here show that opening resets the dialog.
    whenModalShown([&](QWidget *w) {
        auto *dlg = qobject_cast<frmTags *>(w);
        QVERIFY(dlg);
        seen << QString::number(dlg->tagsList->count()) << dlg->Label1->text()
             << QString::number(dlg->selectedTab());
        dlg->close();
    });
    mdi->mnuInsertHTMLTags->trigger();
    QCOMPARE(seen, QStringList({"HTML Tags", "0", "0", "", "1"}));
    // Two openings still leave one frmTags, so the reset was done on a reused dialog.
    QCOMPARE(mdi->findChildren<frmTags *>().size(), 1);
}

void TestReferenceMenu::listsFollowTheSiteWindows()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    auto *dlg = mdi->findChild<frmTags *>();
    QVERIFY(dlg);
    QVERIFY(!dlg->isVisible());
    // A site window is open after start(), so the lists are enabled although the dialog is hidden.
    QVERIFY(dlg->tagsList->isEnabled());

    mdi->closeActiveChild();
    QCoreApplication::processEvents();
    QCOMPARE(program().siteCount, 0);
    QVERIFY(!dlg->tagsList->isEnabled());
    QVERIFY(!dlg->attributesList->isEnabled());
    QVERIFY(!dlg->isVisible());

    mdi->newSite();
    QVERIFY(dlg->tagsList->isEnabled());
    QVERIFY(dlg->attributesList->isEnabled());
}

void TestReferenceMenu::gridFollowsTheSiteWindows()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    auto *dlg = mdi->findChild<frmCharacters *>();
    QVERIFY(dlg);
    QVERIFY(!dlg->isVisible());
    QVERIFY(dlg->Grid1->isEnabled());
    // Closing the single site brings siteCount to 0, which must reach the grid of a hidden dialog
    // too.
    mdi->closeActiveChild();
    QCOMPARE(program().siteCount, 0);
    QVERIFY(!dlg->Grid1->isEnabled());
    mdi->newSite();
    QVERIFY(dlg->Grid1->isEnabled());
    QCOMPARE(mdi->findChildren<frmCharacters *>().size(), 1);
}

QTEST_MAIN(TestReferenceMenu)
#include "tst_reference_menu.moc"
