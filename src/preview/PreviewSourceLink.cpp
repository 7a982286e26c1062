/*
 * Links a rendered page with its source text in both directions. A script injected into the page
 * lists its elements, and buildMap pairs that list with the start tags read from the text handed
 * to pageShown, which has to come before the load. A click then runs from point to element chain
 * to start tag to selection in the code view, while a resting caret runs the other way and ends in
 * an outline over the view. Script answers arrive asynchronously, so they carry the m_generation
 * they were asked under and are dropped once a load has raised it.
 */
#include "preview/PreviewSourceLink.h"

#include "app/Program.h"
#include "check/CheckedSite.h"
#include "platform/RichTextBox.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <utility>

namespace {

// The injected script and the calls to it must name the same world, since window.__pagewhirlLink
// does not exist in another one.
constexpr quint32 kWorld = QWebEngineScript::ApplicationWorld;

// Runs in the application world from the document's creation on. It keeps
// the elements scripts add once the parser is done, and answers for the
// elements in document order as they were when the map was last built.
const char kLinkScript[] = R"JS(
(function () {
  if (window.__pagewhirlLink)
    return;
  const made = new WeakSet();
  let parsed = false;
  let snapshot = [];
  let index = new Map();
  function markTree(node) {
    if (node.nodeType !== 1)
      return;
    made.add(node);
    const all = node.getElementsByTagName('*');
    for (let i = 0; i < all.length; ++i)
      made.add(all[i]);
  }
  function take(records) {
    for (const r of records)
      for (const n of r.addedNodes)
        markTree(n);
  }
  const observer = new MutationObserver(function (records) { if (parsed) take(records); });
  observer.observe(document, { childList: true, subtree: true });
  document.addEventListener('DOMContentLoaded', function () {
    observer.takeRecords();
    parsed = true;
  }, { once: true });
  let listed = null;
  function elements() {
    const pending = observer.takeRecords();
    if (parsed)
      take(pending);
    if (listed !== null && pending.length === 0 && !changed)
      return listed;
    changed = false;
    snapshot = Array.prototype.slice.call(document.getElementsByTagName('*'));
    index = new Map();
    const out = new Array(snapshot.length);
    for (let i = 0; i < snapshot.length; ++i) {
      const e = snapshot[i];
      index.set(e, i);
      out[i] = (made.has(e) ? '+' : '') + e.localName
        + (e.hasAttributes() ? ' ' + e.getAttributeNames().join(' ') : '');
    }
    listed = out.join('\n');
    return listed;
  }
  // Any change to the tree since the list was made asks for a new one.
  let changed = true;
  new MutationObserver(function () { changed = true; }).observe(document, { childList: true, subtree: true, attributes: true });
  // The list is made as the page's load ends, before it is asked for.
  window.addEventListener('load', function () { elements(); }, { once: true });
  function chainAt(x, y) {
    const out = [];
    for (let e = document.elementFromPoint(x, y); e; e = e.parentElement) {
      const i = index.get(e);
      out.push(i === undefined ? -1 : i);
    }
    return out;
  }
  function rectOf(i, scroll) {
    const e = snapshot[i];
    if (!e || !e.isConnected)
      return [];
    let r = e.getBoundingClientRect();
    if (scroll && (r.bottom < 0 || r.top > innerHeight || r.right < 0 || r.left > innerWidth)) {
      e.scrollIntoView({ block: 'center', inline: 'nearest' });
      r = e.getBoundingClientRect();
    }
    return [r.left, r.top, r.width, r.height];
  }
  window.__pagewhirlLink = { elements: elements, chainAt: chainAt, rectOf: rectOf };
})();
)JS";

