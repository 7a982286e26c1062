#include "site/frmSite.h"

#include "app/Program.h"
#include "editor/UndoEveryChange.h"
#include "platform/CommonDialog.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "platform/RichTextBox.h"
#include "platform/Windows.h"
#include "platform/ExternalBrowser.h"
#include "site/SiteHost.h"
#include "site/PageWatcher.h"
#include "site/SiteFile.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabBar>
#include <QUrl>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

bool frmSite::writePage(int index, const QString &path)
{
    PageRecord &page = site.page(index);
    const QString content = page.pageText + kCrLf;
    // Text that Windows-1252 cannot hold is saved as UTF-8, so that it reads
    // back as it was typed.
    if (!encodingHolds(page.encoding, content))
        page.encoding = TextEncoding::Utf8;
    // A file another program changed since the page read it is only written
    // over when the user says so; a No leaves the page unsaved.
    if (PageWatcher *watcher = program().pageWatcher; watcher && !watcher->mayOverwrite(this, index, path))
        return false;
    QString error;
    bool written = false;
    {
        WaitCursor wait;
        written = writeTextFile(path, content, page.encoding, &error);
    }
    if (!written) {
        m_save.reportFailure(QStringLiteral("The page could not be saved to \"") + path + QStringLiteral("\".") + kCrLf
                          + error);
        return false;
    }
    page.fileText = content;
    page.fileMissing = false;
    m_save.pageWritten(index);
    emit pageFileSynced(index, path);
    return true;
}

bool frmSite::siteSavedFirst(const QString &notice)
{
    if (!site.siteName.isEmpty())
        return true;
    messageBox(notice + kCrLf + QStringLiteral("Please save it first"), MsgButtons::OK, MsgIcon::Information,
               QStringLiteral("Pagewhirl"));
    saveAsSite();
    return !site.siteName.isEmpty();
}

void frmSite::newPage()
{
    const int i = firstFreeSlot();
    if (i > kMaxPages)
        return;
    const Program &p = program();
    PageRecord &page = site.page(i);
    page.clear();
    m_undo->clearPage(i);
    page.pageCaption = QStringLiteral("Page %1").arg(i);
    page.pageText = p.pageTemplate;
    page.fileText = p.pageTemplate;
    page.modified = 0;
    page.freeSlot = 0;
    page.caretPos = newPageCaret(p.pageTemplate);
    const int tab = Tab1->addTab(shownCaption(page.pageCaption));
    Tab1->setTabData(tab, page.pageCaption);
    Tab1->setCurrentIndex(tab);
}

void frmSite::setPageTabs(const QStringList &captions, const QStringList &files)
{
    // NOTE: each tab added, and each close button, lays out every tab with
    // its close button and measures each caption; hidden, the tab bar lays
    // them out only once shown again. So the tabs come in unnamed and
    // without close buttons, which costs next to nothing to lay out, and
    // are named, and get their buttons, while the bar is hidden.
    const bool wasHidden = Tab1->isHidden();
    const bool closable = Tab1->tabsClosable();
    Tab1->hide();
    Tab1->setTabsClosable(false);
    const int count = int(captions.size());
    for (int t = 1; t < count; ++t)
        Tab1->addTab(QString());
    Tab1->setTabsClosable(closable);
    for (int t = 0; t < count; ++t) {
        Tab1->setTabText(t, captions.at(t));
        Tab1->setTabData(t, files.value(t));
    }
    if (!wasHidden)
        Tab1->show();
}

void frmSite::addPage()
{
    const int i = firstFreeSlot();
    if (i > kMaxPages)
        return;
    if (!showOpenFile(QStringLiteral("Add an HTML Page ..."), QStringLiteral("HTML Files (*.html; *.htm)|*.html;*.htm")))
        return;
    takePageFile(i, commonDialog().fileName, true);
}

bool frmSite::openPage(const QString &path)
{
    storeCurrentPage();
    // An untitled site's first page, never touched, gives way to the file.
    const PageRecord &first = site.page(1);
    const bool replaceFirst = Tab1->count() == 1 && site.siteName.isEmpty() && first.pageFile.isEmpty()
                              && !first.added && pageMatchesFile(first.pageText, first.fileText);
    const int i = replaceFirst ? 1 : firstFreeSlot();
    if (i > kMaxPages)
        return false;
    return takePageFile(i, QFileInfo(path).absoluteFilePath(), false);
}

