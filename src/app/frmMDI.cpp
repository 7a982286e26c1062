/*
 * Builds and runs the main window: an MDI area with the site windows and one preview window,
 * surrounded by menus, two toolbars, a status bar and docked panels. The constructor makes the
 * widgets and helpers; initApplication() must follow it, as it reads the settings, creates the
 * viewer and opens the first site. Commands that need a site ask site(), which takes the active
 * one from program(), and do nothing when it returns null. Preferences live in program(), and menu
 * check marks and status panels are set to mirror them.
 */
#include "app/frmMDI.h"

#include "app/CommandStates.h"
#include "app/CommandTable.h"
#include "app/HelpWindow.h"
#include "app/Program.h"
#include "app/RecentSites.h"
#include "app/Settings.h"
#include "app/WindowLayout.h"
#include "app/frmAbout.h"
#include "check/frmProblems.h"
#include "dialogs/PageCommands.h"
#include "editor/CaretPosition.h"
#include "editor/CodeHighlights.h"
#include "editor/Colouring.h"
#include "editor/EditingCommands.h"
#include "editor/FormattingCommands.h"
#include "app/MdiSearchHost.h"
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
#include "preview/PreviewSourceLink.h"
#include "reference/frmCharacters.h"
#include "reference/frmTags.h"
#include "site/PageWatcher.h"
#include "site/PublishPanel.h"
#include "site/Recovery.h"
#include "site/RecoveryJournal.h"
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
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>

// The active site counts only while siteCount is above zero. Callers must expect null, both before
// the first site and after the last one.
frmSite *frmMDI::site()
{
    Program &p = program();
    return p.siteCount > 0 ? p.activeSite.data() : nullptr;
}

frmMDI::frmMDI(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(QStringLiteral("Pagewhirl"));
    setWindowIcon(picture(QStringLiteral("pagewhirl")));
    // Registered before any child is built, so code reached from the rest of the constructor can
    // already find the main window through program(). The destructor takes both pointers back.
    program().mainWindow = this;
    program().dialogOwner = this;

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_mdiArea);
    // Qt passes null when no child window is active. The viewer's activation fails the cast below,
    // so a click into the preview leaves the active site as it was.
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *sub) {
        if (!sub)
            return;
        if (auto *s = qobject_cast<frmSite *>(sub->widget())) {
            s->activate();
            m_states->update();
            // A site read from its file gets its name after the window is
            // activated, an untitled one when it is saved.
            connect(s, &frmSite::editStateChanged, this, &frmMDI::updatePublishAction, Qt::UniqueConnection);
            // A window can be activated many times. The unique connection type keeps each
            // activation from adding another connection, which would run the slot several times
            // per caret move; it works with member functions but not with lambdas.
            connect(s->Text1, &QPlainTextEdit::cursorPositionChanged, this, &frmMDI::updateCaretPanel, Qt::UniqueConnection);
            connect(s->Text1, &QPlainTextEdit::selectionChanged, this, &frmMDI::updateCaretPanel, Qt::UniqueConnection);
            updateCaretPanel();
            // Put off to the event loop so that the code which activated the window can finish
            // first.
            QTimer::singleShot(0, this, &frmMDI::updatePublishAction);
        }
    });

    // The actions have to exist before buildMenus() and the connections below use them. The
    // command list then passes through both toolbars and is moved into CommandStates, after which
    // the local vector must not be used.
    std::vector<BoundCommand> commands = createMenuEntries(*this);
    buildMenus(*this);
    connect(mnuViewFollowCaret, &QAction::toggled, this, &frmMDI::setFollowCaret);
    connect(mnuFile, &QMenu::aboutToShow, this, &frmMDI::updatePublishAction);
    connect(mnuWindow, &QMenu::aboutToShow, this, &frmMDI::updateWindowMenu);
    updateWindowMenu();
    createToolBars(commands);
    createStatusBar();
    // The activation handler above uses m_states without a null check, so no child window may be
    // added to the area before this point.
    m_states = new CommandStates(this, std::move(commands));
    m_journal = new RecoveryJournal(RecoveryJournal::defaultDirectory(), this);
    m_pageWatcher = new PageWatcher(this);
    program().pageWatcher = m_pageWatcher;
    connect(m_pageWatcher, &PageWatcher::note, this, [this](const QString &text) { StatusBar1->showMessage(text, 15000); });
    // Only a reload of the page now shown in the active site concerns the preview. Its preview
    // file is written in either case, so a later manual refresh finds the new text, while the
    // viewer itself follows only with auto refresh on.
    connect(m_pageWatcher, &PageWatcher::pageReloaded, this, [this](frmSite *s, int index) {
        if (s == site() && index == s->currentPage) {
            s->writePreviewFile();
            if (program().autoRefresh)
                refreshPreview();
        }
    });
    m_problems = new frmProblems(this);
    addDockWidget(Qt::BottomDockWidgetArea, m_problems);
    m_problems->hide();
    // Host, search and results pane are built in this order because each takes a pointer to the
    // one before. The find dialog and repeatSearch() use the same m_search, so they share one
    // request.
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
    // Each pointer is cleared only if it still names this window, so another window registered in
    // the meantime keeps its place.
    if (program().dialogOwner == this)
        program().dialogOwner = nullptr;
    // The child widgets are still alive here, since Qt deletes them only after this body has run;
    // the list of site windows can therefore still be read.
    for (frmSite *s : siteWindows())
        s->forgetHost();
}

