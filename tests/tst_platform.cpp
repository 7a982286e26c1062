#include "TestHarness.h"
#include "platform/RichTextBox.h"

#include <QtTest>

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void positionsCountLineBreaksAsTwo();
};

void TestPlatform::positionsCountLineBreaksAsTwo()
{
    RichTextBox box;
    box.setText(QStringLiteral("ab\ncd\r\nef\rg"));
    QCOMPARE(box.text(), QStringLiteral("ab\r\ncd\r\nef\r\ng"));
    QCOMPARE(box.textLength(), 13);
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
