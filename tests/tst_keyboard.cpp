// Keys in the character grid, the tag reference, the image dialog's tab
// order and the site window's page switch.
#include "TestHarness.h"

#include "app/Program.h"
#include "dialogs/frmImage.h"
#include "platform/Grid.h"
#include "platform/RichTextBox.h"
#include "reference/frmCharacters.h"
#include "reference/frmTags.h"
#include "site/frmSite.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>

// Key presses go straight to a widget through QTest::keyClick, after focusAndWait has prepared the
// window. Dialogs are local objects declared after TestEnv, so they are destroyed before it.
class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void characterGridMovesAndInsertsWithKeys();
    void everyCharacterCellNamesItsEntity();
    void tagReferenceReturnDoesWhatDoubleClickDoes();
    void ctrlPageKeysSwitchPages();
    void imageBrowseButtonsFollowTheirBoxes();
};

void TestKeyboard::characterGridMovesAndInsertsWithKeys()
{
    TestEnv env;
    env.openSite();
    // Start 4 and length 3 select "two", which the first inserted entity replaces.
    frmSite *site = activePageWith("one two three", 4, 3);
    // The count is taken after the page is set up, so the final check measures only the three
    // insertions, one undo step each.
    const int before = site->current().undoCount;

    frmCharacters dlg;
    focusAndWait(&dlg, dlg.Grid1);
    // Row 0 column 9 is the copyright sign, row 1 column 9 the sign of code 179.
    for (int i = 0; i < 9; ++i)
        QTest::keyClick(dlg.Grid1, Qt::Key_Right);
    QTest::keyClick(dlg.Grid1, Qt::Key_Return);
    QCOMPARE(site->Text1->text(), QStringLiteral("one &copy; three"));
    // Down keeps column 9 and moves to row 1, so Space inserts &sup3; directly behind &copy;.
    QTest::keyClick(dlg.Grid1, Qt::Key_Down);
    QTest::keyClick(dlg.Grid1, Qt::Key_Space);
    QCOMPARE(site->Text1->text(), QStringLiteral("one &copy;&sup3; three"));
    // The keypad's Enter is a different key code from Return, so it is tested separately. The
    // current cell has not moved, which is why &sup3; appears twice.
    QTest::keyClick(dlg.Grid1, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(site->Text1->text(), QStringLiteral("one &copy;&sup3;&sup3; three"));
    QCOMPARE(site->current().undoCount, before + 3);
    QVERIFY(dlg.isVisible());
}

void TestKeyboard::everyCharacterCellNamesItsEntity()
{
    TestEnv env;
    frmCharacters dlg;
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            const QString entity = QLatin1Char('&') + entityName(characterCode(r, c)) + QLatin1Char(';');
            QCOMPARE(dlg.Grid1->item(r, c)->toolTip(), entity);
        }
    }
    // These literals do not depend on characterCode or entityName, so they pin both ends of the
    // grid independently of the loop above.
    QCOMPARE(dlg.Grid1->item(0, 0)->toolTip(), QStringLiteral("&nbsp;"));
    QCOMPARE(dlg.Grid1->item(9, 9)->toolTip(), QStringLiteral("&gt;"));
}

void TestKeyboard::tagReferenceReturnDoesWhatDoubleClickDoes()
{
    TestEnv env;
    env.openSite();
    // Offset 4 lies just after the "x", between it and the closing tag.
    frmSite *site = activePageWith("<P>x</P>\r\n", 4);

    frmTags dlg;
    focusAndWait(&dlg, dlg.TabStrip1);
    // The tab is found by its label, so the test does not depend on the order of the tabs.
    for (int i = 0; i < dlg.TabStrip1->count(); ++i)
        if (dlg.TabStrip1->tabText(i) == QLatin1String("Presentation"))
            dlg.TabStrip1->setCurrentIndex(i);
    const auto choose = [](QListWidget *list, const QString &text) {
        list->setFocus();
        const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
        // A missing entry records a failure and leaves the lambda before first() is called on an
        // empty list.
        QVERIFY2(!found.isEmpty(), qPrintable(text));
        list->setCurrentItem(found.first());
        QTest::keyClick(list, Qt::Key_Return);
    };
    // The tag goes in first because the attribute is then expected inside its opening tag, giving
    // <FONT COLOR=color>.
    choose(dlg.tagsList, QStringLiteral("FONT"));
    choose(dlg.attributesList, QStringLiteral("COLOR=color"));
    QCOMPARE(site->Text1->text(), QStringLiteral("<P>x<FONT COLOR=color></FONT></P>\r\n"));
    QVERIFY(dlg.isVisible());
}

void TestKeyboard::ctrlPageKeysSwitchPages()
{
    TestEnv env;
    frmSite *site = env.openSite();
    addTestPage(site, 2, QStringLiteral("second"));
    addTestPage(site, 3, QStringLiteral("third"));
    focusAndWait(site, site->Text1);

    QTest::keyClick(site->Text1, Qt::Key_PageDown, Qt::ControlModifier);
    // QTRY_COMPARE keeps processing events until the index matches or time runs out, so the switch
    // need not finish within the key press. The text check then shows that the editor followed the
    // tab.
    QTRY_COMPARE(site->Tab1->currentIndex(), 1);
    QCOMPARE(site->Text1->text(), QStringLiteral("second"));
    QTest::keyClick(site->Text1, Qt::Key_PageDown, Qt::ControlModifier);
    QTRY_COMPARE(site->Tab1->currentIndex(), 2);
    // With three pages, the step down from index 2 wraps to 0, and the step up from 0 wraps back
    // to 2.
    QTest::keyClick(site->Text1, Qt::Key_PageDown, Qt::ControlModifier);
    QTRY_COMPARE(site->Tab1->currentIndex(), 0);
    QTest::keyClick(site->Text1, Qt::Key_PageUp, Qt::ControlModifier);
    QTRY_COMPARE(site->Tab1->currentIndex(), 2);
    QCOMPARE(site->Text1->text(), QStringLiteral("third"));
}

void TestKeyboard::imageBrowseButtonsFollowTheirBoxes()
{
    TestEnv env;
    frmImage dlg;
    focusAndWait(&dlg, dlg.Text1);
    const QList<QWidget *> order = {dlg.SSCommand2, dlg.Text2, dlg.SSCommand3, dlg.Text3};
    for (QWidget *next : order) {
        // Tab is sent to whichever widget holds the focus, as a user's key would be. Waiting for
        // each stop before the next press keeps the steps in sequence: from Text1 to SSCommand2,
        // then Text2, SSCommand3 and Text3.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), next);
    }
}

// The macro supplies main() and the application object that widgets need. The .moc file is
// included below because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
