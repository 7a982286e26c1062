#pragma once

#include <QList>
#include <QMainWindow>
#include <array>
#include <memory>
#include <vector>

#include "preview/frmHTML.h"
#include "site/SiteHost.h"

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QTimer;
class CommandStates;
struct BoundCommand;
class RichTextBox;
class frmSite;
class PageWatcher;
class RecoveryJournal;
class frmHTML;
class frmHTMLWebster;
class frmProblems;
class frmSearchResults;
class MdiSearchHost;
class SiteSearch;
class PublishPanel;

// The main window: menus, two toolbars, three format lists and a status bar
// around the area holding the site windows and the preview window.
class frmMDI : public QMainWindow, public SiteHost
{
    Q_OBJECT

public:
    explicit frmMDI(QWidget *parent = nullptr);
    ~frmMDI() override;

    // Start-up steps, run once before the window is shown. commandLine is
    // the whole argument text.
    void initApplication(const QStringList &files = {});

    // What site windows ask of the window that holds them.
    RichTextBox *scratchBuffer() const override { return m_scratchBuffer; }
    frmSite *createSiteWindow() override;
    void siteLoaded(frmSite *site, bool first) override;
    void siteUnloaded(frmSite *site, bool last) override;
    void refreshPreview() override;
    void popupEditMenu(const QPoint &globalPos) override;
    void popupInsertMenu(const QPoint &globalPos) override;
    void addRecentSite(const QString &siteFile) override;
    QString caption() const override;
    // The "Markup Problems" panel at the bottom.
    frmProblems *problemsPanel() const { return m_problems; }
    // The "Search Results" panel and the search that Find Next repeats.
    frmSearchResults *searchResults() const { return m_searchResults; }
    SiteSearch *siteSearch() const { return m_search.get(); }
    PublishPanel *publishPanel() const { return m_publishPanel; }
    QMdiArea *mdiArea() const { return m_mdiArea; }
    QList<frmSite *> siteWindows() const;

    // Offers the unsaved work that programs which ended unexpectedly left.
    void offerRecovery();
    RecoveryJournal *journal() const { return m_journal; }

    // The preview window in use and its refresh from previewFile: asked
    // for (Refresh Viewer), or following the page (refreshPreview).
    QWidget *viewerWindow() const;
    QMdiSubWindow *viewerSubWindow() const;
    void updatePreview();
    void showPreview(frmHTML::Refresh refresh);
    void showViewer();
    void hideViewer();

    void enableSiteCommands();
    void closeLastSite();
    // Every command's enabled and visible state again, from the active
    // site, the experience level, the markup style and the clipboard.
    void updateCommandStates();
    // The tag reference lists and the special characters grid follow the
    // site windows.
    void setReferenceListsEnabled(bool enabled);
    // Opens the site files and pages named on the command line; pages
    // become the pages of one untitled site.
    void openCommandLineFiles(const QStringList &files);
    // Opens a site file or a page named from outside the running program (a
    // second start); a failure is reported and opens nothing.
    void openFileFromOutside(const QString &path);
    // Shows the stored recent sites in the File menu.
    void loadRecentSites();

    // Window arrangements.
    void tileVertically();
    void tileHorizontally();
    void arrangeIcons();

    // Button i (1-based, separators included) of the first or second toolbar.
    QAction *toolbar1Button(int index) const { return m_toolbar1.value(index - 1); }
    QAction *toolbar2Button(int index) const { return m_toolbar2.value(index - 1); }

    // Gives the keyboard focus back to the active site's code view.
    void focusCodeView();

    // File menu.
    QMenu *mnuFile = nullptr;
    QAction *mnuFileNewSite = nullptr;
    QAction *mnuFileOpenSite = nullptr;
    QAction *mnuFileClose = nullptr;
    QAction *mnuFileSavePage = nullptr;
    QAction *mnuFileSavePageAs = nullptr;
    QAction *mnuFileSaveSite = nullptr;
    QAction *mnuFileSaveSiteAs = nullptr;
    QAction *mnuFilePublish = nullptr;
    QAction *mnuFileNewPage = nullptr;
    QAction *mnuFileNewFramedPage = nullptr;
    QAction *mnuFileAddPage = nullptr;
    QAction *mnuFileOpenPage = nullptr;
    QAction *mnuFileClosePage = nullptr;
    QAction *mnuFilePrintCode = nullptr;
    QAction *mnuFilePrintViewer = nullptr;
    std::array<QAction *, 4> recentFile {};
    QAction *mnuFileExit = nullptr;

