#include "FuzzEntries.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// Replays, through the fuzz targets' entry points, the inputs the fuzzers
// start from and every input that once crashed or hung one of them
// (tests/fixtures/fuzz/<target>/, kept by scripts/fuzz.sh).
class TestFuzzRegressions : public QObject
{
    Q_OBJECT

private slots:
    void replay_data();
    void replay();
};

void TestFuzzRegressions::replay_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("path");
    for (const char *target : kFuzzTargets) {
        const QString name = QString::fromLatin1(target);
        for (const QString &root : {QStringLiteral(PAGEWHIRL_FUZZ_DIR "/seeds/"), QStringLiteral(PAGEWHIRL_FIXTURES "/fuzz/")}) {
            const QDir dir(root + name);
            for (const QFileInfo &file : dir.entryInfoList(QDir::Files, QDir::Name))
                QTest::newRow(qPrintable(name + QLatin1Char('/') + file.fileName())) << name << file.filePath();
        }
    }
}

void TestFuzzRegressions::replay()
{
    QFETCH(QString, target);
    QFETCH(QString, path);
    QFile f(path);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
    // A failure aborts inside the entry, with the broken invariant named.
    QVERIFY(runFuzzEntry(target, f.readAll()));
}

QTEST_GUILESS_MAIN(TestFuzzRegressions)
#include "tst_fuzz_regressions.moc"
