#include "TestHarness.h"

#include "app/Program.h"
#include "app/frmMDI.h"
#include "app/frmOptions.h"
#include "dialogs/ColourSwatch.h"
#include "dialogs/frmBody.h"
#include "dialogs/frmImage.h"
#include "platform/Grid.h"
#include "platform/RichTextBox.h"
#include "reference/frmCharacters.h"
#include "reference/frmTags.h"
#include "site/frmSite.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>

namespace {

void focusAndWait(QWidget *window, QWidget *w)
{
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    w->setFocus();
    QTRY_VERIFY(w->hasFocus());
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void characterGridMovesAndInsertsWithKeys();
    void everyCharacterCellNamesItsEntity();
    void tagReferenceReturnDoesWhatDoubleClickDoes();
    void colourSwatchesOpenTheirDialogFromTheKeyboard();
    void ctrlPageKeysSwitchPages();
    void imageBrowseButtonsFollowTheirBoxes();
    void accessKeysReachEveryField_data();
    void accessKeysReachEveryField();
};

void TestKeyboard::characterGridMovesAndInsertsWithKeys()
{
    TestEnv env;
    env.start();
    frmSite *site = activePageWith("one two three", 4, 3);
    const int before = site->current().undoCount;

    frmCharacters dlg;
    focusAndWait(&dlg, dlg.Grid1);
    // Row 0 column 9 is the copyright sign, row 1 column 9 the sign of code 179.
    for (int i = 0; i < 9; ++i)
        QTest::keyClick(dlg.Grid1, Qt::Key_Right);
    QTest::keyClick(dlg.Grid1, Qt::Key_Return);
    QCOMPARE(site->Text1->text(), QStringLiteral("one &copy; three"));
    QTest::keyClick(dlg.Grid1, Qt::Key_Down);
    QTest::keyClick(dlg.Grid1, Qt::Key_Space);
    QCOMPARE(site->Text1->text(), QStringLiteral("one &copy;&sup3; three"));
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
    QCOMPARE(dlg.Grid1->item(0, 0)->toolTip(), QStringLiteral("&nbsp;"));
    QCOMPARE(dlg.Grid1->item(9, 9)->toolTip(), QStringLiteral("&gt;"));
}

void TestKeyboard::tagReferenceReturnDoesWhatDoubleClickDoes()
{
    TestEnv env;
    env.start();
    frmSite *site = activePageWith("<P>x</P>\r\n", 4);

    frmTags dlg;
    focusAndWait(&dlg, dlg.TabStrip1);
    for (int i = 0; i < dlg.TabStrip1->count(); ++i)
        if (dlg.TabStrip1->tabText(i) == QLatin1String("Presentation"))
            dlg.TabStrip1->setCurrentIndex(i);
    const auto choose = [](QListWidget *list, const QString &text) {
        list->setFocus();
        const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(text));
        list->setCurrentItem(found.first());
        QTest::keyClick(list, Qt::Key_Return);
    };
    choose(dlg.tagsList, QStringLiteral("FONT"));
    choose(dlg.attributesList, QStringLiteral("COLOR=color"));
    QCOMPARE(site->Text1->text(), QStringLiteral("<P>x<FONT COLOR=color></FONT></P>\r\n"));
    QVERIFY(dlg.isVisible());
}

