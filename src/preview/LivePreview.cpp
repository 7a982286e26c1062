#include "preview/LivePreview.h"

#include "app/Program.h"
#include "platform/RichTextBox.h"
#include "site/SiteHost.h"
#include "site/frmSite.h"

LivePreview::LivePreview(frmSite *site)
    : QObject(site)
    , m_site(site)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &LivePreview::follow);
    connect(site->Text1, &RichTextBox::plainTextChanged, this, &LivePreview::textChanged);
    // Another page in the code view (a tab switch, an added or opened page)
    // is shown at once, not after the quiet time of typing.
    connect(site, &frmSite::pageShown, this, &LivePreview::follow);
}

void LivePreview::written()
{
    m_writtenChange = m_site->Text1->changeCount();
    m_writtenPath = program().previewFile;
}

void LivePreview::textChanged()
{
    const Program &p = program();
    if (p.livePreview && p.autoRefresh)
        m_timer.start();
}

void LivePreview::follow()
{
    Program &p = program();
    // Another window's activation wrote its own preview since.
    m_timer.stop();
    if (!p.livePreview || !p.autoRefresh || p.activeSite != m_site)
        return;
    if (m_writtenChange == m_site->Text1->changeCount() && m_writtenPath == p.previewFile)
        return;
    m_site->writePreviewFile();
    if (SiteHost *host = m_site->host())
        host->refreshPreview();
}
