/*
 * Builds sorted name lists for completion from one of two vocabularies, chosen by the markup
 * style. Modern reads the HTML5 tables directly; otherwise the names are cut out of the tag
 * reference's entries, and repeats are dropped on the way.
 */
#include "site/CompletionWords.h"

#include "reference/Html5Vocabulary.h"
#include "reference/TagVocabulary.h"

#include <QRegularExpression>

namespace {

// The leading name of a vocabulary entry: "ALIGN=type" gives "ALIGN".
QString leadingName(const QString &entry)
{
    // An entry that does not start with a letter gives an empty name, which addOnce drops.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z][A-Za-z0-9-]*"));
    const QRegularExpressionMatch m = name.match(entry);
    return m.hasMatch() ? m.captured() : QString();
}

const SyntaxArray &syntax()
{
    // Filled on the first call and shared by later ones.
    static const SyntaxArray entries = [] {
        SyntaxArray a;
        fillSyntaxArray(a);
        return a;
    }();
    return entries;
}

void addOnce(QStringList &out, const QString &name)
{
    if (!name.isEmpty() && !out.contains(name))
        out << name;
}

} // namespace

QStringList completionElementNames(MarkupStyle style)
{
    QStringList out;
    if (style == MarkupStyle::Modern) {
        for (const Html5Element &e : html5Elements())
            addOnce(out, e.name);
    } else {
        for (const TagCategory &c : tagCategories())
            for (int i = c.first; i <= c.last; ++i)
                addOnce(out, leadingName(syntax()[size_t(i)]));
    }
    out.sort(Qt::CaseInsensitive);
    return out;
}

QStringList completionAttributeNames(MarkupStyle style, const QString &element)
{
    QStringList out;
    if (style == MarkupStyle::Modern) {
        // An element that is not found still gets the global attributes.
        if (const Html5Element *e = html5Element(element))
            for (const Html5Attribute &a : e->attributes)
                addOnce(out, a.name);
        for (const Html5Attribute &a : html5GlobalAttributes())
            addOnce(out, a.name);
    } else {
        for (const TagCategory &c : tagCategories())
            for (int i = c.first; i <= c.last; ++i) {
                // Ignores case, so "table" matches "TABLE". The loop goes on after a match,
                // merging the attributes of entries that share a leading name.
                if (leadingName(syntax()[size_t(i)]).compare(element, Qt::CaseInsensitive) != 0)
                    continue;
                const TagInfo info = tagInfo(i);
                if (info.hasAttributes())
                    for (int a = info.attrFirst; a <= info.attrLast; ++a)
                        addOnce(out, leadingName(syntax()[size_t(a)]));
            }
    }
    out.sort(Qt::CaseInsensitive);
    return out;
}
