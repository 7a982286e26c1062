/*
 * Turns a site record into comma-separated text, reads such text back into fields, and opens a
 * site file in a new window. Opening keeps a fixed order: read and parse, restore names from their
 * bytes, make paths absolute, drop the pages that the path rules refuse, clear stale temporary
 * files, then fill the program-wide workingSite and show it. Fields are written without quoting,
 * which is why the path checks at the end refuse commas and line breaks. Those checks serve both
 * opening and the acceptable... functions, which also tell the user the reason.
 */
#include "site/SiteFile.h"

#include "app/Program.h"
#include "platform/CommonDialog.h"
#include "platform/FileNames.h"
#include "platform/FileStamp.h"
#include "platform/Files.h"
#include "platform/RichTextBox.h"
#include "platform/Windows.h"
#include "site/SiteHost.h"
#include "site/frmSite.h"

#include <QDir>
#include <QFileInfo>
#include <QTabBar>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString titleOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

void tellUser(const QString &text)
{
    messageBox(text, MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Pagewhirl"));
}

// A relative path in a site file names a place beside the site file,
// whatever the current directory is when it is read or used.
QString besideSiteFile(const QString &field, const QDir &folder)
{
    // An empty field has to stay empty: resolved against the folder it would become the folder
    // itself.
    if (field.isEmpty() || QDir::isAbsolutePath(field))
        return field;
    const QString path = QDir::cleanPath(folder.absoluteFilePath(field));
    // cleanPath drops a trailing slash, so it is put back. With the site file in /a/b, "img/"
    // becomes "/a/b/img/" and "../x.html" becomes "/a/x.html".
    return field.endsWith(QLatin1Char('/')) ? path + QLatin1Char('/') : path;
}

// NOTE: a site file holds its paths as the file system's bytes, which need
// not be UTF-8. Such a file reads as Windows-1252, whose bytes give the paths
// back; a name or caption in it that is UTF-8 (as this program writes them
// beside such a path) reads as UTF-8.
void takeNamesAsWritten(SiteFileContent &content, TextEncoding encoding)
{
    if (encoding != TextEncoding::Windows1252)
        return;
    const auto path = [](const QString &field) { return pathFromNative(encodeWindows1252(field)); };
    const auto text = [&path](const QString &field) { return readableName(path(field)); };
    // siteFile is not converted, because readSiteFile uses the path it opened in its place.
    content.siteDir = path(content.siteDir);
    content.sitePrivateDir = path(content.sitePrivateDir);
    content.siteName = text(content.siteName);
    for (SiteFilePage &page : content.pages) {
        page.pageFile = path(page.pageFile);
        page.pageCaption = text(page.pageCaption);
    }
}

} // namespace

// The suffix, in any case, decides first, so a .site file counts as a site even when its content
// cannot be parsed. Only other suffixes cost a read, and there a first line with three commas is
// enough: a text starting "a,b,c,d" is taken for a site.
bool isSiteFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("site") || suffix == QLatin1String("sit"))
        return true;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return false;
    const TextFileContent file = readTextFile(path);
    return file.ok && parseSiteFile(file.text).ok;
}

QString composeSiteFile(const SiteRecord &site)
{
    const QChar comma = QLatin1Char(',');
    const SiteFileContent c = listedContent(site);
    QString out = c.siteDir + comma + c.sitePrivateDir + comma + c.siteFile + comma + c.siteName + kCrLf;
    // A comma inside a field would shift what follows it when the text is parsed again: the
    // caption "News, old" would come back as "News".
    for (const SiteFilePage &page : c.pages)
        out += page.pageFile + comma + page.pageCaption + kCrLf;
    return out;
}

SiteFileContent listedContent(const SiteRecord &site)
{
    SiteFileContent c;
    c.ok = true;
    c.siteDir = site.siteDir;
    c.sitePrivateDir = site.sitePrivateDir;
    c.siteFile = site.siteFile;
    c.siteName = site.siteName;
    // Slots count from 1, and the list closes up over free slots and pages without a file. With
    // files in slots 1 and 3 only, slot 3 becomes the second page line, and so slot 2 when the
    // file is opened again.
    for (int i = 1; i <= kMaxPages; ++i) {
        const PageRecord &page = site.page(i);
        if (page.inUse() && !page.pageFile.isEmpty())
            c.pages.append(SiteFilePage {page.pageFile, page.pageCaption});
    }
    return c;
}

