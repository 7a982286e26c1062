/*
 * Builds the program's state and a site window on top of the platform environment. The base class
 * redirects the folders first, then the program is reset, and openSite() fills in what the window
 * needs before creating it. The last two helpers work on the program's active site, so one must
 * exist.
 */
#include "TestHarness.h"

#include "TestSiteHost.h"
#include "app/Program.h"
#include "editor/Colouring.h"
#include "editor/UndoEveryChange.h"
#include "platform/Files.h"
#include "platform/RichTextBox.h"
#include "platform/SettingsStore.h"
#include "preview/PreviewScheme.h"
#include "site/frmSite.h"

#include <QDir>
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
    // The window is deleted while its host and the program state still exist; both go after it.
    delete m_window;
    m_window = nullptr;
    m_mdi = nullptr;
    m_host.reset();
    resetProgram();
}

frmSite *TestEnv::openSite()
{
    Program &p = program();
    setProgramFolders(p);
    initHTMLArray();
    p.siteCount = 0;
    // The stored address, or the current one when none is stored, must be known before the
    // template is built from it.
    p.welcomeUrl = SettingsStore::getSetting(QStringLiteral("Options"), QStringLiteral("Welcome Page URL"),
                                             p.welcomeUrl);
    p.pageTemplate = buildPageTemplate(p.welcomeUrl, p.markupStyle);
    p.useWebBrowser = webBrowserInstalled(p.systemDir);

    m_host = std::make_unique<TestSiteHost>();
    frmSite *s = m_host->createSiteWindow();
    s->Text1->setSelStart(newPageCaret(p.pageTemplate));
    return s;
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
    // The selection follows the text, as its positions count in the new text.
    site->Text1->setSelStart(selStart);
    site->Text1->setSelLength(selLength);
    return site;
}

frmSite *undoingEveryChange(qint64 &now)
{
    program().undoEveryChange = true;
    frmSite *site = program().activeSite;
    site->applyCodeViewOptions();
    // The clock reads now by reference: a test moves time by changing it, and the variable must
    // outlive the clock's use.
    site->undoEveryChange()->setClock([&now] { return now; });
    return site;
}
