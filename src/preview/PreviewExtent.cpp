/*
 * Cuts a long page down to a leading part that ends at a tag boundary where one is found, and
 * counts lines for the note about it.
 */
#include "preview/PreviewExtent.h"

#include <QLocale>

namespace {

qsizetype lineCount(QStringView text)
{
    if (text.isEmpty())
        return 0;
    // A last line without a newline counts too: "a\nb" and "a\nb\n" both give 2.
    return text.count(QLatin1Char('\n')) + (text.endsWith(QLatin1Char('\n')) ? 0 : 1);
}

} // namespace

PreviewExtent followedPreview(const QString &text)
{
    PreviewExtent extent;
    if (text.size() <= PreviewExtent::kWholeChars) {
        extent.text = text;
        return extent;
    }
    qsizetype end = text.lastIndexOf(QLatin1Char('<'), PreviewExtent::kLeadingChars);
    // With no "<" found, or only one at 0, cutting there would leave nothing to show.
    if (end <= 0)
        end = PreviewExtent::kLeadingChars;
    // A surrogate pair stays whole.
    if (text.at(end - 1).isHighSurrogate())
        --end;
    extent.text = text.left(end);
    extent.cut = true;
    extent.shownLines = lineCount(extent.text);
    extent.wholeLines = lineCount(text);
    return extent;
}

QString cutPreviewNote(const PreviewExtent &extent)
{
    const QLocale english(QLocale::English);
    return QStringLiteral("The preview shows the first %1 of the page's %2 lines. "
                          "Refresh Viewer (Ctrl+R) shows the whole page.")
        .arg(english.toString(extent.shownLines), english.toString(extent.wholeLines));
}
