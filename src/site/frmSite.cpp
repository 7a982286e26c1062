#include "site/CompletionWords.h"
#include "site/frmSite.h"

#include "app/Program.h"
#include "editor/AutoIndent.h"
#include "editor/CloseTags.h"
#include "editor/CodeHighlights.h"
#include "editor/TagCompletion.h"
#include "editor/UndoEveryChange.h"
#include "editor/Colouring.h"
#include "editor/EditingCommands.h"
#include "editor/LiveColouring.h"
#include "platform/Files.h"
#include "platform/LineNumberGutter.h"
#include "platform/RichTextBox.h"
#include "platform/Windows.h"
#include "preview/LivePreview.h"
#include "preview/PreviewFile.h"
#include "site/SiteFile.h"
#include "site/SiteHost.h"

#include <QShortcut>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>
#include <algorithm>

frmSite::frmSite(SiteHost *host, QWidget *parent)
    : QWidget(parent)
    , m_host(host)
{
    setObjectName(QStringLiteral("frmSite"));
    setWindowTitle(QStringLiteral("Untitled Site"));
    resize(twips(6600), twips(5295));

    Tab1 = new QTabBar(this);
    Tab1->setObjectName(QStringLiteral("Tab1"));
    Tab1->setExpanding(false);
    Tab1->setDrawBase(true);
    Tab1->addTab(QStringLiteral("Page 1"));
    Tab1->setTabData(0, QStringLiteral("Page 1"));

    Text1 = new RichTextBox(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("HTML code"));

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->hide();

    connect(Tab1, &QTabBar::currentChanged, this, &frmSite::tabChange);
    Tab1->setTabsClosable(true);
    connect(Tab1, &QTabBar::tabCloseRequested, this, [this](int tab) { closePage(tab + 1); });
    Tab1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Tab1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const int tab = Tab1->tabAt(pos);
        if (tab >= 0)
            popupTabMenu(tab, Tab1->mapToGlobal(pos));
    });
    // Ctrl+PgDown and Ctrl+PgUp go to the next and the previous page, round
    // the ends, as in other tabbed editors.
    const auto stepPage = [this](int by) {
        const int n = Tab1->count();
        if (n > 1)
            Tab1->setCurrentIndex((Tab1->currentIndex() + by + n) % n);
    };
    for (const auto &[key, by] : {std::pair {Qt::Key_PageDown, 1}, std::pair {Qt::Key_PageUp, -1}}) {
        auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [stepPage, by] { stepPage(by); });
    }
    connect(Text1, &RichTextBox::keyDown, this, [this](int key, Qt::KeyboardModifiers) { Text1_KeyDown(key); });
    // The code view's own paste and cut (keys, middle click) are the
    // program's, one undo step each.
    connect(Text1, &RichTextBox::pasteRequested, this, [](QClipboard::Mode mode) { pasteText(mode); });
    connect(Text1, &RichTextBox::cutRequested, this, [] { cutText(); });
    // Typing over a selection, Delete on it, a drop: one Undo brings the text
    // back. The keys that the key-down rule snapshots already need no second.
    connect(Text1, &RichTextBox::aboutToEdit, this, [this](int key) {
        if (m_undo->isOn())
            m_undo->startStep();
        else if (!keyTakesSnapshot(key) && program().activeSite)
            program().activeSite->snapShot();
    });
    connect(Text1, &RichTextBox::keyPress, this, &frmSite::Text1_KeyPress);
    connect(Text1, &RichTextBox::plainTextChanged, this, &frmSite::codeViewEdited);
    m_livePreview = new LivePreview(
        Text1, [this] { return program().activeSite == this; },
        [this] {
            writePreviewFile();
            if (m_host)
                m_host->refreshPreview();
        });
    // Another page in the code view (a tab switch, an added or opened page)
    // is previewed at once, not after the quiet time of typing.
    connect(this, &frmSite::pageShown, m_livePreview, &LivePreview::follow);
    m_undo = new UndoEveryChange(Text1, [this] { return m_showingPage || tabSwitching; });
    connect(m_undo, &UndoEveryChange::historyChanged, this, &frmSite::editStateChanged);
    m_liveColouring = new LiveColouring(Text1, this);
    m_lineNumbers = new LineNumberGutter(Text1);
    m_highlights = new CodeHighlights(Text1);
    m_completion = new TagCompletion(
        Text1, m_highlights, [] { return program().tagCompletion; },
        [] { return completionElementNames(program().markupStyle); },
        [](const QString &element) { return completionAttributeNames(program().markupStyle, element); },
        [this] { snapShot(); });
    applyCodeViewOptions();
    connect(Text1, &QPlainTextEdit::selectionChanged, this, &frmSite::editStateChanged);
    connect(Text1, &RichTextBox::mouseUp, this, [this](Qt::MouseButton) { Text1_MouseUp(); });
    // The code view's pop-up menu is the Edit menu, so that cut and paste
    // there take their undo steps as from the menu bar.
    Text1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Text1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (m_host)
            m_host->popupEditMenu(Text1->viewport()->mapToGlobal(pos));
    });

    // Creating the window object makes it the active site.
    program().activeSite = this;
}

