/*
 * Follows the options on their round trip: stored text is read by the global readSettings() into
 * the variables of program(), frmOptions shows them, and its OK button writes them back and
 * applies them to the menus and the active site. The tests share the settings store and program(),
 * so they build a TestEnv first. Options that start-up is meant to see are saved before
 * env.start(), and a dialog is created after it. Simulated clicks drive the dialogs, with answers
 * to colour, font and file questions queued beforehand.
 */
#include "TestHarness.h"

#include "app/Program.h"
#include "app/Settings.h"
#include "app/frmMDI.h"
#include "app/frmOptions.h"
#include "platform/RichTextBox.h"
#include "platform/SettingsStore.h"
#include "site/frmSite.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

using Pairs = QList<QPair<QString, QString>>;

// Slots ending in _data supply the rows for the slot of the same name, which runs once for each
// row.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void readSettings_data();
    void readSettings();
    void okWritesStoredForms();
    void okWritesColoursAsTheyAreRead();
    void okNeedsFont();
    void cancelStoresNothing();
    void cancelLeavesEverySwitch_data();
    void cancelLeavesEverySwitch();
    void browserChoices();
    void experienceLevels_data();
    void experienceLevels();
    void okRecoloursOnlyActiveSite();
    void liveEditingKeys_data();
    void liveEditingKeys();
    void liveEditingFrame();
    void editingFrame();
    void optionIsStoredAndRebuildsTheSkeleton();
    void modernTurnsOffCommandsWithoutHtml5Form();
};

// The expected columns also tell how far the reading got: a value that stops it leaves the later
// options at their defaults, while those read earlier keep what was stored.
void TestSettings::readSettings_data()
{
    QTest::addColumn<Pairs>("stored");
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<quint32>("tags");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QString>("fontName");

    // Builds a complete set of older options in which just the font size and the tags colour vary.
    // The experience level must stay first, because a row below removes it by position.
    const auto full = [](const QString &size, const QString &tags) {
        return Pairs {{"Experience Level", "Intermediate"}, {"HTML Code Case", "Lower"},
                      {"HTML Tags Color", tags}, {"HTML Attributes Color", "1"},
                      {"HTML Values Color", "2"}, {"HTML Comments Color", "3"},
                      {"HTML Code Font Name", "Courier"}, {"HTML Code Font Size", size},
                      {"Web Browser", "Explorer"}, {"Copy To Site Private Dir", "False"},
                      {"Color Coding", "True"}};
    };
    QTest::newRow("fresh store") << Pairs {} << "Expert" << 8 << 0xFFu << true << "MS Sans Serif";
    // Without the level the other ten keys are ignored, though they are valid: the size stays 8
    // rather than 10.
    Pairs noLevel = full("10", "5");
    noLevel.removeFirst();
    QTest::newRow("no experience level: nothing read") << noLevel << "Expert" << 8 << 0xFFu << true << "MS Sans Serif";
    QTest::newRow("everything") << full("12", "255") << "Intermediate" << 12 << 255u << false << "Courier";
    QTest::newRow("8.25 reads as 8") << full("8.25", "255") << "Intermediate" << 8 << 255u << false << "Courier";
    // A half rounds to the even neighbour, so 8.5 gives 8 and not 9.
    QTest::newRow("8.5 goes to even") << full("8.5", "255") << "Intermediate" << 8 << 255u << false << "Courier";
    // The level was read before the colour and stays Intermediate; size, copy flag and font name
    // come later and keep their defaults.
    QTest::newRow("bad colour stops reading") << full("12", "red") << "Intermediate" << 8 << 0xFFu << true << "MS Sans Serif";
    // 4294967296 is 2 to the power of 32, one more than 32 bits can hold.
    QTest::newRow("colour beyond 32 bits stops reading") << full("12", "4294967296") << "Intermediate" << 8 << 0xFFu << true << "MS Sans Serif";
    QTest::newRow("negative colour is a 32-bit number") << full("12", "-1") << "Intermediate" << 12 << 0xFFFFFFFFu << false << "Courier";
    // Rounding comes first, then the 16-bit check, then the limits: 32767.4 becomes 32767, which
    // still fits, and is cut to 144.
    QTest::newRow("32767.4 rounds into 16 bits, cut to 144") << full("32767.4", "255") << "Intermediate" << 144 << 255u << false << "Courier";
    QTest::newRow("144.4 is the largest") << full("144.4", "255") << "Intermediate" << 144 << 255u << false << "Courier";
    QTest::newRow("145 cut to 144") << full("145", "255") << "Intermediate" << 144 << 255u << false << "Courier";
    QTest::newRow("4 is the smallest") << full("4", "255") << "Intermediate" << 4 << 255u << false << "Courier";
    QTest::newRow("3 raised to 4") << full("3", "255") << "Intermediate" << 4 << 255u << false << "Courier";
    QTest::newRow("0 raised to 4") << full("0", "255") << "Intermediate" << 4 << 255u << false << "Courier";
    QTest::newRow("-32768 raised to 4") << full("-32768", "255") << "Intermediate" << 4 << 255u << false << "Courier";
    // Here rounding gives 32768, one too many for a signed 16-bit number. Reading stops instead of
    // cutting to 144, so the size stays 8 and the copy flag true, but the font name was already
    // read.
    QTest::newRow("32767.5 rounds out of 16 bits") << full("32767.5", "255") << "Intermediate" << 8 << 255u << true << "Courier";
    QTest::newRow("font size not a number stops reading") << full("nan", "255") << "Intermediate" << 8 << 255u << true << "Courier";
}

