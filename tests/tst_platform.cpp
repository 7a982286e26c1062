/*
 * Exercises the platform layer: a rich text box with its positions and colours, text files in
 * several encodings, file name conversion, settings, a grid, lock keys and the caret blink. Qt
 * Test calls the private slots, and a slot ending in _data first fills the table that its partner
 * then works through row by row. Tests that write files keep them under a PlatformEnv or a
 * temporary folder. Style hints, environment variables and the KeyLocks instance belong to the
 * whole process, so a change to them can reach beyond the test that makes it.
 */
#include "NoTypeInfoWindow.h"
#include "PlatformHarness.h"

#include "platform/CaretBlink.h"
#include "platform/CommonDialog.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "platform/Grid.h"
#include "platform/KeyLocks.h"
#include "platform/RichTextBox.h"
#include "platform/SettingsStore.h"

#include <QKeyEvent>
#include <QStyleHints>
#include <QtTest>

#include <utime.h>

// A data slot and its test are tied by name alone: find_data() feeds find(), and QFETCH looks a
// column up by the name and type given to addColumn. A mismatch shows up when the tests run, not
// when they are built.
class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void positionsCountLineBreaksAsTwo();
    void selectionAcrossLineBreaks();
    void setSelTextLeavesCaretAfter();
    void find_data();
    void find();
    void findSelectsMatch();
    void textRtfRoundTripBetweenControls();
    void textRtfRestoresOnlyChangedSpan();
    void typedTextTakesColourBefore();
    void longTextKeepsPositions();
    void keyEventsArriveBeforeText();
    void fileNameBytesRoundTrip_data();
    void fileNameBytesRoundTrip();
    void encodingsRoundTrip_data();
    void encodingsRoundTrip();
    void writeTextFileKeepsOldFileOnFailure();
    void writeFileWithLongOrWildName();
    void programFileWrittenInPieces();
    void lockKeysOnAWindowWithoutTypeInfo();
    void filterConversion();
    void settingsStore();
    void gridTyping();
    void systemDirLookup();
    void replacingTheTextKeepsOneColourPerCharacter();
    void caretsStopBlinkingAtRest();
};

// A lone LF, a CR LF pair and a lone CR all become CR LF, so the 11 characters given grow to 13:
// "ab" at 0, "cd" at 4, "ef" at 8 and "g" at 12.
void TestPlatform::positionsCountLineBreaksAsTwo()
{
    RichTextBox box;
    box.setText(QStringLiteral("ab\ncd\r\nef\rg"));
    QCOMPARE(box.text(), QStringLiteral("ab\r\ncd\r\nef\r\ng"));
    QCOMPARE(box.textLength(), 13);
    // Position 4 is the start of "cd"; 2 and 3 are the CR and LF.
    box.setSelStart(4);
    QCOMPARE(box.selStart(), 4);
    box.setSelLength(2);
    QCOMPARE(box.selText(), QStringLiteral("cd"));
    // Three line breaks precede this position. Counting each as one character would put "g" at 9,
    // so an error of one per break shows up here.
    box.setSelStart(12);
    QCOMPARE(box.selStart(), 12);
    box.setSelLength(1);
    QCOMPARE(box.selText(), QStringLiteral("g"));
}

// In this text "e" is at 2, the first break at 3 and 4, "two" at 5 to 7 and the second break at 8
// and 9. Seven characters from 2 would end at 9, inside that second break, so the selection is cut
// back to end at 8 and its length reads 6.
void TestPlatform::selectionAcrossLineBreaks()
{
    RichTextBox box;
    box.setText(QStringLiteral("one\r\ntwo\r\nthree"));
    box.setSelStart(2);
    box.setSelLength(7);
    // A selection ending between CR and LF stops before the line break.
    QCOMPARE(box.selText(), QStringLiteral("e\r\ntwo"));
    QCOMPARE(box.selLength(), 6);
    box.setSelStart(0);
    // textLength() counts both characters of a break, so as a selection length it has to reach
    // exactly to the end of the text.
    box.setSelLength(box.textLength());
    QCOMPARE(box.selText(), box.text());
}