void frmSite::applyCodeViewOptions()
{
    const Program &p = program();
    m_lineNumbers->setShown(p.lineNumbers);
    Text1->setTabWidth(p.tabWidth);
    Text1->setLineWrapMode(p.wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    if (m_undo->isOn() != p.undoEveryChange) {
        // Neither history can go on from the other's steps: both start afresh.
        m_undo->setOn(p.undoEveryChange);
        forgetSnapshots();
        m_undo->showPage(currentPage);
        emit editStateChanged();
    }
}

frmSite::~frmSite()
{
    unload();
}

void frmSite::load()
{
    Program &p = program();
    clearPendingCopies();
    site.initNew(p.pageTemplate);
    currentPage = 1;
    lastKeyCode = 0;
    if (m_host) {
        RichTextBox *scratch = m_host->scratchBuffer();
        scratch->setFontName(p.codeFontName);
        scratch->setFontSize(p.codeFontSize);
    }
    Text1->setFontName(p.codeFontName);
    Text1->setFontSize(p.codeFontSize);
    showPageText(p.pageTemplate);
    m_undo->clearAll();
    m_undo->showPage(currentPage);
    const int before = p.siteCount++;
    if (m_host)
        m_host->siteLoaded(this, before == 0);
    if (p.colorCoding)
        colorCode(0, Text1->textLength());
}

QString frmSite::previewFilePath() const
{
    const Program &p = program();
    return previewFolder(site.siteDir, site.siteFile, p.appDir, p.htmlDir) + QStringLiteral("/PWtmp.html");
}

void frmSite::writePreviewFile()
{
    Program &p = program();
    const Program::PreviewSource source {Text1, Text1->changeCount(), p.previewFile};
    if (source == p.previewWritten) {
        m_livePreview->written();
        return;
    }
    // The text just stored is the view's text: no second conversion.
    const bool stored = m_stored.asShown && m_stored.page == currentPage && m_stored.change == source.change
        && current().pageText.isSharedWith(m_stored.text);
    QString error;
    const bool written = writePreview(p.previewFile, stored ? current().pageText : Text1->text(), &error);
    p.previewWritten = written ? source : Program::PreviewSource {};
    // The viewer shows the page from memory all the same.
    m_livePreview->written();
    if (!written)
        emit note(QStringLiteral("The preview file %1 could not be written (%2); the preview shows the page all the same.")
                      .arg(p.previewFile, error));
}

void frmSite::activate()
{
    Program &p = program();
    p.activeSite = this;
    p.workingSite = site;
    p.previewFile = previewFilePath();
    if (!site.siteDir.isEmpty())
        QDir::setCurrent(site.siteDir);
    if (Text1->fontName() != p.codeFontName)
        Text1->setFontName(p.codeFontName);
    if (Text1->fontSize() != p.codeFontSize)
        Text1->setFontSize(p.codeFontSize);
    // NOTE: while the viewer's engine waits for the page's first paint
    // nothing reads the preview file; it is written when the engine starts.
    if (!p.deferViewerEngine)
        writePreviewFile();
    if (p.autoRefresh && m_host)
        m_host->refreshPreview();
}

void frmSite::initOpenedSite()
{
    Program &p = program();
    site = p.workingSite;
    m_edited.assign(size_t(kMaxPages + 1), false);
    showPageText(QString());
    showPageText(site.page(1).pageText);
    m_undo->clearAll();
    m_undo->showPage(1);
    site.page(1).modified = 0;
    m_listed = listedContent(site);
    for (int i = 1; i <= kMaxPages; ++i)
        if (site.page(i).inUse() && !site.page(i).pageFile.isEmpty())
            emit pageFileSynced(i, site.page(i).pageFile);
    updateChangeMarkers();
}

void frmSite::tabChange(int index)
{
    Program &p = program();
    if (index < 0)
        return;
    p.previewFile = previewFilePath();
    p.workingSite = site;
    // NOTE: text typed since the last mouse-up also marks the page modified
    // here, or it would be kept but never saved nor asked about.
    storeCurrentPage();
    current().caretPos = Text1->selStart();
    const int next = index + 1;
    if (next >= 1 && next <= kMaxPages && site.page(next).inUse())
        currentPage = next;
    showCurrentPage();
}

void frmSite::followLivePreview()
{
    m_livePreview->follow();
}

void frmSite::showCurrentPage()
{
    tabSwitching = true;
    Text1->setText(QString());
    showPageText(current().pageText);
    if (program().colorCoding)
        colorCode(0, Text1->textLength());
    Text1->setSelStart(current().caretPos);
    Text1->setFocus();
    tabSwitching = false;
    m_undo->showPage(currentPage);
    updateChangeMarkers();
    emit pageShown();
}

void frmSite::showPageText(const QString &text)
{
    m_showingPage = true;
    Text1->setText(text);
    m_showingPage = false;
}

namespace {

// Whether page, with any line ends, is the code view's CR LF text.
bool sameUpToLineEnds(QStringView view, QStringView page)
{
    if (view.size() < page.size())
        return false;
    const char16_t *a = view.utf16();
    const char16_t *aEnd = a + view.size();
    const char16_t *b = page.utf16();
    const char16_t *bEnd = b + page.size();
    while (a < aEnd && b < bEnd) {
        if (*b == u'\r' || *b == u'\n') {
            if (aEnd - a < 2 || a[0] != u'\r' || a[1] != u'\n')
                return false;
            a += 2;
            b += (*b == u'\r' && b + 1 < bEnd && b[1] == u'\n') ? 2 : 1;
            continue;
        }
        if (*a != *b)
            return false;
        ++a;
        ++b;
    }
    return a == aEnd && b == bEnd;
}

} // namespace

bool frmSite::storeText()
{
    PageRecord &page = current();
    // Nothing to compare while the view has not changed since it was stored.
    if (m_stored.page == currentPage && m_stored.change == Text1->changeCount() && page.pageText.isSharedWith(m_stored.text))
        return false;
    const QString text = Text1->text();
    // A page read with LF or CR line ends keeps its own bytes until its text
    // really changes.
    const bool asShown = text == page.pageText;
    // A text stored from the view has CR LF line ends only; it needs no
    // second comparison.
    const bool wasShown = m_stored.asShown && page.pageText.isSharedWith(m_stored.text);
    const bool same = asShown || (!wasShown && sameUpToLineEnds(text, page.pageText));
    if (!same)
        page.pageText = text;
    m_stored = {currentPage, Text1->changeCount(), page.pageText, asShown || !same};
    return !same;
}

void frmSite::storeCurrentPage()
{
    const Program &p = program();
    if (storeText() && !tabSwitching && !p.siteLoading && !p.colouringBusy)
        current().modified = -1;
}

void frmSite::snapShot()
{
    if (m_undo->isOn()) {
        m_undo->startInsertion();
        return;
    }
    pushSnapshot(current(), Text1->selStart(), Text1->textRTF());
    emit editStateChanged();
}

void frmSite::pushSnapshot(PageRecord &page, int caret, const QString &rtf)
{
    const int n = page.undoCount;
    if (n > 15) {
        for (int i = 2; i <= 15; ++i) {
            page.undoText.move(i, i - 1);
            page.undoCaret[i - 1] = page.undoCaret[i];
        }
        page.undoCaret[15] = caret;
        page.undoText.set(15, rtf);
    } else {
        page.undoCaret[n] = caret;
        page.undoText.set(size_t(n), rtf);
        page.undoCount = qint16(n + 1);
    }
}

bool frmSite::canUndo() const
{
    if (m_undo->isOn())
        return m_undo->canUndo();
    return site.page(currentPage).undoCount >= 2;
}

bool frmSite::canRedo() const
{
    if (m_undo->isOn())
        return m_undo->canRedo();
    // Snapshots 1 to 16; a later one exists when its text is kept.
    const PageRecord &page = site.page(currentPage);
    return page.undoCount <= 15 && !page.undoText.isEmpty(size_t(page.undoCount + 1));
}

void frmSite::Undo()
{
    if (m_undo->isOn()) {
        if (m_undo->undo())
            m_liveColouring->refresh();
        return;
    }
    if (!canUndo())
        return;
    PageRecord &page = current();
    --page.undoCount;
    page.undoText.restore(size_t(page.undoCount), *Text1);
    Text1->setSelStart(page.undoCaret[page.undoCount]);
    m_liveColouring->refresh();
    emit editStateChanged();
}

void frmSite::Redo()
{
    if (m_undo->isOn()) {
        if (m_undo->redo())
            m_liveColouring->refresh();
        return;
    }
    if (!canRedo())
        return;
    PageRecord &page = current();
    ++page.undoCount;
    page.undoText.restore(size_t(page.undoCount), *Text1);
    Text1->setSelStart(page.undoCaret[page.undoCount]);
    m_liveColouring->refresh();
    emit editStateChanged();
}

QStringList frmSite::pendingCopies() const
{
    QStringList out;
    for (int i = 0; i < List1->count(); ++i)
        out << List1->item(i)->text();
    return out;
}

void frmSite::addPendingCopy(const QString &fileName)
{
    List1->addItem(fileName);
}

QStringList frmSite::pageFiles() const
{
    QStringList out;
    for (int i = 1; i <= kMaxPages; ++i) {
        const PageRecord &page = site.page(i);
        if (page.inUse() && !page.pageFile.isEmpty())
            out << page.pageFile;
    }
    return out;
}

void frmSite::showPage(int page)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        if (sub->isMinimized())
            sub->showNormal();
        if (QMdiArea *area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    }
    if (currentPage != page)
        Tab1->setCurrentIndex(page - 1);
}