void TestSettings::readSettings()
{
    QFETCH(Pairs, stored);
    QFETCH(QString, level);
    QFETCH(int, fontSize);
    QFETCH(quint32, tags);
    QFETCH(bool, copy);
    QFETCH(QString, fontName);
    TestEnv env;
    // The double colon in the call after this loop is needed: inside the class the plain name
    // means this test slot, not the function under test.
    for (const auto &kv : stored)
        SettingsStore::saveSetting(QStringLiteral("Options"), kv.first, kv.second);
    ::readSettings();
    const Program &p = program();
    QCOMPARE(p.experienceLevel, level);
    QCOMPARE(p.codeFontSize, fontSize);
    QCOMPARE(p.tagsColor, tags);
    QCOMPARE(p.copyToPrivate, copy);
    QCOMPARE(p.codeFontName, fontName);
}

void TestSettings::okWritesStoredForms()
{
    TestEnv env;
    env.start();
    // On a fresh store the dialog shows the built-in defaults, which the next checks pin down
    // before anything is changed.
    frmOptions dlg;
    QCOMPARE(dlg.Text1->text(), QStringLiteral("MS Sans Serif"));
    QVERIFY(dlg.Option1[2]->isChecked());
    QVERIFY(dlg.Option3[0]->isChecked());
    QVERIFY(dlg.Check1->isChecked());
    // The answer is queued before the click, since the click is what asks for a colour. It ends up
    // as the attributes colour.
    env.dialogs().pushColor(0x123456);
    QTest::mouseClick(dlg.Picture4, Qt::LeftButton);
    env.dialogs().pushFont(QStringLiteral("DejaVu Sans Mono"), 10.5);
    QTest::mouseClick(dlg.Command1, Qt::LeftButton);
    QCOMPARE(dlg.Text1->text(), QStringLiteral("DejaVu Sans Mono"));
    // The dialog keeps the fraction of the chosen size; it is dropped only when the stored text is
    // read back.
    QCOMPARE(dlg.Text3->text(), QStringLiteral("10.5"));
    dlg.Check1->setChecked(false);
    dlg.Option1[0]->setChecked(true);
    QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);

    // Reads without a fallback of its own, so the comparisons below are with what OK stored.
    const auto get = [](const char *key) {
        return SettingsStore::getSetting(QStringLiteral("Options"), QString::fromLatin1(key));
    };
    QCOMPARE(get("Experience Level"), QStringLiteral("Beginner"));
    QCOMPARE(get("HTML Code Case"), QStringLiteral("Upper"));
    QCOMPARE(get("Web Browser"), QStringLiteral("Netscape"));
    // The tags colour was not touched: it is the default 0xFF, written as a decimal number.
    QCOMPARE(get("HTML Tags Color"), QStringLiteral("255"));
    QCOMPARE(get("HTML Attributes Color"), QString::number(0x123456));
    QCOMPARE(get("HTML Code Font Name"), QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(get("HTML Code Font Size"), QStringLiteral("10.5"));
    QCOMPARE(get("Copy To Site Private Dir"), QStringLiteral("False"));
    QCOMPARE(get("Color Coding"), QStringLiteral("True"));
    // Read back into the variables and applied.
    QCOMPARE(program().attributesColor, 0x123456u);
    // The store holds 10.5, and reading rounds the half to the even number 10.
    QCOMPARE(program().codeFontSize, 10);
    QVERIFY(!program().copyToPrivate);
    // Beginner was chosen, so a disabled applet command shows that OK applied the level to the
    // menus as well as storing it.
    QVERIFY(!program().mainWindow->mnuInsertJavaApplet->isEnabled());
}