// Leaves out ok, problem and pagesLeftOut, since none of them is written to the file. The order of
// the pages does count.
bool sameListing(const SiteFileContent &a, const SiteFileContent &b)
{
    return a.siteDir == b.siteDir && a.sitePrivateDir == b.sitePrivateDir && a.siteFile == b.siteFile
           && a.siteName == b.siteName && a.pages == b.pages;
}

SiteFileContent parseSiteFile(const QString &text)
{
    SiteFileContent c;
    QString t = text;
    // A byte order mark left in place would become the first character of siteDir.
    if (t.startsWith(QChar(0xFEFF)))
        t.remove(0, 1);
    if (t.trimmed().isEmpty()) {
        c.problem = QStringLiteral("It is empty.");
        return c;
    }
    // A single control character other than tab, CR or LF, such as a NUL, rejects the whole text
    // before any field is taken from it.
    for (const QChar ch : t) {
        if (ch.unicode() < 0x20 && ch != QLatin1Char('\t') && ch != QLatin1Char('\r') && ch != QLatin1Char('\n')) {
            c.problem = QStringLiteral("It holds binary data.");
            return c;
        }
    }
    // CR LF pairs are folded first so that each counts as one line end; the CRs that remain then
    // stand alone.
    t.replace(kCrLf, QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = t.split(QLatin1Char('\n'));
    const QStringList header = lines.constFirst().split(QLatin1Char(','));
    // Empty parts are kept by the split, so ",,," is a valid header of four empty fields while
    // "a,b,c" is refused. Fields after the fourth are ignored.
    if (header.size() < 4) {
        c.problem = QStringLiteral("Its first line does not hold the four fields of a site.");
        return c;
    }
    c.siteDir = header.at(0);
    c.sitePrivateDir = header.at(1);
    c.siteFile = header.at(2);
    c.siteName = header.at(3);
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const QStringList fields = lines.at(n).split(QLatin1Char(','));
        SiteFilePage page;
        // Splitting an empty line still gives one empty part, so at(0) exists for blank lines too,
        // and they are skipped below.
        page.pageFile = fields.at(0);
        if (page.pageFile.isEmpty())
            continue;
        page.pageCaption = fields.size() > 1 ? fields.at(1) : QString();
        // A tab needs a caption to be found by; the file's name gives one.
        if (page.pageCaption.isEmpty())
            page.pageCaption = fileStem(readableName(titleOf(page.pageFile)));
        // Comes after the check for an empty file field, so only real page lines are counted: with
        // a limit of 128, 130 of them leave pagesLeftOut at 2.
        if (c.pages.size() == kMaxPages) {
            ++c.pagesLeftOut;
            continue;
        }
        c.pages.append(page);
    }
    c.ok = true;
    return c;
}

QString listForUser(const QString &heading, const QStringList &items)
{
    constexpr int kListed = 10;
    QString text = heading;
    // mid() returns the whole list when it is shorter. Twelve items give ten lines and "... and 2
    // more."; exactly ten give no closing line.
    for (const QString &item : items.mid(0, kListed))
        text += kCrLf + item;
    if (items.size() > kListed)
        text += kCrLf + QStringLiteral("... and %1 more.").arg(items.size() - kListed);
    return text;
}

bool siteFileReadable(const QString &path)
{
    return regularFileReadable(path);
}

