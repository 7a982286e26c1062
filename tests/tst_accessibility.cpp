/*
 * Checks that widgets reachable by Tab have a name a screen reader can speak, that the input
 * fields of one window do not share a name, and that a picture button follows its box in the tab
 * order. Each test starts the program through TestEnv first and then builds or collects the
 * windows to look at. The data functions hand over factories, so a dialog is created only after
 * that start. checkWindow() shows a window and turns the findings of unnamedWidgets() and
 * sharedNames() into failure messages.
 */
#include "TestHarness.h"

#include "app/HelpWindow.h"
#include "app/Program.h"
#include "app/frmAbout.h"
#include "app/frmMDI.h"
#include "app/frmOptions.h"
#include "dialogs/frmActiveX.h"
#include "dialogs/frmBody.h"
#include "dialogs/frmForm.h"
#include "dialogs/frmFormObjects.h"
#include "dialogs/frmFrames.h"
#include "dialogs/frmImage.h"
#include "dialogs/frmJava.h"
#include "dialogs/frmLink.h"
#include "dialogs/frmLists.h"
#include "dialogs/frmMarquee.h"
#include "dialogs/frmScript.h"
#include "dialogs/frmTable.h"
#include "dialogs/frmTitle.h"
#include "editor/frmFind.h"
#include "reference/frmCharacters.h"
#include "reference/frmTags.h"
#include "site/frmRecover.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Puts class, object name and caption into one string, for example QPushButton cmdClose "Close",
// so that a failure points to a single widget. Only buttons and labels have their text added.
QString describe(const QWidget *w)
{
    const QString name = w->objectName().isEmpty() ? QStringLiteral("(no object name)") : w->objectName();
    QString text;
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        text = b->text();
    else if (const auto *l = qobject_cast<const QLabel *>(w))
        text = l->text();
    return QStringLiteral("%1 %2%3").arg(QLatin1String(w->metaObject()->className()), name,
                                         text.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(text));
}

// A widget the keyboard can reach that a screen reader would announce with
// no name. Parts of a composite widget (the line edit inside a combo or
// spin box) take their name from the whole and are left out.
bool unnamed(QWidget *w, QWidget *window)
{
    // isVisibleTo() asks whether the widget would show along with its window, so tab pages that
    // are not in front are skipped, and so is whatever a dialog keeps hidden.
    if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(window))
        return false;
    for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (p->focusProxy() == w || qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p))
            return false;
    // A button without a caption (a picture, a colour) would otherwise be
    // announced by the caption of the panel around it.
    if (const auto *b = qobject_cast<QAbstractButton *>(w); b && b->text().isEmpty())
        return b->accessibleName().trimmed().isEmpty();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return !iface || iface->text(QAccessible::Name).trimmed().isEmpty();
}

QStringList unnamedWidgets(QWidget *window)
{
    QStringList out;
    // findChildren() goes down through all levels but leaves out the window itself, which is
    // therefore asked separately.
    for (QWidget *w : window->findChildren<QWidget *>())
        if (unnamed(w, window))
            out << describe(w);
    if (unnamed(window, window))
        out << describe(window);
    return out;
}

// Input fields (not buttons) of one window that share a name: the name is
// then a panel's caption standing in for each field's own label.
QStringList sharedNames(QWidget *window)
{
    QHash<QString, QStringList> byName;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Nameless fields are skipped: unnamedWidgets() reports them, and here they would all meet
        // under the empty name.
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(window) || qobject_cast<QAbstractButton *>(w)
            || unnamed(w, window))
            continue;
        bool part = false;
        for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
            part |= qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p);
        if (part)
            continue;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        byName[iface->text(QAccessible::Name).trimmed()] << describe(w);
    }
    QStringList out;
    // Two fields announced as Size give one entry with two widgets and so one line; a name used
    // once gives none.
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        if (it.value().size() > 1)
            out << QStringLiteral("\"%1\" names %2").arg(it.key(), it.value().join(QStringLiteral(", ")));
    return out;
}

// A failed QVERIFY returns from this function only, so the caller carries on: in the loop over the
// top-level windows the next window is still checked. Nameless widgets end the check before shared
// names are looked at.
void checkWindow(QWidget *window)
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QStringList missing = unnamedWidgets(window);
    const QString title = window->windowTitle().isEmpty() ? window->objectName() : window->windowTitle();
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 (%2): no accessible name for: %3")
                                               .arg(title, window->objectName(), missing.join(QStringLiteral("; ")))));
    const QStringList shared = sharedNames(window);
    QVERIFY2(shared.isEmpty(), qPrintable(QStringLiteral("%1 (%2): one name for several fields: %3")
                                              .arg(title, window->objectName(), shared.join(QStringLiteral("; ")))));
}

using Factory = std::function<QWidget *()>;

} // namespace

// addColumn() and QFETCH need the type known to the meta-type system, and the macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Factory)

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void everyDialogNamesItsWidgets_data();
    void everyDialogNamesItsWidgets();
    void pictureButtonsFollowTheirBoxes_data();
    void pictureButtonsFollowTheirBoxes();
    void mainWindowAndItsWindowsNameTheirWidgets_data();
    void mainWindowAndItsWindowsNameTheirWidgets();
};