// The tags colour has its top bit set, which tells the signed form -1 from the unsigned
// 4294967295. OK must write the form that was stored.
void TestSettings::okWritesColoursAsTheyAreRead()
{
    TestEnv env;
    const QString o = QStringLiteral("Options");
    const Pairs stored = {{"Experience Level", "Expert"}, {"HTML Code Case", "Upper"}, {"HTML Tags Color", "-1"},
                          {"HTML Attributes Color", "1"}, {"HTML Values Color", "2"}, {"HTML Comments Color", "3"},
                          {"HTML Code Font Name", "Courier"}, {"HTML Code Font Size", "9"},
                          {"Web Browser", "Netscape"}, {"Copy To Site Private Dir", "True"},
                          {"Color Coding", "False"}};
    for (const auto &kv : stored)
        SettingsStore::saveSetting(o, kv.first, kv.second);
    // Start-up reads the options, so the store has to be filled by now for the dialog to show
    // them.
    env.start();
    frmOptions dlg;
    QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
    // A colour written back reads in again, so the whole store is read.
    QCOMPARE(SettingsStore::getSetting(o, QStringLiteral("HTML Tags Color")), QStringLiteral("-1"));
    QVERIFY(::readSettings());
    QCOMPARE(program().tagsColor, 0xFFFFFFFFu);
    QVERIFY(!program().colorCoding);
}

void TestSettings::okNeedsFont()
{
    TestEnv env;
    env.start();
    frmOptions dlg;
    // With no font name OK must refuse, and the check has to come before the first write or half
    // of the options would be stored.
    dlg.Text1->clear();
    QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
    QCOMPARE(env.dialogs().messages(), QStringList({QStringLiteral("You must choose a font")}));
    QCOMPARE(env.dialogs().shown.last().icon, MsgIcon::Information);
    // The missing level shows that nothing was written, and also that start-up does not store its
    // defaults.
    QVERIFY(!SettingsStore::hasSetting(QStringLiteral("Options"), QStringLiteral("Experience Level")));
    // A result of 0 means the dialog was not accepted; accepting a QDialog gives 1.
    QCOMPARE(dlg.result(), 0);
}

void TestSettings::cancelStoresNothing()
{
    TestEnv env;
    env.start();
    frmOptions dlg;
    // Beginner differs from the default Expert, so a level that slipped through Cancel would show
    // in the store or in program().
    dlg.Option1[0]->setChecked(true);
    QTest::mouseClick(dlg.Command2, Qt::LeftButton);
    QTest::mouseClick(dlg.cmdCancel, Qt::LeftButton);
    QVERIFY(!SettingsStore::hasSetting(QStringLiteral("Options"), QStringLiteral("Experience Level")));
    QCOMPARE(program().experienceLevel, QStringLiteral("Expert"));
}

void TestSettings::cancelLeavesEverySwitch_data()
{
    // The number picks the branch in the handler below: 0 clicks Cancel, 1 presses Escape, and
    // other values close the window.
    QTest::addColumn<int>("how");
    QTest::newRow("Cancel button") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("close box") << 2;
}