    // Edit menu.
    QMenu *mnuEdit = nullptr;
    QAction *mnuEditUndo = nullptr;
    QAction *mnuEditRedo = nullptr;
    QAction *mnuEditCut = nullptr;
    QAction *mnuEditCopy = nullptr;
    QAction *mnuEditPaste = nullptr;
    QAction *mnuEditFind = nullptr;
    QAction *mnuEditFindNext = nullptr;
    QAction *mnuEditFindPrevious = nullptr;
    QAction *mnuEditColorCode = nullptr;
    QAction *mnuInsertComment = nullptr;
    QAction *mnuEditSelectAll = nullptr;
    QAction *mnuEditGoToLine = nullptr;
    QAction *mnuEditMatchingTag = nullptr;

    // View menu.
    QMenu *mnuView = nullptr;
    QAction *mnuViewHTMLViewer = nullptr;
    QAction *mnuViewFormattingToolbar = nullptr;
    QAction *mnuViewHTMLToolbar = nullptr;
    QAction *mnuViewStatusBar = nullptr;
    QAction *mnuViewRefresh = nullptr;
    QAction *mnuViewLineNumbers = nullptr;
    QAction *mnuViewWordWrap = nullptr;
    QAction *mnuViewInBrowser = nullptr;
    QAction *mnuViewFollowCaret = nullptr;

    // Insert menu.
    QMenu *mnuInsert = nullptr;
    QAction *mnuInsertHypertextLink = nullptr;
    QMenu *mnuInsertMultimediaObjects = nullptr;
    QAction *mnuInsertMulitediaObjectsImage = nullptr;
    QAction *mnuInsertMulitediaObjectsAudio = nullptr;
    QAction *mnuInsertMulitediaObjectsVideo = nullptr;
    QAction *mnuInsertMulitediaObjectsShockwave = nullptr;
    QMenu *mnuInsertTable = nullptr;
    QAction *mnuInsertTableTableWizard = nullptr;
    QAction *mnuInsertTableRow = nullptr;
    QAction *mnuInsertTableColoumn = nullptr;
    QMenu *mnuInsertForm = nullptr;
    QAction *mnuInsertFormDefinition = nullptr;
    QAction *mnuInsertFormObject = nullptr;
    QMenu *mnuInsertList = nullptr;
    QAction *mnuInsertListListItem = nullptr;
    QAction *mnuInsertListOrderedList = nullptr;
    QAction *mnuInsertListUnorderedList = nullptr;
    QAction *mnuInsertListDefinitionList = nullptr;
    QMenu *mnuInsertHeader = nullptr;
    std::array<QAction *, 7> mnuInsertHeading {};   // 1 to 6
    QAction *mnuInsertMarquee = nullptr;
    QAction *mnuHorizontalLine = nullptr;
    QAction *mnuInsertActiveXControl = nullptr;
    QAction *mnuInsertJavaApplet = nullptr;
    QAction *mnuInsertScript = nullptr;
    QAction *mnuInsertLayoutControl = nullptr;
    QAction *mnuInsertHTMLTags = nullptr;
    QAction *mnuInsertSpecialCharacters = nullptr;
    QAction *mnuEmbeddedObject = nullptr;
    QAction *mnuInsertImportTextFile = nullptr;
    QAction *mnuInsertSep2 = nullptr;   // before "Active&X Control ..."

    // Set menu.
    QMenu *mnuSet = nullptr;
    QAction *mnuSetDocumentTitle = nullptr;
    QAction *mnuSetPageHTMLProperties = nullptr;
    QAction *mnuSetFontColor = nullptr;
    QAction *mnuSetBackgrodSound = nullptr;
    QAction *mnuWindowAutoRefresh = nullptr;
    QAction *mnuWindowAutoLineBreak = nullptr;
    QAction *mnuWindowAutoCodeColoring = nullptr;
    QAction *mnuSetOptions = nullptr;
    QAction *mnuSetCheckPage = nullptr;
    QAction *mnuSetCheckSite = nullptr;
    QAction *mnuSetNextProblem = nullptr;
    QAction *mnuSetPreviousProblem = nullptr;

