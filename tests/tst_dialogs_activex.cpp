/*
 * Checks the ActiveX dialog in two layers: a data table feeds the composing function alone and
 * compares its markup character by character, and two further tests drive the dialog against a
 * site opened in a TestEnv. The controls offered come from a registry file whose path is a saved
 * setting, so that setting is written before the dialog is built. Markup goes in at the caret of
 * the active site's page, and the page's text and undo count show what was inserted.
 */
#include "DialogTests.h"
#include "TestHarness.h"
#include "app/Program.h"
#include "dialogs/frmActiveX.h"
#include "platform/Grid.h"
#include "platform/RichTextBox.h"
#include "platform/SettingsStore.h"
#include "site/frmSite.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

// Lets QTest carry the struct in a data column and QFETCH take it out again.
Q_DECLARE_METATYPE(ActiveXFields)

namespace {

void useRegistryFile(const QString &path)
{
    SettingsStore::saveSetting(QStringLiteral("Options"), QStringLiteral("Registry File"), path);
}

// The other fields keep their defaults, so a row sets just what it is about.
ActiveXFields chosen(const QString &key, const QString &name)
{
    ActiveXFields f;
    f.control = {key, name};
    return f;
}

} // namespace

class TestActiveX : public QObject
{
    Q_OBJECT

private slots:
    void composeObject_data();
    void composeObject();
    void insertTwiceAndStayOpen();
    void noRegistryNoInsert();
};

void TestActiveX::composeObject_data()
{
    QTest::addColumn<ActiveXFields>("fields");
    QTest::addColumn<QString>("markup");
    const QString key = QStringLiteral("{8856F961-340A-11D0-A96B-00C04FD705A2}");

    // The key comes with braces, but CLASSID has them stripped and CLSID: put in front.
    QTest::newRow("control only: four lines")
        << chosen(key, QStringLiteral("Microsoft Web Browser"))
        << "<OBJECT \r\n  ID=\"Microsoft Web Browser\"\r\n  CLASSID=\"CLSID:8856F961-340A-11D0-A96B-00C04FD705A2\">\r\n"
           "</OBJECT>\r\n";

    // ID is written even when empty, unlike the optional attributes, which are left out.
    QTest::newRow("empty name gives an empty ID")
        << chosen(key, QString())
        << "<OBJECT \r\n  ID=\"\"\r\n  CLASSID=\"CLSID:8856F961-340A-11D0-A96B-00C04FD705A2\">\r\n</OBJECT>\r\n";

    ActiveXFields all = chosen(key, QStringLiteral("Web"));
    all.includeCodeBase = true;
    all.name = QStringLiteral("browser");
    all.source = QStringLiteral("start.html");
    all.border = QStringLiteral("1");
    all.width = QStringLiteral("320");
    all.height = QStringLiteral("50%");
    all.vspace = QStringLiteral("2");
    all.hspace = QStringLiteral("3");
    // A parameter without a name is dropped altogether; one without a value keeps its tag but has
    // no VALUE.
    all.params = {{QStringLiteral("Location"), QStringLiteral("http://x/")}, {QString(), QStringLiteral("skipped")},
                  {QStringLiteral("Silent"), QString()}};
    QTest::newRow("every attribute and parameters")
        << all
        << "<OBJECT \r\n  ID=\"Web\"\r\n  CLASSID=\"CLSID:8856F961-340A-11D0-A96B-00C04FD705A2\"\r\n"
           "  CODEBASE=\"http://\"\r\n  NAME=\"browser\"\r\n  SRC=\"start.html\"\r\n  BORDER=\"1\"\r\n  WIDTH=\"320\"\r\n"
           "  HEIGHT=\"50%\"\r\n  VSPACE=\"2\"\r\n  HSPACE=\"3\">\r\n  <PARAM NAME=\"Location\" VALUE=\"http://x/\"></PARAM>\r\n"
           "  <PARAM NAME=\"Silent\"></PARAM>\r\n</OBJECT>\r\n";

    ActiveXFields emptyBase = chosen(key, QStringLiteral("Web"));
    emptyBase.includeCodeBase = true;
    // Once ticked, an emptied code base is still written, as CODEBASE with an empty value; the
    // tick decides, not the text.
    emptyBase.codeBase.clear();
    QTest::newRow("code base ticked and cleared")
        << emptyBase
        << "<OBJECT \r\n  ID=\"Web\"\r\n  CLASSID=\"CLSID:8856F961-340A-11D0-A96B-00C04FD705A2\"\r\n  CODEBASE=\"\">\r\n"
           "</OBJECT>\r\n";
}

void TestActiveX::composeObject()
{
    QFETCH(ActiveXFields, fields);
    QFETCH(QString, markup);
    // The leading :: picks the global function; the bare name would mean this test slot.
    QCOMPARE(::composeObject(fields), markup);
}