void frmSite::clearPendingCopies()
{
    List1->clear();
}

bool frmSite::keyTakesSnapshot(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Backspace;
}

void frmSite::Text1_KeyDown(int key)
{
    if (m_completion->takesKey(key))
        return;
    Program &p = program();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Undoing every change, typing runs on across these keys.
    if (keyTakesSnapshot(key) && !m_undo->isOn()) {
        if (p.activeSite)
            p.activeSite->snapShot();
    }
    if (p.autoLineBreak && enter && p.activeSite) {
        p.activeSite->snapShot();
        if (lastKeyCode == Qt::Key_Return || lastKeyCode == Qt::Key_Enter)
            Text1->setSelText(QStringLiteral("\r\n<P>"));
        else
            Text1->setSelText(QStringLiteral("<BR>"));
    }
    if (p.autoIndent && enter && !Text1->isReadOnly()) {
        // The line break goes in here, followed by the line's own indent.
        const QString indent = leadingBlanks(Text1->codeText(), Text1->toDocPos(Text1->selStart()));
        Text1->cancelKey();
        Text1->setSelText(QStringLiteral("\r\n") + indent);
    }
    lastKeyCode = key;
}

void frmSite::Text1_KeyPress(int charCode)
{
    if (charCode == 2 && m_host)
        m_host->popupInsertMenu(QCursor::pos());
    if (charCode == '>' && program().closeTags && !Text1->isReadOnly() && Text1->selLength() == 0)
        typeClosingTag();
}

