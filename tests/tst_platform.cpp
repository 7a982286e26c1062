#include "TestHarness.h"
#include "platform/RichTextBox.h"

#include <QtTest>

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void positionsCountLineBreaksAsTwo();
    void replacingTheTextKeepsOneColourPerCharacter();
};

void TestPlatform::positionsCountLineBreaksAsTwo()
{
    RichTextBox box;
    box.setText(QStringLiteral("ab\ncd\r\nef\rg"));
    QCOMPARE(box.text(), QStringLiteral("ab\r\ncd\r\nef\r\ng"));
    QCOMPARE(box.textLength(), 13);
}

void TestPlatform::replacingTheTextKeepsOneColourPerCharacter()
{
    RichTextBox box;
    box.setText(QString(400, QLatin1Char('a')) + QStringLiteral("\r\nb"));
    box.setSelStart(10);
    box.setSelLength(5);
    box.setSelColor(0x0000FF);
    box.setText(QStringLiteral("xy"));
    QCOMPARE(box.text(), QStringLiteral("xy"));
    QCOMPARE(box.docColours().size(), size_t(3));
    QCOMPARE(box.colourAt(1), RichTextBox::kDefaultColour);
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
