// The code view's commands on the main window: the View menu's gutter and
// wrap entries, Go To Line and Matching Tag, the caret panel of the status
// bar and the Cut key.
#include "TestHarness.h"

#include "app/Program.h"
#include "app/frmMDI.h"
#include "editor/frmGoToLine.h"
#include "platform/LineNumberGutter.h"
#include "platform/RichTextBox.h"
#include "platform/SettingsStore.h"
#include "site/frmSite.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

namespace {

QAction *action(frmMDI *mdi, const char *name)
{
    return mdi->findChild<QAction *>(QString::fromLatin1(name));
}

} // namespace

class TestCodeCommands : public QObject
{
    Q_OBJECT

private slots:
    void lineNumbersOptionAndMenu();
    void caretPanelFollowsClicksAndKeys();
    void goToLineBounds_data();
    void goToLineBounds();
    void goToMatchingTagMovesTheCaret();
    void cutKeyWithNothingSelectedDoesNothing();
};

void TestCodeCommands::lineNumbersOptionAndMenu()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    QAction *numbers = action(mdi, "mnuViewLineNumbers");
    QAction *wrap = action(mdi, "mnuViewWordWrap");
    QCOMPARE(numbers->shortcut(), QKeySequence(Qt::Key_F11));
    QCOMPARE(wrap->shortcut(), QKeySequence(Qt::Key_F10));
    // Absent from the store: numbers on, wrap off.
    QVERIFY(numbers->isChecked());
    QVERIFY(!wrap->isChecked());
    frmSite *site = activePageWith(QStringLiteral("<P>a</P>"), 0);
    numbers->trigger();
    QVERIFY(!site->lineNumbers()->isShown());
    QCOMPARE(site->Text1->gutterWidth(), 0);
    QCOMPARE(SettingsStore::getSetting(QStringLiteral("Options"), QStringLiteral("Line Numbers")), QStringLiteral("False"));
    wrap->trigger();
    QCOMPARE(site->Text1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(SettingsStore::getSetting(QStringLiteral("Options"), QStringLiteral("Word Wrap")), QStringLiteral("True"));
    numbers->trigger();
    QVERIFY(site->lineNumbers()->isShown());
    QVERIFY(site->Text1->gutterWidth() > 0);
}

void TestCodeCommands::caretPanelFollowsClicksAndKeys()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    QVERIFY(QTest::qWaitForWindowActive(mdi));
    frmSite *site = activePageWith(QStringLiteral("<HTML>\r\n<BODY>\r\n\tHello\r\n</BODY>"), 0);
    RichTextBox *view = site->Text1;
    auto *panel = mdi->findChild<QLabel *>(QStringLiteral("CaretPosition"));
    QVERIFY(panel);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_End);
    QCOMPARE(panel->text(), QStringLiteral("Ln 3, Col 7"));
    QTest::keyClick(view, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(panel->text(), QStringLiteral("Ln 3, Col 5, Sel 2"));
    // A click at the start of the second line.
    QTextCursor c(view->document());
    c.setPosition(view->document()->findBlockByNumber(1).position());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cursorRect(c).center() - QPoint(2, 0));
    QTRY_COMPARE(panel->text(), QStringLiteral("Ln 2, Col 1"));
}

void TestCodeCommands::goToLineBounds_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("caret");

    // "a\r\nbb\r\nccc": lines start at 0, 3 and 7.
    QTest::newRow("first line") << "1" << 0;
    QTest::newRow("a middle line") << "2" << 3;
    QTest::newRow("the last line") << "3" << 7;
    QTest::newRow("beyond the last goes to the last") << "99" << 7;
}

void TestCodeCommands::goToLineBounds()
{
    QFETCH(QString, typed);
    QFETCH(int, caret);
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *site = activePageWith(QStringLiteral("a\r\nbb\r\nccc"), 1);
    QAction *go = action(mdi, "mnuEditGoToLine");
    QCOMPARE(go->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<frmGoToLine *>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        seen = true;
        QCOMPARE(dlg->txtLine->text(), QStringLiteral("1"));
        dlg->txtLine->selectAll();
        QTest::keyClicks(dlg->txtLine, typed);
        QTest::keyClick(dlg->txtLine, Qt::Key_Return);
    });
    go->trigger();
    QVERIFY(seen);
    QCOMPARE(site->Text1->selStart(), caret);
    QCOMPARE(site->Text1->selLength(), 0);
}

void TestCodeCommands::goToMatchingTagMovesTheCaret()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    const QString text = QStringLiteral("<TABLE>\r\n<TR><TD>xy</TD></TR>\r\n</TABLE>");
    frmSite *site = activePageWith(text, 1);
    QAction *go = action(mdi, "mnuEditMatchingTag");
    QCOMPARE(go->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    go->trigger();
    QCOMPARE(site->Text1->selStart(), int(text.indexOf(QLatin1String("</TABLE>"))));
    go->trigger();
    QCOMPARE(site->Text1->selStart(), 0);
    // Between tags there is nothing to go to: the caret stays.
    site->Text1->setSelStart(int(text.indexOf(QLatin1Char('y'))));
    go->trigger();
    QCOMPARE(site->Text1->selStart(), int(text.indexOf(QLatin1Char('y'))));
}

void TestCodeCommands::cutKeyWithNothingSelectedDoesNothing()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    QVERIFY(QTest::qWaitForWindowActive(mdi));
    frmSite *site = activePageWith(QStringLiteral("keep"), 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("held"));
    const int undos = site->current().undoCount;
    site->Text1->setFocus();
    QTest::keyClick(site->Text1, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("held"));
    QCOMPARE(site->current().undoCount, undos);
    QCOMPARE(site->Text1->text(), QStringLiteral("keep"));
    // With a selection the key cuts.
    site->Text1->setSelStart(0);
    site->Text1->setSelLength(2);
    QTest::keyClick(site->Text1, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ke"));
    QCOMPARE(site->Text1->text(), QStringLiteral("ep"));
}

QTEST_MAIN(TestCodeCommands)
#include "tst_code_commands.moc"