// Rebuilds the whole menu each time it is about to open, so windows opened, closed or renamed
// since then need no bookkeeping. The fixed entries are put back after clear(), which works only
// as long as the menu does not own them.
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
    // The previous separator belonged to the menu and went with clear(), so the pointer is set
    // anew on each rebuild.
    mnuWindowFirstSeparator = mnuWindow->addSeparator();
    mnuWindowFirstSeparator->setObjectName(QStringLiteral("mnuWindowFirstSeparator"));
    mnuWindowFirstSeparator->setVisible(false);
    mnuWindow->addAction(mnuWindowCloseAll);
    const QList<QMdiSubWindow *> windows = m_mdiArea->subWindowList();
    int n = 0;
    for (QMdiSubWindow *sub : windows) {
        // Hidden child windows, such as a closed viewer, get no entry and use up no number.
        if (!sub->isVisible())
            continue;
        if (n == 0)
            mnuWindow->addSeparator();
        ++n;
        const QString title = shownCaption(sub->windowTitle());
        // The first nine entries get their digit as access key: the third window reads "&3 title",
        // the tenth "10 title" without a key. The title is filled in last, so a %1 inside it stays
        // as it is.
        const QString caption = n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(title)
                                       : QStringLiteral("%1 %2").arg(n).arg(title);
        QAction *a = mnuWindow->addAction(caption);
        a->setCheckable(true);
        a->setChecked(sub == m_mdiArea->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, sub] { m_mdiArea->setActiveSubWindow(sub); });
        m_windowListActions << a;
    }
}

void frmMDI::createToolBars(std::vector<BoundCommand> &commands)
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
    addToolbarButtons(*this, 1, SSPanel2, m_toolbar1, commands);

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
    addToolbarButtons(*this, 2, SSPanel3, m_toolbar2, commands);

    // An empty widget that takes up the spare width and so pushes the three lists to the right end
    // of the toolbar.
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
        // Taken from the text at start; showAfterChoice() later changes the placeholder but leaves
        // this name alone.
        box->setAccessibleName(box->placeholderText());
        QPalette pal = box->palette();
        // The disabled group is left out, so a list that is turned off still looks greyed.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            pal.setColor(group, QPalette::PlaceholderText, pal.color(group, QPalette::ButtonText));
        box->setPalette(pal);
    }
    SSPanel3->addWidget(cmbTextFormat);
    SSPanel3->addWidget(cmbFontSize);
    SSPanel3->addWidget(cmbHeadings);
    // The activated signal comes from a choice by the user and not from setCurrentIndex(), so
    // putting a box back to no selection in the handlers does not call them again.
    connect(cmbHeadings, &QComboBox::activated, this, &frmMDI::headingChosen);
    connect(cmbFontSize, &QComboBox::activated, this, &frmMDI::fontSizeChosen);
    connect(cmbTextFormat, &QComboBox::activated, this, &frmMDI::textFormatChosen);
}

