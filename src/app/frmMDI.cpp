#include "app/frmMDI.h"

#include "app/EditCommandStates.h"
#include "app/HelpWindow.h"
#include "app/Program.h"
#include "app/RecentSites.h"
#include "app/Settings.h"
#include "app/WindowLayout.h"
#include "app/frmAbout.h"
#include "app/frmOptions.h"
#include "check/frmProblems.h"
#include "dialogs/MultimediaCommands.h"
#include "dialogs/PageCommands.h"
#include "dialogs/frmActiveX.h"
#include "dialogs/frmBody.h"
#include "dialogs/frmForm.h"
#include "dialogs/frmFormObjects.h"
#include "dialogs/frmFrames.h"
#include "dialogs/frmImage.h"
#include "dialogs/frmJava.h"
#include "dialogs/frmLink.h"
#include "dialogs/frmLists.h"
#include "dialogs/frmMarquee.h"
#include "dialogs/frmScript.h"
#include "dialogs/frmTable.h"
#include "dialogs/frmTitle.h"
#include "editor/CaretPosition.h"
#include "editor/CodeHighlights.h"
#include "editor/Colouring.h"
#include "editor/EditingCommands.h"
#include "editor/FormattingCommands.h"
#include "app/MdiSearchHost.h"
#include "check/CheckSettings.h"
#include "check/LinkCheck.h"
#include "site/SiteLinks.h"
#include "editor/SiteSearch.h"
#include "editor/frmFind.h"
#include "editor/frmGoToLine.h"
#include "editor/frmSearchResults.h"
#include "platform/ChoiceList.h"
#include "platform/CommonDialog.h"
#include "platform/Files.h"
#include "platform/Grid.h"
#include "platform/KeyLocks.h"
#include "platform/Pictures.h"
#include "platform/RichTextBox.h"
#include "platform/SettingsStore.h"
#include "platform/Windows.h"
#include "preview/frmHTML.h"
#include "preview/frmHTMLWebster.h"
#include "reference/frmCharacters.h"
#include "reference/frmTags.h"
#include "site/PageWatcher.h"
#include "site/PublishPanel.h"
#include "site/Recovery.h"
#include "site/RecoveryJournal.h"
#include "site/SiteFile.h"
#include "site/frmSite.h"

#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>

namespace {

frmSite *site()
{
    Program &p = program();
    return p.siteCount > 0 ? p.activeSite.data() : nullptr;
}

} // namespace

frmMDI::frmMDI(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(QStringLiteral("Pagewhirl"));
    setWindowIcon(picture(QStringLiteral("pagewhirl")));
    program().mainWindow = this;
    program().dialogOwner = this;

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *sub) {
        if (!sub)
            return;
        if (auto *s = qobject_cast<frmSite *>(sub->widget())) {
            s->activate();
            m_editStates->update();
            // A site read from its file gets its name after the window is
            // activated, an untitled one when it is saved.
            connect(s, &frmSite::editStateChanged, this, &frmMDI::updatePublishAction, Qt::UniqueConnection);
            connect(s->Text1, &QPlainTextEdit::cursorPositionChanged, this, &frmMDI::updateCaretPanel, Qt::UniqueConnection);
            connect(s->Text1, &QPlainTextEdit::selectionChanged, this, &frmMDI::updateCaretPanel, Qt::UniqueConnection);
            updateCaretPanel();
            QTimer::singleShot(0, this, &frmMDI::updatePublishAction);
        }
    });

    createActions();
    createMenus();
    createToolBars();
    createStatusBar();
    m_editStates = new EditCommandStates(this);
    m_journal = new RecoveryJournal(RecoveryJournal::defaultDirectory(), this);
    m_pageWatcher = new PageWatcher(this);
    program().pageWatcher = m_pageWatcher;
    connect(m_pageWatcher, &PageWatcher::note, this, [this](const QString &text) { StatusBar1->showMessage(text, 15000); });
    connect(m_pageWatcher, &PageWatcher::pageReloaded, this, [this](frmSite *s, int index) {
        if (s == site() && index == s->currentPage) {
            s->writePreviewFile();
            if (program().autoRefresh)
                updatePreview();
        }
    });
    m_problems = new frmProblems(this);
    addDockWidget(Qt::BottomDockWidgetArea, m_problems);
    m_problems->hide();
    m_searchHost = std::make_unique<MdiSearchHost>(this);
    m_search = std::make_unique<SiteSearch>(m_searchHost.get());
    m_searchResults = new frmSearchResults(m_search.get(), this);
    addDockWidget(Qt::BottomDockWidgetArea, m_searchResults);
    m_searchResults->hide();
    m_publishPanel = new PublishPanel(this);
    addDockWidget(Qt::BottomDockWidgetArea, m_publishPanel);
    m_publishPanel->hide();
    connect(m_publishPanel, &PublishPanel::statusMessage, this, [this](const QString &text) { StatusBar1->showMessage(text, 30000); });
    resize(1024, 720);
}

frmMDI::~frmMDI()
{
    // Site windows unload with the main window; they must not reach back
    // into a half-destroyed main window.
    if (program().mainWindow == this)
        program().mainWindow = nullptr;
    if (program().dialogOwner == this)
        program().dialogOwner = nullptr;
    for (frmSite *s : siteWindows())
        s->forgetHost();
}

namespace {

QAction *makeAction(QObject *owner, const QString &caption, const char *name,
                    const QKeySequence &key = QKeySequence())
{
    auto *a = new QAction(caption, owner);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty())
        a->setShortcut(key);
    return a;
}

} // namespace

