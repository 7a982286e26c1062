#pragma once

#include <QString>

// The form of the markup that the dialogs, the format commands and the
// new-page skeleton write: the classic upper-case HTML of the program's
// time, or valid HTML5 (lower-case names, quoted values, CSS in place of
// presentational attributes).
enum class MarkupStyle { Classic, Modern };

// As stored in the settings: "Classic" or "Modern". Anything but "Modern"
// (in any letter case) reads as Classic.
inline QString markupStyleText(MarkupStyle style)
{
    return style == MarkupStyle::Modern ? QStringLiteral("Modern") : QStringLiteral("Classic");
}

inline MarkupStyle markupStyleFromText(const QString &text)
{
    return text.trimmed().compare(QLatin1String("Modern"), Qt::CaseInsensitive) == 0 ? MarkupStyle::Modern
                                                                                      : MarkupStyle::Classic;
}
