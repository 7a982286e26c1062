/*
 * Holds the one Program object and fills in the parts that need code: the folders, the views of
 * the active site and the text of new pages. The object is made on first use and can be replaced
 * as a whole. Page skeletons are built as lists of lines joined by CR LF, and newPageCaret then
 * finds where typing starts in the finished text.
 */
#include "app/Program.h"

#include "platform/Files.h"
#include "site/frmSite.h"

#include <QDir>
#include <QLocale>

namespace {
std::unique_ptr<Program> g_program;
}

// Made at the first call. The reference holds only until resetProgram, so it should not be kept
// across one.
Program &program()
{
    if (!g_program)
        g_program = std::make_unique<Program>();
    return *g_program;
}

SiteTarget *Program::siteTarget() const
{
    // The conversion from frmSite to its base needs the full class, which is why frmSite.h is
    // included here. The pointer is null too once the window has been destroyed, as QPointer
    // clears itself.
    return siteCount > 0 ? activeSite.data() : nullptr;
}

EditTarget *Program::editTarget() const
{
    return siteTarget();
}

CheckedSite *Program::checkedSite() const
{
    return siteCount > 0 ? activeSite.data() : nullptr;
}

// The new object is complete before the old one is destroyed; references and pointers into the old
// one dangle afterwards.
void resetProgram()
{
    g_program = std::make_unique<Program>();
}

// Changes the working directory of the whole process, so relative paths resolve against the
// application directory from here on.
void setProgramFolders(Program &p)
{
    p.appDir = applicationDirectory();
    QDir::setCurrent(p.appDir);
    // appDir has no trailing slash, so each name brings its own: "/opt/pw" gives
    // "/opt/pw/WebSites/".
    p.sitesDir = p.appDir + QStringLiteral("/WebSites/");
    p.htmlDir = p.appDir + QStringLiteral("/HTML/");
    p.privateDir = p.appDir + QStringLiteral("/Private/");
    p.previewFile = p.appDir + QStringLiteral("/PWtmp.html");
    p.systemDir = getSystemDir() + QLatin1Char('/');
    makeDirectory(p.sitesDir);
    makeDirectory(p.htmlDir);
    makeDirectory(p.privateDir);
}

QString buildPageTemplate(const QString &welcomeUrl)
{
    // The ten lines before the blank ones, with their CR LF, come to 396 characters, the value of
    // kNewPageCaret; changing their length means changing that constant. The address stands after
    // the caret and does not move it.
    const QStringList lines = {
        QStringLiteral("<HTML>"),
        QStringLiteral("<HEAD>"),
        QStringLiteral("<TITLE></TITLE>"),
        QStringLiteral("<META http-equiv=\"author\" content=\"Type here author name\">"),
        QStringLiteral("<META http-equiv=\"authoring_tool\" content=\"Pagewhirl\">"),
        QStringLiteral("<META http-equiv=\"distribution\" content=\"global\">"),
        QStringLiteral("<META http-equiv=\"resource-type\" content=\"document\">"),
        QStringLiteral("<META http-equiv=\"description\" content=\"Type here page description\">"),
        QStringLiteral("<META http-equiv=\"keywords\" content=\"Type here page keywords\">"),
        QStringLiteral("<BODY>"),
        QString(), QString(), QString(), QString(),
        QStringLiteral("<P><HR><CENTER><H5>Created with <A HREF=\"") + welcomeUrl
            + QStringLiteral("\">Pagewhirl</A> from Mossbrook Corp.</H5></CENTER>"),
        QStringLiteral("</BODY>"),
        QStringLiteral("</HTML>"),
    };
    return lines.join(QStringLiteral("\r\n"));
}

// Language and address are escaped because both stand inside quoted attributes, where a bare quote
// would end the value. The length of the language tag shifts the caret, so its position has to be
// searched for.
QString buildModernPageTemplate(const QString &welcomeUrl, const QString &language)
{
    const QStringList lines = {
        QStringLiteral("<!DOCTYPE html>"),
        QStringLiteral("<html lang=\"") + language.toHtmlEscaped() + QStringLiteral("\">"),
        QStringLiteral("<head>"),
        QStringLiteral("<meta charset=\"utf-8\">"),
        QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"),
        QStringLiteral("<title>Untitled</title>"),
        QStringLiteral("<meta name=\"author\" content=\"Type here author name\">"),
        QStringLiteral("<meta name=\"generator\" content=\"Pagewhirl\">"),
        QStringLiteral("<meta name=\"description\" content=\"Type here page description\">"),
        QStringLiteral("<meta name=\"keywords\" content=\"Type here page keywords\">"),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        QString(), QString(), QString(), QString(),
        QStringLiteral("<footer><hr><p>Created with <a href=\"") + welcomeUrl.toHtmlEscaped()
            + QStringLiteral("\">Pagewhirl</a> from Mossbrook Corp.</p></footer>"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    };
    return lines.join(QStringLiteral("\r\n"));
}

QString buildPageTemplate(const QString &welcomeUrl, MarkupStyle style)
{
    if (style == MarkupStyle::Classic)
        return buildPageTemplate(welcomeUrl);
    // "C" has no language of its own; the page then says English.
    QString language = QLocale::system().bcp47Name();
    if (language.isEmpty() || language == QLatin1String("C"))
        language = QStringLiteral("en");
    return buildModernPageTemplate(welcomeUrl, language);
}

// Matches either case, so it serves both skeletons. In the Classic one the tag is at 388 and its
// CR LF at 394, which gives 396. A body tag with attributes is not matched and gives 0.
int newPageCaret(const QString &pageTemplate)
{
    const qsizetype body = pageTemplate.indexOf(QLatin1String("<body>"), 0, Qt::CaseInsensitive);
    if (body < 0)
        return 0;
    const qsizetype lineEnd = pageTemplate.indexOf(QLatin1String("\r\n"), body);
    // With no line break after the tag, the caret goes to the end of the text.
    return lineEnd < 0 ? int(pageTemplate.size()) : int(lineEnd) + 2;
}