// Switches changed from the menus are not stored; a cancelled Options dialog
// must not bring back the stored values.
void TestSettings::cancelLeavesEverySwitch()
{
    QFETCH(int, how);
    TestEnv env;
    const QString o = QStringLiteral("Options");
    const Pairs stored = {{"Experience Level", "Expert"}, {"HTML Code Case", "Upper"}, {"HTML Tags Color", "255"},
                          {"HTML Attributes Color", "1"}, {"HTML Values Color", "2"}, {"HTML Comments Color", "3"},
                          {"HTML Code Font Name", "Courier"}, {"HTML Code Font Size", "9"},
                          {"Web Browser", "Netscape"}, {"Copy To Site Private Dir", "True"},
                          {"Color Coding", "True"}};
    for (const auto &kv : stored)
        SettingsStore::saveSetting(o, kv.first, kv.second);
    frmMDI *mdi = env.start();
    // The menu changes the variable only, so the store still says True while colouring is off. The
    // font size is set apart in the same way, 14 against a stored 9.
    mdi->mnuWindowAutoCodeColoring->trigger();
    QVERIFY(!program().colorCoding);
    program().codeFontSize = 14;

    // A failed QVERIFY inside the handler leaves just the handler, so the finding is carried out
    // in a variable. It starts false and therefore also catches a handler that did not run.
    bool loadedStored = false;
    whenModalShown([&](QWidget *w) {
        auto *dlg = qobject_cast<frmOptions *>(w);
        QVERIFY(dlg);
        // The dialog must show the stored values, ticked and 9, rather than the current ones. That
        // makes the test meaningful: those are the values a cancel could wrongly leave behind.
        loadedStored = dlg->Check2->isChecked() && dlg->Text3->text() == QLatin1String("9");
        if (how == 0)
            QTest::mouseClick(dlg->cmdCancel, Qt::LeftButton);
        else if (how == 1)
            QTest::keyClick(dlg, Qt::Key_Escape);
        else
            dlg->close();
    });
    mdi->mnuSetOptions->trigger();
    QVERIFY(loadedStored);
    QVERIFY(!program().colorCoding);
    // The menu tick and the status panel follow the switch, so they are checked along with the
    // variable.
    QVERIFY(!mdi->mnuWindowAutoCodeColoring->isChecked());
    QVERIFY(!mdi->statusPanels[1]->isEnabled());
    QCOMPARE(program().codeFontSize, 14);
}

void TestSettings::browserChoices()
{
    TestEnv env;
    env.start();
    frmOptions dlg;
    // isVisible() is false for children of a hidden window, so the picture checks need the dialog
    // on screen.
    dlg.show();
    QVERIFY(dlg.Picture2->isVisible());
    QVERIFY(!dlg.Picture3->isVisible());
    QVERIFY(!dlg.Text2->isEnabled());
    // Netscape, the default, shows Picture2; the second choice swaps it for Picture3, and the
    // third hides both and opens the path box instead.
    dlg.Option3[1]->setChecked(true);
    QVERIFY(!dlg.Picture2->isVisible());
    QVERIFY(dlg.Picture3->isVisible());
    dlg.Option3[2]->setChecked(true);
    QVERIFY(dlg.Text2->isEnabled());
    QVERIFY(dlg.SSCommand1->isEnabled());
    QVERIFY(!dlg.Picture2->isVisible() && !dlg.Picture3->isVisible());
    env.dialogs().pushFile(QStringLiteral("/opt/browser/run.exe"));
    QTest::mouseClick(dlg.SSCommand1, Qt::LeftButton);
    QCOMPARE(dlg.Text2->text(), QStringLiteral("/opt/browser/run.exe"));
    // The fake dialogs record what they were asked, so title and filter can be checked after the
    // click.
    QCOMPARE(env.dialogs().shown.last().title, QStringLiteral("Select An External Browser ..."));
    QCOMPARE(env.dialogs().shown.last().filter, QStringLiteral("Programs (*.exe)|*.exe"));
    // "Other" with an empty path stores an empty browser; the dialog comes back on "Other".
    dlg.Text2->clear();
    QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
    // The fallback x tells a stored empty text from a missing key, which would give x back.
    QCOMPARE(SettingsStore::getSetting(QStringLiteral("Options"), QStringLiteral("Web Browser"), QStringLiteral("x")),
             QString());
    frmOptions again;
    QVERIFY(again.Option3[2]->isChecked());
}

void TestSettings::experienceLevels_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("enabled");
    // Expert has no column because it enables every entry listed here. No row is on for Beginner
    // and off for Intermediate, so a higher level only adds commands.
    struct Row { const char *entry; bool beginner, intermediate; };
    const Row rows[] = {
        {"mnuFileNewFramedPage", false, true}, {"mnuInsertMulitediaObjectsAudio", false, true},
        {"mnuInsertMulitediaObjectsVideo", false, true}, {"mnuInsertMulitediaObjectsShockwave", false, false},
        {"mnuInsertTableTableWizard", false, true}, {"mnuInsertFormObject", false, true},
        {"mnuInsertMarquee", false, true}, {"mnuInsertActiveXControl", false, false},
        {"mnuInsertJavaApplet", false, false}, {"mnuInsertScript", false, false},
        {"mnuInsertLayoutControl", false, false}, {"mnuInsertHTMLTags", false, false},
        {"mnuEmbeddedObject", false, true}, {"mnuInsertHypertextLink", true, true},
        {"Toolbar2_1", false, true}, {"Toolbar2_6", false, true}, {"Toolbar2_13", false, true},
        {"Toolbar2_3", true, true}, {"Toolbar2_15", true, true},
    };
    // The 19 entries give 57 rows, each named after its level and entry so that a failure points
    // at one command.
    for (const Row &r : rows) {
        QTest::addRow("Beginner %s", r.entry) << "Beginner" << r.entry << r.beginner;
        QTest::addRow("Intermediate %s", r.entry) << "Intermediate" << r.entry << r.intermediate;
        QTest::addRow("Expert %s", r.entry) << "Expert" << r.entry << true;
    }
}