void frmMDI::createStatusBar()
{
    // The panels are addressed by position elsewhere: 1 is the colouring mark, 2 the clock, 3 to 5
    // the key locks. Reordering the texts means changing updateStatusKeys(), setColorCodingShown()
    // and initApplication() as well.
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
        // The first panel is an ordinary widget that stretches, and showMessage() texts cover it
        // for their time. The others are permanent and stay readable next to a message.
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
    // One tick a second drives both the clock and the polling of the key locks; the changed signal
    // brings a key press in without waiting for the tick. The direct call below fills the panels
    // before the first tick.
    m_clock->start(1000);
    updateStatusKeys();
}

void frmMDI::updateStatusKeys()
{
    statusPanels[2]->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
    KeyLocks &locks = KeyLocks::instance();
    // Polled before the state is read, so the panels show the keys as they are now. An enabled
    // label means the lock is on, a greyed one that it is off.
    locks.poll();
    const KeyLocks::State keys = locks.state();
    statusPanels[3]->setEnabled(keys.caps);
    statusPanels[4]->setEnabled(keys.num);
    statusPanels[5]->setEnabled(keys.scroll);
}

// The handlers pass on only the index of a choice, so the order of the entries is part of their
// meaning. It has to stay in step with what fontSizeTags() and textFormatTags() expect for each
// index.
void frmMDI::fillFormatLists()
{
    cmbHeadings->clear();
    for (int i = 1; i <= 6; ++i)
        cmbHeadings->addItem(QStringLiteral("Heading %1").arg(i));
    cmbFontSize->clear();
    // Fifteen entries from 7 down to -7: index 0 is Size 7, index 7 is Size 0 and index 14 is Size
    // -7.
    for (int i = 7; i >= -7; --i)
        cmbFontSize->addItem(QStringLiteral("Size %1").arg(i));
    cmbTextFormat->clear();
    cmbTextFormat->addItems({QStringLiteral("Big"), QStringLiteral("Small"), QStringLiteral("Strikethrough"),
                             QStringLiteral("Superscript"), QStringLiteral("Subscript"),
                             QStringLiteral("Citation"), QStringLiteral("Code"), QStringLiteral("Definition"),
                             QStringLiteral("Emphasized"), QStringLiteral("Keyboard"), QStringLiteral("Sample"),
                             QStringLiteral("Strong"), QStringLiteral("Variable"), QStringLiteral("Address"),
                             QStringLiteral("Blink")});
    // With no entry selected each box shows its placeholder text.
    for (QComboBox *box : {cmbHeadings, cmbFontSize, cmbTextFormat})
        box->setCurrentIndex(-1);
}