frmSite *readSiteFile(SiteHost &host, const QString &path)
{
    Program &p = program();
    TextFileContent file;
    SiteFileContent content;
    {
        // The block ends the wait before any message box is shown.
        WaitCursor wait;
        file = readTextFile(path);
        if (file.ok) {
            content = parseSiteFile(file.text);
            // Must run before the paths are joined to the folder, whose name is already decoded
            // and must not go through this conversion as well.
            takeNamesAsWritten(content, file.encoding);
        }
    }
    // Nothing is opened from a file that is not a site file, so no broken
    // window can be saved over anything.
    if (!file.ok) {
        tellUser(QStringLiteral("The site file \"") + path + QStringLiteral("\" could not be opened.") + kCrLf
                 + file.error);
        return nullptr;
    }
    if (!content.ok) {
        tellUser(QStringLiteral("\"") + path + QStringLiteral("\" is not a site file.") + kCrLf + content.problem);
        return nullptr;
    }
    // NOTE: the site file's own third field is not trusted: a site opened
    // from a file is that file, and only it is rewritten when the site is
    // saved.
    const QString opened = QFileInfo(path).absoluteFilePath();
    const QDir folder = QFileInfo(opened).absoluteDir();
    content.siteDir = besideSiteFile(content.siteDir, folder);
    content.sitePrivateDir = besideSiteFile(content.sitePrivateDir, folder);
    QStringList leftOut;
    // n advances only past a page that is kept, because removeAt moves the next page into its
    // place: when index 1 of three is refused, the former index 2 is checked as 1. The path is
    // copied to leftOut before the removal, as page refers into the list.
    for (qsizetype n = 0; n < content.pages.size();) {
        SiteFilePage &page = content.pages[n];
        page.pageFile = besideSiteFile(page.pageFile, folder);
        if (pagePathProblem(page.pageFile, opened).isEmpty()) {
            ++n;
            continue;
        }
        leftOut << page.pageFile;
        content.pages.removeAt(n);
    }
    // What killed saves left beside the site file and its pages goes before
    // any of them is read.
    QStringList pagePaths;
    // Collected after the refused pages are gone, so nothing is cleaned up beside those. The order
    // matches captions, with which the list is handed to setPageTabs.
    for (const SiteFilePage &page : std::as_const(content.pages))
        pagePaths << page.pageFile;
    removeStaleTemporaryFiles(QStringList {opened} + pagePaths);

    frmSite *s = nullptr;
    QStringList unread;
    {
        WaitCursor wait;
        s = host.createSiteWindow();
        // The new window's record, with its untitled "Page 1", is the
        // starting point: a site file without pages keeps that page in use.
        p.workingSite = s->site;
        // A reference, so the assignments below change workingSite itself. The record is complete
        // before initOpenedSite and activate are called.
        SiteRecord &w = p.workingSite;
        w.siteDir = content.siteDir;
        w.sitePrivateDir = content.sitePrivateDir;
        w.siteFile = opened;
        w.siteName = content.siteName;
        if (!w.siteName.isEmpty())
            s->setWindowTitle(shownText(w.siteName));
        QStringList captions;
        // The list counts from 0 and the slots from 1, so pages.at(0) fills slot 1 and the slots
        // have no gaps.
        for (int i = 1; i <= int(content.pages.size()); ++i) {
            const SiteFilePage &entry = content.pages.at(i - 1);
            const TextFileContent pageFile = readTextFile(entry.pageFile);
            // A missing page simply comes up empty; one that is there but
            // cannot be read is named to the user.
            if (!pageFile.ok && fileStamp(entry.pageFile).exists)
                unread << entry.pageFile + QStringLiteral(": ") + pageFile.error;
            PageRecord &page = w.page(i);
            page.pageFile = entry.pageFile;
            page.pageCaption = entry.pageCaption;
            page.pageText = pageFile.ok ? pageFile.text : QString();
            // Equal texts and modified at 0 let the page start as unchanged. For a page that could
            // not be read, both texts are empty.
            page.fileText = page.pageText;
            page.encoding = pageFile.ok ? pageFile.encoding : TextEncoding::Utf8;
            page.modified = 0;
            page.freeSlot = 0;
            page.caretPos = 0;
            captions << shownCaption(entry.pageCaption);
        }
        if (!content.pages.isEmpty())
            s->setPageTabs(captions, pagePaths);
        s->initOpenedSite();
        // The preview and the current directory follow the opened site.
        s->activate();
    }
    // One message for all the user must know: a page shown empty in place of
    // a file that is there would replace that file when saved.
    QStringList notes;
    if (!leftOut.isEmpty())
        notes << listForUser(QStringLiteral("These files are Pagewhirl's own (a preview, a site file or the recovery "
                                            "journal), which the program writes by itself; they were left out:"),
                             leftOut);
    if (!unread.isEmpty())
        notes << listForUser(QStringLiteral("These pages could not be read and are shown empty:"), unread);
    if (content.pagesLeftOut > 0)
        notes << QStringLiteral("The site file \"") + path + QStringLiteral("\" lists %1 pages. Only the first %2 were opened;")
                     .arg(content.pages.size() + content.pagesLeftOut)
                     .arg(kMaxPages)
                 + kCrLf + QStringLiteral("saving the site will list only these.");
    // Up to three notes share one box, parted by blank lines.
    if (!notes.isEmpty())
        tellUser(notes.join(kCrLf + kCrLf));
    return s;
}

