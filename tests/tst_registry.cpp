/*
 * Checks how registry text becomes a Registry and how walkControls turns that into a list of
 * ActiveX controls. Input comes from fixture files through Registry::load or from bytes built in
 * the test through Registry::parse, and describe() flattens the controls to one string for
 * comparison. The value tests skip the walk and read single values with stringValue. The last test
 * follows the choice of the default file through environment variables and a stored option, with
 * EnvGuard putting the variables back.
 */
#include "TestHarness.h"
#include "dialogs/frmActiveX.h"
#include "platform/Registry.h"
#include "platform/SettingsStore.h"

#include <QStringEncoder>
#include <QtTest>

namespace {

// PAGEWHIRL_FIXTURES must expand to a string literal without a final slash, since it is joined to
// "/" at compile time.
QString fixture(const char *name)
{
    return QStringLiteral(PAGEWHIRL_FIXTURES "/") + QLatin1String(name);
}

// Gives key=name pairs joined by |, so one comparison covers content, count and order; a control
// without a name ends at its equals sign.
QString describe(const QList<ActiveXControl> &controls)
{
    QStringList out;
    for (const ActiveXControl &c : controls)
        out << c.key + QLatin1Char('=') + c.name;
    return out.join(QLatin1Char('|'));
}

// Restores an environment variable when the test ends.
class EnvGuard
{
public:
    // qgetenv gives an empty array for an unset variable as well as for an empty one, so m_had
    // records which it was. Only the pointer to the name is kept, so the name must outlive the
    // guard, as a literal does.
    explicit EnvGuard(const char *name) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {}
    ~EnvGuard()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

class TestRegistry : public QObject
{
    Q_OBJECT

private slots:
    void controlsInFileOrder();
    void brokenLinesAreSkipped();
    void unreadableFilesGiveNoControls_data();
    void unreadableFilesGiveNoControls();
    void values_data();
    void values();
    void escapedKeyNames();
    void exportedUtf16File();
    void whichFile();
};

void TestRegistry::controlsInFileOrder()
{
    const QList<ActiveXControl> controls = walkControls(Registry::load(fixture("controls.reg")));
    QCOMPARE(describe(controls),
             QStringLiteral("{0002E510-0000-0000-C000-000000000046}=Spreadsheet \"Office\" \\ \u00e9dition|"
                            "{8856F961-340A-11D0-A96B-00C04FD705A2}=Microsoft Web Browser"));
}

void TestRegistry::brokenLinesAreSkipped()
{
    // A broken key line drops its values rather than giving them to the key
    // before; a default value that is not text gives an empty name.
    const QList<ActiveXControl> controls = walkControls(Registry::load(fixture("broken_lines.reg")));
    // Controls without a usable name stay in the list, and the last name holds a real tab followed
    // by "here".
    QCOMPARE(describe(controls), QStringLiteral("{11111111-1111-1111-1111-111111111111}=Alpha|"
                                                "{22222222-2222-2222-2222-222222222222}=|"
                                                "{33333333-3333-3333-3333-333333333333}=|"
                                                "{44444444-4444-4444-4444-444444444444}=Tab\there"));
}

void TestRegistry::unreadableFilesGiveNoControls_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing") << fixture("no-such-file.reg");
    QTest::newRow("no header") << fixture("malformed.reg");
    QTest::newRow("directory") << QStringLiteral(PAGEWHIRL_FIXTURES);
    QTest::newRow("no name") << QString();
}

void TestRegistry::unreadableFilesGiveNoControls()
{
    QFETCH(QString, path);
    const Registry reg = Registry::load(path);
    // A failed load shows itself only as an empty Registry, which the walk must accept.
    QVERIFY(reg.isEmpty());
    QVERIFY(walkControls(reg).isEmpty());
}

void TestRegistry::values_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("value");   // "<none>" when no text can be read
    const QString none = QStringLiteral("<none>");
    QTest::newRow("plain") << QByteArray("@=\"Calendar Control 8.0\"") << "Calendar Control 8.0";
    QTest::newRow("backslash and quotes") << QByteArray(R"(@="C:\\x \"y\"")") << "C:\\x \"y\"";
    // The hex escape takes at most four digits, so the a after 00e9 stays text although it is a
    // hex digit itself.
    QTest::newRow("four-digit hex before a hex letter") << QByteArray(R"(@="\x00e9a")") << "\u00e9a";
    QTest::newRow("short hex") << QByteArray(R"(@="\xe9t")") << "\u00e9t";
    // Octal escapes end after three digits: 101 is A, 001 is character 1, and the 2 is left as
    // text.
    QTest::newRow("octal") << QByteArray(R"(@="\101\0012")") << QStringLiteral("A") + QChar(1) + "2";
    QTest::newRow("C escapes") << QByteArray(R"(@="a\nb\tc\rd")") << "a\nb\tc\rd";
    QTest::newRow("escaped brackets") << QByteArray(R"(@="\[x\]")") << "[x]";
    QTest::newRow("expand string") << QByteArray(R"(@=str(2):"%SystemRoot%\\x")") << "%SystemRoot%\\x";
    // The expected text is joined from pieces because a plain literal would end at its first null
    // character.
    QTest::newRow("multi string") << QByteArray(R"(@=str(7):"one\0two\0")") << QStringLiteral("one") + QChar(0) + "two" + QChar(0);
    // The bytes are UTF-16 with the low byte first: 41,00 is A and 42,00 is B.
    QTest::newRow("hex string") << QByteArray("@=hex(1):41,00,42,00") << "AB";
    QTest::newRow("hex continued") << QByteArray("@=hex(2):41,00,\\\n  42,00,\\\r\n    43,00") << "ABC";
    QTest::newRow("indented line continued") << QByteArray("  @=hex(1):41,00,\\\n  42,00") << "AB";
    QTest::newRow("blanks around =") << QByteArray("@ = \"spaced\"") << "spaced";
    QTest::newRow("dword") << QByteArray("@=dword:00000001") << none;
    // The bytes would read as A under hex(1); without a type number they are binary and give no
    // text.
    QTest::newRow("binary") << QByteArray("@=hex:41,00") << none;
    QTest::newRow("unterminated") << QByteArray("@=\"open") << none;
    QTest::newRow("bad hex") << QByteArray("@=hex(1):4g,00") << none;
    QTest::newRow("deleted") << QByteArray("@=\"x\"\n@=-") << none;
    QTest::newRow("later wins") << QByteArray("@=\"x\"\n@=\"y\"") << "y";
    // A quoted @ is a value whose name is @, while the bare @ stands for the key's default value.
    QTest::newRow("named value is not the default") << QByteArray("\"@\"=\"x\"") << none;
}

