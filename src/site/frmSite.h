#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "check/CheckedSite.h"
#include "dialogs/SiteTarget.h"
#include "site/SaveSession.h"
#include "site/SiteFile.h"
#include "site/SiteRecord.h"

class CodeHighlights;
class TagCompletion;
class UndoEveryChange;
class LineNumberGutter;
class LiveColouring;
class LivePreview;
class QListWidget;
class QTabBar;
class RichTextBox;
class SiteHost;

// The child window in which one site is edited: one tab per page above the
// code view of the current page.
class frmSite : public QWidget, public SiteTarget, public CheckedSite
{
    Q_OBJECT

public:
    // host: the window that holds this one; none in a window of its own.
    explicit frmSite(SiteHost *host = nullptr, QWidget *parent = nullptr);
    ~frmSite() override;

    QTabBar *Tab1 = nullptr;
    RichTextBox *Text1 = nullptr;
    QListWidget *List1 = nullptr;   // holds pendingCopies

    SiteRecord site;
    int currentPage = 1;
    bool tabSwitching = false;
    int lastKeyCode = 0;

    PageRecord &current() { return site.page(currentPage); }
    SiteHost *host() const { return m_host; }
    // The host is going: nothing is asked of it from now on.
    void forgetHost() { m_host = nullptr; }

    // The load handler: initial record, template in the code view, colouring.
    void load();
    // Activation: becomes activeSite, copies its record into workingSite,
    // writes the preview file and, with auto refresh, shows it.
    void activate();
    // Takes over the site read into workingSite and shows page 1.
    void initOpenedSite();
    // Gives the tab strip one tab per caption, tab t named captions[t] with
    // files[t] as its data, laid out once for all of them.
    void setPageTabs(const QStringList &captions, const QStringList &files);
    int firstFreeSlot() const override { return site.firstFreeSlot(); }
    bool hasRoomForPage() const override { return firstFreeSlot() <= kMaxPages; }

    // What the editing commands, the dialogs and the problems panel use.
    RichTextBox *codeView() const override { return Text1; }
    QString siteFolder() const override { return site.siteDir; }
    QStringList pageFiles() const override;
    int shownPage() const override { return currentPage; }
    QObject *siteObject() override { return this; }
    QString siteName() const override { return site.siteName; }
    bool pageInUse(int page) const override { return site.page(page).inUse(); }
    QString pageCaption(int page) const override { return site.page(page).pageCaption; }
    QString storedPageText(int page) const override { return site.page(page).pageText; }
    bool switchingPages() const override { return tabSwitching; }
    void showPage(int page) override;

    // Where this site's preview file lives.
    QString previewFilePath() const;
    // Writes the code view's text to the preview file.
    void writePreviewFile();

    // Snapshots, undo and redo of the current page.
    void snapShot() override;
    void Undo();
    void Redo();
    // Whether Undo and Redo would act on the current page now.
    bool canUndo() const;
    bool canRedo() const;

    // Colours the code view from B to E.
    void colorCode(int B, int E);

    // Files named in pendingCopies.
    QStringList pendingCopies() const;
    void addPendingCopy(const QString &fileName) override;
    void clearPendingCopies();

    // Page operations (frmSitePages.cpp).
    void newPage() override;
    void addPage();
    void savePage();
    void saveAsPage();
    // Opens the HTML file at path as a page of this site, in place of an
    // untitled site's untouched first page; false when it could not be read.
    bool openPage(const QString &path);
    // Closes page index after asking to save it when it has unsaved work;
    // its file stays. The last page is replaced by a new empty page. False
    // when the user cancelled.
    bool closePage(int index);
    // Closes every page but index; stops at the first Cancel.
    void closeOtherPages(int index);
    // Writes the preview file and shows it in the web browser of the options.
    void viewInBrowser();
    // The tab strip's click: stores the old page, shows the selected one.
    void tabChange(int index);
    // Stores the code view's text in the current page and marks the page
    // modified when the text changed, as a save or the close prompt needs it.
    void storeCurrentPage();

    // Site file operations (frmSiteSave.cpp).
    bool isSiteModified() const { return site.isModified(); }
    void saveModifiedPages();
    // False (after telling the user) when the site file could not be written.
    bool writeSiteFile();
    void saveSite();
    void saveAsSite();

    // Code view events.
    void Text1_KeyDown(int key);
    // The keys for which the key-down rule takes a snapshot.
    static bool keyTakesSnapshot(int key);
    void Text1_KeyPress(int charCode);
    void Text1_MouseUp();

