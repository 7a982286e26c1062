#include "site/SiteRecord.h"
#include "app/Program.h"

void PageRecord::clear()
{
    *this = PageRecord();
}

void SiteRecord::reset()
{
    for (auto &p : pages)
        p.clear();
    siteDir.clear();
    sitePrivateDir.clear();
    siteFile.clear();
    siteName.clear();
}

void SiteRecord::initNew(const QString &pageTemplate)
{
    reset();
    PageRecord &first = pages[1];
    first.pageCaption = QStringLiteral("Page 1");
    first.pageText = pageTemplate;
    first.fileText = pageTemplate;
    first.modified = 0;
    first.freeSlot = 0;
    first.caretPos = newPageCaret(pageTemplate);
}

int SiteRecord::firstFreeSlot() const
{
    for (int i = 1; i <= kMaxPages; ++i)
        if (pages[i].freeSlot == -1)
            return i;
    return kMaxPages + 1;
}

bool SiteRecord::isModified() const
{
    for (int i = 1; i <= kMaxPages; ++i)
        if (pages[i].inUse() && pages[i].modified)
            return true;
    return false;
}

QString fileStem(const QString &title)
{
    const int dot = title.indexOf(QLatin1Char('.'));
    return dot < 0 ? title : title.left(dot);
}

namespace {

QString lfLineEnds(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

bool pageMatchesFile(const QString &text, const QString &fileText)
{
    if (text == fileText || text + QStringLiteral("\r\n") == fileText)
        return true;
    const QString a = lfLineEnds(text);
    const QString b = lfLineEnds(fileText);
    return a == b || a + QLatin1Char('\n') == b;
}