void TestRegistry::values()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, value);
    // Four backslashes in the source are two in the registry text, which stand for one in the key
    // name.
    const Registry reg = Registry::parse("WINE REGISTRY Version 2\n\n[Software\\\\K] 1\n" + line + "\n");
    QCOMPARE(reg.stringValue(QStringLiteral("Software\\K")).value_or(QStringLiteral("<none>")), value);
}

void TestRegistry::escapedKeyNames()
{
    const Registry reg = Registry::parse("WINE REGISTRY Version 2\n[Software\\\\Odd\\[1\\] \\x00e9] 1\n"
                                         "\"Name\"=\"v\"\n[Software\\\\Next] 1\n");
    // Next would sort before Odd, so this order shows that subkeys keep the order of the file.
    QCOMPARE(reg.subKeys(QStringLiteral("Software")), QStringList({QStringLiteral("Odd[1] \u00e9"), QStringLiteral("Next")}));
    QCOMPARE(reg.stringValue(QStringLiteral("SOFTWARE\\odd[1] \u00c9"), QStringLiteral("name")), QStringLiteral("v"));
}

void TestRegistry::exportedUtf16File()
{
    const QString text = QStringLiteral(
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_CLASSES_ROOT\\CLSID\\{AAAAAAAA-0000-0000-0000-000000000001}]\r\n"
        "@=\"Gr\u00fc\u00dfe \\\"Kontrolle\\\"\"\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\CLSID\\{AAAAAAAA-0000-0000-0000-000000000001}\\Control]\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Classes\\CLSID\\{BBBBBBBB-0000-0000-0000-000000000002}\\Control]\r\n");
    // The encoder writes no byte order mark by default, so FF FE is put in front by hand.
    const QByteArray bytes = QByteArray("\xFF\xFE", 2) + QStringEncoder(QStringEncoder::Utf16LE).encode(text);
    // The first control has its name under HKEY_CLASSES_ROOT and its Control key under
    // HKEY_LOCAL_MACHINE, so the two branches must be merged to list it. The one under
    // HKEY_CURRENT_USER is left out.
    QCOMPARE(describe(walkControls(Registry::parse(bytes))),
             QStringLiteral("{AAAAAAAA-0000-0000-0000-000000000001}=Gr\u00fc\u00dfe \"Kontrolle\""));
}

void TestRegistry::whichFile()
{
    TestEnv env;
    // The guards record the old values, so they must come before the first change to the
    // environment.
    EnvGuard prefix("WINEPREFIX");
    EnvGuard home("HOME");
    qputenv("HOME", env.appDir().toLocal8Bit());
    qunsetenv("WINEPREFIX");
    QCOMPARE(Registry::defaultFile(), env.appDir() + QStringLiteral("/.wine/system.reg"));
    qputenv("WINEPREFIX", "/opt/prefix");
    QCOMPARE(Registry::defaultFile(), QStringLiteral("/opt/prefix/system.reg"));
    // WINEPREFIX is still set here, so the stored option is shown to win over it, as WINEPREFIX
    // did over HOME.
    SettingsStore::saveSetting(QStringLiteral("Options"), QStringLiteral("Registry File"), fixture("controls.reg"));
    QCOMPARE(Registry::defaultFile(), fixture("controls.reg"));
}

QTEST_MAIN(TestRegistry)
#include "tst_registry.moc"
