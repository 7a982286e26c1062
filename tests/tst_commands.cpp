// The command table and the rule that decides which commands can act,
// without a main window.
#include "app/CommandStates.h"
#include "app/CommandTable.h"

#include <QKeySequence>
#include <QtTest>

namespace {

// One command of each gate, the buttons that share them, a level-bound
// separator and a submenu.
const QStringList kWatched = {
    "mnuFileNewSite", "mnuFileSavePage", "Toolbar1_3", "mnuFilePublish", "mnuFileNewFramedPage", "Toolbar2_1",
    "mnuInsertMulitediaObjectsAudio", "Toolbar2_6", "Toolbar2_7", "mnuInsertTable", "mnuInsertMarquee",
    "mnuInsertMulitediaObjectsShockwave", "mnuInsertJavaApplet", "mnuSetBackgrodSound", "mnuInsertHypertextLink",
    "mnuEditUndo", "Toolbar1_21", "mnuEditRedo", "mnuEditCut", "Toolbar1_9", "mnuEditPaste", "Toolbar1_11",
};

} // namespace

// enabledSet feeds chosen inputs to enabledCommands(). The other two tests read commandRows() as
// plain data and catch rows that clash with each other.
class TestCommands : public QObject
{
    Q_OBJECT

private slots:
    void enabledSet_data();
    void enabledSet();
    void buttonsFillTheirToolbars();
    void namesAndKeysAreUnique();
};

void TestCommands::enabledSet_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("site");
    QTest::addColumn<bool>("modern");
    QTest::addColumn<bool>("everything");   // selection, clipboard, undo, redo, saved site
    QTest::addColumn<QString>("enabled");

    // The lists build on each other: five names for Beginner, seven more for Intermediate and two
    // more for Expert. Each added part begins with one blank, because the split in enabledSet
    // would turn a double blank into an empty name.
    const QString beginner = "mnuFileNewSite mnuFileSavePage Toolbar1_3 mnuSetBackgrodSound mnuInsertHypertextLink";
    const QString intermediate = beginner
        + " mnuFileNewFramedPage Toolbar2_1 mnuInsertMulitediaObjectsAudio Toolbar2_6 Toolbar2_7 mnuInsertTable"
          " mnuInsertMarquee";
    const QString expert = intermediate + " mnuInsertMulitediaObjectsShockwave mnuInsertJavaApplet";
    const QString editing = " mnuFilePublish mnuEditUndo Toolbar1_21 mnuEditRedo mnuEditCut Toolbar1_9 mnuEditPaste"
                            " Toolbar1_11";
    // Selection, clipboard and undo are all on here, yet without an open site none of the editing
    // commands may act.
    QTest::newRow("no site: only what needs none") << "Expert" << false << false << true << "mnuFileNewSite";
    QTest::newRow("Beginner") << "Beginner" << true << false << false << beginner;
    QTest::newRow("Intermediate") << "Intermediate" << true << false << false << intermediate;
    QTest::newRow("Expert") << "Expert" << true << false << false << expert;
    QTest::newRow("unknown level restricts nothing") << "Guru" << true << false << false << expert;
    // The edit states add their eight commands but do not lift the limits of the level.
    QTest::newRow("Beginner, edit states all on") << "Beginner" << true << false << true << beginner + editing;
    // Modern takes five names from the fourteen of Expert: the framed page and its button, the
    // marquee, the applet and the background sound.
    QTest::newRow("Expert, Modern: no frames, applets, marquees, sounds")
        << "Expert" << true << true << false
        << "mnuFileNewSite mnuFileSavePage Toolbar1_3 mnuInsertHypertextLink mnuInsertMulitediaObjectsAudio"
           " Toolbar2_6 Toolbar2_7 mnuInsertTable mnuInsertMulitediaObjectsShockwave";
    QTest::newRow("Beginner, Modern") << "Beginner" << true << true << false
                                      << "mnuFileNewSite mnuFileSavePage Toolbar1_3 mnuInsertHypertextLink";
}

void TestCommands::enabledSet()
{
    QFETCH(QString, level);
    QFETCH(bool, site);
    QFETCH(bool, modern);
    QFETCH(bool, everything);
    QFETCH(QString, enabled);

    CommandInputs in;
    in.siteOpen = site;
    in.level = experienceLevelNamed(level);
    in.modern = modern;
    // One column drives all five states, so the rows see them either all off or all on.
    in.selection = in.clipboardHasText = in.canUndo = in.canRedo = in.siteSaved = everything;
    const QSet<QString> on = enabledCommands(in);
    QStringList got;
    // Only the watched names are compared; other commands in the set do not affect the result.
    for (const QString &name : kWatched)
        if (on.contains(name))
            got << name;
    QStringList expected = enabled.split(QLatin1Char(' '));
    // Both lists are sorted because the rows name the commands in another order than kWatched.
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(got, expected);
}

void TestCommands::buttonsFillTheirToolbars()
{
    // Each place on a toolbar is taken by one row, with no gap before the
    // last: a new row at a taken or a far place would shift the buttons.
    for (const auto &[toolbar, count] : {std::pair {1, 25}, std::pair {2, 18}}) {
        // Sorted positions must read exactly 1 to count. Two rows at place 2 would give 1, 2, 2
        // and a hole would give 1, 3, and both differ from the expected list.
        QList<int> places;
        for (const CommandRow &row : commandRows())
            if (row.button.toolbar == toolbar)
                places << row.button.position;
        std::sort(places.begin(), places.end());
        QList<int> expected;
        for (int i = 1; i <= count; ++i)
            expected << i;
        QCOMPARE(places, expected);
    }
}

void TestCommands::namesAndKeysAreUnique()
{
    QSet<QString> names;
    QHash<QString, QString> keys;
    for (const CommandRow &row : commandRows()) {
        // Rows may come without a name, and those are left out of the name checks. A named row
        // must also have its member set.
        if (row.objectName) {
            const QString name = QString::fromLatin1(row.objectName);
            QVERIFY2(!names.contains(name), qPrintable(name));
            names.insert(name);
            QVERIFY2(row.member, qPrintable(name));
        }
        if (row.key) {
            // Written as the menu shows it, and on one command only.
            const QString key = QString::fromLatin1(row.key);
            // The key is parsed and written out again, so only the standard spelling passes:
            // ctrl+s would come back as Ctrl+S and fail.
            QCOMPARE(QKeySequence(key, QKeySequence::PortableText).toString(QKeySequence::PortableText), key);
            QVERIFY2(!keys.contains(key), qPrintable(key + " on " + keys.value(key) + " and " + row.objectName));
            keys.insert(key, QString::fromLatin1(row.objectName));
        }
        // A row that sits on a toolbar needs a routine to run unless it is a separator. Rows
        // without a button may do without one.
        QVERIFY(row.routine || !row.button.toolbar || (row.flags & Separator));
    }
}

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