// Reads the script's list, one element to a line: "+div class id" gives made = true, name "div"
// and attributes "class id". An element's place in the result is the index chainAt and rectOf use,
// so no line may be skipped or reordered.
std::vector<DomElement> parseElements(const QString &list)
{
    std::vector<DomElement> out;
    // Splitting an empty string yields one empty line, which would become an element without a
    // name.
    if (list.isEmpty())
        return out;
    const QStringList lines = list.split(QLatin1Char('\n'));
    out.reserve(size_t(lines.size()));
    for (const QString &line : lines) {
        DomElement e;
        QStringView rest(line);
        if (rest.startsWith(QLatin1Char('+'))) {
            e.made = true;
            rest = rest.mid(1);
        }
        const qsizetype space = rest.indexOf(QLatin1Char(' '));
        e.name = (space < 0 ? rest : rest.left(space)).toString().toLower();
        if (space >= 0)
            e.attributes = rest.mid(space + 1).toString().toLower();
        out.push_back(std::move(e));
    }
    return out;
}

// Starts with w itself and climbs through its parents; a null w, or one outside a site, gives
// null.
CheckedSite *siteOf(QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (auto *site = dynamic_cast<CheckedSite *>(w))
            return site;
    return nullptr;
}

} // namespace

// The outline over the view: a frame the mouse passes through.
class PreviewOutline : public QWidget
{
public:
    explicit PreviewOutline(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("previewOutline"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Keeps Qt from filling the widget's inside, so the page stays visible within the frame.
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(QColor(0xE0, 0x30, 0x80), kWidth));
        // The pen is centred on the line it draws, so the rectangle is drawn in by half its width.
        // At width 3 and a widget 100 wide, the lines lie at x = 1 and x = 98 and cover 0 to 2 and
        // 97 to 99, right up to the edges.
        painter.drawRect(rect().adjusted(kWidth / 2, kWidth / 2, -kWidth / 2 - 1, -kWidth / 2 - 1));
    }

public:
    static constexpr int kWidth = 3;
};

// The view must already have its final page: the script and the load and scroll signals are tied
// to view->page() as it is now, and a page set later would have neither.
PreviewSourceLink::PreviewSourceLink(QWebEngineView *view)
    : QObject(view)
    , m_view(view)
    , m_outline(new PreviewOutline(view))
{
    QWebEngineScript script;
    script.setName(QStringLiteral("pagewhirl-link"));
    script.setSourceCode(QString::fromUtf8(kLinkScript));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(kWorld);
    // The map covers the main document alone, because the text given to pageShown is that
    // document's source.
    script.setRunsOnSubFrames(false);
    view->page()->scripts().insert(script);

    m_showInCode = new QAction(QStringLiteral("Show in Code"), this);
    m_showInCode->setObjectName(QStringLiteral("mnuShowInCode"));
    connect(m_showInCode, &QAction::triggered, this, [this] { showInCode(m_menuPos); });
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, &PreviewSourceLink::showContextMenu);

    // Element indices mean nothing in the next document. Raising the generation also discards
    // answers still on their way from the old one.
    connect(view->page(), &QWebEnginePage::loadStarted, this, [this] {
        m_mapReady = false;
        ++m_generation;
        hideOutline();
    });
    connect(view->page(), &QWebEnginePage::loadFinished, this, &PreviewSourceLink::loadFinished);
    // The outline does not move with the page's content, so its place is asked for again. It must
    // not scroll here, or it would pull the page back against the user's own scrolling.
    connect(view->page(), &QWebEnginePage::scrollPositionChanged, this, [this] {
        if (m_outlined >= 0)
            placeOutline(m_outlined, false);
    });

    // Each caret movement restarts this timer, so a run of keystrokes leads to one lookup after
    // the last of them.
    m_rest.setSingleShot(true);
    m_rest.setInterval(kRestMs);
    connect(&m_rest, &QTimer::timeout, this, &PreviewSourceLink::followCaret);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { attachCodeView(now); });

    // Mouse events go to the engine's child widget rather than to the view. One that exists
    // already is caught here through the focus proxy, a later one through ChildAdded.
    watchWidget(view);
    if (view->focusProxy())
        watchWidget(view->focusProxy());
}

PreviewSourceLink::~PreviewSourceLink() = default;

