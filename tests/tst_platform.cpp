#include "TestHarness.h"
#include "platform/RichTextBox.h"

#include <QtTest>

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void positionsCountLineBreaksAsTwo();
    void setTextReplacesALongerText();
};

void TestPlatform::positionsCountLineBreaksAsTwo()
{
    RichTextBox box;
    box.setText(QStringLiteral("ab\ncd\r\nef\rg"));
    QCOMPARE(box.text(), QStringLiteral("ab\r\ncd\r\nef\r\ng"));
    QCOMPARE(box.textLength(), 13);
}

void TestPlatform::setTextReplacesALongerText()
{
    RichTextBox box;
    box.setText(QString(2000000, QLatin1Char('x')) + QStringLiteral("\r\nend"));
    box.setColours(0, std::vector<RichTextBox::Colour>(10, 0xFF));
    box.setText(QStringLiteral("ab\r\ncd"));
    QCOMPARE(box.text(), QStringLiteral("ab\r\ncd"));
    QCOMPARE(box.colourAt(0), RichTextBox::kDefaultColour);
    box.setSelStart(4);
    box.setSelText(QStringLiteral("Z"));
    QCOMPARE(box.text(), QStringLiteral("ab\r\nZcd"));
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