void frmMDI::createActions()
{
    // File menu.
    mnuFileNewSite = makeAction(this, tr("&New Site"), "mnuFileNewSite", QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(mnuFileNewSite, &QAction::triggered, this, &frmMDI::newSite);
    mnuFileOpenSite = makeAction(this, tr("&Open Site ..."), "mnuFileOpenSite", QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(mnuFileOpenSite, &QAction::triggered, this, &frmMDI::openSite);
    mnuFileClose = makeAction(this, tr("&Close"), "mnuFileClose");
    connect(mnuFileClose, &QAction::triggered, this, &frmMDI::closeActiveChild);
    mnuFileSavePage = makeAction(this, tr("&Save Page"), "mnuFileSavePage", QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(mnuFileSavePage, &QAction::triggered, this, &frmMDI::savePage);
    mnuFileSavePageAs = makeAction(this, tr("Save Page &As ..."), "mnuFileSavePageAs");
    connect(mnuFileSavePageAs, &QAction::triggered, this, &frmMDI::saveAsPage);
    mnuFileSaveSite = makeAction(this, tr("Sa&ve Site"), "mnuFileSaveSite");
    connect(mnuFileSaveSite, &QAction::triggered, this, &frmMDI::saveSite);
    mnuFileSaveSiteAs = makeAction(this, tr("Sav&e Site As ..."), "mnuFileSaveSiteAs");
    mnuFileSaveSiteAs->setVisible(false);
    connect(mnuFileSaveSiteAs, &QAction::triggered, this, &frmMDI::saveAsSite);
    mnuFilePublish = makeAction(this, tr("P&ublish Site..."), "mnuFilePublish", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U));
    mnuFilePublish->setEnabled(false);
    connect(mnuFilePublish, &QAction::triggered, this, &frmMDI::publishSite);
    mnuFileNewPage = makeAction(this, tr("New &Page"), "mnuFileNewPage", QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(mnuFileNewPage, &QAction::triggered, this, &frmMDI::newPage);
    mnuFileNewFramedPage = makeAction(this, tr("New &Framed Page"), "mnuFileNewFramedPage");
    connect(mnuFileNewFramedPage, &QAction::triggered, this, &frmMDI::showFramesDialog);
    mnuFileAddPage = makeAction(this, tr("Add Pa&ge"), "mnuFileAddPage");
    connect(mnuFileAddPage, &QAction::triggered, this, &frmMDI::addPage);
    mnuFileOpenPage = makeAction(this, tr("&Open Page..."), "mnuFileOpenPage", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    connect(mnuFileOpenPage, &QAction::triggered, this, &frmMDI::openPage);
    mnuFileClosePage = makeAction(this, tr("&Close Page"), "mnuFileClosePage", QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(mnuFileClosePage, &QAction::triggered, this, &frmMDI::closePage);
    mnuFilePrintCode = makeAction(this, tr("Print &HTML Code ..."), "mnuFilePrintCode");
    connect(mnuFilePrintCode, &QAction::triggered, this, &frmMDI::printCode);
    mnuFilePrintViewer = makeAction(this, tr("Print Viewer Contents ..."), "mnuFilePrintViewer");
    mnuFilePrintViewer->setVisible(false);
    for (int i = 0; i < 4; ++i) {
        recentFile[size_t(i)] = makeAction(this, QString(), "recentFile");
        recentFile[size_t(i)]->setObjectName(QStringLiteral("recentFile%1").arg(i));
        recentFile[size_t(i)]->setVisible(false);
        connect(recentFile[size_t(i)], &QAction::triggered, this, [this, i] { openRecentSite(i); });
    }
    mnuFileExit = makeAction(this, tr("E&xit"), "mnuFileExit");
    connect(mnuFileExit, &QAction::triggered, this, &QWidget::close);

    // Edit menu.
    mnuEditUndo = makeAction(this, tr("&Undo"), "mnuEditUndo", QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(mnuEditUndo, &QAction::triggered, this, &frmMDI::undo);
    mnuEditRedo = makeAction(this, tr("&Redo"), "mnuEditRedo", QKeySequence(Qt::CTRL | Qt::Key_Y));
    connect(mnuEditRedo, &QAction::triggered, this, &frmMDI::redo);
    mnuEditCut = makeAction(this, tr("Cu&t"), "mnuEditCut", QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(mnuEditCut, &QAction::triggered, this, &frmMDI::cutText);
    mnuEditCopy = makeAction(this, tr("&Copy"), "mnuEditCopy", QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(mnuEditCopy, &QAction::triggered, this, &frmMDI::copyText);
    mnuEditPaste = makeAction(this, tr("&Paste"), "mnuEditPaste", QKeySequence(Qt::CTRL | Qt::Key_V));
    connect(mnuEditPaste, &QAction::triggered, this, &frmMDI::pasteMenu);
    mnuEditFind = makeAction(this, tr("&Find And Replace ..."), "mnuEditFind", QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(mnuEditFind, &QAction::triggered, this, &frmMDI::showFindDialog);
    mnuEditFindNext = makeAction(this, tr("Find &Next"), "mnuEditFindNext", QKeySequence(Qt::Key_F3));
    connect(mnuEditFindNext, &QAction::triggered, this, &frmMDI::findNextCommand);
    mnuEditFindPrevious = makeAction(this, tr("Find &Previous"), "mnuEditFindPrevious", QKeySequence(Qt::SHIFT | Qt::Key_F3));
    connect(mnuEditFindPrevious, &QAction::triggered, this, &frmMDI::findPreviousCommand);
    mnuEditColorCode = makeAction(this, tr("Color HTML Co&de"), "mnuEditColorCode", QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(mnuEditColorCode, &QAction::triggered, this, &frmMDI::colorCodeCommand);
    mnuInsertComment = makeAction(this, tr("Comment &Out Region"), "mnuInsertComment");
    connect(mnuInsertComment, &QAction::triggered, this, &frmMDI::commentOutRegion);
    mnuEditSelectAll = makeAction(this, tr("&Select All"), "mnuEditSelectAll");
    connect(mnuEditSelectAll, &QAction::triggered, this, &frmMDI::selectAllText);
    mnuEditGoToLine = makeAction(this, tr("&Go to Line..."), "mnuEditGoToLine", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    connect(mnuEditGoToLine, &QAction::triggered, this, &frmMDI::goToLineCommand);
    mnuEditMatchingTag = makeAction(this, tr("Go to &Matching Tag"), "mnuEditMatchingTag", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    connect(mnuEditMatchingTag, &QAction::triggered, this, &frmMDI::goToMatchingTagCommand);

    // View menu.
    mnuViewHTMLViewer = makeAction(this, tr("&HTMLViewer"), "mnuViewHTMLViewer");
    mnuViewHTMLViewer->setCheckable(true);
    mnuViewHTMLViewer->setChecked(true);
    connect(mnuViewHTMLViewer, &QAction::triggered, this, &frmMDI::toggleViewer);
    mnuViewFormattingToolbar = makeAction(this, tr("&Formatting Toolbar"), "mnuViewFormattingToolbar");
    mnuViewHTMLToolbar = makeAction(this, tr("H&TML Toolbar"), "mnuViewHTMLToolbar");
    mnuViewStatusBar = makeAction(this, tr("&Status Bar"), "mnuViewStatusBar");
    int which = 0;
    for (QAction *a : {mnuViewFormattingToolbar, mnuViewHTMLToolbar, mnuViewStatusBar}) {
        a->setCheckable(true);
        a->setChecked(true);
        connect(a, &QAction::triggered, this, [this, which] { togglePanel(which); });
        ++which;
    }
    mnuViewLineNumbers = makeAction(this, tr("&Line Numbers"), "mnuViewLineNumbers", QKeySequence(Qt::Key_F11));
    mnuViewLineNumbers->setCheckable(true);
    mnuViewLineNumbers->setChecked(program().lineNumbers);
    connect(mnuViewLineNumbers, &QAction::triggered, this, &frmMDI::toggleLineNumbers);
    mnuViewWordWrap = makeAction(this, tr("&Word Wrap"), "mnuViewWordWrap", QKeySequence(Qt::Key_F10));
    mnuViewWordWrap->setCheckable(true);
    mnuViewWordWrap->setChecked(program().wordWrap);
    connect(mnuViewWordWrap, &QAction::triggered, this, &frmMDI::toggleWordWrap);
    mnuViewRefresh = makeAction(this, tr("&Refresh Viewer"), "mnuViewRefresh", QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(mnuViewRefresh, &QAction::triggered, this, &frmMDI::refreshViewer);
    mnuViewInBrowser = makeAction(this, tr("View in &Browser"), "mnuViewInBrowser", QKeySequence(Qt::Key_F12));
    connect(mnuViewInBrowser, &QAction::triggered, this, &frmMDI::viewInBrowser);

    // Insert menu.
    mnuInsertHypertextLink = makeAction(this, tr("H&ypertext Link ..."), "mnuInsertHypertextLink", QKeySequence(Qt::Key_F5));
    connect(mnuInsertHypertextLink, &QAction::triggered, this, &frmMDI::showLinkDialog);
    mnuInsertMulitediaObjectsImage = makeAction(this, tr("&Image ..."), "mnuInsertMulitediaObjectsImage", QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(mnuInsertMulitediaObjectsImage, &QAction::triggered, this, &frmMDI::showImageDialog);
    mnuInsertMulitediaObjectsAudio = makeAction(this, tr("&Audio ..."), "mnuInsertMulitediaObjectsAudio");
    connect(mnuInsertMulitediaObjectsAudio, &QAction::triggered, this, &frmMDI::insertAudio);
    mnuInsertMulitediaObjectsVideo = makeAction(this, tr("&Video ..."), "mnuInsertMulitediaObjectsVideo");
    connect(mnuInsertMulitediaObjectsVideo, &QAction::triggered, this, &frmMDI::insertVideo);
    mnuInsertMulitediaObjectsShockwave = makeAction(this, tr("&Shockwave ..."), "mnuInsertMulitediaObjectsShockwave", QKeySequence(Qt::CTRL | Qt::Key_K));
    connect(mnuInsertMulitediaObjectsShockwave, &QAction::triggered, this, &frmMDI::insertShockwave);
    mnuInsertTableTableWizard = makeAction(this, tr("&Table Wizard ..."), "mnuInsertTableTableWizard", QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(mnuInsertTableTableWizard, &QAction::triggered, this, &frmMDI::showTableDialog);
    mnuInsertTableRow = makeAction(this, tr("&Row"), "mnuInsertTableRow");
    connect(mnuInsertTableRow, &QAction::triggered, this, &frmMDI::insertTableRow);
    mnuInsertTableColoumn = makeAction(this, tr("&Column"), "mnuInsertTableColoumn");
    connect(mnuInsertTableColoumn, &QAction::triggered, this, &frmMDI::insertTableColumn);
    mnuInsertFormDefinition = makeAction(this, tr("&Definition"), "mnuInsertFormDefinition");
    connect(mnuInsertFormDefinition, &QAction::triggered, this, &frmMDI::showFormDialog);
    mnuInsertFormObject = makeAction(this, tr("&Object"), "mnuInsertFormObject", QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(mnuInsertFormObject, &QAction::triggered, this, &frmMDI::showFormObjectsDialog);
    mnuInsertListListItem = makeAction(this, tr("List &Item"), "mnuInsertListListItem");
    connect(mnuInsertListListItem, &QAction::triggered, this, &frmMDI::insertListItem);
    mnuInsertListOrderedList = makeAction(this, tr("&Ordered List ..."), "mnuInsertListOrderedList", QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(mnuInsertListOrderedList, &QAction::triggered, this, [this] { showListsDialog(QStringLiteral("ordered")); });
    mnuInsertListUnorderedList = makeAction(this, tr("&Unordered List ..."), "mnuInsertListUnorderedList");
    connect(mnuInsertListUnorderedList, &QAction::triggered, this, [this] { showListsDialog(QStringLiteral("unordered")); });
    mnuInsertListDefinitionList = makeAction(this, tr("&Image List ..."), "mnuInsertListDefinitionList");
    connect(mnuInsertListDefinitionList, &QAction::triggered, this, [this] { showListsDialog(QStringLiteral("image")); });
    for (int level = 1; level <= 6; ++level) {
        QAction *a = makeAction(this, QStringLiteral("H&%1").arg(level), "mnuInsertHeading");
        a->setObjectName(QStringLiteral("mnuInsertHeadingH%1").arg(level));
        connect(a, &QAction::triggered, this, [this, level] { insertHeading(level); });
        mnuInsertHeading[size_t(level)] = a;
    }
    mnuInsertMarquee = makeAction(this, tr("Mar&quee ..."), "mnuInsertMarquee");
    connect(mnuInsertMarquee, &QAction::triggered, this, &frmMDI::showMarqueeDialog);
    mnuHorizontalLine = makeAction(this, tr("Horizont&al Line"), "mnuHorizontalLine", QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(mnuHorizontalLine, &QAction::triggered, this, &frmMDI::insertHorizontalLine);
    mnuInsertActiveXControl = makeAction(this, tr("Active&X Control ..."), "mnuInsertActiveXControl");
    connect(mnuInsertActiveXControl, &QAction::triggered, this, &frmMDI::showActiveXDialog);
    mnuInsertJavaApplet = makeAction(this, tr("&Java Applet ..."), "mnuInsertJavaApplet", QKeySequence(Qt::CTRL | Qt::Key_J));
    connect(mnuInsertJavaApplet, &QAction::triggered, this, &frmMDI::showJavaDialog);
    mnuInsertScript = makeAction(this, tr("Scri&pt ..."), "mnuInsertScript");
    connect(mnuInsertScript, &QAction::triggered, this, &frmMDI::showScriptDialog);
    mnuInsertLayoutControl = makeAction(this, tr("Layout &Control ..."), "mnuInsertLayoutControl");
    connect(mnuInsertLayoutControl, &QAction::triggered, this, &frmMDI::insertLayoutControl);
    mnuInsertHTMLTags = makeAction(this, tr("HTML Ta&gs ..."), "mnuInsertHTMLTags", QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(mnuInsertHTMLTags, &QAction::triggered, this, &frmMDI::showTagsDialog);
    mnuInsertSpecialCharacters = makeAction(this, tr("&Special Characters ..."), "mnuInsertSpecialCharacters");
    connect(mnuInsertSpecialCharacters, &QAction::triggered, this, &frmMDI::showCharactersDialog);
    mnuEmbeddedObject = makeAction(this, tr("Em&bed Object ..."), "mnuEmbeddedObject", QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(mnuEmbeddedObject, &QAction::triggered, this, &frmMDI::insertEmbedObject);
    mnuInsertImportTextFile = makeAction(this, tr("I&mport Text File ..."), "mnuInsertImportTextFile");
    connect(mnuInsertImportTextFile, &QAction::triggered, this, &frmMDI::importTextFile);

    // Set menu.
    mnuSetDocumentTitle = makeAction(this, tr("&Document Title ..."), "mnuSetDocumentTitle");
    connect(mnuSetDocumentTitle, &QAction::triggered, this, &frmMDI::showTitleDialog);
    mnuSetPageHTMLProperties = makeAction(this, tr("&Page Properties ..."), "mnuSetPageHTMLProperties");
    connect(mnuSetPageHTMLProperties, &QAction::triggered, this, &frmMDI::showBodyDialog);
    mnuSetFontColor = makeAction(this, tr("&Text Color ..."), "mnuSetFontColor");
    connect(mnuSetFontColor, &QAction::triggered, this, &frmMDI::setTextColor);
    mnuSetBackgrodSound = makeAction(this, tr("&Background Sound ..."), "mnuSetBackgrodSound");
    connect(mnuSetBackgrodSound, &QAction::triggered, this, &frmMDI::setBackgroundSound);
    mnuWindowAutoRefresh = makeAction(this, tr("Auto &Refresh"), "mnuWindowAutoRefresh");
    mnuWindowAutoRefresh->setCheckable(true);
    mnuWindowAutoRefresh->setChecked(true);
    connect(mnuWindowAutoRefresh, &QAction::triggered, this, &frmMDI::toggleAutoRefresh);
    mnuWindowAutoLineBreak = makeAction(this, tr("Auto &Line-break"), "mnuWindowAutoLineBreak");
    mnuWindowAutoLineBreak->setCheckable(true);
    connect(mnuWindowAutoLineBreak, &QAction::triggered, this, &frmMDI::toggleAutoLineBreak);
    mnuWindowAutoCodeColoring = makeAction(this, tr("&Color Syntax Highlighting"), "mnuWindowAutoCodeColoring");
    mnuWindowAutoCodeColoring->setCheckable(true);
    connect(mnuWindowAutoCodeColoring, &QAction::triggered, this, &frmMDI::toggleColorCoding);
    mnuSetOptions = makeAction(this, tr("&Options ..."), "mnuSetOptions");
    connect(mnuSetOptions, &QAction::triggered, this, &frmMDI::showOptionsDialog);
    mnuSetCheckPage = makeAction(this, tr("Chec&k Page"), "mnuSetCheckPage", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    connect(mnuSetCheckPage, &QAction::triggered, this, &frmMDI::checkPage);
    mnuSetCheckSite = makeAction(this, tr("Check &Site"), "mnuSetCheckSite");
    connect(mnuSetCheckSite, &QAction::triggered, this, &frmMDI::checkSite);
    mnuSetNextProblem = makeAction(this, tr("Ne&xt Problem"), "mnuSetNextProblem", QKeySequence(Qt::Key_F8));
    connect(mnuSetNextProblem, &QAction::triggered, this, [this] { goToProblem(1); });
    mnuSetPreviousProblem = makeAction(this, tr("Pre&vious Problem"), "mnuSetPreviousProblem",
                                       QKeySequence(Qt::SHIFT | Qt::Key_F8));
    connect(mnuSetPreviousProblem, &QAction::triggered, this, [this] { goToProblem(-1); });

    // Window menu.
    mnuWindowCascade = makeAction(this, tr("&Cascade"), "mnuWindowCascade");
    connect(mnuWindowCascade, &QAction::triggered, m_mdiArea, &QMdiArea::cascadeSubWindows);
    mnuWindowTileV = makeAction(this, tr("Tile &Vertically"), "mnuWindowTileV");
    connect(mnuWindowTileV, &QAction::triggered, this, [this] { tileVertically(); });
    mnuWindowTileH = makeAction(this, tr("Tile &Horizontally"), "mnuWindowTileH");
    connect(mnuWindowTileH, &QAction::triggered, this, [this] { tileHorizontally(); });
    mnuWindowArrangeIcons = makeAction(this, tr("Arrange &Icons"), "mnuWindowArrangeIcons");
    connect(mnuWindowArrangeIcons, &QAction::triggered, this, [this] { arrangeIcons(); });
    mnuWindowCloseAll = makeAction(this, tr("Close &All"), "mnuWindowCloseAll");
    mnuWindowCloseAll->setVisible(false);

    // Help menu.
    mnuHelpContents = makeAction(this, tr("&Contents ..."), "mnuHelpContents", QKeySequence(Qt::Key_F1));
    connect(mnuHelpContents, &QAction::triggered, this, &frmMDI::helpContents);
    mnuHelpFeedback = makeAction(this, tr("&Feedback ..."), "mnuHelpFeedback");
    mnuHelpFeedback->setVisible(false);
    mnuHelpAbout = makeAction(this, tr("About &Pagewhirl ..."), "mnuHelpAbout");
    connect(mnuHelpAbout, &QAction::triggered, this, &frmMDI::showAbout);
}

void frmMDI::createMenus()
{
    QMenuBar *bar = menuBar();

    mnuFile = bar->addMenu(tr("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFile->addAction(mnuFileNewSite);
    mnuFile->addAction(mnuFileOpenSite);
    mnuFile->addAction(mnuFileClose);
    mnuFile->addSeparator();
    mnuFile->addAction(mnuFileSavePage);
    mnuFile->addAction(mnuFileSavePageAs);
    mnuFile->addAction(mnuFileSaveSite);
    mnuFile->addAction(mnuFileSaveSiteAs);
    mnuFile->addAction(mnuFilePublish);
    connect(mnuFile, &QMenu::aboutToShow, this, &frmMDI::updatePublishAction);
    mnuFile->addSeparator();
    mnuFile->addAction(mnuFileNewPage);
    mnuFile->addAction(mnuFileNewFramedPage);
    mnuFile->addAction(mnuFileAddPage);
    mnuFile->addAction(mnuFileOpenPage);
    mnuFile->addAction(mnuFileClosePage);
    mnuFile->addSeparator();
    mnuFile->addAction(mnuFilePrintCode);
    mnuFile->addAction(mnuFilePrintViewer);
    mnuFile->addSeparator();
    for (QAction *a : recentFile)
        mnuFile->addAction(a);
    mnuFile->addSeparator();
    mnuFile->addAction(mnuFileExit);

    mnuEdit = bar->addMenu(tr("&Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuEdit->addAction(mnuEditUndo);
    mnuEdit->addAction(mnuEditRedo);
    mnuEdit->addSeparator();
    mnuEdit->addAction(mnuEditCut);
    mnuEdit->addAction(mnuEditCopy);
    mnuEdit->addAction(mnuEditPaste);
    mnuEdit->addSeparator();
    mnuEdit->addAction(mnuEditFind);
    mnuEdit->addAction(mnuEditFindNext);
    mnuEdit->addAction(mnuEditFindPrevious);
    mnuEdit->addAction(mnuEditColorCode);
    mnuEdit->addAction(mnuInsertComment);
    mnuEdit->addSeparator();
    mnuEdit->addAction(mnuEditGoToLine);
    mnuEdit->addAction(mnuEditMatchingTag);
    mnuEdit->addSeparator();
    mnuEdit->addAction(mnuEditSelectAll);

    mnuView = bar->addMenu(tr("&View"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuView->addAction(mnuViewHTMLViewer);
    mnuView->addSeparator();
    mnuView->addAction(mnuViewFormattingToolbar);
    mnuView->addAction(mnuViewHTMLToolbar);
    mnuView->addAction(mnuViewStatusBar);
    mnuView->addSeparator();
    mnuView->addAction(mnuViewLineNumbers);
    mnuView->addAction(mnuViewWordWrap);
    mnuView->addSeparator();
    mnuView->addAction(mnuViewRefresh);
    mnuView->addAction(mnuViewInBrowser);

    mnuInsert = bar->addMenu(tr("&Insert"));
    mnuInsert->setObjectName(QStringLiteral("mnuInsert"));
    mnuInsert->addAction(mnuInsertHypertextLink);
    mnuInsert->addSeparator();
    mnuInsertMultimediaObjects = mnuInsert->addMenu(tr("Multime&dia object"));
    mnuInsertMultimediaObjects->setObjectName(QStringLiteral("mnuInsertMultimediaObjects"));
    mnuInsertMultimediaObjects->addAction(mnuInsertMulitediaObjectsImage);
    mnuInsertMultimediaObjects->addAction(mnuInsertMulitediaObjectsAudio);
    mnuInsertMultimediaObjects->addAction(mnuInsertMulitediaObjectsVideo);
    mnuInsertMultimediaObjects->addAction(mnuInsertMulitediaObjectsShockwave);
    mnuInsertTable = mnuInsert->addMenu(tr("&Table"));
    mnuInsertTable->setObjectName(QStringLiteral("mnuInsertTable"));
    mnuInsertTable->addAction(mnuInsertTableTableWizard);
    mnuInsertTable->addAction(mnuInsertTableRow);
    mnuInsertTable->addAction(mnuInsertTableColoumn);
    mnuInsertForm = mnuInsert->addMenu(tr("&Form"));
    mnuInsertForm->setObjectName(QStringLiteral("mnuInsertForm"));
    mnuInsertForm->addAction(mnuInsertFormDefinition);
    mnuInsertForm->addAction(mnuInsertFormObject);
    mnuInsertList = mnuInsert->addMenu(tr("&List"));
    mnuInsertList->setObjectName(QStringLiteral("mnuInsertList"));
    mnuInsertList->addAction(mnuInsertListListItem);
    mnuInsertList->addAction(mnuInsertListOrderedList);
    mnuInsertList->addAction(mnuInsertListUnorderedList);
    mnuInsertList->addAction(mnuInsertListDefinitionList);
    mnuInsertHeader = mnuInsert->addMenu(tr("&Header"));
    mnuInsertHeader->setObjectName(QStringLiteral("mnuInsertHeader"));
    for (int level = 1; level <= 6; ++level)
        mnuInsertHeader->addAction(mnuInsertHeading[size_t(level)]);
    mnuInsert->addAction(mnuInsertMarquee);
    mnuInsert->addAction(mnuHorizontalLine);
    mnuInsertSep2 = mnuInsert->addSeparator();
    mnuInsertSep2->setObjectName(QStringLiteral("mnuInsertSep2"));
    mnuInsert->addAction(mnuInsertActiveXControl);
    mnuInsert->addAction(mnuInsertJavaApplet);
    mnuInsert->addAction(mnuInsertScript);
    mnuInsert->addAction(mnuInsertLayoutControl);
    mnuInsert->addSeparator();
    mnuInsert->addAction(mnuInsertHTMLTags);
    mnuInsert->addAction(mnuInsertSpecialCharacters);
    mnuInsert->addAction(mnuEmbeddedObject);
    mnuInsert->addAction(mnuInsertImportTextFile);

    mnuSet = bar->addMenu(tr("&Set"));
    mnuSet->setObjectName(QStringLiteral("mnuSet"));
    mnuSet->addAction(mnuSetDocumentTitle);
    mnuSet->addAction(mnuSetPageHTMLProperties);
    mnuSet->addAction(mnuSetFontColor);
    mnuSet->addAction(mnuSetBackgrodSound);
    mnuSet->addSeparator();
    mnuSet->addAction(mnuWindowAutoRefresh);
    mnuSet->addAction(mnuWindowAutoLineBreak);
    mnuSet->addAction(mnuWindowAutoCodeColoring);
    mnuSet->addSeparator();
    mnuSet->addAction(mnuSetOptions);
    mnuSet->addSeparator();
    mnuSet->addAction(mnuSetCheckPage);
    mnuSet->addAction(mnuSetCheckSite);
    mnuSet->addAction(mnuSetNextProblem);
    mnuSet->addAction(mnuSetPreviousProblem);

    mnuWindow = bar->addMenu(tr("&Window"));
    mnuWindow->setObjectName(QStringLiteral("mnuWindow"));
    connect(mnuWindow, &QMenu::aboutToShow, this, &frmMDI::updateWindowMenu);
    updateWindowMenu();

    mnuHelp = bar->addMenu(tr("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelp->addAction(mnuHelpContents);
    mnuHelp->addAction(mnuHelpFeedback);
    mnuHelp->addSeparator();
    mnuHelp->addAction(mnuHelpAbout);
}

void frmMDI::updateWindowMenu()
{
    // The list entries go first: clear() deletes the actions the menu owns,
    // which would leave the list pointing at freed entries.
    qDeleteAll(m_windowListActions);
    m_windowListActions.clear();
    mnuWindow->clear();
    mnuWindow->addAction(mnuWindowCascade);
    mnuWindow->addAction(mnuWindowTileV);
    mnuWindow->addAction(mnuWindowTileH);
    mnuWindow->addAction(mnuWindowArrangeIcons);
    mnuWindowFirstSeparator = mnuWindow->addSeparator();
    mnuWindowFirstSeparator->setObjectName(QStringLiteral("mnuWindowFirstSeparator"));
    mnuWindowFirstSeparator->setVisible(false);
    mnuWindow->addAction(mnuWindowCloseAll);
    const QList<QMdiSubWindow *> windows = m_mdiArea->subWindowList();
    int n = 0;
    for (QMdiSubWindow *sub : windows) {
        if (!sub->isVisible())
            continue;
        if (n == 0)
            mnuWindow->addSeparator();
        ++n;
        const QString title = shownCaption(sub->windowTitle());
        const QString caption = n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(title)
                                       : QStringLiteral("%1 %2").arg(n).arg(title);
        QAction *a = mnuWindow->addAction(caption);
        a->setCheckable(true);
        a->setChecked(sub == m_mdiArea->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, sub] { m_mdiArea->setActiveSubWindow(sub); });
        m_windowListActions << a;
    }
}

QAction *frmMDI::addButton(QToolBar *bar, QList<QAction *> &list, const QString &tip,
                           const QString &iconName, void (frmMDI::*handler)())
{
    QAction *a = bar->addAction(tip);
    a->setToolTip(tip);
    a->setObjectName(QStringLiteral("%1_%2").arg(bar == SSPanel2 ? QStringLiteral("Toolbar1")
                                                                  : QStringLiteral("Toolbar2"))
                         .arg(list.size() + 1));
    // Our own pictures throughout, so the set is consistent on any desktop.
    a->setIcon(picture(iconName));
    if (handler) {
        connect(a, &QAction::triggered, this, [this, handler] {
            (this->*handler)();
            focusCodeView();
        });
    }
    list << a;
    return a;
}

void frmMDI::addSeparator(QToolBar *bar, QList<QAction *> &list)
{
    list << bar->addSeparator();
}

void frmMDI::createToolBars()
{
    // The panels are shown and hidden through the View menu alone, whose
    // check marks and flags must not be bypassed by the toolbar area's own
    // pop-up menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
    SSPanel2 = addToolBar(QStringLiteral("Formatting Toolbar"));
    SSPanel2->setObjectName(QStringLiteral("SSPanel2"));
    SSPanel2->setMovable(false);
    SSPanel2->setIconSize(QSize(24, 24));
    SSPanel2->setToolButtonStyle(Qt::ToolButtonIconOnly);
    QList<QAction *> &t1 = m_toolbar1;
    addButton(SSPanel2, t1, QStringLiteral("New Page"), QStringLiteral("new-page"), &frmMDI::newPage);
    addButton(SSPanel2, t1, QStringLiteral("Add Page"), QStringLiteral("add-page"), &frmMDI::addPage);
    addButton(SSPanel2, t1, QStringLiteral("Save Page"), QStringLiteral("save-page"), &frmMDI::savePage);
    addSeparator(SSPanel2, t1);
    addButton(SSPanel2, t1, QStringLiteral("Bold"), QStringLiteral("bold"), nullptr);
    addButton(SSPanel2, t1, QStringLiteral("Italic"), QStringLiteral("italic"), nullptr);
    addButton(SSPanel2, t1, QStringLiteral("Underline"), QStringLiteral("underline"), nullptr);
    addSeparator(SSPanel2, t1);
    addButton(SSPanel2, t1, QStringLiteral("Cut"), QStringLiteral("cut"), &frmMDI::cutText);
    addButton(SSPanel2, t1, QStringLiteral("Copy"), QStringLiteral("copy"), &frmMDI::copyText);
    addButton(SSPanel2, t1, QStringLiteral("Paste"), QStringLiteral("paste"), &frmMDI::pasteText);
    addSeparator(SSPanel2, t1);
    addButton(SSPanel2, t1, QStringLiteral("Align Left"), QStringLiteral("align-left"), nullptr);
    addButton(SSPanel2, t1, QStringLiteral("Align Center"), QStringLiteral("align-center"), nullptr);
    addButton(SSPanel2, t1, QStringLiteral("Align Right"), QStringLiteral("align-right"), nullptr);
    addSeparator(SSPanel2, t1);
    addButton(SSPanel2, t1, QStringLiteral("Align Top"), QStringLiteral("align-top"), nullptr);
    addButton(SSPanel2, t1, QStringLiteral("Align Middle"), QStringLiteral("align-middle"), nullptr);
    addButton(SSPanel2, t1, QStringLiteral("Align Bottom"), QStringLiteral("align-bottom"), nullptr);
    addSeparator(SSPanel2, t1);
    addButton(SSPanel2, t1, QStringLiteral("Undo"), QStringLiteral("undo"), &frmMDI::undo);
    addButton(SSPanel2, t1, QStringLiteral("Redo"), QStringLiteral("redo"), &frmMDI::redo);
    addSeparator(SSPanel2, t1);
    addButton(SSPanel2, t1, QStringLiteral("Refresh Viewer"), QStringLiteral("refresh"), &frmMDI::refreshViewer);
    addButton(SSPanel2, t1, QStringLiteral("Insert Line Break"), QStringLiteral("line-break"), nullptr);
    // The formatting buttons share one handler that knows them by index.
    for (int index : {5, 6, 7, 13, 14, 15, 17, 18, 19, 25}) {
        QAction *a = toolbar1Button(index);
        connect(a, &QAction::triggered, this, [this, index] {
            formatCommand(index);
            focusCodeView();
        });
    }

    // The hidden scratch buffer the colouring works in.
    m_scratchBuffer = new RichTextBox(this);
    m_scratchBuffer->setObjectName(QStringLiteral("Text1"));
    m_scratchBuffer->hide();

    addToolBarBreak();
    SSPanel3 = addToolBar(QStringLiteral("HTML Toolbar"));
    SSPanel3->setObjectName(QStringLiteral("SSPanel3"));
    SSPanel3->setMovable(false);
    SSPanel3->setIconSize(QSize(24, 24));
    SSPanel3->setToolButtonStyle(Qt::ToolButtonIconOnly);
    QList<QAction *> &t2 = m_toolbar2;
    addButton(SSPanel3, t2, QStringLiteral("New Framed Page"), QStringLiteral("framed-page"), &frmMDI::showFramesDialog);
    addSeparator(SSPanel3, t2);
    addButton(SSPanel3, t2, QStringLiteral("Hypertext Link (Anchor)"), QStringLiteral("link"), &frmMDI::showLinkDialog);
    addSeparator(SSPanel3, t2);
    addButton(SSPanel3, t2, QStringLiteral("Image"), QStringLiteral("image"), &frmMDI::showImageDialog);
    addButton(SSPanel3, t2, QStringLiteral("Audio"), QStringLiteral("audio"), &frmMDI::insertAudio);
    addSeparator(SSPanel3, t2);
    addButton(SSPanel3, t2, QStringLiteral("Table"), QStringLiteral("table"), &frmMDI::showTableDialog);
    addButton(SSPanel3, t2, QStringLiteral("Row"), QStringLiteral("table-row"), &frmMDI::insertTableRow);
    addButton(SSPanel3, t2, QStringLiteral("Column"), QStringLiteral("table-column"), &frmMDI::insertTableColumn);
    addSeparator(SSPanel3, t2);
    addButton(SSPanel3, t2, QStringLiteral("Form Definition"), QStringLiteral("form"), &frmMDI::showFormDialog);
    addButton(SSPanel3, t2, QStringLiteral("Form Object"), QStringLiteral("form-object"), &frmMDI::showFormObjectsDialog);
    addSeparator(SSPanel3, t2);
    addButton(SSPanel3, t2, QStringLiteral("Ordered List"), QStringLiteral("list-ordered"), nullptr);
    addButton(SSPanel3, t2, QStringLiteral("Unordered List"), QStringLiteral("list-unordered"), nullptr);
    addSeparator(SSPanel3, t2);
    addButton(SSPanel3, t2, QStringLiteral("Horizontal Line"), QStringLiteral("horizontal-line"), &frmMDI::insertHorizontalLine);
    for (int index : {15, 16}) {
        QAction *a = toolbar2Button(index);
        const QString type = index == 15 ? QStringLiteral("ordered") : QStringLiteral("unordered");
        connect(a, &QAction::triggered, this, [this, type] {
            showListsDialog(type);
            focusCodeView();
        });
    }

    auto *spacer = new QWidget(SSPanel3);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    SSPanel3->addWidget(spacer);
    cmbTextFormat = new ChoiceList(SSPanel3);
    cmbTextFormat->setObjectName(QStringLiteral("cmbTextFormat"));
    cmbTextFormat->setPlaceholderText(QStringLiteral("Text Format"));
    cmbTextFormat->setMinimumContentsLength(12);
    cmbFontSize = new ChoiceList(SSPanel3);
    cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
    cmbFontSize->setPlaceholderText(QStringLiteral("Font Size"));
    cmbFontSize->setMinimumContentsLength(8);
    cmbHeadings = new ChoiceList(SSPanel3);
    cmbHeadings->setObjectName(QStringLiteral("cmbHeadings"));
    cmbHeadings->setPlaceholderText(QStringLiteral("Headings"));
    cmbHeadings->setMinimumContentsLength(9);
    // The lists' own texts read as text, not as a greyed-out hint.
    for (QComboBox *box : {cmbTextFormat, cmbFontSize, cmbHeadings}) {
        box->setAccessibleName(box->placeholderText());
        QPalette pal = box->palette();
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            pal.setColor(group, QPalette::PlaceholderText, pal.color(group, QPalette::ButtonText));
        box->setPalette(pal);
    }
    SSPanel3->addWidget(cmbTextFormat);
    SSPanel3->addWidget(cmbFontSize);
    SSPanel3->addWidget(cmbHeadings);
    connect(cmbHeadings, &QComboBox::activated, this, &frmMDI::headingChosen);
    connect(cmbFontSize, &QComboBox::activated, this, &frmMDI::fontSizeChosen);
    connect(cmbTextFormat, &QComboBox::activated, this, &frmMDI::textFormatChosen);
}

void frmMDI::createStatusBar()
{
    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    const QStringList texts = {QStringLiteral("Pagewhirl"), QStringLiteral("Color Syntax Highlighting"),
                               QString(), QStringLiteral("CAPS"), QStringLiteral("NUM"),
                               QStringLiteral("SCRL")};
    for (int i = 0; i < texts.size(); ++i) {
        auto *label = new QLabel(texts.at(i), StatusBar1);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setContentsMargins(4, 0, 4, 0);
        statusPanels[size_t(i)] = label;
        if (i == 0)
            StatusBar1->addWidget(label, 1);
        else
            StatusBar1->addPermanentWidget(label);
    }
    caretPanel = new QLabel(StatusBar1);
    caretPanel->setObjectName(QStringLiteral("CaretPosition"));
    caretPanel->setFrameShape(QFrame::Panel);
    caretPanel->setFrameShadow(QFrame::Sunken);
    caretPanel->setContentsMargins(4, 0, 4, 0);
    // The first permanent panel, after the message panel.
    StatusBar1->insertPermanentWidget(1, caretPanel);
    m_clock = new QTimer(this);
    connect(m_clock, &QTimer::timeout, this, &frmMDI::updateStatusKeys);
    connect(&KeyLocks::instance(), &KeyLocks::changed, this, &frmMDI::updateStatusKeys);
    m_clock->start(1000);
    updateStatusKeys();
}

void frmMDI::updateStatusKeys()
{
    statusPanels[2]->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
    KeyLocks &locks = KeyLocks::instance();
    locks.poll();
    const KeyLocks::State keys = locks.state();
    statusPanels[3]->setEnabled(keys.caps);
    statusPanels[4]->setEnabled(keys.num);
    statusPanels[5]->setEnabled(keys.scroll);
}

void frmMDI::fillFormatLists()
{
    cmbHeadings->clear();
    for (int i = 1; i <= 6; ++i)
        cmbHeadings->addItem(QStringLiteral("Heading %1").arg(i));
    cmbFontSize->clear();
    for (int i = 7; i >= -7; --i)
        cmbFontSize->addItem(QStringLiteral("Size %1").arg(i));
    cmbTextFormat->clear();
    cmbTextFormat->addItems({QStringLiteral("Big"), QStringLiteral("Small"), QStringLiteral("Strikethrough"),
                             QStringLiteral("Superscript"), QStringLiteral("Subscript"),
                             QStringLiteral("Citation"), QStringLiteral("Code"), QStringLiteral("Definition"),
                             QStringLiteral("Emphasized"), QStringLiteral("Keyboard"), QStringLiteral("Sample"),
                             QStringLiteral("Strong"), QStringLiteral("Variable"), QStringLiteral("Address"),
                             QStringLiteral("Blink")});
    for (QComboBox *box : {cmbHeadings, cmbFontSize, cmbTextFormat})
        box->setCurrentIndex(-1);
}

void frmMDI::initApplication(const QStringList &files)
{
    Program &p = program();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
    }
    p.appDir = applicationDirectory();
    QDir::setCurrent(p.appDir);
    p.sitesDir = p.appDir + QStringLiteral("/WebSites/");
    p.htmlDir = p.appDir + QStringLiteral("/HTML/");
    p.privateDir = p.appDir + QStringLiteral("/Private/");
    p.previewFile = p.appDir + QStringLiteral("/PWtmp.html");
    p.systemDir = getSystemDir() + QLatin1Char('/');
    makeDirectory(p.sitesDir);
    makeDirectory(p.htmlDir);
    makeDirectory(p.privateDir);
    // An installed program's manual is copied into a per-user application
    // directory, where the help command looks for it.
    const QString manual = p.appDir + QStringLiteral("/Pagewhirl.hlp");
    if (const QString shared = installedDataDirectory(); !shared.isEmpty())
        copyFileReplacing(shared + QStringLiteral("/Pagewhirl.hlp"), manual);

    p.experienceLevel = QStringLiteral("Expert");
    p.codeCase = QStringLiteral("Upper");
    p.tagsColor = 0xFF;
    p.attributesColor = 0xFF0000;
    p.valuesColor = 0x8000;
    p.commentsColor = 0x808040;
    p.codeFontName = QStringLiteral("MS Sans Serif");
    p.codeFontSize = 8;
    p.webBrowser = QStringLiteral("Netscape");
    p.copyToPrivate = true;
    p.colorCoding = true;
    readSettings();

    p.autoRefresh = true;
    p.autoLineBreak = false;
    initHTMLArray();
    fillFormatLists();
    p.siteCount = 0;
    // The maker's welcome page in the new-page template can be changed in
    // the settings store; it is read, never written.
    p.welcomeUrl = SettingsStore::getSetting(QStringLiteral("Options"), QStringLiteral("Welcome Page URL"),
                                             p.welcomeUrl);
    p.pageTemplate = buildPageTemplate(p.welcomeUrl, p.markupStyle);
    statusPanels[1]->setEnabled(p.colorCoding);
    mnuWindowAutoCodeColoring->setChecked(p.colorCoding);
    mnuViewLineNumbers->setChecked(p.lineNumbers);
    mnuViewWordWrap->setChecked(p.wordWrap);

    p.useWebBrowser = webBrowserInstalled(p.systemDir);
    if (p.useWebBrowser) {
        m_htmlViewer = new frmHTML(nullptr, p.deferViewerEngine);
        m_viewerSub = m_mdiArea->addSubWindow(m_htmlViewer);
    } else {
        m_websterViewer = new frmHTMLWebster;
        m_viewerSub = m_mdiArea->addSubWindow(m_websterViewer);
    }
    m_viewerSub->setObjectName(QStringLiteral("viewerSubWindow"));
    m_viewerSub->setWindowIcon(picture(QStringLiteral("refresh")));
    m_viewerSub->resize(480, 560);
    // NOTE: closing the viewer only hides it: the one viewer of the run is
    // shown again with the next site window and every preview goes to it.
    m_viewerSub->setAttribute(Qt::WA_DeleteOnClose, false);
    m_viewerSub->show();

    if (!files.isEmpty()) {
        openCommandLineFiles(files);
        return;
    }
    frmSite *s = createSiteWindow();
    s->Text1->setSelStart(newPageCaret(program().pageTemplate));
}

frmSite *frmMDI::createSiteWindow()
{
    auto *s = new frmSite(this);
    m_editStates->watch(s);
    s->load();
    m_journal->watch(s);
    m_pageWatcher->watch(s);
    QMdiSubWindow *sub = m_mdiArea->addSubWindow(s);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(picture(QStringLiteral("pagewhirl")));
    // NOTE: the child window's own menu closes it on Ctrl+W, which here is
    // Close Page's key; two owners of a key would leave it doing nothing.
    if (QMenu *menu = sub->systemMenu()) {
        for (QAction *a : menu->actions()) {
            QList<QKeySequence> keys = a->shortcuts();
            if (keys.removeAll(QKeySequence(Qt::CTRL | Qt::Key_W)) > 0)
                a->setShortcuts(keys);
        }
    }
    sub->resize(s->size());
    connect(s, &QWidget::windowTitleChanged, sub, &QWidget::setWindowTitle);
    connect(s, &frmSite::note, this, [this](const QString &text) { StatusBar1->showMessage(text, 15000); });
    sub->show();
    // Once the program is up, a new site window stands beside the viewer
    // as the first one does, not over it.
    if (isVisible())
        sub->setGeometry(siteWindowPlace(m_mdiArea->viewport()->rect(), m_viewerSub && m_viewerSub->isVisible()));
    m_mdiArea->setActiveSubWindow(sub);
    return s;
}

void frmMDI::offerRecovery()
{
    ::offerRecovery(*m_journal, this, *this, siteWindows());
}

QList<frmSite *> frmMDI::siteWindows() const
{
    QList<frmSite *> out;
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList())
        if (auto *s = qobject_cast<frmSite *>(sub->widget()))
            out << s;
    return out;
}

QWidget *frmMDI::viewerWindow() const
{
    return program().useWebBrowser ? static_cast<QWidget *>(m_htmlViewer)
                                   : static_cast<QWidget *>(m_websterViewer);
}

QMdiSubWindow *frmMDI::viewerSubWindow() const
{
    return m_viewerSub;
}

void frmMDI::updatePreview()
{
    const QString file = program().previewFile;
    if (program().useWebBrowser) {
        if (m_htmlViewer)
            m_htmlViewer->updateHTMLControl(file);
    } else if (m_websterViewer) {
        m_websterViewer->updateHTMLControl(file);
    }
}

void frmMDI::showViewer()
{
    if (m_viewerSub)
        m_viewerSub->show();
}

void frmMDI::hideViewer()
{
    if (m_viewerSub)
        m_viewerSub->hide();
}

void frmMDI::enableSiteCommands()
{
    showViewer();
    for (QAction *a : {mnuFileClose, mnuFileSavePage, mnuFileSavePageAs, mnuFileSaveSite, mnuFileSaveSiteAs,
                       mnuFileAddPage, mnuFileNewFramedPage, mnuFileNewPage, mnuFilePrintCode,
                       mnuFilePrintViewer, mnuViewRefresh, mnuViewHTMLViewer, mnuFileClosePage, mnuViewInBrowser})
        a->setEnabled(true);
    for (QMenu *m : {mnuEdit, mnuInsert, mnuSet, mnuWindow})
        m->menuAction()->setVisible(true);
    for (QAction *a : m_toolbar1)
        a->setEnabled(true);
    for (QAction *a : m_toolbar2)
        a->setEnabled(true);
    applyExperienceLevel();
    for (QComboBox *box : {cmbTextFormat, cmbFontSize, cmbHeadings})
        box->setEnabled(true);
    setReferenceListsEnabled(true);
    m_editStates->update();
}

void frmMDI::closeLastSite()
{
    hideViewer();
    for (QAction *a : {mnuFileClose, mnuFileSavePage, mnuFileSavePageAs, mnuFileSaveSite, mnuFileSaveSiteAs,
                       mnuFileAddPage, mnuFileNewFramedPage, mnuFileNewPage, mnuFilePrintCode,
                       mnuFilePrintViewer, mnuViewRefresh, mnuViewHTMLViewer, mnuFileClosePage, mnuViewInBrowser})
        a->setEnabled(false);
    for (QMenu *m : {mnuEdit, mnuInsert, mnuSet, mnuWindow})
        m->menuAction()->setVisible(false);
    for (QAction *a : m_toolbar1)
        a->setEnabled(false);
    for (QAction *a : m_toolbar2)
        a->setEnabled(false);
    for (QComboBox *box : {cmbTextFormat, cmbFontSize, cmbHeadings})
        box->setEnabled(false);
    setReferenceListsEnabled(false);
    m_editStates->update();
    updatePublishAction();
}

void frmMDI::publishSite()
{
    updatePublishAction();
    if (mnuFilePublish->isEnabled())
        m_publishPanel->publishSite(site());
}

void frmMDI::updatePublishAction()
{
    frmSite *s = site();
    mnuFilePublish->setEnabled(s && !s->site.siteName.isEmpty());
}

void frmMDI::applyExperienceLevel()
{
    frmOptions::applyExperienceLevel(this);
}

QLabel *frmMDI::modifiedPanel() const
{
    return m_editStates->modifiedPanel();
}

void frmMDI::setColorCodingShown(bool on)
{
    statusPanels[1]->setEnabled(on);
    mnuWindowAutoCodeColoring->setChecked(on);
}

namespace {

// The one tag reference and the one special characters dialog, owned by the
// main window and loaded on first use, shown or not.
template <class Dialog>
Dialog *referenceDialog(frmMDI *owner)
{
    auto *dialog = owner->findChild<Dialog *>(QString(), Qt::FindDirectChildrenOnly);
    return dialog ? dialog : new Dialog(owner);
}

} // namespace

void frmMDI::setReferenceListsEnabled(bool enabled)
{
    frmTags *tags = referenceDialog<frmTags>(this);
    tags->tagsList->setEnabled(enabled);
    tags->attributesList->setEnabled(enabled);
    referenceDialog<frmCharacters>(this)->Grid1->setEnabled(enabled);
}

void frmMDI::popupInsertMenu(const QPoint &globalPos)
{
    mnuInsert->popup(globalPos);
}

void frmMDI::popupEditMenu(const QPoint &globalPos)
{
    mnuEdit->popup(globalPos);
}

void frmMDI::siteLoaded(frmSite *, bool first)
{
    if (first)
        enableSiteCommands();
}

void frmMDI::siteUnloaded(frmSite *, bool last)
{
    if (last)
        closeLastSite();
}

void frmMDI::refreshPreview()
{
    updatePreview();
}

void frmMDI::recentSitesChanged()
{
    loadRecentSites();
}

QString frmMDI::caption() const
{
    return windowTitle();
}

void frmMDI::focusCodeView()
{
    if (frmSite *s = site())
        s->Text1->setFocus();
}

void frmMDI::tileVertically()
{
    // Side by side: each visible child window gets a full-height column.
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList())
        if (sub->isVisible() && !sub->isMinimized())
            windows << sub;
    if (windows.isEmpty())
        return;
    const QRect area = m_mdiArea->viewport()->rect();
    const int w = area.width() / int(windows.size());
    int x = 0;
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow *sub = windows.at(i);
        sub->showNormal();
        const int width = i == windows.size() - 1 ? area.width() - x : w;
        sub->setGeometry(x, 0, width, area.height());
        x += width;
    }
}

void frmMDI::tileHorizontally()
{
    // One above the other: each visible child window gets a full-width row.
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList())
        if (sub->isVisible() && !sub->isMinimized())
            windows << sub;
    if (windows.isEmpty())
        return;
    const QRect area = m_mdiArea->viewport()->rect();
    const int h = area.height() / int(windows.size());
    int y = 0;
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow *sub = windows.at(i);
        sub->showNormal();
        const int height = i == windows.size() - 1 ? area.height() - y : h;
        sub->setGeometry(0, y, area.width(), height);
        y += height;
    }
}

void frmMDI::arrangeIcons()
{
    // Minimised child windows lined up along the bottom edge.
    const QRect area = m_mdiArea->viewport()->rect();
    int x = 0;
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList()) {
        if (!sub->isMinimized() || !sub->isVisible())
            continue;
        const QSize s = sub->size();
        sub->move(x, area.height() - s.height());
        x += s.width();
    }
}

void frmMDI::closeEvent(QCloseEvent *e)
{
    // Every site window is asked first; a Cancel anywhere keeps them all.
    const QList<frmSite *> sites = siteWindows();
    for (frmSite *s : sites) {
        if (!s->queryUnload()) {
            e->ignore();
            return;
        }
    }
    for (frmSite *s : sites)
        s->closeAlreadyAsked = true;
    m_mdiArea->closeAllSubWindows();
    removeEmptyDirectory(program().privateDir);
    e->accept();
}

// ---- File menu ----

void frmMDI::newSite()
{
    frmSite *s = createSiteWindow();
    s->Text1->setSelStart(newPageCaret(program().pageTemplate));
}

namespace {

// Reads a site file into a new window and puts it on the recent list under
// the path it was opened from.
bool openSiteFile(frmMDI *mdi, const QString &path)
{
    Program &p = program();
    p.siteLoading = true;
    p.workingSite.reset();
    const frmSite *s = readSiteFile(*mdi, path);
    if (s) {
        addRecentSite(s->site.siteFile);
        mdi->loadRecentSites();
    }
    p.siteLoading = false;
    return s != nullptr;
}

} // namespace

void frmMDI::openSite()
{
    CommonDialog &d = commonDialog();
    d.cancelError = true;
    d.fileName.clear();
    d.initDir = program().sitesDir;
    d.filter = QStringLiteral("Sites (*.site; *.sit)|*.site;*.sit");
    d.flags = kOpenFlags;
    d.dialogTitle = QStringLiteral("Open a Site ...");
    if (!d.showOpen())
        return;
    openSiteFile(this, d.fileName);
}

void frmMDI::openCommandLineFiles(const QStringList &files)
{
    frmSite *pages = nullptr;
    for (const QString &path : files) {
        if (isSiteFile(path)) {
            openSiteFile(this, path);
            continue;
        }
        // Pages named together are the pages of one untitled site.
        if (!pages)
            pages = createSiteWindow();
        pages->openPage(path);
    }
    // A site that cannot be opened still leaves the program with a site to
    // work on, as a start without a command line does.
    if (program().siteCount == 0)
        newSite();
}

void frmMDI::openFileFromOutside(const QString &path)
{
    if (isSiteFile(path)) {
        openSiteFile(this, path);
        return;
    }
    // Into the active site while it is untitled, else into a new one: a
    // page from outside does not join a saved site's list unasked.
    frmSite *s = site();
    openPageFile(path, s && s->site.siteName.isEmpty() ? s : nullptr);
}

void frmMDI::closeActiveChild()
{
    if (QMdiSubWindow *sub = m_mdiArea->activeSubWindow())
        sub->close();
}

void frmMDI::savePage()
{
    if (frmSite *s = site())
        s->savePage();
}

void frmMDI::saveAsPage()
{
    if (frmSite *s = site())
        s->saveAsPage();
}

void frmMDI::saveSite()
{
    if (frmSite *s = site())
        s->saveSite();
}

void frmMDI::saveAsSite()
{
    if (frmSite *s = site())
        s->saveAsSite();
}

void frmMDI::newPage()
{
    if (frmSite *s = site())
        s->newPage();
}

void frmMDI::showFramesDialog()
{
    frmFrames dialog(this);
    showDialog(&dialog, true);
}

void frmMDI::addPage()
{
    if (frmSite *s = site())
        s->addPage();
}

void frmMDI::openPage()
{
    if (!showOpenFile(QStringLiteral("Open an HTML Page ..."),
                      QStringLiteral("HTML Files (*.html; *.htm)|*.html;*.htm|All Files (*.*)|*.*")))
        return;
    openPageFile(commonDialog().fileName, site());
}

void frmMDI::openPageFile(const QString &path, frmSite *into)
{
    if (!into)
        into = createSiteWindow();
    into->openPage(path);
}

void frmMDI::closePage()
{
    if (frmSite *s = site())
        s->closePage(s->currentPage);
}

void frmMDI::viewInBrowser()
{
    if (frmSite *s = site())
        s->viewInBrowser();
}

void frmMDI::printCode()
{
    frmSite *s = site();
    if (!s)
        return;
    QPrinter printer;
    CommonDialog &cd = commonDialog();
    cd.cancelError = true;
    if (!cd.showPrintPreview(printer, [s](QPrinter *p) { s->Text1->printTo(p); }))
        return;
    if (printer.printerState() == QPrinter::Error)
        messageBox(tr("The HTML code could not be printed."), MsgButtons::OK, MsgIcon::Exclamation);
}

void frmMDI::loadRecentSites()
{
    showRecentSites(recentFile);
}

void frmMDI::openRecentSite(int index)
{
    Program &p = program();
    p.siteLoading = true;
    if (!recentSite(1).isEmpty()) {
        const QString path = recentSite(index + 1);
        // A file that is gone or cannot be read is passed over in silence.
        if (siteFileReadable(path)) {
            p.workingSite.reset();
            readSiteFile(*this, path);
        }
    }
    p.siteLoading = false;
}

// ---- Edit menu ----

void frmMDI::undo()
{
    if (frmSite *s = site())
        s->Undo();
}

void frmMDI::redo()
{
    if (frmSite *s = site())
        s->Redo();
}

void frmMDI::cutText()
{
    ::cutText();
}

void frmMDI::copyText()
{
    ::copyText();
}

void frmMDI::pasteText()
{
    ::pasteText();
}

void frmMDI::pasteMenu()
{
    // The menu entry pastes as the toolbar button does, one undo step, so
    // that Ctrl+V works in the code view.
    ::pasteText();
}

void frmMDI::showFindDialog()
{
    frmFind dialog(m_search.get(), this);
    connect(&dialog, &frmFind::foundAll, m_searchResults, &frmSearchResults::showHits);
    showDialog(&dialog, true);
}

void frmMDI::findNextCommand()
{
    repeatSearch(false);
}

void frmMDI::findPreviousCommand()
{
    repeatSearch(true);
}

void frmMDI::repeatSearch(bool backwards)
{
    if (!site())
        return;
    if (!m_search->hasRequest()) {
        showFindDialog();
        return;
    }
    const FindOutcome outcome = m_search->findNext(backwards, true);
    if (!outcome.found)
        StatusBar1->showMessage(tr("\"%1\" was not found.").arg(m_search->request().options.text), 5000);
    else if (outcome.wrapped)
        StatusBar1->showMessage(backwards ? tr("Passed the start, went on from the end.")
                                          : tr("Passed the end, went on from the start."),
                                5000);
}

void frmMDI::colorCodeCommand()
{
    if (!program().colorCoding)
        return;
    if (frmSite *s = site())
        s->colorCode(0, s->Text1->textLength());
}

void frmMDI::commentOutRegion()
{
    ::commentOutRegion();
}

void frmMDI::selectAllText()
{
    ::selectAllText();
}

void frmMDI::goToLineCommand()
{
    if (frmSite *s = site())
        frmGoToLine::run(s->Text1, this);
}

void frmMDI::goToMatchingTagCommand()
{
    if (frmSite *s = site())
        s->highlights()->goToMatchingTag();
}

void frmMDI::updateCaretPanel()
{
    frmSite *s = site();
    caretPanel->setText(s ? caretPositionText(s->Text1->codeText(), s->Text1->selStart(), s->Text1->selLength())
                          : QString());
}

// ---- View menu ----

void frmMDI::toggleLineNumbers()
{
    program().lineNumbers = mnuViewLineNumbers->isChecked();
    SettingsStore::saveSetting(QStringLiteral("Options"), QStringLiteral("Line Numbers"), flagText(program().lineNumbers));
    for (frmSite *s : siteWindows())
        s->applyCodeViewOptions();
}

void frmMDI::toggleWordWrap()
{
    program().wordWrap = mnuViewWordWrap->isChecked();
    SettingsStore::saveSetting(QStringLiteral("Options"), QStringLiteral("Word Wrap"), flagText(program().wordWrap));
    for (frmSite *s : siteWindows())
        s->applyCodeViewOptions();
}

void frmMDI::toggleViewer()
{
    if (viewerHidden) {
        showViewer();
        mnuViewHTMLViewer->setChecked(true);
        viewerHidden = false;
    } else {
        hideViewer();
        mnuViewHTMLViewer->setChecked(false);
        viewerHidden = true;
    }
}

void frmMDI::togglePanel(int which)
{
    QWidget *panel = which == 0 ? static_cast<QWidget *>(SSPanel2)
                     : which == 1 ? static_cast<QWidget *>(SSPanel3)
                                  : static_cast<QWidget *>(StatusBar1);
    QAction *entry = which == 0 ? mnuViewFormattingToolbar
                     : which == 1 ? mnuViewHTMLToolbar
                                  : mnuViewStatusBar;
    bool &hidden = toolbarsHidden[size_t(which)];
    if (hidden) {
        panel->show();
        entry->setChecked(true);
        hidden = false;
    } else {
        panel->hide();
        entry->setChecked(false);
        hidden = true;
    }
}

void frmMDI::refreshViewer()
{
    updatePreview();
}

// ---- Insert menu ----

void frmMDI::showLinkDialog()
{
    frmLink::run();
}

void frmMDI::showImageDialog()
{
    frmImage::run();
}

void frmMDI::insertAudio()
{
    ::insertAudio();
}

void frmMDI::insertVideo()
{
    ::insertVideo();
}

void frmMDI::insertShockwave()
{
    ::insertShockwave();
}

void frmMDI::showTableDialog()
{
    frmTable::run();
}

void frmMDI::insertTableRow()
{
    ::insertTableRow(program().markupStyle);
}

void frmMDI::insertTableColumn()
{
    ::insertTableColumn(program().markupStyle);
}

void frmMDI::showFormDialog()
{
    frmForm::run();
}

void frmMDI::showFormObjectsDialog()
{
    frmFormObjects::run();
}

void frmMDI::insertListItem()
{
    ::insertListItem(program().markupStyle);
}

void frmMDI::showListsDialog(const QString &listType)
{
    frmLists::run(listType);
}

void frmMDI::insertHeading(int level)
{
    wrapAfterSnapshot(headingTags(level, program().markupStyle));
}

void frmMDI::showMarqueeDialog()
{
    frmMarquee dlg(this);
    showDialog(&dlg, true);
}

void frmMDI::insertHorizontalLine()
{
    ::insertHorizontalLine();
}

void frmMDI::showActiveXDialog()
{
    frmActiveX dialog(this);
    showDialog(&dialog, true);
}

void frmMDI::showJavaDialog()
{
    frmJava dialog(this);
    showDialog(&dialog, true);
}

void frmMDI::showScriptDialog()
{
    frmScript dlg(this);
    showDialog(&dlg, true);
}

void frmMDI::insertLayoutControl()
{
    ::insertLayoutControl();
}

void frmMDI::showTagsDialog()
{
    // Each opening starts with empty lists, as a fresh load would.
    frmTags *dialog = referenceDialog<frmTags>(this);
    dialog->load();
    showDialog(dialog, true);
}

void frmMDI::showCharactersDialog()
{
    showDialog(referenceDialog<frmCharacters>(this), true);
}

void frmMDI::insertEmbedObject()
{
    ::insertEmbedObject();
}

void frmMDI::importTextFile()
{
    ::importTextFile();
}

// ---- Set menu ----

void frmMDI::showTitleDialog()
{
    frmTitle dlg(this);
    showDialog(&dlg, true);
}

void frmMDI::showBodyDialog()
{
    frmBody dlg(this);
    showDialog(&dlg, true);
}

void frmMDI::setTextColor()
{
    ::setTextColor();
}

void frmMDI::setBackgroundSound()
{
    ::setBackgroundSound();
}

void frmMDI::toggleAutoRefresh()
{
    Program &p = program();
    p.autoRefresh = !p.autoRefresh;
    mnuWindowAutoRefresh->setChecked(p.autoRefresh);
}

void frmMDI::toggleAutoLineBreak()
{
    Program &p = program();
    p.autoLineBreak = !p.autoLineBreak;
    mnuWindowAutoLineBreak->setChecked(p.autoLineBreak);
}

void frmMDI::toggleColorCoding()
{
    Program &p = program();
    p.colorCoding = !p.colorCoding;
    setColorCodingShown(p.colorCoding);
}

void frmMDI::showOptionsDialog()
{
    frmOptions dlg(this);
    showDialog(&dlg, true);
}

void frmMDI::checkPage()
{
    frmSite *s = site();
    if (!s)
        return;
    std::vector<MarkupProblem> links;
    if (readCheckOptions().checkLinks) {
        LinkChecker checker(siteLinkLookup(siteWindows()));
        links = checkPageLinks(s, s->currentPage, checker);
    }
    m_problems->checkPage(s, std::move(links));
}

void frmMDI::goToProblem(int step)
{
    if (frmSite *s = site())
        StatusBar1->showMessage(m_problems->goToProblem(s, step), 15000);
}

void frmMDI::checkSite()
{
    frmSite *s = site();
    if (!s)
        return;
    WaitCursor wait;
    const CheckOptions options = readCheckOptions();
    LinkChecker checker(siteLinkLookup(siteWindows()));
    std::vector<std::pair<int, MarkupProblem>> rows;
    QHash<int, QString> texts;
    for (int page = 1; page <= kMaxPages; ++page) {
        if (!s->site.page(page).inUse())
            continue;
        const QString text = pageTextForCheck(s, page);
        // Each page as Check Page sees it: its markup, then its links, in
        // the order of the text.
        std::vector<MarkupProblem> found = checkMarkup(text, options).problems;
        for (MarkupProblem &p : checkPageLinks(s, page, checker))
            found.push_back(std::move(p));
        std::stable_sort(found.begin(), found.end(),
                         [](const MarkupProblem &a, const MarkupProblem &b) { return a.offset < b.offset; });
        for (MarkupProblem &p : found)
            rows.emplace_back(page, std::move(p));
        texts.insert(page, text);
    }
    m_problems->showSiteProblems(s, std::move(rows), std::move(texts));
}

// ---- Help menu ----

void frmMDI::helpContents()
{
    CommonDialog &cd = commonDialog();
    cd.helpFile = program().appDir + QStringLiteral("/Pagewhirl.hlp");
    cd.helpCommand = HelpWindow::kHelpContents;
    cd.showHelp();
}

void frmMDI::showAbout()
{
    // One about window at a time; asking again brings it to the front.
    if (auto *open = findChild<frmAbout *>(QString(), Qt::FindDirectChildrenOnly); open && open->isVisible()) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto *about = new frmAbout(this);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->cmdOK->setVisible(true);
    showDialog(about, false);
}

// ---- Formatting toolbar and lists ----

void frmMDI::formatCommand(int button)
{
    applyFormatButton(button, program().markupStyle);
}

namespace {

// NOTE: the box never keeps the chosen entry; it shows its own text again,
// which for two of the lists differs from its text at start.
void showAfterChoice(QComboBox *box, const QString &text)
{
    box->setPlaceholderText(text);
    box->setCurrentIndex(-1);
}

} // namespace

void frmMDI::headingChosen(int index)
{
    wrapAfterSnapshot(headingTags(index + 1, program().markupStyle));
    showAfterChoice(cmbHeadings, kHeadingsAfterChoice);
}

void frmMDI::fontSizeChosen(int index)
{
    wrapAfterSnapshot(fontSizeTags(index, program().markupStyle));
    showAfterChoice(cmbFontSize, kFontSizeAfterChoice);
}

void frmMDI::textFormatChosen(int index)
{
    wrapAfterSnapshot(textFormatTags(index, program().markupStyle));
    showAfterChoice(cmbTextFormat, kTextFormatAfterChoice);
}
