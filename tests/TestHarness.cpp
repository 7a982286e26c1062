#include "TestHarness.h"

#include "app/Program.h"
#include "app/frmMDI.h"
#include "platform/RichTextBox.h"
#include "preview/PreviewScheme.h"
#include "site/frmSite.h"

#include <QTabBar>

namespace {

// The preview's scheme must be known before any test program makes its
// application object.
const bool previewEngineReady = [] {
    preparePreviewEngine();
    return true;
}();

} // namespace

TestEnv::TestEnv(bool systemDirWithEngine)
    : PlatformEnv(systemDirWithEngine)
{
    resetProgram();
}

TestEnv::~TestEnv()
{
    delete m_mdi;
    m_mdi = nullptr;
    resetProgram();
}

frmMDI *TestEnv::start(const QString &commandLine)
{
    return start(commandLine.isEmpty() ? QStringList {} : QStringList {commandLine});
}

frmMDI *TestEnv::start(const QStringList &files)
{
    m_mdi = new frmMDI;
    m_mdi->initApplication(files);
    m_mdi->loadRecentSites();
    m_mdi->show();
    return m_mdi;
}

void addTestPage(frmSite *s, int slot, const QString &text)
{
    PageRecord &page = s->site.page(slot);
    page.freeSlot = 0;
    page.pageCaption = QStringLiteral("Page %1").arg(slot);
    page.pageText = text;
    s->Tab1->addTab(page.pageCaption);
}

frmSite *activePageWith(const QString &text, int selStart, int selLength)
{
    frmSite *site = program().activeSite;
    site->Text1->setText(text);
    site->Text1->setSelStart(selStart);
    site->Text1->setSelLength(selLength);
    return site;
}