// Brings the program up in a fixed order: folders, defaults, stored settings, page template,
// viewer, and last the first site. Each step reads what the earlier ones left in program(), so
// moving one up makes it work with unset values.
void frmMDI::initApplication(const QStringList &files)
{
    Program &p = program();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
        // Centres the window in the usable part of the screen: 1024 by 720 on a free area of 1920
        // by 1080 starting at 0,0 lands at 448,180.
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
    }
    setProgramFolders(p);
    // An installed program's manual is copied into a per-user application
    // directory, where the help command looks for it.
    const QString manual = p.appDir + QStringLiteral("/Pagewhirl.hlp");
    if (const QString shared = installedDataDirectory(); !shared.isEmpty())
        copyFileReplacing(shared + QStringLiteral("/Pagewhirl.hlp"), manual);

    // These defaults have to stand before readSettings(); set after it, they would overwrite what
    // the user had stored.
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
    // If this changes the check mark, the toggled signal runs setFollowCaret(), which saves the
    // same value again. The viewer is created further down, which is one reason that method tests
    // for it.
    mnuViewFollowCaret->setChecked(p.followCaret);

    // Set after the settings are read, so every run starts with auto refresh on and automatic line
    // breaks off.
    p.autoRefresh = true;
    p.autoLineBreak = false;
    initHTMLArray();
    fillFormatLists();
    p.siteCount = 0;
    // The maker's welcome page in the new-page template can be changed in
    // the settings store; it is read, never written.
    p.welcomeUrl = SettingsStore::getSetting(QStringLiteral("Options"), QStringLiteral("Welcome Page URL"),
                                             p.welcomeUrl);
    // Depends on the welcome address and the markup style, so both must be final by now. The first
    // site's caret position is worked out from this template below.
    p.pageTemplate = buildPageTemplate(p.welcomeUrl, p.markupStyle);
    statusPanels[1]->setEnabled(p.colorCoding);
    mnuWindowAutoCodeColoring->setChecked(p.colorCoding);
    mnuViewLineNumbers->setChecked(p.lineNumbers);
    mnuViewWordWrap->setChecked(p.wordWrap);

    // Decides once which of the two viewers this run has. viewerWindow() and showPreview() branch
    // on the same flag, so changing it later would lead them to the viewer that was not created.
    p.useWebBrowser = webBrowserInstalled(p.systemDir);
    if (p.useWebBrowser) {
        // With the flag set, as Startup::run() does, the engine is left for a later createEngine()
        // call, and the window can appear without waiting for it.
        m_htmlViewer = new frmHTML(nullptr, p.deferViewerEngine);
        m_viewerSub = m_mdiArea->addSubWindow(m_htmlViewer);
        connect(m_htmlViewer, &frmHTML::note, this, [this](const QString &text) { StatusBar1->showMessage(text, 15000); });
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

    // Files named at the start take the place of the blank site that is otherwise opened.
    if (!files.isEmpty()) {
        openCommandLineFiles(files);
        return;
    }
    frmSite *s = createSiteWindow();
    s->Text1->setSelStart(newPageCaret(program().pageTemplate));
}

// Creates a site, hooks it up to the helpers that follow it, and wraps it in a child window. The
// child window owns the site and is deleted on closing, so a returned pointer is good only while
// that window is open.
frmSite *frmMDI::createSiteWindow()
{
    auto *s = new frmSite(this);
    m_states->watch(s);
    s->load();
    m_journal->watch(s);
    m_pageWatcher->watch(s);
    // Naming m_problems as context ends the connection when the panel goes. The captured site is
    // the sender itself, so it exists whenever the signal arrives.
    connect(s, &frmSite::pageClosed, m_problems, [this, s](int index) { m_problems->pageClosed(s, index); });
    QMdiSubWindow *sub = m_mdiArea->addSubWindow(s);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(picture(QStringLiteral("pagewhirl")));
    // NOTE: the child window's own menu closes it on Ctrl+W, which here is
    // Close Page's key; two owners of a key would leave it doing nothing.
    if (QMenu *menu = sub->systemMenu()) {
        for (QAction *a : menu->actions()) {
            // Only Ctrl+W is taken out: an action with Ctrl+F4 and Ctrl+W keeps Ctrl+F4, and one
            // without Ctrl+W is not touched.
            QList<QKeySequence> keys = a->shortcuts();
            if (keys.removeAll(QKeySequence(Qt::CTRL | Qt::Key_W)) > 0)
                a->setShortcuts(keys);
        }
    }
    sub->resize(s->size());
    // The Window menu reads its titles from the child windows, so they have to follow the site's
    // own title.
    connect(s, &QWidget::windowTitleChanged, sub, &QWidget::setWindowTitle);
    connect(s, &frmSite::note, this, [this](const QString &text) { StatusBar1->showMessage(text, 15000); });
    sub->show();
    // Once the program is up, a new site window stands beside the viewer
    // as the first one does, not over it.
    if (isVisible())
        sub->setGeometry(siteWindowPlace(m_mdiArea->viewport()->rect(), m_viewerSub && m_viewerSub->isVisible()));
    // When this changes the active window, the handler from the constructor runs and calls the
    // site's activate(), so program() knows the site before the caller gets it.
    m_mdiArea->setActiveSubWindow(sub);
    return s;
}

// Run from the event loop once the start is over. The leading :: picks the free function, as the
// method's own name hides it here.
void frmMDI::offerRecovery()
{
    ::offerRecovery(*m_journal, this, *this, siteWindows());
}

// Picks the sites by type from all child windows, which leaves out the viewer. Hidden and
// minimised sites are included, so closing and option changes reach them too.
QList<frmSite *> frmMDI::siteWindows() const
{
    QList<frmSite *> out;
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList())
        if (auto *s = qobject_cast<frmSite *>(sub->widget()))
            out << s;
    return out;
}