void TestSettings::experienceLevels()
{
    QFETCH(QString, level);
    QFETCH(QString, entry);
    QFETCH(bool, enabled);
    TestEnv env;
    SettingsStore::saveSetting(QStringLiteral("Options"), QStringLiteral("Experience Level"), level);
    frmMDI *mdi = env.start();
    // Start-up defaults the remaining keys; only the level is stored.
    QCOMPARE(program().experienceLevel, level);
    // The lookup goes by object name, so the texts in the table must match the names given to the
    // actions.
    QAction *a = mdi->findChild<QAction *>(entry);
    // A misspelt entry would give a null pointer; stopping here names it before the next line uses
    // it.
    QVERIFY2(a, qPrintable(entry));
    QCOMPARE(a->isEnabled(), enabled);
    // The separator is shown for Expert alone, unlike the commands, which are disabled but not
    // hidden.
    QCOMPARE(mdi->mnuInsertSep2->isVisible(), level == QLatin1String("Expert"));
}

void TestSettings::okRecoloursOnlyActiveSite()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    frmSite *first = program().activeSite;
    mdi->newSite();
    // The new window becomes the active one, which leaves first as the inactive window for the
    // comparison.
    frmSite *second = program().activeSite;
    QVERIFY(first != second);
    first->Text1->setSelStart(0);
    first->Text1->setSelLength(first->Text1->textLength());
    // The whole text of both pages gets a colour that is not among the defaults in use, so a
    // recoloured character can be told from an untouched one.
    first->Text1->setSelColor(0x00AA00);
    second->Text1->setSelStart(0);
    second->Text1->setSelLength(second->Text1->textLength());
    second->Text1->setSelColor(0x00AA00);
    frmOptions dlg;
    QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
    QCOMPARE(first->Text1->colourAt(20), 0x00AA00u);
    // The active window's tag name "HTML" takes the tags colour again.
    QCOMPARE(second->Text1->colourAt(1), program().tagsColor);
}

// The two live editing keys are read on their own: not stopped by the older
// keys' rules, and off unless they read "True".
void TestSettings::liveEditingKeys_data()
{
    QTest::addColumn<Pairs>("stored");
    QTest::addColumn<bool>("colouring");
    QTest::addColumn<bool>("preview");

    // The level is missing here and in the next row. The older keys would not be read in that
    // case, but the live keys still are.
    QTest::newRow("fresh store") << Pairs {} << false << false;
    QTest::newRow("both on, no experience level")
        << Pairs {{"Live Colouring", "True"}, {"Live Preview", "True"}} << true << true;
    QTest::newRow("after a key that stops the reading")
        << Pairs {{"Experience Level", "Expert"}, {"HTML Tags Color", "red"}, {"Live Colouring", "True"},
                  {"Live Preview", "False"}}
        << true << false;
    // Anything that does not read as "True" counts as off, the empty text included.
    QTest::newRow("unreadable values are off")
        << Pairs {{"Live Colouring", "yes"}, {"Live Preview", ""}} << false << false;
    QTest::newRow("letter case as the other flags") << Pairs {{"Live Preview", "true"}} << false << true;
}

void TestSettings::liveEditingKeys()
{
    QFETCH(Pairs, stored);
    QFETCH(bool, colouring);
    QFETCH(bool, preview);
    TestEnv env;
    for (const auto &kv : stored)
        SettingsStore::saveSetting(QStringLiteral("Options"), kv.first, kv.second);
    // The variables start at the opposite of the expected result, so a read that leaves them alone
    // fails the test.
    program().liveColouring = !colouring;
    program().livePreview = !preview;
    ::readSettings();
    QCOMPARE(program().liveColouring, colouring);
    QCOMPARE(program().livePreview, preview);
}

