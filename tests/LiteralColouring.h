#pragma once

// The colouring pass done the slow, literal way: search by search in a
// scratch control with find() and setSelColor(), then the scratch's rich text
// copied to the view in one assignment. The fast pass must give exactly the
// same colours; the tests compare the two and the benchmark times them.

#include "editor/Colouring.h"
#include "platform/RichTextBox.h"

inline void literalColorCode(RichTextBox &view, RichTextBox &scratch, int B, int E, const ColourScheme &s)
{
    constexpr int noHighlight = RichTextBox::NoHighlight;
    constexpr int wholeWord = RichTextBox::WholeWord | RichTextBox::NoHighlight;

    scratch.setText(QString());
    scratch.setText(view.text());
    scratch.setFontBold(view.fontBold());
    const int selStart = view.selStart();
    const int selLength = view.selLength();

    auto colourEvery = [&](const QString &needle, int flags, quint32 colour) {
        if (needle.isEmpty())
            return;
        int p = scratch.find(needle, B, E, flags);
        while (p != -1) {
            scratch.setSelLength(int(needle.size()));
            scratch.setSelColor(colour);
            p = scratch.find(needle, p + int(needle.size()), E, flags);
        }
    };

    auto colourStretch = [&](int from, int length, quint32 colour) {
        scratch.setSelStart(from);
        scratch.setSelLength(length);
        scratch.setSelColor(colour);
    };

    colourEvery(QStringLiteral(">"), noHighlight, s.tags);
    colourEvery(QStringLiteral("<"), noHighlight, s.tags);
    for (const QString &name : s.tagNames)
        colourEvery(name, wholeWord, s.tags);
    for (const QString &name : s.attributeNames)
        colourEvery(name, wholeWord, s.attributes);

    const QString equals = QStringLiteral("=");
    const QString quote = QStringLiteral("\"");
    int g = scratch.find(equals, B, E, noHighlight);
    while (g != -1) {
        g = scratch.find(quote, g + 1, E, noHighlight);
        if (g == -1)
            break;
        const int c = scratch.find(quote, g + 1, E, noHighlight);
        if (c == -1)
            break;
        colourStretch(g, c - g + 1, s.values);
        g = scratch.find(equals, c + 1, E, noHighlight);
    }

    const QString open = QStringLiteral("<!--");
    const QString close = QStringLiteral("-->");
    int d = scratch.find(open, B, E, noHighlight);
    while (d != -1) {
        const int e = scratch.find(close, d + 1, E, noHighlight);
        if (e == -1)
            break;
        colourStretch(d, e - d + 3, s.comments);
        d = scratch.find(open, d + 1, E, noHighlight);
    }

    view.setTextRTF(scratch.textRTF());
    view.setSelStart(selStart);
    view.setSelLength(selLength);
}