void frmSite::typeClosingTag()
{
    // The '>' goes in first, so that the tag it ends can be read; the end
    // tag then follows as a step of its own that one Undo takes away.
    Text1->cancelKey();
    Text1->setSelText(QStringLiteral(">"));
    const int caret = Text1->selStart();
    const QString endTag = endTagFor(m_highlights->matcher(), Text1->codeText(), Text1->toDocPos(caret));
    if (endTag.isEmpty())
        return;
    snapShot();
    Text1->setSelText(endTag);
    Text1->setSelStart(caret);
}

void frmSite::Text1_MouseUp()
{
    Program &p = program();
    storeText();
    if (!tabSwitching && !p.siteLoading && !p.colouringBusy)
        current().modified = -1;
    updateChangeMarkers();
    writePreviewFile();
    if (p.autoRefresh && m_host)
        m_host->refreshPreview();
}

void frmSite::closeEvent(QCloseEvent *e)
{
    if (!closeAlreadyAsked && !queryUnload()) {
        e->ignore();
        return;
    }
    e->accept();
    unload();
}

void frmSite::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    Program &p = program();
    const int before = p.siteCount--;
    if (m_host)
        m_host->siteUnloaded(this, before == 1);
    emit unloaded(this);
}

void frmSite::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (isMinimized() || height() == 0)
        return;
    const int tabHeight = std::max(Tab1->sizeHint().height(), twips(375));
    Tab1->setGeometry(0, 0, width(), tabHeight);
    Text1->setGeometry(0, tabHeight, width(), std::max(0, height() - tabHeight));
}