void TestKeyboard::colourSwatchesOpenTheirDialogFromTheKeyboard()
{
    TestEnv env;
    env.start();
    {
        frmBody dlg;
        focusAndWait(&dlg, dlg.Picture2);
        QCOMPARE(dlg.Picture2->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        env.dialogs().pushColor(0x00FF00);
        QTest::keyClick(dlg.Picture2, Qt::Key_Space);
        QCOMPARE(dlg.Picture2->colour(), 0x00FF00u);
        // Return there is the dialog's OK, as in its other fields.
        const int shown = int(env.dialogs().shown.size());
        QTest::keyClick(dlg.Picture2, Qt::Key_Return);
        QCOMPARE(int(env.dialogs().shown.size()), shown);
        QTRY_VERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
    {
        frmOptions dlg;
        focusAndWait(&dlg, dlg.Picture1);
        const int shown = int(env.dialogs().shown.size());
        env.dialogs().pushColor(0x123456);
        QTest::keyClick(dlg.Picture1, Qt::Key_Return);
        QCOMPARE(int(env.dialogs().shown.size()), shown + 1);
        QCOMPARE(env.dialogs().shown.last().kind, QStringLiteral("color"));
        QVERIFY(dlg.isVisible());
    }
}

void TestKeyboard::ctrlPageKeysSwitchPages()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *site = program().activeSite;
    addTestPage(site, 2, QStringLiteral("second"));
    addTestPage(site, 3, QStringLiteral("third"));
    focusAndWait(mdi, site->Text1);

    QTest::keyClick(site->Text1, Qt::Key_PageDown, Qt::ControlModifier);
    QTRY_COMPARE(site->Tab1->currentIndex(), 1);
    QCOMPARE(site->Text1->text(), QStringLiteral("second"));
    QTest::keyClick(site->Text1, Qt::Key_PageDown, Qt::ControlModifier);
    QTRY_COMPARE(site->Tab1->currentIndex(), 2);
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
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), next);
    }
}

void TestKeyboard::accessKeysReachEveryField_data()
{
    QTest::addColumn<QString>("action");
    for (const char *a : {"mnuInsertHypertextLink", "mnuInsertMulitediaObjectsImage", "mnuInsertTableTableWizard",
                          "mnuInsertFormDefinition", "mnuInsertFormObject", "mnuInsertJavaApplet",
                          "mnuInsertActiveXControl", "mnuInsertScript", "mnuSetPageHTMLProperties", "mnuSetOptions",
                          "mnuEditFind"})
        QTest::newRow(a) << QString::fromLatin1(a);
}

void TestKeyboard::accessKeysReachEveryField()
{
    QFETCH(QString, action);
    TestEnv env;
    frmMDI *mdi = env.start();
    mdi->show();
    QVERIFY(QTest::qWaitForWindowActive(mdi));
    bool ran = false;
    whenModalShown([&](QWidget *dlg) {
        const auto closer = qScopeGuard([dlg] { dlg->close(); });
        ran = true;
        QHash<QKeySequence, QString> keys;
        QList<QPair<QKeySequence, QWidget *>> fields;
        for (QWidget *w : dlg->findChildren<QWidget *>()) {
            QString text;
            QWidget *target = nullptr;
            if (auto *l = qobject_cast<QLabel *>(w)) {
                text = l->text();
                target = l->buddy();
            } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
                text = b->text();
                target = qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w) ? w : nullptr;
            } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
                text = g->title();
            }
            const QKeySequence key = QKeySequence::mnemonic(text);
            if (target && !text.isEmpty())
                QVERIFY2(!key.isEmpty(), qPrintable(QStringLiteral("no access key: ") + text));
            if (key.isEmpty())
                continue;
            QVERIFY2(!keys.contains(key), qPrintable(keys.value(key) + QStringLiteral(" and ") + text));
            keys.insert(key, text);
            if (target && target->isVisible() && target->isEnabled() && qobject_cast<QLabel *>(w))
                fields << qMakePair(key, target);
        }
        for (const auto &[key, field] : std::as_const(fields)) {
            // An access key works only in the active window. A key from the
            // window system comes after every event already queued; the
            // simulated one is handled at once, so the queue is emptied first
            // (on a busy machine an event of the opening dialog still waiting
            // there took the first key's focus change away).
            QVERIFY(waitUntilActive(dlg));
            QCoreApplication::processEvents();
            QTest::keySequence(dlg, key);
            QTRY_VERIFY2(field->hasFocus(), qPrintable(key.toString() + QLatin1Char(' ') + field->objectName()));
        }
    });
    mdi->findChild<QAction *>(action)->trigger();
    QVERIFY(ran);
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
