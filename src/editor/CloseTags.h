#pragma once

#include <QString>

class TagMatcher;
class CodeText;

// The end tag that closes the start tag whose '>' stands just before plain
// position caret: "</B>" after "<B>". Empty when the '>' ends no such tag:
// an end tag, "<BR>" and the other elements without an end tag, "<X/>", a
// '>' in a comment or in a quoted value (also one still open), or a tag in a SCRIPT or STYLE body.
QString endTagFor(const TagMatcher &tags, const CodeText &text, int caret);
