/*
 * Turns text positions into 1-based line and column text, and a line number into a position.
 */
#include "editor/CaretPosition.h"

#include "platform/CodeText.h"

#include <algorithm>

QString caretPositionText(const CodeText &text, int selStart, int selLength)
{
    const CodeText::LineColumn at = text.lineColumn(selStart);
    QString out = QStringLiteral("Ln %1, Col %2").arg(at.line + 1).arg(at.column + 1);
    if (selLength > 0) {
        // Both ends are converted before subtracting, so a selected line break counts as 1.
        const int count = text.toPlain(selStart + selLength) - text.toPlain(selStart);
        out += QStringLiteral(", Sel %1").arg(count);
    }
    return out;
}

int lineStartPosition(const CodeText &text, int line)
{
    return text.lineStart(std::clamp(line, 1, text.lineCount()) - 1);
}
