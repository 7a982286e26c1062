#include "editor/CloseTags.h"

#include "editor/TagMatching.h"
#include "platform/CodeText.h"

QString endTagFor(const TagMatcher &tags, const CodeText &text, int caret)
{
    if (caret <= 0 || caret > text.plainLength() || text.plainAt(caret - 1) != '>')
        return {};
    const std::optional<TagSpan> tag = tags.tagAt(caret);
    if (!tag || tag->to != caret || tag->end || tag->selfClosed || isVoidElement(tag->name))
        return {};
    // A '>' after an opening quote still waiting for its closing one is
    // part of the value being typed.
    int quotes = 0;
    for (int i = tag->from; i < caret; ++i)
        quotes += text.plainAt(i) == '"' ? 1 : 0;
    if (quotes % 2 != 0 || tags.inScriptOrStyle(tag->from))
        return {};
    return QStringLiteral("</") + tag->name + QLatin1Char('>');
}
