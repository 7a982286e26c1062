#pragma once

#include <QString>
#include <QStringList>

// Pieces of HTML5 markup shared by the composers' Modern form.

// " name=\"value\"" with the value escaped for a quoted attribute, or nothing
// when the value is empty.
QString htmlAttribute(const char *name, const QString &value);
// The same, written even when the value is empty (alt="").
QString htmlAttributeAlways(const char *name, const QString &value);

// " style=\"a;b\"" from the declarations that are not empty, or nothing.
QString styleAttribute(const QStringList &declarations);

// A length for CSS: a whole number of pixels gets "px", anything else
// ("50%", "2em") stays as typed.
QString cssLength(const QString &value);

// A "property:value" declaration, or an empty one when value is empty.
QString cssDeclaration(const char *property, const QString &value);

// True when text is a whole number of digits (what HTML5's width and height
// attributes accept).
bool isWholeNumber(const QString &text);