bool frmSite::takePageFile(int i, const QString &path, bool added)
{
    if (!acceptablePagePath(path, site.siteFile))
        return false;
    TextFileContent file;
    {
        WaitCursor wait;
        file = readTextFile(path);
    }
    // An added page counts as modified and is saved back over its file, so
    // one that cannot be read must not come in empty.
    if (!file.ok) {
        messageBox(QStringLiteral("The page \"") + path + QStringLiteral("\" could not be read.") + kCrLf + file.error,
                   MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Pagewhirl"));
        return false;
    }
    // A file opened from outside or from Open Page's "All Files" must read
    // as text; Add Page keeps whatever the HTML file holds.
    if (!added && file.text.contains(QChar(0))) {
        messageBox(QStringLiteral("\"") + path + QStringLiteral("\" is not a site file nor a text file."), MsgButtons::OK,
                   MsgIcon::Exclamation, QStringLiteral("Pagewhirl"));
        return false;
    }
    WaitCursor wait;
    PageRecord &page = site.page(i);
    page.clear();
    m_undo->clearPage(i);
    page.pageFile = path;
    page.pageCaption = fileStem(readableName(QFileInfo(path).fileName()));
    page.pageText = file.text;
    page.fileText = file.text;
    page.encoding = file.encoding;
    page.modified = added ? -1 : 0;
    page.added = added;
    page.caretPos = 0;
    page.freeSlot = 0;
    m_edited[size_t(i)] = false;
    emit pageFileSynced(i, path);
    if (i <= Tab1->count()) {
        // The slot's tab is there already: the first page, replaced.
        Tab1->setTabText(i - 1, shownCaption(page.pageCaption));
        Tab1->setTabData(i - 1, page.pageFile);
        m_stored = {};
        currentPage = i;
        showCurrentPage();
        return true;
    }
    const int tab = Tab1->addTab(shownCaption(page.pageCaption));
    Tab1->setTabData(tab, page.pageFile);
    Tab1->setCurrentIndex(tab);
    return true;
}

bool frmSite::pageUnsaved(int index)
{
    if (index == currentPage)
        storeCurrentPage();
    const PageRecord &page = site.page(index);
    return page.fileMissing || !pageMatchesFile(page.pageText, page.fileText);
}

bool frmSite::closePage(int index)
{
    if (index < 1 || index > Tab1->count() || !site.page(index).inUse())
        return false;
    if (pageUnsaved(index)) {
        if (index != currentPage)
            Tab1->setCurrentIndex(index - 1);
        const QString title = m_host ? m_host->caption() : QStringLiteral("Pagewhirl");
        const QString text = QStringLiteral("Do you want to save the page: [") + shownText(site.page(index).pageCaption)
                             + QStringLiteral("]?");
        switch (messageBox(text, MsgButtons::YesNoCancel, MsgIcon::Exclamation, title)) {
        case MsgResult::Yes:
            savePage();
            // A save that was cancelled or failed keeps the page open.
            if (pageUnsaved(index))
                return false;
            break;
        case MsgResult::No:
            break;
        default:
            return false;
        }
    }
    if (Tab1->count() == 1) {
        // A site always has a page: the last one gives way to a new one.
        const Program &p = program();
        PageRecord &page = site.page(1);
        page.clear();
        m_undo->clearPage(1);
        page.pageCaption = QStringLiteral("Page 1");
        page.pageText = p.pageTemplate;
        page.fileText = p.pageTemplate;
        page.freeSlot = 0;
        page.caretPos = newPageCaret(p.pageTemplate);
        m_edited[1] = false;
        Tab1->setTabText(0, shownCaption(page.pageCaption));
        Tab1->setTabData(0, page.pageCaption);
        m_stored = {};
        emit pageClosed(1);
        showCurrentPage();
        return true;
    }
    const bool wasShown = index == currentPage;
    if (!wasShown) {
        storeCurrentPage();
        current().caretPos = Text1->selStart();
    }
    // Tabs show the pages in use, in order: the pages after the closed one
    // move down a place and the last slot is freed.
    site.pages.erase(site.pages.begin() + index);
    site.pages.emplace_back();
    m_edited.erase(m_edited.begin() + index);
    m_edited.push_back(false);
    m_undo->erasePage(index);
    if (size_t(index - 1) < m_marked.size())
        m_marked.erase(m_marked.begin() + (index - 1));
    if (currentPage > index || (wasShown && currentPage == Tab1->count()))
        --currentPage;
    m_stored = {};
    {
        const QSignalBlocker quiet(Tab1);
        Tab1->removeTab(index - 1);
        Tab1->setCurrentIndex(currentPage - 1);
    }
    m_undo->showPage(currentPage);
    emit pageClosed(index);
    if (wasShown)
        showCurrentPage();
    else
        updateChangeMarkers();
    return true;
}

void frmSite::closeOtherPages(int index)
{
    // From the last page down, so the kept page's place moves only once.
    for (int i = Tab1->count(); i >= 1; --i) {
        if (i == index)
            continue;
        if (!closePage(i))
            return;
        if (i < index)
            --index;
    }
}

void frmSite::popupTabMenu(int tab, const QPoint &globalPos)
{
    const int index = tab + 1;
    const QString file = site.page(index).pageFile;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("tabMenu"));
    menu.addAction(QStringLiteral("&Close Page"), this, [this, index] { closePage(index); });
    QAction *others = menu.addAction(QStringLiteral("Close &Other Pages"), this, [this, index] { closeOtherPages(index); });
    others->setEnabled(Tab1->count() > 1);
    menu.addSeparator();
    QAction *copy = menu.addAction(QStringLiteral("Copy File &Path"), this,
                                   [file] { QGuiApplication::clipboard()->setText(file); });
    QAction *folder = menu.addAction(QStringLiteral("Open Containing &Folder"), this, [file] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absolutePath()));
    });
    copy->setEnabled(!file.isEmpty());
    folder->setEnabled(!file.isEmpty());
    menu.exec(globalPos);
}

