/*
 * Turns a list position, heading level or button number into HTML and puts it into the active code
 * view in place of the selection. The composing functions only build strings, in a classic or a
 * modern form, and return nothing for a value they do not know. Two functions at the end reach the
 * view: one takes the snapshot and sets the text itself, the other hands its text to insertMarkup.
 */
#include "editor/FormattingCommands.h"
#include "app/ToolbarButtons.h"

#include "app/Program.h"
#include "editor/EditTarget.h"
#include "editor/InsertMarkup.h"
#include "platform/RichTextBox.h"

#include <algorithm>
#include <array>

namespace {

// The name goes into the end tag too, so it has to be a bare element name without attributes.
TagPair element(const char *name)
{
    const QString n = QString::fromLatin1(name);
    return {QLatin1Char('<') + n + QLatin1Char('>'), QStringLiteral("</") + n + QLatin1Char('>')};
}

TagPair styledSpan(const QString &css)
{
    return {QStringLiteral("<span style=\"") + css + QStringLiteral("\">"), QStringLiteral("</span>")};
}

// The CSS size of a legacy font size, as browsers map it: a signed value is
// relative to 3, and the result is kept within 1 to 7.
QString cssFontSize(int size, bool relative)
{
    static const char *const keywords[] = {"x-small", "small", "medium", "large", "x-large", "xx-large", "xxx-large"};
    // Relative -1 gives 3 - 1 = 2, "small"; relative -7 gives -4, which is raised to 1, "x-small".
    // The clamp also keeps value - 1 inside the array.
    const int value = std::clamp(relative ? 3 + size : size, 1, 7);
    return QLatin1String(keywords[value - 1]);
}

} // namespace

QString wrapInTags(const TagPair &tags, const QString &selected)
{
    return tags.start + selected + tags.end;
}

std::optional<TagPair> textFormatTags(int position, MarkupStyle style)
{
    static const std::array<const char *, 15> names = {
        "BIG", "SMALL", "STRIKE", "SUP", "SUB", "CITE", "CODE", "DFN",
        "EM", "KBD", "SAMP", "STRONG", "VAR", "ADDRESS", "BLINK"};
    // Guards the array index below in both styles.
    if (position < 0 || position >= int(names.size()))
        return std::nullopt;
    if (style == MarkupStyle::Modern) {
        switch (position) {
        case 0: return styledSpan(QStringLiteral("font-size:larger"));
        case 2: return element("s");
        case Toolbar1::AlignCenter: return styledSpan(QStringLiteral("text-decoration:blink"));
        // The lower-cased temporary lives until element returns, and element copies the
        // characters, so the pointer stays valid long enough.
        default: return element(QByteArray(names[size_t(position)]).toLower().constData());
        }
    }
    return element(names[size_t(position)]);
}

std::optional<TagPair> fontSizeTags(int position, MarkupStyle style)
{
    if (position < 0 || position > 14)
        return std::nullopt;
    // Position 0 gives 7, position 7 gives 0 and position 14 gives -7. Only negative sizes count
    // as relative, so 0 is absolute and becomes 1 in the modern form.
    const int size = 7 - position;
    if (style == MarkupStyle::Modern)
        return styledSpan(QStringLiteral("font-size:") + cssFontSize(size, size < 0));
    return TagPair {QStringLiteral("<FONT SIZE=\"%1\">").arg(size), QStringLiteral("</FONT>")};
}

std::optional<TagPair> headingTags(int level, MarkupStyle style)
{
    if (level < 1 || level > 6)
        return std::nullopt;
    const QString n = QString::number(level);
    const QString h = style == MarkupStyle::Modern ? QStringLiteral("h") : QStringLiteral("H");
    return TagPair {QLatin1Char('<') + h + n + QLatin1Char('>'), QStringLiteral("</") + h + n + QLatin1Char('>')};
}

std::optional<QString> composeFormatButton(int button, const QString &selected, MarkupStyle style)
{
    const bool modern = style == MarkupStyle::Modern;
    // In both forms arg runs on the opening tag alone, before the selection is appended, so a "%1"
    // in the selected text stays as it is.
    const auto paragraph = [&](const char *align) {
        if (modern)
            return QStringLiteral("<p style=\"text-align:%1\">").arg(QLatin1String(align).toString().toLower())
                   + selected + QStringLiteral("</p>");
        return QStringLiteral("<P ALIGN=\"%1\">").arg(QLatin1String(align)) + selected + QStringLiteral("</P>");
    };
    // NOTE: the vertical alignments put an attribute in front of the
    // selection wherever the caret stands; nothing checks for a start tag.
    const auto valign = [&](const char *align) {
        if (modern)
            return QStringLiteral(" style=\"vertical-align:%1\"").arg(QLatin1String(align).toString().toLower())
                   + selected;
        return QStringLiteral(" VALIGN=\"%1\"").arg(QLatin1String(align)) + selected;
    };
    switch (button) {
    case Toolbar1::Bold: return wrapInTags(element(modern ? "b" : "B"), selected);
    case Toolbar1::Italic: return wrapInTags(element(modern ? "i" : "I"), selected);
    case Toolbar1::Underline: return wrapInTags(element(modern ? "u" : "U"), selected);
    case Toolbar1::AlignLeft: return paragraph("LEFT");
    case 14: return paragraph("CENTER");
    case Toolbar1::AlignRight: return paragraph("RIGHT");
    case Toolbar1::AlignTop: return valign("TOP");
    case Toolbar1::AlignMiddle: return valign("MIDDLE");
    case Toolbar1::AlignBottom: return valign("BOTTOM");
    // The break does not use selected, so it takes the selection's place.
    case Toolbar1::LineBreak: return modern ? QStringLiteral("<br>\r\n") : QStringLiteral("<BR>\r\n");
    default: return std::nullopt;
    }
}

void wrapAfterSnapshot(const std::optional<TagPair> &tags)
{
    EditTarget *s = program().editTarget();
    if (!s)
        return;
    s->snapShot();
    if (tags)
        s->codeView()->setSelText(wrapInTags(*tags, s->codeView()->selText()));
}

void applyFormatButton(int button, MarkupStyle style)
{
    RichTextBox *view = activeCodeView();
    if (!view)
        return;
    // For an unknown button insertMarkup is not called at all, whereas wrapAfterSnapshot takes its
    // snapshot even without tags.
    if (const auto markup = composeFormatButton(button, view->selText(), style))
        insertMarkup(*markup);
}
