// The code view's commands on the main window: the View menu's gutter and
// wrap entries, Go To Line and Matching Tag, the caret panel of the status
// bar, the Cut key, and Color HTML Code with the colouring switch and its
// status panel.
#include "TestHarness.h"

#include "app/Program.h"
#include "app/Settings.h"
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
#include <QTabBar>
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

    void triggersColourWhenColouringIsOn();
    void triggersDoNothingWhenColouringIsOff();
    void openedSiteShowsItsFirstPageUncoloured();
    void switchTurnsColouringOverAndColoursNothing();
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

void TestCodeCommands::triggersColourWhenColouringIsOn()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    const Program &p = program();
    frmSite *s = p.activeSite;
    RichTextBox *v = s->Text1;
    // Site window load: the skeleton is coloured.
    QCOMPARE(v->text().left(6), QStringLiteral("<HTML>"));
    QCOMPARE(v->colourAt(0), p.tagsColor);
    QCOMPARE(v->colourAt(1), p.tagsColor);

    // Edit "Color HTML Code", Ctrl+D.
    QCOMPARE(mdi->mnuEditColorCode->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    v->setText(QStringLiteral("<B>x</B>"));
    QCOMPARE(v->colourAt(0), RichTextBox::kDefaultColour);
    mdi->mnuEditColorCode->trigger();
    QCOMPARE(v->colourAt(0), p.tagsColor);

    // Tab switch: the new page's text is coloured once loaded.
    addTestPage(s, 2, QStringLiteral("<I SRC=\"q\">"));
    s->Tab1->setCurrentIndex(1);
    QCOMPARE(v->text(), QStringLiteral("<I SRC=\"q\">"));
    QCOMPARE(v->colourAt(1), p.tagsColor);
    QCOMPARE(v->colourAt(3), p.attributesColor);
    QCOMPARE(v->colourAt(7), p.valuesColor);
    QVERIFY(!p.colouringBusy);
}

void TestCodeCommands::triggersDoNothingWhenColouringIsOff()
{
    TestEnv env;
    program().colorCoding = false;
    saveSettings();
    frmMDI *mdi = env.start();
    const Program &p = program();
    QVERIFY(!p.colorCoding);
    QVERIFY(!mdi->mnuWindowAutoCodeColoring->isChecked());
    QVERIFY(!mdi->statusPanels[1]->isEnabled());
    frmSite *s = p.activeSite;
    RichTextBox *v = s->Text1;
    auto uncoloured = [v] {
        const auto &c = v->docColours();
        return std::all_of(c.begin(), c.end(), [](quint32 x) { return x == RichTextBox::kDefaultColour; });
    };
    QVERIFY(uncoloured());
    mdi->mnuEditColorCode->trigger();
    QVERIFY(uncoloured());
    addTestPage(s, 2, QStringLiteral("<B>x</B>"));
    s->Tab1->setCurrentIndex(1);
    QCOMPARE(v->text(), QStringLiteral("<B>x</B>"));
    QVERIFY(uncoloured());
}

void TestCodeCommands::openedSiteShowsItsFirstPageUncoloured()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *s = program().activeSite;
    program().workingSite = s->site;
    program().workingSite.page(1).pageText = QStringLiteral("<B>from the file</B>");
    s->initOpenedSite();
    RichTextBox *v = s->Text1;
    QCOMPARE(v->text(), QStringLiteral("<B>from the file</B>"));
    QCOMPARE(v->colourAt(0), RichTextBox::kDefaultColour);
    mdi->mnuEditColorCode->trigger();
    QCOMPARE(v->colourAt(0), program().tagsColor);
}

void TestCodeCommands::switchTurnsColouringOverAndColoursNothing()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    Program &p = program();
    RichTextBox *v = p.activeSite->Text1;
    QVERIFY(p.colorCoding);
    QVERIFY(mdi->mnuWindowAutoCodeColoring->isChecked());
    QCOMPARE(mdi->statusPanels[1]->text(), QStringLiteral("Color Syntax Highlighting"));
    QVERIFY(mdi->statusPanels[1]->isEnabled());
    const std::vector<quint32> before = v->docColours();
    const QString settingsBefore = QString::fromUtf8(TestEnv::readFile(SettingsStore::fileName()));

    mdi->mnuWindowAutoCodeColoring->trigger();
    QVERIFY(!p.colorCoding);
    QVERIFY(!mdi->mnuWindowAutoCodeColoring->isChecked());
    QVERIFY(!mdi->statusPanels[1]->isEnabled());
    QVERIFY(v->docColours() == before);

    // Typed text is not coloured anew: on the empty line after <BODY> it
    // stays plain, names and brackets too.
    v->setSelStart(kNewPageCaret);
    QTest::keyClicks(v, QStringLiteral("<B>table"));
    QCOMPARE(v->text().mid(kNewPageCaret, 8), QStringLiteral("<B>table"));
    for (int i = 0; i < 8; ++i)
        QCOMPARE(v->colourAt(kNewPageCaret + i), RichTextBox::kDefaultColour);
    QCOMPARE(v->colourAt(kNewPageCaret - 3), p.tagsColor);

    mdi->mnuWindowAutoCodeColoring->trigger();
    QVERIFY(p.colorCoding);
    QVERIFY(mdi->mnuWindowAutoCodeColoring->isChecked());
    QVERIFY(mdi->statusPanels[1]->isEnabled());
    QCOMPARE(QString::fromUtf8(TestEnv::readFile(SettingsStore::fileName())), settingsBefore);
    QVERIFY(!SettingsStore::hasSetting(QStringLiteral("Options"), QStringLiteral("Color Coding")));
}

QTEST_MAIN(TestCodeCommands)
#include "tst_code_commands.moc"
