#pragma once

#include "platform/MarkupStyle.h"

#include <QString>
#include <QStringView>
#include <array>

// url('…') for CSS inside a double-quoted attribute.
QString cssUrl(QString reference);

// Where a page's BODY start tag lies: the first "<body" start tag that is not
// inside a comment, from its "<" to its ">". start is -1 when there is none.
struct BodyTagSpan
{
    int start = -1;
    int length = 0;
};
BodyTagSpan findBodyTag(QStringView text);

// The fields of the page properties dialog. Colours have red in the low byte.
struct BodyFields
{
    enum Colour { ActiveLink, Background, Link, Text, VisitedLink };
    std::array<quint32, 5> colours {0xC0C0C0, 0xC0C0C0, 0xFF0000, 0x000000, 0x800080};
    QString background;    // the picture's reference as the tag holds it
    QString properties;
    QString leftMargin;
    QString topMargin;

    bool operator==(const BodyFields &) const = default;
};

// The fields as the BODY start tag holds them (attributes in Classic, the
// style attribute's declarations in Modern); the defaults for the rest.
BodyFields readBodyFields(QStringView tag, MarkupStyle style);

// The tag with each field that differs between before and after written:
// an attribute (or declaration) of that name is replaced in place, a new one
// follows the tag's name, an emptied one goes. Everything else stays as
// written, so equal fields give the tag back unchanged.
QString updateBodyTag(const QString &tag, const BodyFields &before, const BodyFields &after, MarkupStyle style);