void PreviewSourceLink::watchWidget(QWidget *w)
{
    // Installing the same filter twice is harmless: Qt moves it to the front instead of calling it
    // twice.
    w->installEventFilter(this);
}

bool PreviewSourceLink::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        // The engine draws the page in a child widget it makes on demand.
        if (watched == m_view)
            if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child());
                child && child != m_outline)
                watchWidget(child);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        // Without Ctrl, or with another button, the event goes on to the page unchanged.
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !(mouse->modifiers() & Qt::ControlModifier))
            break;
        // Ctrl+click is ours: the page sees none of it.
        if (event->type() != QEvent::MouseButtonRelease) {
            // The position is relative to the widget that got the event, which may be the engine's
            // child, while showInCode expects the view's coordinates.
            auto *w = static_cast<QWidget *>(watched);
            showInCode(w->mapTo(m_view, mouse->position().toPoint()));
        }
        // The release is swallowed too, though it starts no jump, so the page does not get a
        // release without its press.
        return true;
    }
    case QEvent::Resize:
        if (watched == m_view && m_outlined >= 0)
            placeOutline(m_outlined, false);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// Reloading unchanged text keeps the tags already read; new text, or an empty tag list, has them
// read again at the next load.
void PreviewSourceLink::pageShown(const QString &text, CheckedSite *site, int page)
{
    // The source side is read once the engine has the page, while it
    // builds its side of the map, not before the page goes to it.
    if (text != m_text || m_tags.empty())
        m_tagsRead = false;
    m_text = text;
    m_site = site;
    m_siteObject = site ? site->siteObject() : nullptr;
    m_page = page;
}

void PreviewSourceLink::loadFinished(bool ok)
{
    if (!ok)
        return;
    // Counting up here as well means that of two finished loads in a row only the later one's list
    // can become the map.
    const quint64 generation = ++m_generation;
    QPointer<PreviewSourceLink> self(this);
    m_view->page()->runJavaScript(QStringLiteral("window.__pagewhirlLink ? __pagewhirlLink.elements() : null"),
                                  kWorld, [self, generation](const QVariant &result) {
                                      if (self)
                                          self->buildMap(result, generation);
                                  });
    // Runs while the engine answers. buildMap asks for the tags again, which costs nothing once
    // m_tagsRead is set.
    readSourceTags();
}

void PreviewSourceLink::readSourceTags()
{
    if (m_tagsRead)
        return;
    m_tags = sourceStartTags(m_text);
    m_tagsRead = true;
}

// Turns away an answer from an earlier load, and the null that comes when the script is not in the
// page; the map then stays not ready.
void PreviewSourceLink::buildMap(const QVariant &elements, quint64 generation)
{
    if (generation != m_generation || !elements.isValid() || elements.isNull())
        return;
    readSourceTags();
    m_map = PreviewMap(m_tags, parseElements(elements.toString()));
    m_mapReady = true;
    emit mapBuilt();
    // Has to follow m_mapReady = true, or showInCode would just store the click again. The
    // exchange empties m_pendingClick first, so the click is answered once.
    if (m_pendingClick)
        showInCode(*std::exchange(m_pendingClick, std::nullopt));
    if (m_followCaret)
        followCaret();
}

void PreviewSourceLink::showContextMenu(const QPoint &pos)
{
    // The action's triggered signal carries no position, so the place of the right click is kept
    // for it.
    m_menuPos = pos;
    QMenu *menu = m_view->createStandardContextMenu();
    // A new menu is made for each request and deletes itself on closing. The Show in Code action
    // belongs to this object and outlives it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    menu->addAction(m_showInCode);
    menu->popup(m_view->mapToGlobal(pos));
}