void TestPlatform::setSelTextLeavesCaretAfter()
{
    RichTextBox box;
    box.setText(QStringLiteral("<P>\r\n</P>"));
    // Position 5 is just past the first line break (three characters of tag and two of break). The
    // inserted text is 9 long, break included, which puts the caret at 14 with nothing selected.
    box.setSelStart(5);
    box.setSelText(QStringLiteral("<B>\r\n</B>"));
    QCOMPARE(box.text(), QStringLiteral("<P>\r\n<B>\r\n</B></P>"));
    QCOMPARE(box.selStart(), 5 + 9);
    QCOMPARE(box.selLength(), 0);
    box.setSelStart(0);
    box.setSelLength(3);
    // Replacing a selection with an empty string deletes it: the three characters of "<P>" go and
    // the line break after them stays.
    box.setSelText(QString());
    QCOMPARE(box.text(), QStringLiteral("\r\n<B>\r\n</B></P>"));
}

// The flags add up: 2 asks for whole words, 4 for matching case, 8 for no highlight, so 6 is the
// first two together. An end of -1 sets no limit, and an expected -1 means nothing was found.
void TestPlatform::find_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("expected");

    // Positions to check the rows against: "body" in the tag at 9, "BODY" at 16, "bodyguard" at
    // 21, "body_x" at 31, "Body" at 38 and the closing "HTML" at 46. The whole text is 51
    // characters long.
    const QString page = QStringLiteral("<HTML>\r\n<body>\r\nBODY bodyguard body_x Body\r\n</HTML>");
    QTest::newRow("case ignored") << page << "BODY" << 0 << -1 << 0 << 9;
    QTest::newRow("match case") << page << "BODY" << 0 << -1 << 4 << 16;
    QTest::newRow("after a line break") << page << "body" << 10 << -1 << 0 << 16;
    // Starting at 17 steps past "BODY" at 16. The matches at 21 and 31 are followed by a letter
    // and an underscore, both of which count as part of a word, so 38 is the first whole one.
    QTest::newRow("whole word skips bodyguard and body_x") << page << "body" << 17 << -1 << 2 << 38;
    QTest::newRow("whole word with case") << page << "Body" << 0 << -1 << 6 << 38;
    // The end position is exclusive and the match must fit before it. "HTML" covers 46 to 49, so
    // it needs an end of 50; the start of 2 passes over the opening tag, where "HTML" begins at 1.
    QTest::newRow("end cuts the match off") << page << "HTML" << 2 << 49 << 0 << -1;
    QTest::newRow("end just fits") << page << "HTML" << 2 << 50 << 0 << 46;
    // An empty needle counts as not found, not as a match at the start position.
    QTest::newRow("empty text") << page << "" << 0 << -1 << 0 << -1;
    QTest::newRow("start beyond the end") << page << "HTML" << 100 << -1 << 0 << -1;
    QTest::newRow("needle with a line break") << page << ">\r\n<b" << 0 << -1 << 0 << 5;
    QTest::newRow("no highlight still finds") << page << "bodyguard" << 0 << -1 << 8 << 21;
    QTest::newRow("punctuation whole word") << "a <B> b" << "<B>" << 0 << -1 << 2 << 2;
}

void TestPlatform::find()
{
    QFETCH(QString, text);
    QFETCH(QString, needle);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, flags);
    QFETCH(int, expected);
    RichTextBox box;
    box.setText(text);
    QCOMPARE(box.find(needle, start, end, flags), expected);
}