void frmSite::colorCode(int B, int E)
{
    Program &p = program();
    const WaitCursor wait;
    p.colouringBusy = true;

    // The pass used to colour a copy in the main window's hidden buffer and
    // copy it back whole, so the code view takes that buffer's font (with
    // its own bold flag). The copy is no longer made; its effect on the font
    // is kept.
    if (m_host) {
        RichTextBox *scratch = m_host->scratchBuffer();
        scratch->setFontBold(Text1->fontBold());
        if (Text1->fontName() != scratch->fontName())
            Text1->setFontName(scratch->fontName());
        if (Text1->fontSize() != scratch->fontSize())
            Text1->setFontSize(scratch->fontSize());
    }

    const int selStart = Text1->selStart();
    const int selLength = Text1->selLength();

    const int total = Text1->textLength();
    if (E < 0 || E > total)
        E = total;
    B = std::clamp(B, 0, total);
    const QStringView doc = Text1->plainText();
    const ColourScheme scheme = ColourScheme::fromProgram();
    const std::vector<CodeClass> classes = computeClasses(doc, Text1->toDocPos(B), Text1->toDocPos(E), scheme);
    std::vector<RichTextBox::Colour> colours(classes.size());
    for (size_t k = 0; k < classes.size(); ++k)
        colours[k] = scheme.colourOf(classes[k]);
    Text1->setDocColours(std::move(colours));

    Text1->setSelStart(selStart);
    Text1->setSelLength(selLength);
    p.colouringBusy = false;
}

void frmSite::forgetSnapshots()
{
    const PageRecord fresh;
    for (int i = 1; i <= kMaxPages; ++i) {
        PageRecord &page = site.page(i);
        page.undoText = fresh.undoText;
        page.undoCaret = fresh.undoCaret;
        page.undoCount = fresh.undoCount;
    }
}
