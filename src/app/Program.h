#pragma once

#include <QString>
#include <QStringList>
#include <QPointer>
#include <array>
#include <memory>

#include "platform/MarkupStyle.h"
#include "site/SiteRecord.h"

class EditTarget;
class CheckedSite;
class frmMDI;
class frmSite;
class PageWatcher;
class SiteTarget;
class QWidget;

// Program-wide values: paths, settings variables, the working site, the
// active site window and the flags that several windows share.
struct Program
{
    // Paths, all with '/' and, for directories, a trailing '/'.
    QString appDir;       // no trailing slash
    QString sitesDir;
    QString htmlDir;
    QString privateDir;
    QString previewFile;
    // What the preview file was last written from, so that a click on a page
    // that has not changed since does not write it again.
    struct PreviewSource
    {
        const void *view = nullptr;
        quint64 change = 0;
        QString path;
        bool operator==(const PreviewSource &) const = default;
    };
    PreviewSource previewWritten;
    QString systemDir;
    QString pageTemplate;

    // Switches set at start-up.
    bool useWebBrowser = true;
    // The browser-engine viewer starts its engine only when asked, after the
    // main window's first paint (set by the program's start, not by tests);
    // until it does, opening a site writes no preview file.
    bool deferViewerEngine = false;
    bool autoRefresh = true;
    bool autoLineBreak = false;
    int siteCount = 0;

    // Settings variables.
    QString experienceLevel = QStringLiteral("Expert");
    QString codeCase = QStringLiteral("Upper");
    quint32 tagsColor = 0xFF;
    quint32 attributesColor = 0xFF0000;
    quint32 valuesColor = 0x8000;
    quint32 commentsColor = 0x808040;
    QString codeFontName = QStringLiteral("MS Sans Serif");
    int codeFontSize = 8;
    QString webBrowser = QStringLiteral("Netscape");
    bool copyToPrivate = true;
    bool colorCoding = true;
    // Colouring and preview that follow every change of the text.
    bool liveColouring = false;
    bool livePreview = false;
    // The code view's line-number gutter and its wrapping of long lines.
    bool lineNumbers = true;
    bool wordWrap = false;
    // Typing the '>' of a start tag writes its end tag after the caret.
    bool closeTags = false;
    // Typing a tag or attribute name offers the names that fit.
    bool tagCompletion = false;
    // Enter starts the new line with the blanks and tabs the line began with.
    bool autoIndent = false;
    // Every change is an undo step of its own, typing in runs, instead of
    // the snapshots the editing keys and commands take.
    bool undoEveryChange = false;
    // Tab stops every so many characters, 1 to 16.
    int tabWidth = 8;
    // The preview outlines the element at the code view's caret.
    bool followCaret = false;
    // Classic or HTML5 markup from the dialogs, format commands and new pages.
    MarkupStyle markupStyle = MarkupStyle::Classic;
    QString welcomeUrl = QStringLiteral("http://www.mossbrook.example/pagewhirl/");

    // Sites.
    SiteRecord workingSite;
    QPointer<frmSite> activeSite;
    // activeSite as the editing commands and the dialogs see it; nullptr
    // while no site window is open.
    EditTarget *editTarget() const;
    SiteTarget *siteTarget() const;
    // The active site as the preview and the problems panel see it.
    CheckedSite *checkedSite() const;
    // Used by the main window's own code only.
    QPointer<frmMDI> mainWindow;
    // The window that dialogs stand over.
    QPointer<QWidget> dialogOwner;
    // Notices page files changed by other programs; asked before a page is
    // written over such a change.
    QPointer<PageWatcher> pageWatcher;

    // Flags.
    bool siteLoading = false;
    bool colouringBusy = false;
    bool tableDialogUp = false;
    bool linkDialogUp = false;
    bool formDialogUp = false;

    // The lists dialog's picture, kept from one opening to the next.
    QString bulletImagePath;
    QString bulletImageTitle;

    // Colouring tables, cells 1 to 85 (cell 0 unused).
    std::array<QString, 86> tagNames;
    std::array<QString, 86> attributeNames;
};

// The one Program of the process. Tests replace it with resetProgram().
Program &program();
void resetProgram();

// The application directory becomes the current one, with the sites,
// HTML and private folders below it (made when missing), the preview file
// and the system folder named.
void setProgramFolders(Program &p);

// The text of a new page, 17 lines joined by CR LF.
QString buildPageTemplate(const QString &welcomeUrl);
// The HTML5 skeleton of a new page, its html element in the given language
// (a BCP 47 tag such as "en-GB").
QString buildModernPageTemplate(const QString &welcomeUrl, const QString &language);
// The skeleton of the style, Modern in the desktop's language.
QString buildPageTemplate(const QString &welcomeUrl, MarkupStyle style);

// Caret position of a new Classic page: the start of the first empty line after <BODY>.
constexpr int kNewPageCaret = 396;
// The start of the first empty line after the body start tag of a skeleton:
// kNewPageCaret for the Classic one.
int newPageCaret(const QString &pageTemplate);
