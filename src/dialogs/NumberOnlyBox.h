#pragma once

#include <QString>

// The value of the decimal number at the start of a text (leading blanks
// skipped, an optional sign, digits with an optional point); 0 when the text
// does not start with a number.
double leadingNumber(const QString &text);

// What a number-only box keeps of a text: the text unchanged while its
// leading number is not zero, otherwise nothing. So "50%" stays, while "0",
// "-" and "x" go.
QString numberOnlyText(const QString &text);