void PreviewSourceLink::showInCode(const QPoint &viewPos)
{
    // A click while the page loads (bringing the site window forward
    // refreshes the viewer) is answered from the map of the page it shows.
    if (!m_mapReady) {
        m_pendingClick = viewPos;
        return;
    }
    // The script works in CSS pixels: at zoom 1.5, x = 300 in the view is x = 200 in the page.
    const qreal zoom = m_view->zoomFactor() > 0 ? m_view->zoomFactor() : 1.0;
    const quint64 generation = m_generation;
    QPointer<PreviewSourceLink> self(this);
    m_view->page()->runJavaScript(QStringLiteral("__pagewhirlLink.chainAt(%1, %2)")
                                      .arg(viewPos.x() / zoom)
                                      .arg(viewPos.y() / zoom),
                                  kWorld, [self, generation](const QVariant &result) {
                                      if (self && generation == self->m_generation)
                                          self->goToChain(result.toList());
                                  });
}

// The chain runs from the innermost element outwards. If a click hits an implied tbody without a
// tag, the loop goes on to its table and takes that tag; at a script-made span it stops and
// reports <span>. An empty chain leaves the name empty and gives the first note.
void PreviewSourceLink::goToChain(const QVariantList &chain)
{
    int tag = -1;
    QString name;
    for (const QVariant &v : chain) {
        const int element = v.toInt();
        // chainAt gives -1 for an element that was not in the page when the list was made.
        if (element < 0 || element >= m_map.elementCount()) {
            name = QStringLiteral("an element a script made");
            break;
        }
        tag = m_map.tagOfElement(element);
        if (tag >= 0)
            break;
        const DomElement &e = m_map.element(element);
        name = QStringLiteral("<%1>").arg(e.name);
        // Through the elements the parser implied, to the one around them.
        if (e.made || !m_map.isImplied(element))
            break;
    }
    if (tag < 0) {
        emit note(name.isEmpty() ? QStringLiteral("Nothing in the source is at that place of the preview.")
                                 : QStringLiteral("Not mapped: %1 in the preview has no start tag in the source.").arg(name));
        return;
    }
    CheckedSite *site = this->site();
    if (!site || !site->pageInUse(m_page)) {
        emit note(QStringLiteral("Not mapped: the page shown in the preview is no longer open."));
        return;
    }
    // The code view must hold this page's text before the offsets are compared with it below.
    if (site->shownPage() != m_page)
        site->showPage(m_page);
    RichTextBox *code = site->codeView();
    const SourceTag &source = m_map.tags()[size_t(tag)];
    // Carries offsets from the previewed text to the text as edited since. With 10 characters
    // typed ahead of a tag at 200 to 215, the selection starts at 210; a negative start means the
    // tag itself was changed.
    const TextShift shift(m_text, code->text());
    const int start = shift.forwardSpan(source.start, source.end);
    if (start < 0) {
        emit note(QStringLiteral("Not mapped: the markup of this <%1> changed since the preview was refreshed.").arg(source.name));
        return;
    }
    site->showPage(m_page);
    code->setSelStart(start);
    code->setSelLength(source.end - source.start);
    code->ensureCursorVisible();
    code->setFocus();
    emit caretPlaced();
}

// Focus moving to anything but a site's code view is ignored, so the last code view stays attached
// while the user works in the preview.
void PreviewSourceLink::attachCodeView(QWidget *focused)
{
    auto *code = qobject_cast<RichTextBox *>(focused);
    if (!code || code == m_codeView || !siteOf(code) || siteOf(code)->codeView() != code)
        return;
    // Otherwise caret movements in the view left behind would keep starting the timer.
    if (m_codeView)
        disconnect(m_codeView, nullptr, this, nullptr);
    m_codeView = code;
    connect(code, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (m_followCaret)
            m_rest.start();
    });
    if (m_followCaret)
        m_rest.start();
}

void PreviewSourceLink::setFollowCaret(bool on)
{
    m_followCaret = on;
    if (on) {
        // The code view may have had the focus before any focus change was seen, so the current
        // focus widget is tried.
        if (!m_codeView)
            attachCodeView(QApplication::focusWidget());
        followCaret();
    } else {
        // A lookup already waiting on the timer must not run after switching off.
        m_rest.stop();
        hideOutline();
    }
}

