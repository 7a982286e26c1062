/*
 * Scans for the end of the number at the start of a text and converts just that stretch;
 * numberOnlyText then drops any text whose number is zero.
 */
#include "dialogs/NumberOnlyBox.h"

#include <QLocale>

double leadingNumber(const QString &text)
{
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    const int n = int(text.size());
    int i = 0;
    while (i < n && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    const int start = i;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    int digits = 0;
    for (; i < n && isDigit(text.at(i)); ++i)
        ++digits;
    if (i < n && text.at(i) == QLatin1Char('.'))
        for (++i; i < n && isDigit(text.at(i)); ++i)
            ++digits;
    // Digits on both sides of the point were counted: "-.5" goes on, "-." gives 0.
    if (digits == 0)
        return 0;
    // No exponent is read, so "1e3" gives 1.
    return QLocale::c().toDouble(QStringView(text).mid(start, i - start));
}

QString numberOnlyText(const QString &text)
{
    return leadingNumber(text) == 0 ? QString() : text;
}