void frmSite::viewInBrowser()
{
    writePreviewFile();
    const Program &p = program();
    QString error;
    if (!openInWebBrowser(p.previewFile, p.webBrowser, &error))
        messageBox(error, MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Pagewhirl"));
}

void frmSite::savePage()
{
    const SaveSession::Scope scope(m_save);
    Program &p = program();
    // A page opened from its file is written there at once, whether or not
    // its site has a file yet.
    if (site.siteName.isEmpty() && !current().pageFile.isEmpty()) {
        if (writePage(currentPage, current().pageFile))
            current().modified = 0;
        return;
    }
    if (!siteSavedFirst(QStringLiteral("The site hasn't been saved.")))
        return;
    if (current().pageFile.isEmpty()) {
        saveAsPage();
        return;
    }
    // A page that could not be written stays modified, so the close prompt
    // still asks for it.
    if (!writePage(currentPage, current().pageFile))
        return;
    current().modified = 0;
    if (!m_save.batchSaving())
        writeSiteFile();
    p.workingSite = site;
}

void frmSite::saveAsPage()
{
    const SaveSession::Scope scope(m_save);
    Program &p = program();
    if (!siteSavedFirst(QStringLiteral("Current site hasn't been saved.")))
        return;
    CommonDialog &d = commonDialog();
    d.cancelError = true;
    d.initDir = site.siteDir;
    d.fileName.clear();
    d.filter = QStringLiteral("HTML Files (*.html; *.htm)|*.html;*.htm");
    d.defaultExt = QStringLiteral("html");
    d.flags = kSaveFlags;
    d.dialogTitle = QStringLiteral("Save a Web Page [") + shownText(current().pageCaption) + QStringLiteral("] ...");
    if (!d.showSave())
        return;
    const QString path = d.fileName;
    const QString title = d.fileTitle;
    if (!acceptableTitle(title) || !acceptablePagePath(path, site.siteFile))
        return;
    // The page takes the new name only once its file is written.
    if (!writePage(currentPage, path))
        return;
    PageRecord &page = current();
    page.pageFile = path;
    page.pageCaption = fileStem(readableName(title));
    page.modified = 0;
    Tab1->setTabText(currentPage - 1, shownCaption(page.pageCaption));
    Tab1->setTabData(currentPage - 1, page.pageFile);
    if (!m_save.batchSaving())
        writeSiteFile();
    p.workingSite = site;
}

void frmSite::replacePageText(int index, const QString &text)
{
    PageRecord &page = site.page(index);
    if (index == currentPage) {
        const int caret = Text1->selStart();
        snapShot();
        Text1->setText(text);
        if (program().colorCoding)
            colorCode(0, Text1->textLength());
        Text1->setSelStart(std::min(caret, Text1->textLength()));
        page.pageText = Text1->text();
        m_edited[size_t(index)] = true;
        updateChangeMarkers();
        return;
    }
    // A page not shown has no colours: its undo step is its plain text, in
    // the code view's font.
    RichTextBox former;
    former.setFontName(Text1->fontName());
    former.setFontSize(Text1->fontSize());
    former.setText(page.pageText);
    if (m_undo->isOn())
        m_undo->recordHiddenChange(index, page.pageText, text);
    else
        pushSnapshot(page, page.caretPos, former.textRTF());
    page.pageText = text;
    m_edited[size_t(index)] = true;
    updateChangeMarkers();
    emit pageStateChanged(index);
}

void frmSite::reloadPage(int index, const QString &text, TextEncoding encoding)
{
    replacePageText(index, text);
    PageRecord &page = site.page(index);
    page.encoding = encoding;
    page.fileText = text;
    page.fileMissing = false;
    page.modified = 0;
    // The page holds what its file holds again.
    m_edited[size_t(index)] = false;
    updateChangeMarkers();
    emit pageStateChanged(index);
}
