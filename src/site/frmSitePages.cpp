#include "site/frmSite.h"

#include "app/Program.h"
#include "platform/CommonDialog.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "platform/RichTextBox.h"
#include "platform/Windows.h"
#include "site/PageWatcher.h"
#include "site/SiteFile.h"

#include <QTabBar>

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

void frmSite::addPage()
{
    const int i = firstFreeSlot();
    if (i > kMaxPages)
        return;
    if (!showOpenFile(QStringLiteral("Add an HTML Page ..."), QStringLiteral("HTML Files (*.html; *.htm)|*.html;*.htm")))
        return;
    const CommonDialog &d = commonDialog();
    const QString path = d.fileName;
    const QString title = d.fileTitle;
    if (!acceptablePagePath(path, site.siteFile))
        return;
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
        return;
    }
    WaitCursor wait;
    PageRecord &page = site.page(i);
    page.clear();
    page.pageFile = path;
    page.pageCaption = fileStem(readableName(title));
    page.pageText = file.text;
    page.fileText = file.text;
    page.encoding = file.encoding;
    page.modified = -1;
    page.caretPos = 0;
    page.freeSlot = 0;
    const int tab = Tab1->addTab(shownCaption(page.pageCaption));
    Tab1->setTabData(tab, page.pageFile);
    emit pageFileSynced(i, path);
    Tab1->setCurrentIndex(tab);
}

void frmSite::savePage()
{
    const SaveSession::Scope scope(m_save);
    Program &p = program();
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

void frmSite::removePage()
{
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
