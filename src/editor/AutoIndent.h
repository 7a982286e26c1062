#pragma once

#include <QString>

class CodeText;

// The blanks and tabs that start the real line holding plain position
// caret, up to the caret: what a new line started there begins with.
QString leadingBlanks(const CodeText &text, int caret);