// Judges the stem alone; commas and line breaks are looked for in the full path by
// acceptablePagePath and acceptableSitePath.
bool acceptableTitle(const QString &title)
{
    if (!fileStem(title).isEmpty())
        return true;
    tellUser(QStringLiteral("The name \"") + title + QStringLiteral("\" cannot be used: it must not start with a dot."));
    return false;
}

namespace {

// These are the characters at which parseSiteFile splits; a lone CR counts because the parser
// takes it for a line end.
bool holdsFieldSeparator(const QString &text)
{
    return text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// Cleaned absolute paths are compared first, which also works for files that do not exist yet:
// "/a/./b.html" equals "/a/b.html". Otherwise device and inode show whether two names, such as
// hard links, lead to one existing file. An empty path matches nothing, not even another empty
// one, so an untitled site and a page never saved do not collide.
bool isSameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath()))
        return true;
    const FileStamp sa = fileStamp(a);
    const FileStamp sb = fileStamp(b);
    return sa.exists && sb.exists && sa.device == sb.device && sa.inode == sb.inode;
}

bool isProgramsOwnFile(const QString &path, const QString &siteFile)
{
    const QString name = QFileInfo(path).fileName();
    // Names are compared without regard to case or folder, so "/x/pwtmp.HTML" is refused wherever
    // it lies.
    if (name.compare(QLatin1String("PWtmp.html"), Qt::CaseInsensitive) == 0
        || name.endsWith(QLatin1String(".site"), Qt::CaseInsensitive)
        || name.endsWith(QLatin1String(".sit"), Qt::CaseInsensitive))
        return true;
    // Catches a site file with some other suffix, which isSiteFile allows and the name test above
    // misses.
    if (isSameFile(path, siteFile))
        return true;
    const QString appDir = program().appDir;
    if (appDir.isEmpty())
        return false;
    // The closing slash keeps a neighbour such as "recovery-old" from matching, and cleaning both
    // paths makes "x/../recovery/e" match as it should.
    const QString recovery = QDir::cleanPath(QFileInfo(appDir).absoluteFilePath()) + QStringLiteral("/recovery/");
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath()).startsWith(recovery);
}

} // namespace

// Gives the first reason found and shows nothing itself, so readSiteFile can gather the refused
// pages into one message while acceptablePagePath tells of a single path at once.
QString pagePathProblem(const QString &path, const QString &siteFile)
{
    if (holdsFieldSeparator(path))
        return QStringLiteral("A site file separates its fields with commas and lines, so a page's path cannot hold a "
                              "comma or a line break.");
    if (isProgramsOwnFile(path, siteFile))
        return QStringLiteral("It is one of Pagewhirl's own files (a preview, a site file or the recovery journal), "
                              "which the program writes by itself.");
    return QString();
}

bool acceptablePagePath(const QString &path, const QString &siteFile)
{
    const QString problem = pagePathProblem(path, siteFile);
    if (problem.isEmpty())
        return true;
    tellUser(QStringLiteral("\"") + path + QStringLiteral("\" cannot be a page of the site.") + kCrLf + problem);
    return false;
}

bool acceptableSitePath(const QString &path, const SiteRecord &site)
{
    QString problem;
    if (holdsFieldSeparator(path))
        problem = QStringLiteral("A site file separates its fields with commas and lines, so a site's path and name "
                                 "cannot hold a comma or a line break.");
    // Stops at the first problem, so a separator found above is not overwritten by a later reason.
    // Saving the site to the file of one of its pages would replace that page's text with the
    // listing.
    for (int i = 1; i <= kMaxPages && problem.isEmpty(); ++i)
        if (site.page(i).inUse() && isSameFile(path, site.page(i).pageFile))
            problem = QStringLiteral("It is a page of the site.");
    if (problem.isEmpty())
        return true;
    tellUser(QStringLiteral("\"") + path + QStringLiteral("\" cannot be the site file.") + kCrLf + problem);
    return false;
}