// Works only while the active site shows the previewed page. The caret is taken back to the
// previewed text first: with 10 characters typed ahead of a tag at 200 to 215, caret 212 becomes
// 202 and finds that tag. tagName is set once a tag is found, so not for every -1.
int PreviewSourceLink::elementAtCaret(QString *tagName) const
{
    CheckedSite *site = program().checkedSite();
    if (!m_mapReady || !site || site != this->site() || site->shownPage() != m_page)
        return -1;
    const int caret = site->codeView()->selStart();
    const TextShift shift(m_text, site->codeView()->text());
    const int old = shift.backward(caret);
    const int tag = m_map.tagAt(old);
    if (tag < 0)
        return -1;
    const SourceTag &source = m_map.tags()[size_t(tag)];
    *tagName = source.name;
    const int element = m_map.elementOfTag(tag);
    // A tag edited since the refresh counts as not mapped, even if its element is still in the
    // map.
    return element >= 0 && shift.forwardSpan(source.start, source.end) >= 0 ? element : -2;
}

void PreviewSourceLink::followCaret()
{
    if (!m_followCaret) {
        hideOutline();
        return;
    }
    QString name;
    const int element = elementAtCaret(&name);
    if (element == -2)
        emit note(QStringLiteral("Not mapped: this <%1> has no element in the preview.").arg(name));
    if (element < 0) {
        hideOutline();
        emit outlineUpdated();
        return;
    }
    // An outline that is hidden because its element was scrolled out of sight does not count as
    // done, so the element is scrolled back into view below.
    if (element == m_outlined && m_outline->isVisible()) {
        emit outlineUpdated();
        return;
    }
    placeOutline(element, true);
}

void PreviewSourceLink::placeOutline(int element, bool scroll)
{
    // Set before asking, so that an answer for an element asked about earlier no longer matches
    // and is dropped.
    m_outlined = element;
    const quint64 generation = m_generation;
    QPointer<PreviewSourceLink> self(this);
    m_view->page()->runJavaScript(
        QStringLiteral("__pagewhirlLink.rectOf(%1, %2)").arg(element).arg(scroll ? QStringLiteral("true") : QStringLiteral("false")),
        kWorld, [self, generation, element](const QVariant &result) {
            if (!self || generation != self->m_generation || element != self->m_outlined)
                return;
            const QVariantList r = result.toList();
            // rectOf answers with an empty list when the element has left the document.
            if (r.size() != 4) {
                self->m_outline->hide();
                emit self->outlineUpdated();
                return;
            }
            const qreal zoom = self->m_view->zoomFactor() > 0 ? self->m_view->zoomFactor() : 1.0;
            const QRectF css(r[0].toReal(), r[1].toReal(), r[2].toReal(), r[3].toReal());
            const int m = PreviewOutline::kWidth + 1;
            // Zoomed back to view pixels and widened by 4, so the 3 pixel frame lies outside the
            // element with a pixel to spare: 10, 20, 100 by 30 at zoom 1.5 becomes 15, 30, 150 by
            // 45 and then 11, 26, 158 by 53.
            const QRect box = QRectF(css.topLeft() * zoom, css.size() * zoom).toAlignedRect().adjusted(-m, -m, m, m);
            self->m_outline->setGeometry(box);
            // m_outlined is kept when the box is out of sight, so scrolling back shows the outline
            // again.
            self->m_outline->setVisible(box.intersects(self->m_view->rect()));
            // The engine's child widget may have been made after the outline and would then cover
            // it.
            self->m_outline->raise();
            emit self->outlineUpdated();
        });
}

void PreviewSourceLink::hideOutline()
{
    // With -1, scrolling and resizing no longer place the outline, and an answer still on its way
    // cannot bring it back.
    m_outlined = -1;
    m_outline->hide();
}

bool PreviewSourceLink::outlineShown() const
{
    // Also false while the view itself is hidden, since Qt counts a child of a hidden widget as
    // not visible.
    return m_outline->isVisible();
}

QRect PreviewSourceLink::outlineRect() const
{
    // Hiding does not reset this, so it means something only while outlineShown() is true.
    return m_outline->geometry();
}
