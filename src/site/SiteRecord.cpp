#include "site/SiteRecord.h"

#include "app/Program.h"

#include <algorithm>
#include <cstring>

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

// Reads a text with every line end ("\r\n", "\r" or "\n") as one '\n'.
class LineEndReader
{
public:
    explicit LineEndReader(QStringView text)
        : m_at(text.begin())
        , m_end(text.end())
    {
    }

    bool atEnd() const { return m_at == m_end; }
    // The rest of the text, when it is just a line end.
    bool atLastLineEnd() const
    {
        const qsizetype left = m_end - m_at;
        return (left == 1 && (*m_at == u'\n' || *m_at == u'\r')) || (left == 2 && m_at[0] == u'\r' && m_at[1] == u'\n');
    }
    char16_t next()
    {
        const char16_t c = (m_at++)->unicode();
        if (c != u'\r')
            return c;
        if (m_at != m_end && *m_at == u'\n')
            ++m_at;
        return u'\n';
    }
    // Skips what both texts hold alike up to their next line end.
    static void skipSame(LineEndReader &a, LineEndReader &b)
    {
        // Eight characters at a time while they match and hold no CR.
        constexpr qsizetype kRun = 8;
        while (a.m_end - a.m_at >= kRun && b.m_end - b.m_at >= kRun
               && std::memcmp(a.m_at, b.m_at, kRun * sizeof(QChar)) == 0
               && std::find(a.m_at, a.m_at + kRun, u'\r') == a.m_at + kRun) {
            a.m_at += kRun;
            b.m_at += kRun;
        }
        while (a.m_at != a.m_end && b.m_at != b.m_end && *a.m_at == *b.m_at && *a.m_at != u'\r') {
            ++a.m_at;
            ++b.m_at;
        }
    }

private:
    const QChar *m_at;
    const QChar *m_end;
};

} // namespace

bool pageMatchesFile(const QString &text, const QString &fileText)
{
    // One pass, nothing copied: the journal compares pages of many
    // megabytes at every flush.
    LineEndReader a(text);
    LineEndReader b(fileText);
    while (true) {
        LineEndReader::skipSame(a, b);
        if (a.atEnd())
            return b.atEnd() || b.atLastLineEnd();
        if (b.atEnd() || a.next() != b.next())
            return false;
    }
}
