/*
 * Reads the number a text starts with and uses it to empty a line edit whose text has none.
 * leadingNumber scans by hand to find where the number ends and leaves the conversion to QLocale;
 * makeNumberOnly applies numberOnlyText on each change.
 */
#include "dialogs/NumberBox.h"

#include <QLineEdit>
#include <QLocale>

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

double leadingNumber(const QString &text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    const int start = i;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    int digits = 0;
    while (i < n && isDigit(text.at(i))) {
        ++i;
        ++digits;
    }
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && isDigit(text.at(i))) {
            ++i;
            ++digits;
        }
    }
    // Digits on either side of the point count, so "5." and ".5" pass.
    if (digits == 0)
        return 0;
    int end = i;
    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < n && (text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-')))
            ++j;
        const int expStart = j;
        while (j < n && isDigit(text.at(j)))
            ++j;
        // An exponent is taken only with digits behind it: "1e3" is 1000, but "2em" ends after the
        // 2.
        if (j > expStart)
            end = j;
    }
    // Out of range the conversion still gives infinity or 0, which is the value wanted.
    bool ok = false;
    // The C locale reads a point as the decimal sign whatever the user's settings.
    return QLocale::c().toDouble(QStringView(text).mid(start, end - start), &ok);
}

QString numberOnlyText(const QString &text)
{
    return leadingNumber(text) == 0 ? QString() : text;
}

void makeNumberOnly(QLineEdit *box)
{
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString &text) {
        // clear() emits textChanged again; the test for empty text ends that second round.
        if (!text.isEmpty() && numberOnlyText(text).isEmpty())
            box->clear();
    });
}