void TestPlatform::findSelectsMatch()
{
    RichTextBox box;
    box.setText(QStringLiteral("a\r\nb\r\nHello there"));
    // Two line breaks of two characters each put "Hello" at 6. Called without end and flags,
    // find() runs to the end of the text and ignores case, which is why the lower-case needle
    // matches.
    QCOMPARE(box.find(QStringLiteral("hello"), 0), 6);
    QCOMPARE(box.selStart(), 6);
    QCOMPARE(box.selLength(), 5);
    QCOMPARE(box.selText(), QStringLiteral("Hello"));
}

void TestPlatform::textRtfRoundTripBetweenControls()
{
    RichTextBox a;
    a.setText(QStringLiteral("<A HREF=\"x\">\r\nlink</A>"));
    a.setFontName(QStringLiteral("DejaVu Sans Mono"));
    a.setFontSize(11);
    a.setSelStart(0);
    a.setSelLength(2);
    a.setSelColor(0xFF);
    a.setSelStart(3);
    a.setSelLength(4);
    a.setSelColor(0xFF0000);
    const QString rtf = a.textRTF();

    // The second box starts with other text and default settings, so whatever it ends up with must
    // have come out of the RTF string: text, colours and font size.
    RichTextBox b;
    b.setText(QStringLiteral("something else entirely"));
    b.setTextRTF(rtf);
    QCOMPARE(b.text(), a.text());
    QCOMPARE(b.textRTF(), rtf);
    QCOMPARE(b.colourAt(0), 0xFFu);
    QCOMPARE(b.colourAt(1), 0xFFu);
    // Positions 2 and 7 border the coloured spans 0 to 1 and 3 to 6. They must still have the
    // default colour, which catches a span that grows by one on the way through RTF.
    QCOMPARE(b.colourAt(2), 0u);
    QCOMPARE(b.colourAt(4), 0xFF0000u);
    QCOMPARE(b.colourAt(7), 0u);
    QCOMPARE(b.fontSize(), 11.0);
}

void TestPlatform::textRtfRestoresOnlyChangedSpan()
{
    RichTextBox box;
    box.setText(QStringLiteral("abc\r\ndef\r\nghi"));
    // The colour covers "def" at 5 to 7. The later insertion at 6 lands inside that span and adds
    // a line break, so going back has to mend text, line structure and colour together.
    box.setSelStart(5);
    box.setSelLength(3);
    box.setSelColor(0x8000);
    const QString before = box.textRTF();
    box.setSelStart(6);
    box.setSelText(QStringLiteral("XYZ\r\n"));
    QVERIFY(box.text() != QStringLiteral("abc\r\ndef\r\nghi"));
    box.setTextRTF(before);
    QCOMPARE(box.text(), QStringLiteral("abc\r\ndef\r\nghi"));
    QCOMPARE(box.textRTF(), before);
    QCOMPARE(box.colourAt(6), 0x8000u);
}

void TestPlatform::typedTextTakesColourBefore()
{
    RichTextBox box;
    box.setText(QStringLiteral("ab"));
    box.setSelStart(0);
    box.setSelLength(1);
    box.setSelColor(0xFF);
    // Moving the start also drops the old selection: "X" goes in between the two letters without
    // replacing "a". It takes the colour of the character before it, while "b" keeps the default.
    box.setSelStart(1);
    box.setSelText(QStringLiteral("X"));
    QCOMPARE(box.text(), QStringLiteral("aXb"));
    QCOMPARE(box.colourAt(1), 0xFFu);
    QCOMPARE(box.colourAt(2), 0u);
}

void TestPlatform::longTextKeepsPositions()
{
    RichTextBox box;
    QString text;
    for (int i = 0; i < 5000; ++i)
        text += QStringLiteral("<P>line %1</P>\r\n").arg(i);
    box.setText(text);
    // 32767 is the largest signed 16-bit value. The text is 88890 characters long and the match
    // lies at 76671, so a position squeezed into 16 bits anywhere on the way would come out wrong.
    QVERIFY(box.textLength() > 32767);
    const int pos = box.find(QStringLiteral("line 4321<"), 0);
    QCOMPARE(pos, int(text.indexOf(QStringLiteral("line 4321<"))));
    box.setSelStart(pos);
    QCOMPARE(box.selStart(), pos);
}