void TestSettings::liveEditingFrame()
{
    TestEnv env;
    env.start();
    frmOptions dlg;
    QCOMPARE(dlg.frameLiveEditing->title(), QStringLiteral("Live Editing"));
    // The ampersand is part of the text; Qt uses it to mark the shortcut letter.
    QCOMPARE(dlg.chkLiveColouring->text(), QStringLiteral("&Colour the code while typing"));
    QCOMPARE(dlg.chkLivePreview->text(), QStringLiteral("&Preview while typing"));
    QVERIFY(!dlg.chkLiveColouring->isChecked() && !dlg.chkLivePreview->isChecked());
    dlg.chkLiveColouring->setChecked(true);
    QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
    const QString o = QStringLiteral("Options");
    QCOMPARE(SettingsStore::getSetting(o, QStringLiteral("Live Colouring")), QStringLiteral("True"));
    // The unticked box is stored as "False" and not left out of the store.
    QCOMPARE(SettingsStore::getSetting(o, QStringLiteral("Live Preview")), QStringLiteral("False"));
    QVERIFY(program().liveColouring);
    QVERIFY(!program().livePreview);
    // A second dialog shows that the options come back into the boxes and are not just kept in the
    // first one.
    frmOptions again;
    QVERIFY(again.chkLiveColouring->isChecked());
    QVERIFY(!again.chkLivePreview->isChecked());
}

// The editing aids are off when absent or unreadable, and the Editing
// frame stores what is ticked.
void TestSettings::editingFrame()
{
    TestEnv env;
    env.start();
    const QString o = QStringLiteral("Options");
    SettingsStore::saveSetting(o, QStringLiteral("Close Tags"), QStringLiteral("yes"));
    ::readSettings();
    QVERIFY(!program().closeTags);
    QVERIFY(!program().tagCompletion);
    QVERIFY(!program().autoIndent);
    // A width of 0 or 17 is outside the range and x is no number. They fall back to 8 and are not
    // cut to the nearest limit, as the font size is.
    for (const char *bad : {"0", "17", "x"}) {
        SettingsStore::saveSetting(o, QStringLiteral("Tab Width"), QString::fromLatin1(bad));
        // Setting 5 first makes sure that the 8 comes from the reading and was not simply left
        // there.
        program().tabWidth = 5;
        ::readSettings();
        QCOMPARE(program().tabWidth, 8);
    }
    frmOptions dlg;
    QCOMPARE(dlg.frameEditing->title(), QStringLiteral("Editing"));
    QVERIFY(!dlg.chkCloseTags->isChecked());
    QVERIFY(!dlg.chkTagCompletion->isChecked());
    dlg.chkCloseTags->setChecked(true);
    QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
    QCOMPARE(SettingsStore::getSetting(o, QStringLiteral("Close Tags")), QStringLiteral("True"));
    QCOMPARE(SettingsStore::getSetting(o, QStringLiteral("Tag Completion")), QStringLiteral("False"));
    QVERIFY(program().closeTags);
    QVERIFY(!program().tagCompletion);
    frmOptions again;
    QVERIFY(again.chkCloseTags->isChecked());
    // OK in the first dialog wrote the width 8 over the unreadable x, and the new dialog shows it.
    QCOMPARE(again.spnTabWidth->value(), 8);
    QCOMPARE(again.spnTabWidth->maximum(), 16);
    again.chkTagCompletion->setChecked(true);
    again.chkAutoIndent->setChecked(true);
    again.spnTabWidth->setValue(16);
    QTest::mouseClick(again.cmdOK, Qt::LeftButton);
    QVERIFY(program().tagCompletion);
    QVERIFY(program().autoIndent);
    QCOMPARE(SettingsStore::getSetting(o, QStringLiteral("Tab Width")), QStringLiteral("16"));
    QCOMPARE(program().tabWidth, 16);
    // OK passes the width on to the editor of the open page, here the largest allowed value.
    QCOMPARE(program().activeSite->Text1->tabWidth(), 16);
}

