/*
 * Finds the indentation by walking back from the caret to the line break, then forward over
 * blanks.
 */
#include "editor/AutoIndent.h"

#include "platform/CodeText.h"

#include <algorithm>

QString leadingBlanks(const CodeText &text, int caret)
{
    caret = std::clamp(caret, 0, text.plainLength());
    int start = caret;
    while (start > 0 && text.plainAt(start - 1) != '\n')
        --start;
    int end = start;
    // Caret 2 in four blanks gives two.
    while (end < caret && (text.plainAt(end) == ' ' || text.plainAt(end) == '\t'))
        ++end;
    return text.plainSpan(start, end).toString();
}