// The order matters to handlers: at keyDown the box still holds the text from before the key. For
// "ab", the second keyDown therefore sees only "a".
void TestPlatform::keyEventsArriveBeforeText()
{
    RichTextBox box;
    box.setText(QString());
    QString seenAtKeyDown;
    int pressed = -1;
    connect(&box, &RichTextBox::keyDown, this, [&](int key, Qt::KeyboardModifiers) {
        // Text inserted from the keyDown handler goes in ahead of what the key itself adds, so
        // Return gives "<BR>" and then the line break. The keyPress signal still reports 13 for
        // that key.
        if (key == Qt::Key_Return)
            box.setSelText(QStringLiteral("<BR>"));
        seenAtKeyDown = box.text();
    });
    connect(&box, &RichTextBox::keyPress, this, [&](int c) { pressed = c; });
    QTest::keyClicks(&box, QStringLiteral("ab"));
    QCOMPARE(seenAtKeyDown, QStringLiteral("a"));
    QCOMPARE(pressed, int('b'));
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(pressed, 13);
    QCOMPARE(box.text(), QStringLiteral("ab<BR>\r\n"));
}

void TestPlatform::encodingsRoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("text");
    const int utf8 = int(TextEncoding::Utf8);
    const int cp1252 = int(TextEncoding::Windows1252);
    const QString cafe = QStringLiteral("caf\u00e9\r\n\u20ac");
    QTest::newRow("ascii") << QByteArray("<P>plain</P>\r\n") << utf8 << "<P>plain</P>\r\n";
    QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9 \xe2\x82\xac") << utf8 << "caf\u00e9 \u20ac";
    // The UTF-8 mark stays in the text as U+FEFF, so writing the text back as plain UTF-8 restores
    // it. In the UTF-16 and UTF-32 rows the text has no mark, and the encoding alone must bring it
    // back.
    QTest::newRow("utf-8 with bom") << QByteArray("\xef\xbb\xbf<P>x</P>") << utf8
                                    << QString(QChar(0xFEFF)) + QStringLiteral("<P>x</P>");
    // 0xE9 followed by a space cannot be UTF-8, so the bytes are read as Windows-1252, where 0x80
    // is the euro sign and 0x93 and 0x94 are curly quotes.
    QTest::newRow("windows-1252") << QByteArray("caf\xe9 \x80 \x93quoted\x94") << cp1252
                                  << "caf\u00e9 \u20ac \u201cquoted\u201d";
    // Windows-1252 assigns no character to these five bytes. Each maps to the code point of the
    // same number, which keeps the way back to the byte unambiguous.
    QTest::newRow("undefined 1252 bytes") << QByteArray("\x81\x8d\x8f\x90\x9d") << cp1252
                                          << "\u0081\u008d\u008f\u0090\u009d";
    // The explicit lengths here and below are needed because a plain string literal would be taken
    // to end at its first NUL.
    QTest::newRow("nul bytes") << QByteArray("a\0b\xff", 4) << cp1252 << QString::fromUtf16(u"a\0b\u00ff", 4);
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows: written in one piece, "\xfec" would be read as a single escape.
    QTest::newRow("utf-16 le") << QByteArray("\xff\xfe" "c\0a\0f\0\xe9\0\r\0\n\0\xac\x20", 16)
                               << int(TextEncoding::Utf16LE) << cafe;
    QTest::newRow("utf-16 be") << QByteArray("\xfe\xff\0c\0a\0f\0\xe9\0\r\0\n\x20\xac", 16)
                               << int(TextEncoding::Utf16BE) << cafe;
    // The units 0xD83D and 0xDE00 form the surrogate pair for U+1F600, whose UTF-8 form is the
    // expected text.
    QTest::newRow("utf-16 le, non-BMP") << QByteArray("\xff\xfe\x3d\xd8\x00\xde", 6)
                                        << int(TextEncoding::Utf16LE) << QString::fromUtf8("\xf0\x9f\x98\x80");
    // The first two bytes are also the UTF-16 LE mark, so the longer UTF-32 mark has to win when
    // both fit.
    QTest::newRow("utf-32 le") << QByteArray("\xff\xfe\0\0" "a\0\0\0\xac\x20\0\0", 12)
                               << int(TextEncoding::Utf32LE) << "a\u20ac";
    QTest::newRow("utf-32 be") << QByteArray("\0\0\xfe\xff\0\0\0a\0\0\x20\xac", 12)
                               << int(TextEncoding::Utf32BE) << "a\u20ac";
    // Marks that do not hold what they promise are bytes like any other.
    QTest::newRow("utf-16 le, odd length") << QByteArray("\xff\xfe" "a\0b", 5) << cp1252
                                           << QString::fromUtf16(u"\u00ff\u00fea\0b", 5);
    // A lone surrogate still reads back to the same bytes.
    QTest::newRow("utf-16 le, lone surrogate") << QByteArray("\xff\xfe\x3d\xd8" "a\0", 6)
                                               << int(TextEncoding::Utf16LE) << QString::fromUtf16(u"\xd83d" "a", 2);
}

