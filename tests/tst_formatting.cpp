// The format buttons' markup and the tags of the text format, font size and
// heading lists, in both markup styles.
#include "TestHarness.h"
#include "ModernRows.h"

#include "editor/FormattingCommands.h"

#include <QtTest>

namespace {

// Stands for an absent optional, so that "no tags" can be a row's expected string and differs from
// an empty result.
const QString kNone = QStringLiteral("<nothing>");

QString orNone(const std::optional<QString> &s)
{
    return s ? *s : kNone;
}

// Puts the pair around the text, or yields kNone when the list has no tags for the position, so
// valid and invalid positions share one comparison.
QString wrapped(const std::optional<TagPair> &tags, const QString &selected)
{
    return tags ? wrapInTags(*tags, selected) : kNone;
}

// What the cases select.
const QString kWord = QStringLiteral("word");

} // namespace

// Both tests are driven by rows: the classic ones are written out or built in loops, the modern
// ones come from ModernRows.h.
class TestFormatting : public QObject
{
    Q_OBJECT

private slots:
    void formatButtons_data();
    void formatButtons();
    void listAndHeadingTags_data();
    void listAndHeadingTags();
};

void TestFormatting::formatButtons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<MarkupStyle>("style");
    QTest::addColumn<QString>("expected");

    const MarkupStyle classic = MarkupStyle::Classic;

    // With nothing selected the tags are still produced, with nothing between them.
    QTest::newRow("bold, nothing selected") << 5 << QString() << classic << QStringLiteral("<B></B>");
    QTest::newRow("bold") << 5 << kWord << classic << QStringLiteral("<B>word</B>");
    QTest::newRow("italic") << 6 << kWord << classic << QStringLiteral("<I>word</I>");
    QTest::newRow("underline") << 7 << kWord << classic << QStringLiteral("<U>word</U>");
    QTest::newRow("align left") << 13 << kWord << classic << QStringLiteral("<P ALIGN=\"LEFT\">word</P>");
    QTest::newRow("align center") << 14 << kWord << classic << QStringLiteral("<P ALIGN=\"CENTER\">word</P>");
    QTest::newRow("align right") << 15 << kWord << classic << QStringLiteral("<P ALIGN=\"RIGHT\">word</P>");
    QTest::newRow("align right, nothing selected") << 15 << QString() << classic << QStringLiteral("<P ALIGN=\"RIGHT\"></P>");
    // The result is an attribute and not a tag pair: it starts with a space and has no closing
    // part, so the selected word simply follows it.
    QTest::newRow("align top: attribute glued to the word") << 17 << kWord << classic << QStringLiteral(" VALIGN=\"TOP\"word");
    QTest::newRow("align middle") << 18 << kWord << classic << QStringLiteral(" VALIGN=\"MIDDLE\"word");
    QTest::newRow("align bottom, nothing selected") << 19 << QString() << classic << QStringLiteral(" VALIGN=\"BOTTOM\"");
    // The break takes the place of the selection, so both rows expect the same text, including the
    // CR LF.
    QTest::newRow("line break replaces the word") << 25 << kWord << classic << QStringLiteral("<BR>\r\n");
    QTest::newRow("line break, nothing selected") << 25 << QString() << classic << QStringLiteral("<BR>\r\n");
    QTest::newRow("two lines selected, bold") << 5 << QStringLiteral("a\r\nb") << classic << QStringLiteral("<B>a\r\nb</B>");
    // Positions without formatting have to give an absent result, not an empty string or the
    // unchanged word.
    QTest::newRow("cut is no format button") << 9 << kWord << classic << kNone;
    QTest::newRow("separator") << 4 << kWord << classic << kNone;
    QTest::newRow("past the last button") << 26 << kWord << classic << kNone;

    // The style is added here, so the shared rows need to hold just name, input and expected text.
    for (const ModernRow<FormatButtonInput> &r : modernFormatButtonRows())
        QTest::newRow(r.name) << r.input.button << r.input.selected << MarkupStyle::Modern << r.expected;
}

void TestFormatting::formatButtons()
{
    QFETCH(int, button);
    QFETCH(QString, selected);
    QFETCH(MarkupStyle, style);
    QFETCH(QString, expected);
    QCOMPARE(orNone(composeFormatButton(button, selected, style)), expected);
}

void TestFormatting::listAndHeadingTags_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("position");
    QTest::addColumn<MarkupStyle>("style");
    QTest::addColumn<QString>("expected");

    const MarkupStyle classic = MarkupStyle::Classic;

    // The two lists run in parallel and their order is the list position under test: position 2 is
    // "Strikethrough" and must give the STRIKE tags. The entries serve just to name the rows.
    const QStringList formats = {"BIG", "SMALL", "STRIKE", "SUP", "SUB", "CITE", "CODE", "DFN",
                                 "EM", "KBD", "SAMP", "STRONG", "VAR", "ADDRESS", "BLINK"};
    const QStringList formatEntries = {"Big", "Small", "Strikethrough", "Superscript", "Subscript",
                                       "Citation", "Code", "Definition", "Emphasized", "Keyboard",
                                       "Sample", "Strong", "Variable", "Address", "Blink"};
    for (int i = 0; i < formats.size(); ++i)
        QTest::addRow("text format %d %s", i, qPrintable(formatEntries.at(i)))
            << "text" << i << classic << QStringLiteral("<%1>x</%1>").arg(formats.at(i));
    // One step outside either end of the 15 entries must give no tags.
    QTest::newRow("text format -1") << "text" << -1 << classic << kNone;
    QTest::newRow("text format 15") << "text" << 15 << classic << kNone;

    // Sizes go down by one per position: 0 gives 7, 7 gives 0 and 14 gives -7.
    for (int i = 0; i < 15; ++i)
        QTest::addRow("font size %d: Size %d", i, 7 - i)
            << "size" << i << classic << QStringLiteral("<FONT SIZE=\"%1\">x</FONT>").arg(7 - i);
    QTest::newRow("font size -1") << "size" << -1 << classic << kNone;
    QTest::newRow("font size 15") << "size" << 15 << classic << kNone;

    // Headings use the level itself as position, so they count from 1, unlike the two lists above,
    // and 0 is already out of range.
    for (int level = 1; level <= 6; ++level)
        QTest::addRow("heading %d", level) << "heading" << level << classic << QStringLiteral("<H%1>x</H%1>").arg(level);
    QTest::newRow("heading 0") << "heading" << 0 << classic << kNone;
    QTest::newRow("heading 7") << "heading" << 7 << classic << kNone;

    for (const ModernRow<TagListInput> &r : modernTagListRows())
        QTest::newRow(r.name) << r.input.list << r.input.position << MarkupStyle::Modern << r.expected;
}

void TestFormatting::listAndHeadingTags()
{
    QFETCH(QString, list);
    QFETCH(int, position);
    QFETCH(MarkupStyle, style);
    QFETCH(QString, expected);
    // The classic rows expect "x" between the tags, so kTagListWord has to be that same text.
    QCOMPARE(wrapped(tagListTags(list, position, style), kTagListWord), expected);
}

QTEST_MAIN(TestFormatting)
#include "tst_formatting.moc"