    // Window menu.
    QMenu *mnuWindow = nullptr;
    QAction *mnuWindowCascade = nullptr;
    QAction *mnuWindowTileV = nullptr;
    QAction *mnuWindowTileH = nullptr;
    QAction *mnuWindowArrangeIcons = nullptr;
    QAction *mnuWindowFirstSeparator = nullptr;
    QAction *mnuWindowCloseAll = nullptr;

    // Help menu.
    QMenu *mnuHelp = nullptr;
    QAction *mnuHelpContents = nullptr;
    QAction *mnuHelpFeedback = nullptr;
    QAction *mnuHelpAbout = nullptr;

    // Panels and lists.
    QToolBar *SSPanel2 = nullptr;   // holds Toolbar1
    QToolBar *SSPanel3 = nullptr;   // holds Toolbar2 and the format lists
    QComboBox *cmbTextFormat = nullptr;
    QComboBox *cmbFontSize = nullptr;
    QComboBox *cmbHeadings = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    std::array<QLabel *, 6> statusPanels {};
    QLabel *caretPanel = nullptr;
    // "Modified" while the active site's current page holds changes.
    QLabel *modifiedPanel() const;
    std::array<bool, 3> toolbarsHidden {};
    bool viewerHidden = false;

    // The status panel and the menu check mark follow colorCoding.
    void setColorCodingShown(bool on);

public slots:
    // File menu.
    void newSite();
    void openSite();
    void closeActiveChild();
    // "P&ublish Site...": enabled while the active site is saved.
    void publishSite();
    void updatePublishAction();
    void openPage();
    // Opens the page file into site, or into a new site window for none.
    void openPageFile(const QString &path, frmSite *into);
    void closePage();
    void printCode();
    void openRecentSite(int index);

    // Edit menu; the clipboard commands as the menu and the buttons run them.
    void cutText();
    void copyText();
    void pasteText();
    void showFindDialog();
    // F3 and Shift+F3: the last search again from the caret, wrapping.
    void repeatSearch(bool backwards);
    void colorCodeCommand();
    void goToLineCommand();
    void goToMatchingTagCommand();

    // View menu.
    void toggleViewer();
    void toggleLineNumbers();
    void toggleWordWrap();
    // The caret's line and column in the status bar.
    void updateCaretPanel();
    // View > Follow Caret: stored at once and handed to the viewer.
    void setFollowCaret(bool on);
    void togglePanel(int which);

    // Insert menu.
    void insertHeading(int level);
    void showTagsDialog();
    void showCharactersDialog();

    // Set menu.
    void toggleAutoRefresh();
    void toggleAutoLineBreak();
    void toggleColorCoding();
    void checkPage();
    void checkSite();
    // Shows the next (step 1) or previous (step -1) problem of the shown page.
    void goToProblem(int step);

    // Help menu.
    void helpContents();
    void showAbout();

    // Formatting toolbar and lists.
    void formatCommand(int button);
    void headingChosen(int index);
    void fontSizeChosen(int index);
    void textFormatChosen(int index);

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    // The active site window, while one is open.
    static frmSite *site();
    void createToolBars(std::vector<BoundCommand> &commands);
    void createStatusBar();
    void fillFormatLists();
    void updateWindowMenu();
    void updateStatusKeys();

    QMdiArea *m_mdiArea = nullptr;
    RichTextBox *m_scratchBuffer = nullptr;
    frmHTML *m_htmlViewer = nullptr;
    frmHTMLWebster *m_websterViewer = nullptr;
    QMdiSubWindow *m_viewerSub = nullptr;
    frmProblems *m_problems = nullptr;
    std::unique_ptr<MdiSearchHost> m_searchHost;
    std::unique_ptr<SiteSearch> m_search;
    frmSearchResults *m_searchResults = nullptr;
    PublishPanel *m_publishPanel = nullptr;
    QList<QAction *> m_toolbar1;
    QList<QAction *> m_toolbar2;
    QList<QAction *> m_windowListActions;
    QTimer *m_clock = nullptr;
    CommandStates *m_states = nullptr;
    RecoveryJournal *m_journal = nullptr;
    PageWatcher *m_pageWatcher = nullptr;
    bool m_closing = false;
};