// Runs before the test function and so before its TestEnv exists; a dialog created here would have
// no started program around it. Each row therefore holds a function that makes one.
void TestAccessibility::everyDialogNamesItsWidgets_data()
{
    QTest::addColumn<Factory>("make");
    QTest::newRow("frmOptions") << Factory([] { return new frmOptions; });
    QTest::newRow("frmAbout") << Factory([] { return new frmAbout; });
    QTest::newRow("frmFind") << Factory([] { return new frmFind; });
    QTest::newRow("frmTags") << Factory([] { return new frmTags; });
    QTest::newRow("frmCharacters") << Factory([] { return new frmCharacters; });
    QTest::newRow("frmLink") << Factory([] { return new frmLink; });
    // Hidden widgets are not checked, so the dialog gets a second row in the state that a click on
    // cmdDetails leaves.
    QTest::newRow("frmLink, details shown") << Factory([] {
        auto *dlg = new frmLink;
        dlg->cmdDetails->click();
        return dlg;
    });
    QTest::newRow("frmImage") << Factory([] { return new frmImage; });
    QTest::newRow("frmTable") << Factory([] { return new frmTable; });
    QTest::newRow("frmLists") << Factory([] { return new frmLists(QStringLiteral("ordered")); });
    QTest::newRow("frmForm") << Factory([] { return new frmForm; });
    QTest::newRow("frmFormObjects") << Factory([] { return new frmFormObjects; });
    QTest::newRow("frmFrames") << Factory([] { return new frmFrames; });
    QTest::newRow("frmJava") << Factory([] { return new frmJava; });
    QTest::newRow("frmActiveX") << Factory([] { return new frmActiveX; });
    QTest::newRow("frmScript") << Factory([] { return new frmScript; });
    QTest::newRow("frmBody") << Factory([] { return new frmBody; });
    QTest::newRow("frmMarquee") << Factory([] { return new frmMarquee; });
    QTest::newRow("frmTitle") << Factory([] { return new frmTitle; });
    // Built with one entry and one further path, so that neither of the two lists handed to the
    // dialog is empty.
    QTest::newRow("frmRecover") << Factory([] {
        JournalEntry entry;
        entry.siteFile = QStringLiteral("/tmp/Shop.site");
        entry.slot = 1;
        entry.pageFile = QStringLiteral("/tmp/Shop/index.html");
        entry.caption = QStringLiteral("index");
        entry.changed = QDateTime::currentDateTimeUtc();
        entry.text = QStringLiteral("<P>unsaved</P>");
        return new frmRecover({entry}, {QStringLiteral("/tmp/broken.journal")});
    });
}

void TestAccessibility::everyDialogNamesItsWidgets()
{
    QFETCH(Factory, make);
    TestEnv env;
    env.start();
    // Declared after env and so destroyed before it: the dialog goes while the program's
    // environment still stands.
    const std::unique_ptr<QWidget> window(make());
    checkWindow(window.get());
}

void TestAccessibility::pictureButtonsFollowTheirBoxes_data()
{
    everyDialogNamesItsWidgets_data();
}

// A picture button beside a box (a browse button) comes next after the box
// in the tab order.
void TestAccessibility::pictureButtonsFollowTheirBoxes()
{
    QFETCH(Factory, make);
    TestEnv env;
    env.start();
    const std::unique_ptr<QWidget> window(make());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const auto reachable = [&](QWidget *w) {
        return (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window.get()) && w->isEnabled();
    };
    QStringList wrong;
    for (QToolButton *button : window->findChildren<QToolButton *>()) {
        if (!reachable(button) || !button->text().isEmpty())
            continue;
        const QRect b(button->mapTo(window.get(), QPoint(0, 0)), button->size());
        // The box just left of the button on its row.
        QWidget *box = nullptr;
        for (QWidget *w : window->findChildren<QLineEdit *>()) {
            const QRect r(w->mapTo(window.get(), QPoint(0, 0)), w->size());
            // Being on the same row means that the vertical spans overlap. Of several boxes the
            // one reaching furthest right wins: with right edges at 100 and 220 and the button
            // starting at 230, the second is taken.
            if (reachable(w) && r.right() < b.left() && r.top() < b.bottom() && b.top() < r.bottom()
                && (!box || r.right() > box->mapTo(window.get(), QPoint(box->width(), 0)).x()))
                box = w;
        }
        if (!box)
            continue;
        // The focus chain is a ring that also holds widgets Tab passes over. These are stepped
        // over, and coming back to the box ends the search when nothing else is reachable.
        QWidget *next = box->nextInFocusChain();
        while (next != box && !reachable(next))
            next = next->nextInFocusChain();
        if (next != button)
            wrong << QStringLiteral("%1 after %2 (not %3)").arg(button->objectName(), box->objectName(),
                                                                 next->objectName());
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(window->objectName() + QStringLiteral(": ") + wrong.join(QStringLiteral("; "))));
}

void TestAccessibility::mainWindowAndItsWindowsNameTheirWidgets_data()
{
    QTest::addColumn<bool>("browserEngine");
    QTest::newRow("text viewer") << false;
    QTest::newRow("browser engine viewer") << true;
}

void TestAccessibility::mainWindowAndItsWindowsNameTheirWidgets()
{
    QFETCH(bool, browserEngine);
    TestEnv env(browserEngine);
    frmMDI *mdi = env.start();
    mdi->show();
    QVERIFY(QTest::qWaitForWindowExposed(mdi));
    HelpWindow::showHelp(program().appDir + QStringLiteral("/Pagewhirl.hlp"), HelpWindow::kHelpContents);
    // Every window the program shows now: the main window with its site
    // window and viewer, the help window, and any other top-level window.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // checkWindow() shows what it is given, so a hidden window has to be dropped here or the
        // test would open it. An open menu is a top-level widget too and is left out.
        if (!w->isVisible() || !w->isWindow() || qobject_cast<QMenu *>(w))
            continue;
        checkWindow(w);
    }
}

// Makes the QApplication that widgets need and runs the slots. The .moc include after it is needed
// because the Q_OBJECT class stands in a source file.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
