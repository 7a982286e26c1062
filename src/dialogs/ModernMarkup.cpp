/*
 * Builds attributes and CSS declarations as text. Attributes carry their own leading blank and
 * unset values give empty text, so callers can join the pieces without testing them first.
 */
#include "dialogs/ModernMarkup.h"

QString htmlAttributeAlways(const char *name, const QString &value)
{
    return QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"") + value.toHtmlEscaped() + QLatin1Char('"');
}

QString htmlAttribute(const char *name, const QString &value)
{
    return value.isEmpty() ? QString() : htmlAttributeAlways(name, value);
}

QString styleAttribute(const QStringList &declarations)
{
    QStringList kept;
    // cssDeclaration gives empty text for an unset value; skipping it avoids stray semicolons.
    for (const QString &d : declarations)
        if (!d.isEmpty())
            kept << d;
    if (kept.isEmpty())
        return {};
    return htmlAttributeAlways("style", kept.join(QLatin1Char(';')));
}

bool isWholeNumber(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString cssLength(const QString &value)
{
    const QString v = value.trimmed();
    // "12" becomes "12px"; "0" needs no unit and "1.5" is not all digits, so both stay as they
    // are.
    return isWholeNumber(v) && v != QLatin1String("0") ? v + QStringLiteral("px") : v;
}

QString cssDeclaration(const char *property, const QString &value)
{
    return value.isEmpty() ? QString() : QLatin1String(property) + QLatin1Char(':') + value;
}
