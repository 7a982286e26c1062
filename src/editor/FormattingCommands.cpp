#include "editor/FormattingCommands.h"

#include "editor/InsertMarkup.h"
#include "platform/RichTextBox.h"
#include "site/frmSite.h"

#include <array>

namespace {

TagPair element(const char *name)
{
    const QString n = QString::fromLatin1(name);
    return {QLatin1Char('<') + n + QLatin1Char('>'), QStringLiteral("</") + n + QLatin1Char('>')};
}

} // namespace

QString wrapInTags(const TagPair &tags, const QString &selected)
{
    return tags.start + selected + tags.end;
}

std::optional<TagPair> textFormatTags(int position)
{
    static const std::array<const char *, 15> names = {
        "BIG", "SMALL", "STRIKE", "SUP", "SUB", "CITE", "CODE", "DFN",
        "EM", "KBD", "SAMP", "STRONG", "VAR", "ADDRESS", "BLINK"};
    if (position < 0 || position >= int(names.size()))
        return std::nullopt;
    return element(names[size_t(position)]);
}

std::optional<TagPair> fontSizeTags(int position)
{
    if (position < 0 || position > 14)
        return std::nullopt;
    const int size = 7 - position;
    return TagPair {QStringLiteral("<FONT SIZE=\"%1\">").arg(size), QStringLiteral("</FONT>")};
}

std::optional<TagPair> headingTags(int level)
{
    if (level < 1 || level > 6)
        return std::nullopt;
    const QString n = QString::number(level);
    return TagPair {QStringLiteral("<H") + n + QLatin1Char('>'), QStringLiteral("</H") + n + QLatin1Char('>')};
}

std::optional<QString> composeFormatButton(int button, const QString &selected)
{
    const auto paragraph = [&](const char *align) {
        return QStringLiteral("<P ALIGN=\"%1\">").arg(QLatin1String(align)) + selected + QStringLiteral("</P>");
    };
    // NOTE: the vertical alignments put an attribute in front of the
    // selection wherever the caret stands; nothing checks for a start tag.
    const auto valign = [&](const char *align) {
        return QStringLiteral(" VALIGN=\"%1\"").arg(QLatin1String(align)) + selected;
    };
    switch (button) {
    case 5: return wrapInTags(element("B"), selected);
    case 6: return wrapInTags(element("I"), selected);
    case 7: return wrapInTags(element("U"), selected);
    case 13: return paragraph("LEFT");
    case 14: return paragraph("CENTER");
    case 15: return paragraph("RIGHT");
    case 17: return valign("TOP");
    case 18: return valign("MIDDLE");
    case 19: return valign("BOTTOM");
    case 25: return QStringLiteral("<BR>\r\n");
    default: return std::nullopt;
    }
}

void wrapAfterSnapshot(const std::optional<TagPair> &tags)
{
    frmSite *s = activeSiteWindow();
    if (!s)
        return;
    s->snapShot();
    if (tags)
        s->Text1->setSelText(wrapInTags(*tags, s->Text1->selText()));
}

void applyFormatButton(int button)
{
    RichTextBox *view = activeCodeView();
    if (!view)
        return;
    if (const auto markup = composeFormatButton(button, view->selText()))
        insertMarkup(*markup);
}
