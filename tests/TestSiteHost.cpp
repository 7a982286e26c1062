/*
 * Opens site windows for the tests, holds guarded pointers to them and logs their callbacks in
 * lists that the tests read; the destructor detaches and deletes the windows still left.
 */
#include "TestSiteHost.h"

#include "platform/RichTextBox.h"
#include "site/frmSite.h"

TestSiteHost::TestSiteHost()
    : m_scratch(std::make_unique<RichTextBox>())
{
    m_scratch->setObjectName(QStringLiteral("Text1"));
    m_scratch->hide();
}

TestSiteHost::~TestSiteHost()
{
    // The windows go before the host; they must not call into it meanwhile.
    for (const QPointer<frmSite> &s : std::as_const(m_windows)) {
        // A window already deleted by its test has left a null pointer here and is not deleted
        // twice.
        if (s) {
            s->forgetHost();
            delete s.data();
        }
    }
}

frmSite *TestSiteHost::createSiteWindow()
{
    auto *s = new frmSite(this);
    // Listed before load(), so that siteWindows() has it while it loads.
    m_windows << s;
    s->load();
    s->show();
    s->activate();
    return s;
}

void TestSiteHost::siteLoaded(frmSite *site, bool first)
{
    loadedSites << site;
    firstLoaded << first;
}

void TestSiteHost::siteUnloaded(frmSite *site, bool last)
{
    unloadedSites << site;
    lastUnloaded << last;
}

QString TestSiteHost::caption() const
{
    return QStringLiteral("Pagewhirl");
}

QList<frmSite *> TestSiteHost::siteWindows() const
{
    QList<frmSite *> out;
    for (const QPointer<frmSite> &s : m_windows)
        if (s)
            out << s.data();
    return out;
}
