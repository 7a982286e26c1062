// Keys in the dialogs the main window opens: the access keys of each
// dialog a menu entry shows, and the colour swatches of Page Properties and
// of the options dialog.
#include "TestHarness.h"

#include "app/frmMDI.h"
#include "app/frmOptions.h"
#include "dialogs/ColourSwatch.h"
#include "dialogs/frmBody.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QtTest>

class TestDialogKeys : public QObject
{
    Q_OBJECT

private slots:
    void colourSwatchesOpenTheirDialogFromTheKeyboard();
    void accessKeysReachEveryField_data();
    void accessKeysReachEveryField();
};

void TestDialogKeys::colourSwatchesOpenTheirDialogFromTheKeyboard()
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

void TestDialogKeys::accessKeysReachEveryField_data()
{
    QTest::addColumn<QString>("action");
    for (const char *a : {"mnuInsertHypertextLink", "mnuInsertMulitediaObjectsImage", "mnuInsertTableTableWizard",
                          "mnuInsertFormDefinition", "mnuInsertFormObject", "mnuInsertJavaApplet",
                          "mnuInsertActiveXControl", "mnuInsertScript", "mnuSetPageHTMLProperties", "mnuSetOptions",
                          "mnuEditFind"})
        QTest::newRow(a) << QString::fromLatin1(a);
}

void TestDialogKeys::accessKeysReachEveryField()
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

QTEST_MAIN(TestDialogKeys)
#include "tst_dialog_keys.moc"
