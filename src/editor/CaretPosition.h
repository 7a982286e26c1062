#pragma once

#include <QString>

class CodeText;

// "Ln L, Col C" for the caret at text position selStart, both 1-based, the
// column counted in characters of the real line (a tab is one); while
// characters are selected ", Sel N" follows, a line break counting as one.
QString caretPositionText(const CodeText &text, int selStart, int selLength);

// Text position of the start of 1-based line, clamped to the lines there are.
int lineStartPosition(const CodeText &text, int line);