void TestPlatform::encodingsRoundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(QString, text);
    PlatformEnv env;
    const QString path = env.writeFile(QStringLiteral("page.html"), bytes);
    const TextFileContent c = readTextFile(path);
    QVERIFY(c.ok);
    QCOMPARE(int(c.encoding), encoding);
    QCOMPARE(c.text, text);
    // Writing to a second file with the encoding just detected closes the circle: the result has
    // to equal the original byte for byte, marks, NULs and unassigned bytes included.
    const QString out = env.path(QStringLiteral("out.html"));
    QVERIFY(writeTextFile(out, c.text, c.encoding));
    QCOMPARE(PlatformEnv::readFile(out), bytes);
}

void TestPlatform::writeTextFileKeepsOldFileOnFailure()
{
    PlatformEnv env;
    const QString dir = env.path(QStringLiteral("locked"));
    const QString path = env.writeFile(QStringLiteral("locked/page.html"), "old");
    // Without write permission on the folder no new file can be made beside the page, which makes
    // the write fail while the old page stays readable.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    QString error;
    const bool ok = writeTextFile(path, QStringLiteral("new"), TextEncoding::Utf8, &error);
    // The permissions go back before any check, since a failing check leaves the test at once and
    // the folder would stay locked.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (ok)
        QSKIP("running with rights that ignore directory permissions");
    QVERIFY(!error.isEmpty());
    QCOMPARE(PlatformEnv::readFile(path), QByteArray("old"));
}

