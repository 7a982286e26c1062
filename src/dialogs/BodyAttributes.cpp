/*
 * Reads the colours, background and margins of an HTML body tag into a BodyFields and writes
 * changed ones back. findBodyTag() gives the span of the tag, readBodyFields() takes that text,
 * and updateBodyTag() takes it again with the fields before and after the change. Both build on
 * parseTag(), whose offsets count from the start of the tag; changes are gathered as edits against
 * those offsets and applied together at the end. The markup style decides whether a field lives in
 * the style attribute or in an attribute of its own.
 */
#include "dialogs/BodyAttributes.h"

#include "dialogs/ColorHex.h"
#include "dialogs/ModernMarkup.h"

#include <QColor>
#include <QList>
#include <algorithm>
#include <optional>

namespace {

// Entry i names the attribute of colours[i], so this order and the indexes used with BodyFields
// have to change together.
const char *const kColourNames[] = {"ALINK", "BGCOLOR", "LINK", "TEXT", "VLINK"};

bool isBlank(QChar c)
{
    return c.isSpace();
}

// One attribute of a start tag: where it lies in the tag, with the blanks
// before it, and its value without quotes.
struct Attribute
{
    QString name;
    QString value;
    // Removing an attribute starts here and takes the blanks before it along; replacing one begins
    // at start and keeps them.
    int blanksFrom = 0;
    int start = 0;
    int end = 0;
};

struct ParsedTag
{
    int nameEnd = 0;   // just after the tag's name
    QList<Attribute> attributes;
};

// Expects the tag to begin with "<". For <body text="#fff"> nameEnd is 5, and the one attribute
// has blanksFrom 5, start 6, end 17 and the value #fff.
ParsedTag parseTag(QStringView tag)
{
    ParsedTag out;
    int i = 1;
    while (i < tag.size() && !isBlank(tag[i]) && tag[i] != u'>' && tag[i] != u'/')
        ++i;
    out.nameEnd = i;
    while (i < tag.size()) {
        const int blanks = i;
        // Slashes are skipped like blanks, so the end of a "/>" tag does not become an attribute.
        while (i < tag.size() && (isBlank(tag[i]) || tag[i] == u'/'))
            ++i;
        if (i >= tag.size() || tag[i] == u'>')
            break;
        Attribute a;
        a.blanksFrom = blanks;
        a.start = i;
        while (i < tag.size() && !isBlank(tag[i]) && tag[i] != u'=' && tag[i] != u'>')
            ++i;
        a.name = tag.mid(a.start, i - a.start).toString();
        // Looks ahead for "=" without moving i, so when an attribute has no value, the blanks
        // after it are left to the next one. If the name is empty, the character here is "=" and
        // is consumed below, so the loop still advances.
        int j = i;
        while (j < tag.size() && isBlank(tag[j]))
            ++j;
        if (j < tag.size() && tag[j] == u'=') {
            ++j;
            while (j < tag.size() && isBlank(tag[j]))
                ++j;
            if (j < tag.size() && (tag[j] == u'"' || tag[j] == u'\'')) {
                const QChar quote = tag[j];
                const qsizetype close = tag.indexOf(quote, j + 1);
                const int end = close < 0 ? int(tag.size()) - 1 : int(close);
                a.value = tag.mid(j + 1, end - j - 1).toString();
                i = std::min(end + 1, int(tag.size()));
            } else {
                // Only a blank or ">" ends an unquoted value; a slash belongs to it, as in
                // images/a.gif.
                i = j;
                while (i < tag.size() && !isBlank(tag[i]) && tag[i] != u'>')
                    ++i;
                a.value = tag.mid(j, i - j).toString();
            }
        }
        a.end = i;
        out.attributes.append(a);
    }
    return out;
}

const Attribute *attribute(const ParsedTag &tag, const QString &name)
{
    // Names match in any case, and of repeated attributes the first counts.
    for (const Attribute &a : tag.attributes)
        if (a.name.compare(name, Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

std::optional<quint32> parseColour(QString value)
{
    value = value.trimmed();
    if (value.size() == 6 && !value.startsWith(u'#'))
        value.prepend(u'#');
    const QColor c(value);
    if (!c.isValid())
        return std::nullopt;
    // Red goes into the lowest byte: #FF8000 becomes 0x0080FF.
    return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
}

// "property:value" pairs of a style attribute, in their order.
QList<std::pair<QString, QString>> declarations(const QString &style)
{
    QList<std::pair<QString, QString>> out;
    for (const QString &d : style.split(u';', Qt::SkipEmptyParts)) {
        // Only the first colon separates, so a value such as a url with a scheme keeps its own.
        const qsizetype colon = d.indexOf(u':');
        // A part without a property name is kept whole with an empty value, so that
        // updateBodyTag() can write it back.
        if (colon > 0)
            out.append({d.left(colon).trimmed().toLower(), d.mid(colon + 1).trimmed()});
        else if (!d.trimmed().isEmpty())
            out.append({d.trimmed(), QString()});
    }
    return out;
}

QString lengthField(QString value)
{
    // Turns 10px into 10; a value in another unit stays as it is.
    if (value.endsWith(QLatin1String("px"), Qt::CaseInsensitive))
        value.chop(2);
    return value;
}

QString urlField(QString value)
{
    if (value.startsWith(QLatin1String("url("), Qt::CaseInsensitive) && value.endsWith(u')')) {
        // The 5 are the characters of "url(" and the closing parenthesis. Quotes come off only as
        // a matching pair, and the size test keeps a single quote character from counting as both.
        // Undoing %27 reverses cssUrl().
        value = value.mid(4, value.size() - 5).trimmed();
        if (value.size() >= 2 && (value[0] == u'\'' || value[0] == u'"') && value.back() == value[0])
            value = value.mid(1, value.size() - 2);
        value.replace(QLatin1String("%27"), QLatin1String("'"));
    }
    return value;
}

QString hexColour(quint32 colour)
{
    return QLatin1Char('#') + colorToHex(colour);
}

// Modern: the fields as CSS properties and the values to write.
QList<std::pair<QString, QString>> modernValues(const BodyFields &f)
{
    // The properties and their order are the same for any fields, which lets updateBodyTag()
    // compare two lists index by index. An empty value means the property is not to be written.
    return {
        {QStringLiteral("color"), hexColour(f.colours[BodyFields::Text])},
        {QStringLiteral("background-color"), hexColour(f.colours[BodyFields::Background])},
        {QStringLiteral("background-image"), f.background.isEmpty() ? QString() : cssUrl(f.background)},
        {QStringLiteral("background-attachment"), f.properties.trimmed().toLower()},
        {QStringLiteral("margin-left"), cssLength(f.leftMargin)},
        {QStringLiteral("margin-top"), cssLength(f.topMargin)},
    };
}

// Classic: the attributes and their text as written, empty for none.
QList<std::pair<QString, QString>> classicValues(const BodyFields &f)
{
    QList<std::pair<QString, QString>> out;
    // Colours always give a text, so only the four attributes added after them can come out empty
    // and be removed.
    for (int i = 0; i < 5; ++i)
        out.append({QLatin1String(kColourNames[i]),
                    QLatin1String(kColourNames[i]) + QStringLiteral("=\"") + hexColour(f.colours[size_t(i)]) + u'"'});
    const auto quoted = [](const char *name, const QString &v) {
        return v.isEmpty() ? QString() : QLatin1String(name) + QStringLiteral("=\"") + v + u'"';
    };
    const auto bare = [](const char *name, const QString &v) {
        return v.isEmpty() ? QString() : QLatin1String(name) + u'=' + v;
    };
    out.append({QStringLiteral("BACKGROUND"), quoted("BACKGROUND", f.background)});
    out.append({QStringLiteral("BGPROPERTIES"), quoted("BGPROPERTIES", f.properties)});
    out.append({QStringLiteral("LEFTMARGIN"), bare("LEFTMARGIN", f.leftMargin)});
    out.append({QStringLiteral("TOPMARGIN"), bare("TOPMARGIN", f.topMargin)});
    return out;
}

// Replaces the characters from `from` up to but not including `to`; equal ends make an insertion.
struct Edit
{
    int from, to;
    QString text;
};

QString applyEdits(QString tag, QList<Edit> edits)
{
    // Working from the back keeps the offsets of edits still to come valid: a change at 30 does
    // not shift one at 10.
    std::sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.from > b.from; });
    for (const Edit &e : edits)
        tag.replace(e.from, e.to - e.from, e.text);
    return tag;
}

} // namespace

QString cssUrl(QString reference)
{
    // The quote that would end the url is percent-encoded, as a browser
    // would send it anyway.
    reference.replace(u'\'', QLatin1String("%27"));
    return QStringLiteral("url('") + reference + QStringLiteral("')");
}

BodyTagSpan findBodyTag(QStringView text)
{
    qsizetype i = 0;
    while ((i = text.indexOf(u'<', i)) >= 0) {
        // A body tag inside a comment is passed over. A comment that is not closed ends the search
        // with the empty result.
        if (text.mid(i, 4) == u"<!--") {
            const qsizetype end = text.indexOf(u"-->", i + 4);
            if (end < 0)
                break;
            i = end + 3;
            continue;
        }
        // The character after the name has to end it, so <bodyguard> does not match. It is empty
        // when the text stops right there.
        const QStringView after = text.mid(i + 5, 1);
        if (text.mid(i + 1, 4).compare(u"body", Qt::CaseInsensitive) == 0
            && (after.isEmpty() || isBlank(after[0]) || after[0] == u'>' || after[0] == u'/')) {
            const qsizetype close = text.indexOf(u'>', i);
            if (close < 0)
                break;
            // The length includes the ">": in x<body> the span is 1, 6.
            return {int(i), int(close - i + 1)};
        }
        ++i;
    }
    return {};
}

BodyFields readBodyFields(QStringView tag, MarkupStyle style)
{
    // Fields the tag does not mention, and colours that cannot be read, keep the values BodyFields
    // starts with.
    BodyFields f;
    const ParsedTag parsed = parseTag(tag);
    if (style == MarkupStyle::Modern) {
        const Attribute *styleAttr = attribute(parsed, QStringLiteral("style"));
        if (!styleAttr)
            return f;
        for (const auto &[property, value] : declarations(styleAttr->value)) {
            if (property == QLatin1String("color") || property == QLatin1String("background-color")) {
                if (const auto c = parseColour(value))
                    f.colours[property == QLatin1String("color") ? BodyFields::Text : BodyFields::Background] = *c;
            } else if (property == QLatin1String("background-image")) {
                f.background = urlField(value);
            } else if (property == QLatin1String("background-attachment")) {
                f.properties = value;
            } else if (property == QLatin1String("margin-left")) {
                f.leftMargin = lengthField(value);
            } else if (property == QLatin1String("margin-top")) {
                f.topMargin = lengthField(value);
            }
        }
        return f;
    }
    for (int i = 0; i < 5; ++i)
        if (const Attribute *a = attribute(parsed, QLatin1String(kColourNames[i])))
            if (const auto c = parseColour(a->value))
                f.colours[size_t(i)] = *c;
    const auto text = [&parsed](const char *name) {
        const Attribute *a = attribute(parsed, QLatin1String(name));
        return a ? a->value : QString();
    };
    f.background = text("BACKGROUND");
    f.properties = text("BGPROPERTIES");
    f.leftMargin = text("LEFTMARGIN");
    f.topMargin = text("TOPMARGIN");
    return f;
}

QString updateBodyTag(const QString &tag, const BodyFields &before, const BodyFields &after, MarkupStyle style)
{
    // Unchanged fields give back the tag exactly as it was, without writing its style anew.
    if (before == after)
        return tag;
    const ParsedTag parsed = parseTag(tag);
    QList<Edit> edits;
    QString added;
    if (style == MarkupStyle::Modern) {
        // What counts is the text that would be written, not the field: in this style a change
        // from Fixed to fixed alters nothing.
        const auto old = modernValues(before);
        const auto now = modernValues(after);
        const Attribute *styleAttr = attribute(parsed, QStringLiteral("style"));
        // Starts from every declaration the tag has, so properties without a field here survive
        // the rewrite. Changed ones keep their place and new ones go to the end.
        auto kept = declarations(styleAttr ? styleAttr->value : QString());
        for (qsizetype i = 0; i < now.size(); ++i) {
            if (now[i].second == old[i].second)
                continue;
            const auto same = std::find_if(kept.begin(), kept.end(), [&](const auto &d) { return d.first == now[i].first; });
            // An emptied field takes its declaration out of the list.
            if (now[i].second.isEmpty()) {
                if (same != kept.end())
                    kept.erase(same);
            } else if (same != kept.end()) {
                same->second = now[i].second;
            } else {
                kept.append(now[i]);
            }
        }
        QStringList written;
        for (const auto &[property, value] : kept)
            written << (value.isEmpty() ? property : property + u':' + value);
        const QString attr = styleAttribute(written).trimmed();
        // The whole attribute is replaced. With no text left for it, the edit begins at the blanks
        // before it, so no gap remains in the tag.
        if (styleAttr)
            edits.append({attr.isEmpty() ? styleAttr->blanksFrom : styleAttr->start, styleAttr->end, attr});
        else if (!attr.isEmpty())
            added = u' ' + attr;
    } else {
        const auto old = classicValues(before);
        const auto now = classicValues(after);
        // Each attribute is edited by itself: clearing the left margin in <body leftmargin=5
        // text="#000000"> cuts only " leftmargin=5", and the rest keeps its spelling.
        for (qsizetype i = 0; i < now.size(); ++i) {
            if (now[i].second == old[i].second)
                continue;
            const Attribute *a = attribute(parsed, now[i].first);
            if (a)
                edits.append({now[i].second.isEmpty() ? a->blanksFrom : a->start, a->end, now[i].second});
            else if (!now[i].second.isEmpty())
                added += u' ' + now[i].second;
        }
    }
    // All new attributes go in as one insertion right after the tag's name, which keeps them in
    // the order they were added.
    if (!added.isEmpty())
        edits.append({parsed.nameEnd, parsed.nameEnd, added});
    return applyEdits(tag, edits);
}
