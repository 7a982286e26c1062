#include "app/Program.h"

namespace {
std::unique_ptr<Program> g_program;
}

Program &program()
{
    if (!g_program)
        g_program = std::make_unique<Program>();
    return *g_program;
}

void resetProgram()
{
    g_program = std::make_unique<Program>();
}

QString buildPageTemplate(const QString &welcomeUrl)
{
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