// A name near the file system's limit still gets its temporary file
// beside it, and wildcard characters in a name match only themselves.
void TestPlatform::writeFileWithLongOrWildName()
{
    PlatformEnv env;
    // The name is 245 characters long. File systems commonly allow 255 bytes, so a temporary name
    // made like the one below, with a leading dot and a 17-character ending, would come to 263 if
    // it kept the full name.
    const QString longName = env.path(QString(240, QLatin1Char('n')) + QStringLiteral(".html"));
    QString error;
    QVERIFY2(writeTextFile(longName, QStringLiteral("one"), TextEncoding::Utf8, &error), qPrintable(error));
    // The first write creates the file and the second has to replace an existing one.
    QVERIFY2(writeTextFile(longName, QStringLiteral("two"), TextEncoding::Utf8, &error), qPrintable(error));
    QCOMPARE(PlatformEnv::readFile(longName), QByteArray("two"));

    // This name has the form of a temporary file for ab.html, and it is dated an hour back so that
    // it looks abandoned. Taken as a pattern, "*.html" would cover "ab.html" too, and saving that
    // page could then remove it.
    const QString other = env.writeFile(QStringLiteral(".ab.html.pagewhirl-Ab12Cd"), "another page's");
    const struct utimbuf old {::time(nullptr) - 3600, ::time(nullptr) - 3600};
    QCOMPARE(::utime(QFile::encodeName(other).constData(), &old), 0);
    const QString wild = env.path(QStringLiteral("*.html"));
    QVERIFY(writeTextFile(wild, QStringLiteral("wild"), TextEncoding::Utf8));
    QVERIFY(QFileInfo::exists(other));
    // Three files are left: the long name, the other page's file and "*.html" itself. Hidden
    // entries must be listed too, because the other page's file starts with a dot and a forgotten
    // temporary could as well.
    QCOMPARE(QDir(env.appDir()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

// A file written a piece at a time takes its place whole, its reserved room
// filled in last; a write that gives up, past the point where its bytes are
// sent to the disk, leaves the old file as it was and nothing beside it.
void TestPlatform::programFileWrittenInPieces()
{
    PlatformEnv env;
    const QString path = env.writeFile(QStringLiteral("entry.journal"), "old");
    const QByteArray piece(1 << 20, 'x');
    const bool gaveUp = writeProgramFileInPieces(
        path,
        [&](FileInPieces &file) {
            // Twelve pieces of 1 MiB are appended before the callback returns false, so the write
            // is abandoned with 12 MiB already handed over.
            for (int i = 0; i < 12; ++i)
                if (!file.append(piece))
                    return false;
            return false;
        },
        true);
    // The variable holds the return value of the write, so false here means that the call reported
    // that nothing was put in place.
    QVERIFY(!gaveUp);
    QCOMPARE(PlatformEnv::readFile(path), QByteArray("old"));
    QCOMPARE(QDir(env.appDir()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("entry.journal")});

    bool beyondRoom = true;
    QString error;
    QVERIFY2(writeProgramFileInPieces(
                 path,
                 [&](FileInPieces &file) {
                     // skip(5) reserves bytes 0 to 4 and "body" fills 5 to 8. Five bytes written
                     // at 6 would reach past the end of the data and must be refused, while the
                     // same five at 0 fit the reserved room exactly.
                     beyondRoom = file.skip(5) && file.append("body") && file.writeAt(6, "head:");
                     return file.writeAt(0, "head:");
                 },
                 true, &error),
             qPrintable(error));
    QVERIFY(!beyondRoom);
    QCOMPARE(PlatformEnv::readFile(path), QByteArray("head:body"));
    QCOMPARE(QDir(env.appDir()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("entry.journal")});
}

// A lock key reaching a window whose class has no run-time type information
// counts as on any window (and, under the undefined-behaviour checker, the
// filter makes no checked cast of it).
void TestPlatform::lockKeysOnAWindowWithoutTypeInfo()
{
    KeyLocks &locks = KeyLocks::instance();
    QObject *window = createWindowWithoutTypeInfo();
    // The key may be on or off when the test starts, so the check is for a change. The release
    // must not toggle it back.
    const bool before = locks.state().scroll;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_ScrollLock, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_ScrollLock, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QCoreApplication::sendEvent(window, &release);
    destroyWindowWithoutTypeInfo(window);
    // The toggle is compared only where the system lists no scroll lock light; on other machines
    // the test still sends both events through.
    if (QDir(QStringLiteral("/sys/class/leds")).entryList({QStringLiteral("*::scrolllock")}, QDir::Dirs | QDir::System).isEmpty())
        QCOMPARE(locks.state().scroll, !before);
}

void TestPlatform::filterConversion()
{
    QCOMPARE(toQtFilter(QStringLiteral("Sites (*.site; *.sit)|*.site;*.sit")),
             QStringLiteral("Sites (*.site *.sit)"));
    // A "|" separates each description from its patterns and each pair from the next. Qt wants
    // ";;" between filters and blanks between patterns, so the semicolons inside the brackets turn
    // into spaces.
    QCOMPARE(toQtFilter(QStringLiteral("HTML FIles (*.html; *.htm)|*.html; *.htm|All (*.*)|*.*")),
             QStringLiteral("HTML FIles (*.html *.htm);;All (*.*)"));
    QCOMPARE(filterPatterns(QStringLiteral("Sites (*.site; *.sit)|*.site; *.sit")),
             QStringList({QStringLiteral("*.site"), QStringLiteral("*.sit")}));
}

void TestPlatform::settingsStore()
{
    PlatformEnv env;
    // The key must be missing before it is saved, otherwise the later read could succeed on a
    // value left by an earlier run.
    QVERIFY(!SettingsStore::hasSetting(QStringLiteral("Options"), QStringLiteral("HTML Tags Color")));
    SettingsStore::saveSetting(QStringLiteral("Options"), QStringLiteral("HTML Tags Color"), QStringLiteral("255"));
    QCOMPARE(SettingsStore::getSetting(QStringLiteral("Options"), QStringLiteral("HTML Tags Color")),
             QStringLiteral("255"));
    QVERIFY(SettingsStore::fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
    QVERIFY(SettingsStore::fileName().endsWith(QStringLiteral("Pagewhirl/Pagewhirl.ini")));
}

void TestPlatform::gridTyping()
{
    Grid grid;
    grid.setRows(3);
    grid.setCols(3);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    // Row 0 and column 0 are fixed, so asking for cell (0, 0) ends at (1, 1), the first cell that
    // can be edited.
    grid.setCurrentCell(0, 0);
    QCOMPARE(grid.row(), 1);
    QCOMPARE(grid.col(), 1);
    QList<int> codes;
    connect(&grid, &Grid::keyPress, this, [&](int c) {
        codes << c;
        // The signal hands over only a character code; the cell changes because the handler passes
        // it on to typeIntoCurrentCell().
        grid.typeIntoCurrentCell(c);
    });
    QTest::keyClicks(&grid, QStringLiteral("ab"));
    QTest::keyClick(&grid, Qt::Key_Backspace);
    QTest::keyClick(&grid, Qt::Key_Backspace);
    // Two backspaces empty the cell. The third still reports code 8 but has nothing left to
    // delete, so "z" starts from an empty cell.
    QTest::keyClick(&grid, Qt::Key_Backspace);
    QTest::keyClicks(&grid, QStringLiteral("z"));
    // Ctrl+B as the keyboard delivers it: character code 2.
    QKeyEvent ctrlB(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier, QString(QChar(2)));
    QApplication::sendEvent(&grid, &ctrlB);
    QTest::keyClick(&grid, Qt::Key_Return);
    // Return is missing from the list: it produces no keyPress here and leaves the cell alone.
    QCOMPARE(codes, QList<int>({'a', 'b', 8, 8, 8, 'z', 2}));
    QCOMPARE(grid.textMatrix(1, 1), QStringLiteral("z") + QChar(2));
}

void TestPlatform::systemDirLookup()
{
    PlatformEnv env;
    QTemporaryDir dir;
    QVERIFY(!webBrowserInstalled(dir.path()));
    // An empty file of this name is enough, since the lookup goes by the file being there.
    QFile f(dir.filePath(QStringLiteral("qtwebengineprocess")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(webBrowserInstalled(dir.path()));
    // The trailing slash is added on purpose: getSystemDir() has to return the folder without it.
    qputenv("PAGEWHIRL_SYSTEM_DIR", dir.path().toLocal8Bit() + "/");
    QCOMPARE(getSystemDir(), dir.path());
}

void TestPlatform::replacingTheTextKeepsOneColourPerCharacter()
{
    RichTextBox box;
    // The old text has 403 characters and the new one 2. Colour entries left over from the longer
    // text would show in the size, and a leftover colour would show at position 1.
    box.setText(QString(400, QLatin1Char('a')) + QStringLiteral("\r\nb"));
    box.setSelStart(10);
    box.setSelLength(5);
    box.setSelColor(0x0000FF);
    box.setText(QStringLiteral("xy"));
    QCOMPARE(box.text(), QStringLiteral("xy"));
    QCOMPARE(box.docColours().size(), size_t(2));
    QCOMPARE(box.colourAt(1), RichTextBox::kDefaultColour);
}

void TestPlatform::fileNameBytesRoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("readable");
    QTest::newRow("UTF-8") << QByteArray("/a/caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80.html")
                           << QStringLiteral("/a/caf\u00e9 \u20ac \U0001F600.html");
    // On its own 0xE9 is not valid UTF-8, so the readable form shows it as the character
    // Windows-1252 gives it. The rows below fall back in the same way, byte by byte.
    QTest::newRow("a Latin-1 byte") << QByteArray("/a/caf\xe9.html") << QStringLiteral("/a/caf\u00e9.html");
    QTest::newRow("a sequence cut short") << QByteArray("/a/x\xe2\x82.html") << QStringLiteral("/a/x\u00e2\u201a.html");
    QTest::newRow("an overlong slash") << QByteArray("/a/\xc0\xaf.html") << QStringLiteral("/a/\u00c0\u00af.html");
    // The bytes UTF-8 would give a lone surrogate must not pass for an
    // escaped byte.
    QTest::newRow("an encoded surrogate") << QByteArray("/a/\xed\xb3\xa9.html") << QStringLiteral("/a/\u00ed\u00b3\u00a9.html");
    // These four bytes would decode to U+110000, one past the last code point, so they are treated
    // as four separate bytes.
    QTest::newRow("bytes above U+10FFFF") << QByteArray("/a/\xf4\x90\x80\x80") << QStringLiteral("/a/\u00f4\u0090\u20ac\u20ac");
}

// Every name survives the trip to text and back, and no two names share a
// text.
void TestPlatform::fileNameBytesRoundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, readable);
    const QString path = pathFromNative(bytes);
    QCOMPARE(nativePath(path), bytes);
    QCOMPARE(readableName(path), readable);
    QCOMPARE(pathFromNative(readable.toUtf8()) == path, bytes == readable.toUtf8());
}

// Left alone, carets stop blinking (shown, with no timer); a key or a click
// brings the desktop's flash time back, and the rest starts over.
void TestPlatform::caretsStopBlinkingAtRest()
{
    QStyleHints *hints = QGuiApplication::styleHints();
    // A known flash time of 1000 ms makes the later comparisons independent of the desktop's own
    // setting.
    hints->setCursorFlashTime(1000);
    RichTextBox box;
    box.show();
    {
        CaretBlinkTimeout timeout(200);
        QVERIFY(timeout.blinking());
        QTRY_VERIFY_WITH_TIMEOUT(!timeout.blinking(), 10000);
        // A flash time of 0 makes Qt draw a steady caret, so it stays visible at rest.
        QCOMPARE(hints->cursorFlashTime(), 0);
        QTest::keyClick(&box, Qt::Key_A);
        QVERIFY(timeout.blinking());
        QCOMPARE(hints->cursorFlashTime(), 1000);
        QTRY_VERIFY_WITH_TIMEOUT(!timeout.blinking(), 10000);
        // Mouse events of a scrolling widget go to its viewport, so the click is sent there and
        // not to the box.
        QTest::mouseClick(box.viewport(), Qt::LeftButton);
        QCOMPARE(hints->cursorFlashTime(), 1000);
        // Waiting for rest once more means the timeout object is destroyed while the flash time is
        // 0, so its restoring of 1000 really is put to the test.
        QTRY_VERIFY_WITH_TIMEOUT(!timeout.blinking(), 10000);
    }
    // Gone, it leaves the flash time as it found it.
    QCOMPARE(hints->cursorFlashTime(), 1000);
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
