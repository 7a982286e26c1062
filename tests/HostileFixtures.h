#pragma once

// Generated inputs of hostile size, shared by the tests and the benchmark.

#include <QByteArray>
#include <QString>

// A Wine registry file of count controls under Software\Classes\CLSID; the
// first control's name is bigName when given, the others "Control <n>".
inline QByteArray registryWithControls(int count, const QByteArray &bigName = {})
{
    QByteArray out = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n"
                     "[Software\\\\Classes\\\\CLSID] 1714392000\n\n";
    out.reserve(out.size() + qsizetype(count) * 140 + bigName.size());
    for (int i = 0; i < count; ++i) {
        const QByteArray id = "{" + QByteArray::number(i, 16).rightJustified(8, '0')
                              + "-0000-0000-C000-000000000046}";
        const QByteArray key = "[Software\\\\Classes\\\\CLSID\\\\" + id;
        const QByteArray name = i == 0 && !bigName.isEmpty() ? bigName : "Control " + QByteArray::number(i);
        out += key + "] 1714392000\n@=\"" + name + "\"\n\n";
        out += key + "\\\\Control] 1714392000\n\n";
    }
    return out;
}

// A site file of one page whose site name and page caption are each length
// characters long; the page file is pagePath.
inline QString siteFileWithLongNames(const QString &siteDir, const QString &siteFile, const QString &pagePath,
                                     int length)
{
    const QString name = QString(length, QLatin1Char('n'));
    const QString caption = QString(length, QLatin1Char('c'));
    return siteDir + QLatin1Char(',') + siteDir + QStringLiteral("/Private/,") + siteFile + QLatin1Char(',') + name
           + QStringLiteral("\r\n") + pagePath + QLatin1Char(',') + caption + QStringLiteral("\r\n");
}