    // Whether a page was edited since it was last read or saved.
    bool pageChanged(int index) const;
    // After a save: pages no longer marked modified were written.
    void forgetSavedChanges();
    // Marks the tabs of changed pages.
    void updateChangeMarkers();
    LivePreview *livePreview() const { return m_livePreview; }
    // With Live Preview on, shows the page as it is now, at once.
    void followLivePreview();
    // The code view's line numbers and its highlights of the caret's line and tag.
    LineNumberGutter *lineNumbers() const { return m_lineNumbers; }
    CodeHighlights *highlights() const { return m_highlights; }
    TagCompletion *completion() const { return m_completion; }
    // Undo of every change, when that option is on.
    UndoEveryChange *undoEveryChange() const { return m_undo; }
    // Shows the code view as the line-number and word-wrap options say.
    void applyCodeViewOptions();

    // Puts text into page index, shown or not, with one undo step back to
    // the text it held.
    void replacePageText(int index, const QString &text);
    // The page takes the text its file now holds, with one undo step back.
    void reloadPage(int index, const QString &text, TextEncoding encoding);

    // The close prompt; true when the window may close.
    bool queryUnload();
    // Whether a save would write anything differently: a page whose text
    // differs from its file (a new page: from the template), a page added
    // to an untitled site, or a page list or captions other than the site
    // file's. The modified flags are not read: a click marks a page.
    bool hasUnsavedWork();
    // Set by the main window once it has asked every site window itself.
    bool closeAlreadyAsked = false;

signals:
    void unloaded(frmSite *site);
    // The page's changed state, its undo history or the selection may have
    // changed.
    void editStateChanged();
    // Page index was just read from or written to the file at path.
    void pageFileSynced(int index, const QString &path);
    // Page index changed other than through typing in the code view: its
    // text was replaced, or its file went missing.
    void pageStateChanged(int index);
    // A message for the status bar.
    void note(const QString &text);
    // Page index was closed; the pages after it moved down one place.
    void pageClosed(int index);
    // Another page is shown in the code view.
    void pageShown();

protected:
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void unload();
    void codeViewEdited();
    // Types a '>' and, when it ends a start tag, that element's end tag
    // after the caret.
    void typeClosingTag();
    // Shows page currentPage in the code view: text, colours, caret, focus.
    void showCurrentPage();
    // Reads the file at path into slot i and gives it tab tab.
    bool takePageFile(int i, const QString &path, bool added);
    // The tab strip's pop-up menu for tab index.
    void popupTabMenu(int tab, const QPoint &globalPos);
    // Whether page index has text that differs from its file.
    bool pageUnsaved(int index);
    // Shows a page's text in the code view without counting it as an edit.
    void showPageText(const QString &text);
    static void pushSnapshot(PageRecord &page, int caret, const QString &rtf);
    // Every page's snapshots go, as if the site had just been loaded.
    void forgetSnapshots();
    // Copies the code view's text into the current page unless it shows
    // that text already; true when the text changed.
    bool storeText();
    // Writes a page in the page file format to path; false (after telling
    // the user) when it failed.
    bool writePage(int index, const QString &path);
    // An untitled site is saved first, after the notice; false when it
    // stays untitled.
    bool siteSavedFirst(const QString &notice);

    // The code view's text as last stored: which page, at which change of
    // the view, into which text (shared, so a new text is seen at once).
    struct StoredText
    {
        int page = 0;
        quint64 change = 0;
        QString text;
        bool asShown = false;   // text is the view's text(), CR LF and all
    };
    StoredText m_stored;
    // The site file as last read or written.
    SiteFileContent m_listed;

    SiteHost *m_host = nullptr;
    bool m_unloaded = false;
    // Set while the code view is given a page to show, which changes no page.
    bool m_showingPage = false;
    // Per page: edited in the code view since it was last read or saved.
    std::vector<bool> m_edited = std::vector<bool>(kMaxPages + 1, false);
    std::vector<bool> m_marked;
    LivePreview *m_livePreview = nullptr;
    LiveColouring *m_liveColouring = nullptr;
    LineNumberGutter *m_lineNumbers = nullptr;
    CodeHighlights *m_highlights = nullptr;
    TagCompletion *m_completion = nullptr;
    UndoEveryChange *m_undo = nullptr;
    // The save command under way: pages written, failures to tell.
    SaveSession m_save {[this] { storeCurrentPage(); },
                        [this] {
                            forgetSavedChanges();
                            updateChangeMarkers();
                        }};
};