// The casts give both branches one common type. Callers that need the browser viewer cast the
// result back and get null when the other viewer is in use, as Startup does.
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
    showPreview(frmHTML::Refresh::Asked);
}

// Shows the file as it stands and does not write it, so a caller with changed text has to write
// the preview file first. The kind of refresh matters only to the browser viewer; the other one
// just gets the file.
void frmMDI::showPreview(frmHTML::Refresh refresh)
{
    const QString file = program().previewFile;
    if (program().useWebBrowser) {
        if (m_htmlViewer)
            m_htmlViewer->updateHTMLControl(file, refresh);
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

// Counterpart of closeLastSite(): siteLoaded() calls this for the first site, siteUnloaded() calls
// the other for the last. Sites in between change nothing here.
void frmMDI::enableSiteCommands()
{
    showViewer();
    setReferenceListsEnabled(true);
    updateCommandStates();
}

void frmMDI::closeLastSite()
{
    hideViewer();
    setReferenceListsEnabled(false);
    updateCommandStates();
}

void frmMDI::publishSite()
{
    // The states are brought up to date first, so the test below does not rely on an enabled mark
    // left from before the last change.
    updatePublishAction();
    if (mnuFilePublish->isEnabled())
        m_publishPanel->publishSite(site());
}

// A slot for signals that may change whether the site can be published; it runs the full state
// update, not one for that action alone.
void frmMDI::updatePublishAction()
{
    updateCommandStates();
}

void frmMDI::updateCommandStates()
{
    m_states->update();
}

QLabel *frmMDI::modifiedPanel() const
{
    return m_states->modifiedPanel();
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
    // Searches the window's direct children by type, so the dialog needs no member of its own. A
    // second call finds the first one's dialog, and the window deletes it in the end.
    auto *dialog = owner->findChild<Dialog *>(QString(), Qt::FindDirectChildrenOnly);
    return dialog ? dialog : new Dialog(owner);
}

} // namespace

// Creates both dialogs if they have not been opened yet. They are the same objects the menu
// commands show later, so the state set here is there when they open.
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

void frmMDI::setFollowCaret(bool on)
{
    program().followCaret = on;
    SettingsStore::saveSetting(QStringLiteral("Options"), QStringLiteral("Follow Caret"), flagText(on));
    // Without a viewer or a link the choice still reaches program() and the settings store, and
    // only the live update is left out.
    if (m_htmlViewer && m_htmlViewer->sourceLink())
        m_htmlViewer->sourceLink()->setFollowCaret(on);
}

// Differs from updatePreview() only in the kind of refresh: this one follows a change, the other
// was asked for by the user.
void frmMDI::refreshPreview()
{
    showPreview(frmHTML::Refresh::Followed);
}

void frmMDI::addRecentSite(const QString &siteFile)
{
    ::addRecentSite(siteFile);
    // Reads the list again after the store has changed, so the menu shows the new site at once.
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

// Side by side is the horizontal direction in tileSubWindows(). Startup also hands this method to
// TilingKeeper, which runs it again on resizes, so it must stay repeatable without side effects.
void frmMDI::tileVertically()
{
    tileSubWindows(m_mdiArea, Qt::Horizontal);
}

void frmMDI::tileHorizontally()
{
    tileSubWindows(m_mdiArea, Qt::Vertical);
}

void frmMDI::arrangeIcons()
{
    lineUpMinimised(m_mdiArea);
}

// Works in two passes so that nothing closes until every site has agreed. With three sites and a
// Cancel at the third, the first two are still open, even if they were saved on the way.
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
    // Marks each site as asked before closeAllSubWindows(), which would otherwise put the same
    // question a second time.
    for (frmSite *s : sites)
        s->closeAlreadyAsked = true;
    m_mdiArea->closeAllSubWindows();
    // Comes after the sites have closed, since they may still use the folder until then.
    removeEmptyDirectory(program().privateDir);
    e->accept();
}

// ---- File menu ----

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

// Runs on each caret or selection change in a site's code view. With no site the panel is emptied,
// so it does not keep an old position.
void frmMDI::updateCaretPanel()
{
    frmSite *s = site();
    caretPanel->setText(s ? caretPositionText(s->Text1->codeText(), s->Text1->selStart(), s->Text1->selLength())
                          : QString());
}

// The :: is essential here and in the two methods below: without it each would call itself without
// end.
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

void frmMDI::showFindDialog()
{
    // The dialog lives on the stack, so showDialog() must not return before it is closed. What was
    // searched for stays in m_search and is there for repeatSearch().
    frmFind dialog(m_search.get(), this);
    connect(&dialog, &frmFind::foundAll, m_searchResults, &frmSearchResults::showHits);
    showDialog(&dialog, true);
}

// Goes on with the last request, or opens the dialog when there is none yet. A plain hit gives no
// message; a miss or a pass over the end of the text is told in the status bar for five seconds.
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

// Colours the whole text again from the first character to the last; with colour coding off the
// command does nothing.
void frmMDI::colorCodeCommand()
{
    if (!program().colorCoding)
        return;
    if (frmSite *s = site())
        s->colorCode(0, s->Text1->textLength());
}

// ---- View menu ----

void frmMDI::toggleLineNumbers()
{
    // The check mark is the source of the new value, so it must have changed before this runs. The
    // value then goes to the store and to every open site, hidden ones included.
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

// Goes by its own flag and not by the check mark, then sets the mark to match.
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

// Takes 0 for the formatting toolbar, 1 for the HTML toolbar and anything else for the status bar.
// The number also indexes toolbarsHidden, so it must stay within that array.
void frmMDI::togglePanel(int which)
{
    QWidget *panel = which == 0 ? static_cast<QWidget *>(SSPanel2)
                     : which == 1 ? static_cast<QWidget *>(SSPanel3)
                                  : static_cast<QWidget *>(StatusBar1);
    QAction *entry = which == 0 ? mnuViewFormattingToolbar
                     : which == 1 ? mnuViewHTMLToolbar
                                  : mnuViewStatusBar;
    // A reference, so the assignments below change the stored flag and not a copy.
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

// ---- Insert menu ----

void frmMDI::insertHeading(int level)
{
    wrapAfterSnapshot(headingTags(level, program().markupStyle));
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

// ---- Set menu ----

void frmMDI::toggleAutoRefresh()
{
    Program &p = program();
    p.autoRefresh = !p.autoRefresh;
    mnuWindowAutoRefresh->setChecked(p.autoRefresh);
}

// Like auto refresh, this is not written to the settings store here, and the next start sets it
// back.
void frmMDI::toggleAutoLineBreak()
{
    Program &p = program();
    p.autoLineBreak = !p.autoLineBreak;
    mnuWindowAutoLineBreak->setChecked(p.autoLineBreak);
}

// Changes the flag and its two marks only; text on screen is not recoloured here.
void frmMDI::toggleColorCoding()
{
    Program &p = program();
    p.colorCoding = !p.colorCoding;
    setColorCodingShown(p.colorCoding);
}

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
    // Reverses the constructor's setting: this window has no other owner to reuse it, so closing
    // it also frees it.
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
    // The placeholder shows only while no entry is selected, so both calls are needed. Clearing
    // the selection also lets the same entry be picked again as a fresh choice.
    box->setPlaceholderText(text);
    box->setCurrentIndex(-1);
}

} // namespace

void frmMDI::headingChosen(int index)
{
    // List positions count from 0 and heading levels from 1, so the first entry gives level 1 and
    // the sixth level 6.
    wrapAfterSnapshot(headingTags(index + 1, program().markupStyle));
    showAfterChoice(cmbHeadings, kHeadingsAfterChoice);
}

void frmMDI::fontSizeChosen(int index)
{
    // The index goes on unshifted, so 0 stands for the entry Size 7 and not for a size of 0.
    wrapAfterSnapshot(fontSizeTags(index, program().markupStyle));
    showAfterChoice(cmbFontSize, kFontSizeAfterChoice);
}

void frmMDI::textFormatChosen(int index)
{
    wrapAfterSnapshot(textFormatTags(index, program().markupStyle));
    showAfterChoice(cmbTextFormat, kTextFormatAfterChoice);
}
