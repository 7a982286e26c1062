#pragma once

#include <QString>

// How much of a page the engine is handed when the preview follows the
// page by itself (a click in the code view, a site window activated, the
// live preview). The engine's parse and layout grow faster than the page:
// a 256 KB page is shown in well under a second, a 2 MB page keeps a core
// busy for about 20 s, and 20 MB for minutes. So a page above kWholeChars is
// followed by its leading part only; Refresh Viewer shows any page whole.
struct PreviewExtent
{
    static constexpr qsizetype kWholeChars = 2 * 1024 * 1024;
    static constexpr qsizetype kLeadingChars = 256 * 1024;

    QString text;          // what the engine is handed
    qsizetype shownLines = 0;
    qsizetype wholeLines = 0;
    bool cut = false;
};

// The part of text a followed preview shows: all of it up to kWholeChars,
// else its first kLeadingChars cut before the last start of a tag in them,
// so that no tag, attribute or entity is cut in two.
PreviewExtent followedPreview(const QString &text);

// The line over the viewer that says a preview is cut.
QString cutPreviewNote(const PreviewExtent &extent);
