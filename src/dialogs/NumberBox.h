#pragma once

#include <QString>

class QLineEdit;

// The value of the decimal number at the start of a text: leading blanks
// skipped, an optional sign, digits with an optional point and an optional
// exponent; reading stops at the first character that cannot continue the
// number. 0 when the text does not start with a number.
double leadingNumber(const QString &text);

// What a number-only box keeps of a text: the text unchanged while its
// leading number is not zero, otherwise nothing. So "12%" and " 7" stay,
// while "0", "-", "." and "abc" go.
QString numberOnlyText(const QString &text);

// Applies numberOnlyText after every change of the box, typed, pasted or set
// from code.
void makeNumberOnly(QLineEdit *box);