void TestSettings::optionIsStoredAndRebuildsTheSkeleton()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    QCOMPARE(program().markupStyle, MarkupStyle::Classic);
    QVERIFY(program().pageTemplate.startsWith(QLatin1String("<HTML>")));
    {
        // The inner block destroys this dialog before the later one is built, so that one has to
        // take its state from program().
        frmOptions dlg;
        QVERIFY(dlg.optMarkupStyle[0]->isChecked());
        QVERIFY(dlg.cmbCheckDoctype->isEnabled());
        dlg.optMarkupStyle[1]->setChecked(true);
        // Modern checks a page without a document type as HTML5 whatever
        // the assumed type says, so that choice is off.
        QVERIFY(!dlg.cmbCheckDoctype->isEnabled());
        // This click stores the style, sets the variable and rebuilds the page template, which the
        // checks after the block take in that order.
        dlg.cmdOK->click();
    }
    QCOMPARE(SettingsStore::getSetting(QStringLiteral("Options"), QStringLiteral("Markup Style")), QStringLiteral("Modern"));
    QCOMPARE(program().markupStyle, MarkupStyle::Modern);
    QVERIFY(program().pageTemplate.startsWith(QLatin1String("<!DOCTYPE html>")));
    // A page added now is a Modern one, its caret after the body tag.
    mdi->mnuFileNewPage->trigger();
    frmSite *site = program().activeSite;
    QVERIFY(site);
    // The page text may arrive only after some events have been handled, so this check is repeated
    // for a while before it fails.
    QTRY_VERIFY(site->Text1->text().startsWith(QLatin1String("<!DOCTYPE html>")));
    // The expected caret is worked out from the same template the page was made from, so it moves
    // along when the template changes.
    QCOMPARE(site->Text1->selStart(), newPageCaret(program().pageTemplate));
    {
        frmOptions dlg;
        QVERIFY(dlg.optMarkupStyle[1]->isChecked());
        QVERIFY(!dlg.cmbCheckDoctype->isEnabled());
        dlg.optMarkupStyle[0]->setChecked(true);
        QVERIFY(dlg.cmbCheckDoctype->isEnabled());
        dlg.cmdOK->click();
    }
    QCOMPARE(SettingsStore::getSetting(QStringLiteral("Options"), QStringLiteral("Markup Style")), QStringLiteral("Classic"));
    // Going back must give the template that buildPageTemplate makes for the welcome address, with
    // nothing of the Modern one left in it.
    QCOMPARE(program().pageTemplate, buildPageTemplate(program().welcomeUrl));
    // A value that is neither reads as Classic.
    SettingsStore::saveSetting(QStringLiteral("Options"), QStringLiteral("Markup Style"), QStringLiteral("Fancy"));
    // Modern is set by hand so that the fallback is visible: an ignored value would leave Modern
    // in place.
    program().markupStyle = MarkupStyle::Modern;
    ::readSettings();
    QCOMPARE(program().markupStyle, MarkupStyle::Classic);
}

void TestSettings::modernTurnsOffCommandsWithoutHtml5Form()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    // These commands are on at the default Expert level, so when they go off below the style is
    // the cause and not the level.
    const QList<QAction *> commands = {mdi->mnuInsertJavaApplet, mdi->mnuInsertActiveXControl, mdi->mnuInsertMarquee,
                                       mdi->mnuSetBackgrodSound, mdi->mnuFileNewFramedPage, mdi->toolbar2Button(1)};
    for (QAction *a : commands)
        QVERIFY2(a->isEnabled(), qPrintable(a->text()));
    {
        frmOptions dlg;
        dlg.optMarkupStyle[1]->setChecked(true);
        dlg.cmdOK->click();
    }
    for (QAction *a : commands) {
        QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
        // The tip must name the reason, so a user can tell why the command is off.
        QVERIFY2(a->toolTip().contains(QLatin1String("HTML5 has no")), qPrintable(a->toolTip()));
    }
    // Scripts and audio do have an HTML5 form, so Modern must leave them on.
    QVERIFY(mdi->mnuInsertScript->isEnabled());
    QVERIFY(mdi->mnuInsertMulitediaObjectsAudio->isEnabled());
    {
        frmOptions dlg;
        dlg.optMarkupStyle[0]->setChecked(true);
        dlg.cmdOK->click();
    }
    // Returning to Classic has to undo both effects: the commands come back, and the HTML5 note
    // leaves their tips.
    for (QAction *a : commands) {
        QVERIFY2(a->isEnabled(), qPrintable(a->text()));
        QVERIFY2(!a->toolTip().contains(QLatin1String("HTML5")), qPrintable(a->toolTip()));
    }
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