void TestActiveX::insertTwiceAndStayOpen()
{
    TestEnv env;
    env.openSite();
    useRegistryFile(QStringLiteral(PAGEWHIRL_FIXTURES "/controls.reg"));
    frmSite *s = program().activeSite;
    // The insertions go to the caret, so it is placed before the modal dialog takes over.
    s->Text1->setSelStart(kNewPageCaret);

    bool ran = false;
    QStringList listed;
    bool openAfterInsert = false;
    whenModalShown([&](QWidget *w) {
        ran = true;
        auto *dlg = qobject_cast<frmActiveX *>(w);
        QVERIFY(dlg);
        QCOMPARE(dlg->windowTitle(), QStringLiteral("ActiveX"));
        QVERIFY(dlg->cmdInsert->isDefault());
        QVERIFY(!dlg->Text8->isEnabled());
        for (int i = 0; i < dlg->lstActiveX->count(); ++i)
            listed << dlg->lstActiveX->item(i)->text();

        // Nothing chosen: Insert does nothing.
        QTest::mouseClick(dlg->cmdInsert, Qt::LeftButton);

        QListWidget *list = dlg->lstActiveX;
        // List entries are not widgets, so the click goes to the viewport at the middle of the
        // second entry's rectangle.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        // The code base box is disabled until this is ticked, so the tick has to come before the
        // typing.
        QTest::mouseClick(dlg->Check1, Qt::LeftButton);
        // Removes the default text, which would otherwise stay in front of the typed address.
        dlg->Text8->clear();
        QTest::keyClicks(dlg->Text8, QStringLiteral("http://cab/"));
        // Neither this 0 nor the dash typed below may leave an attribute: the expected markup has
        // WIDTH alone of the size boxes.
        QTest::keyClicks(dlg->Text1, QStringLiteral("0"));
        QTest::keyClicks(dlg->Text2, QStringLiteral("320"));
        QTest::keyClicks(dlg->Text5, QStringLiteral("-"));
        // Uses the third row and leaves the two above it empty, so the empty rows must be skipped
        // and not end the list.
        dlg->Params->setCurrentCell(2, 0);
        QTest::keyClicks(dlg->Params, QStringLiteral("Location"));
        QTest::keyClick(dlg->Params, Qt::Key_Right);
        QTest::keyClicks(dlg->Params, QStringLiteral("about:blank"));
        QTest::mouseClick(dlg->cmdInsert, Qt::LeftButton);
        QTest::mouseClick(dlg->cmdInsert, Qt::LeftButton);
        openAfterInsert = dlg->isVisible();
        QTest::mouseClick(dlg->cmdClose, Qt::LeftButton);
    });
    // Returns when the callback has clicked Close, so the checks below see the finished page.
    showModal<frmActiveX>();
    QVERIFY(ran);
    QCOMPARE(listed, QStringList({QStringLiteral("Spreadsheet \"Office\" \\ \u00e9dition"),
                                  QStringLiteral("Microsoft Web Browser")}));
    QVERIFY(openAfterInsert);

    const QString object = QStringLiteral(
        "<OBJECT \r\n  ID=\"Microsoft Web Browser\"\r\n  CLASSID=\"CLSID:8856F961-340A-11D0-A96B-00C04FD705A2\"\r\n"
        "  CODEBASE=\"http://cab/\"\r\n  WIDTH=\"320\">\r\n  <PARAM NAME=\"Location\" VALUE=\"about:blank\"></PARAM>\r\n"
        "</OBJECT>\r\n");
    QString expected = program().pageTemplate;
    expected.insert(kNewPageCaret, object + object);
    QCOMPARE(s->Text1->text(), expected);
    // The untouched page counts 1, as noRegistryNoInsert shows, and each of the two insertions
    // adds one: 1 + 2 = 3. The click with nothing chosen added none.
    QCOMPARE(s->site.page(1).undoCount, qint16(3));
    s->Undo();
    QString once = program().pageTemplate;
    once.insert(kNewPageCaret, object);
    // One Undo takes back one insertion, so a single object is left at the caret.
    QCOMPARE(s->Text1->text(), once);
}

void TestActiveX::noRegistryNoInsert()
{
    TestEnv env;
    env.openSite();
    // A path with no file behind it: the dialog has to open with an empty list.
    useRegistryFile(env.path("missing/system.reg"));
    frmSite *s = program().activeSite;
    const QString before = s->Text1->text();
    frmActiveX dlg;
    dlg.show();
    QCOMPARE(dlg.lstActiveX->count(), 0);
    QTest::mouseClick(dlg.cmdInsert, Qt::LeftButton);
    QVERIFY(dlg.isVisible());
    QCOMPARE(s->Text1->text(), before);
    // Still the count of a freshly opened page, so no empty undo step was recorded either.
    QCOMPARE(s->site.page(1).undoCount, qint16(1));
}

QTEST_MAIN(TestActiveX)
#include "tst_dialogs_activex.moc"
