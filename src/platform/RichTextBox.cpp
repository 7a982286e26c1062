#include "platform/RichTextBox.h"
#include "platform/Files.h"
#include "platform/RichTextCodec.h"
#include "platform/WordChars.h"

#include <QDropEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QPrinter>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {

constexpr char16_t kSeparator = CodeText::kViewSeparator;

QColor toQColor(quint32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The plain text layout, told of a change inside one block as that block's
// change alone. The formats a block is given with each edit are reported by
// the document as a change over the whole block; the layout would take that
// for a change reaching into the blocks after it and repaint the whole view
// for every key.
class BlockLayout : public QPlainTextDocumentLayout
{
public:
    explicit BlockLayout(QTextDocument *doc)
        : QPlainTextDocumentLayout(doc)
        , m_blocks(doc->blockCount())
    {
    }

    void documentChanged(int from, int removed, int added) override
    {
        const QTextDocument *doc = document();
        const int blocks = doc->blockCount();
        const QTextBlock first = doc->findBlock(from);
        const int reach = std::max(removed, added);
        if (blocks == m_blocks && first.isValid() && reach > 0 && first.contains(from + reach - 1)) {
            // The block is laid out again whole either way.
            QPlainTextDocumentLayout::documentChanged(first.position(), 0, 1);
            return;
        }
        m_blocks = blocks;
        QPlainTextDocumentLayout::documentChanged(from, removed, added);
    }

    // The view's width changed without the page being laid out again: the
    // width of the document, which sets the horizontal scroll bar's range,
    // is from now on the view's width or the widest line laid out, whichever
    // is more.
    void widthChangedWithoutRelayout(qreal width)
    {
        m_ownWidth = true;
        m_width = width;
        emit documentSizeChanged(documentSize());
    }
    // The view's width changed and the page was laid out again.
    void widthChangedWithRelayout() { m_ownWidth = false; }

    QSizeF documentSize() const override
    {
        const QSizeF size = QPlainTextDocumentLayout::documentSize();
        return m_ownWidth ? QSizeF(std::max(m_width, m_widest), size.height()) : size;
    }

    QRectF blockBoundingRect(const QTextBlock &block) const override
    {
        const QRectF r = QPlainTextDocumentLayout::blockBoundingRect(block);
        if (m_ownWidth && block.isVisible()) {
            const QTextLayout *layout = block.layout();
            qreal widest = 0;
            for (int i = 0; i < layout->lineCount(); ++i)
                widest = std::max(widest, layout->lineAt(i).naturalTextWidth());
            widest += 2 * document()->documentMargin();
            // The widest line made narrower gives up its place; the lines
            // shown measure themselves again as they are painted.
            if (widest > m_widest || (block == m_widestBlock && widest < m_widest)) {
                const qreal was = std::max(m_width, m_widest);
                m_widest = widest;
                m_widestBlock = block;
                if (std::max(m_width, m_widest) != was)
                    emit const_cast<BlockLayout *>(this)->documentSizeChanged(documentSize());
            }
        }
        return r;
    }

private:
    int m_blocks;
    bool m_ownWidth = false;
    qreal m_width = 0;
    mutable qreal m_widest = 0;
    mutable QTextBlock m_widestBlock;
};

} // namespace

RichTextBox::RichTextBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    {
        auto *doc = new QTextDocument(this);
        doc->setDocumentLayout(new BlockLayout(doc));
        setDocument(doc);
    }
    // The program keeps its own per-page history; the editor's would only
    // cost memory and answer Ctrl+Z behind the program's back.
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Characters in the default colour carry no format of their own, so the
    // palette must draw them in that colour whatever the desktop's theme.
    QPalette pal = palette();
    pal.setColor(QPalette::Text, toQColor(kDefaultColour));
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);
    // NOTE: the text is drawn in a window of its own. A window that also
    // holds the browser engine's view is composed through OpenGL whole at
    // every update; in its own window a key or a caret's blink puts only the
    // changed rectangle on the screen.
    connect(document(), &QTextDocument::contentsChange, this, &RichTextBox::onContentsChange);
}

RichTextBox::~RichTextBox() = default;

// --- Keeping the text in step ---------------------------------------------------

void RichTextBox::applyPlainEdit(int pos, int removed, QStringView inserted, int softFrom, int softTo)
{
    const int added = int(inserted.size());
    emit aboutToChangePlain(pos, removed);
    m_model.replace(pos, removed, inserted, softFrom, softTo);
    auto shift = [&](int &from, int &to) {
        if (from < 0)
            return;
        from = std::min(from, pos);
        to = std::max(to, pos + removed) - removed + added;
    };
    shift(m_pendingFrom, m_pendingTo);
    shift(m_normaliseFrom, m_normaliseTo);
    emit plainTextChanged(pos, removed, added);
}

void RichTextBox::onContentsChange(int position, int removed, int)
{
    if (m_ownChange)
        return;
    const int oldLength = plainLength() + int(m_model.softBreaks().size());
    const int newLength = document()->characterCount() - 1;
    if (position < 0 || position > oldLength) {
        resyncFromDocument();
        return;
    }
    // The document may count its final separator in the change; the lengths
    // decide what was added.
    const int removedView = std::min(removed, oldLength - position);
    const int addedView = newLength - (oldLength - removedView);
    if (addedView < 0 || position + addedView > newLength) {
        resyncFromDocument();
        return;
    }
    const QString was = m_model.viewText(position, position + removedView);
    QString now;
    if (addedView > 0) {
        QTextCursor c(document());
        c.setPosition(position);
        c.setPosition(position + addedView, QTextCursor::KeepAnchor);
        now = c.selectedText();
    }
    // Only the span between the common prefix and suffix changed.
    qsizetype head = 0;
    while (head < was.size() && head < now.size() && was.at(head) == now.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < was.size() - head && tail < now.size() - head
           && was.at(was.size() - 1 - tail) == now.at(now.size() - 1 - tail))
        ++tail;
    const int from = position + int(head);
    const int goneView = int(was.size() - head - tail);
    QString real = now.mid(head, now.size() - head - tail);
    if (goneView == 0 && real.isEmpty())
        return;
    real.replace(QChar(kSeparator), QLatin1Char('\n'));

    const int k0 = m_model.softIndexFromView(from);
    const int k1 = m_model.softIndexFromView(from + goneView);
    const int plainFrom = from - k0;
    const int gone = goneView - (k1 - k0);
    applyPlainEdit(plainFrom, gone, real, k0, k1);
    applyFormats(from, from + int(real.size()), true);
    scheduleNormalise(plainFrom, plainFrom + int(real.size()));
}

void RichTextBox::resyncFromDocument()
{
    qWarning("RichTextBox: a change of the document could not be followed; its text is read back");
    QString raw = document()->toRawText();
    if (raw.size() == document()->characterCount())
        raw.chop(1);
    raw.replace(QChar(kSeparator), QLatin1Char('\n'));
    emit aboutToChangePlain(0, plainLength());
    m_model.setPlain(raw);
    m_pendingFrom = m_pendingTo = -1;
    emit plainTextChanged(0, plainLength(), plainLength());
}

void RichTextBox::replacePlain(int from, int to, QStringView text)
{
    const int viewFrom = toView(from);
    const int viewTo = std::max(viewFrom, toViewEnd(to));
    const QString shown = CodeText::toViewForm(text.toString());
    {
        const QScopedValueRollback<bool> own(m_ownChange, true);
        QTextCursor c(document());
        // One edit block: the layout sees the insertion and its splitting as
        // one change, so a long line is never laid out whole.
        c.beginEditBlock();
        c.setPosition(viewFrom);
        c.setPosition(viewTo, QTextCursor::KeepAnchor);
        if (shown.isEmpty())
            c.removeSelectedText();
        else
            c.insertText(shown);
        // The breaks strictly inside [from, to) went with the replaced text.
        applyPlainEdit(from, to - from, text, -1, -1);
        normaliseBlocks(viewFrom, viewFrom + int(shown.size()));
        c.endEditBlock();
    }
    deferFormats(from, from + int(text.size()));
}

// --- Display blocks ----------------------------------------------------------

void RichTextBox::setDisplayBlockLength(int length)
{
    length = std::max(0, length);
    if (length == m_model.displayBlockLength())
        return;
    m_model.setDisplayBlockLength(length);
    const int start = selStart();
    const int len = selLength();
    // Lay the same text out anew; its colours stay.
    std::vector<int> soft;
    const QString shown = m_model.buildView(plainText(), soft);
    m_model.setSoftBreaks(std::move(soft));
    {
        const QScopedValueRollback<bool> own(m_ownChange, true);
        setPlainText(shown);
    }
    m_pendingFrom = m_pendingTo = -1;
    m_normaliseFrom = m_normaliseTo = -1;
    applyFormats(0, plainLength() + int(m_model.softBreaks().size()));
    setSelStart(start);
    setSelLength(len);
}

void RichTextBox::insertSoftBreak(int viewPos)
{
    QTextCursor c(document());
    c.setPosition(viewPos);
    c.insertBlock();
    m_model.insertSoftBreak(viewPos);
}

void RichTextBox::removeSoftBreak(int index)
{
    const int v = m_model.softBreaks()[size_t(index)] + index;
    QTextCursor c(document());
    c.setPosition(v);
    c.setPosition(v + 1, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    m_model.eraseSoftBreak(index);
}

void RichTextBox::normaliseBlocks(int viewFrom, int viewTo)
{
    const QScopedValueRollback<bool> own(m_ownChange, true);
    QTextDocument *doc = document();
    const int limit = m_model.displayBlockLength();
    QTextBlock b = doc->findBlock(std::max(0, viewFrom));
    // A block just before the range may merge with the first one in it.
    if (b.isValid() && b.previous().isValid() && m_model.softAtView(b.position() - 1) >= 0)
        b = b.previous();
    const int plainFrom = fromView(b.isValid() ? b.position() : 0);
    bool reshaped = false;
    while (b.isValid() && b.position() <= viewTo) {
        const int pos = b.position();
        const int len = b.length() - 1;
        // Characters the document would draw as a line break get their stand-in.
        const QString t = b.text();
        const qsizetype raw = t.indexOf(QChar(0x2028));
        if (raw >= 0) {
            QTextCursor c(doc);
            c.setPosition(pos + int(raw));
            c.setPosition(pos + int(raw) + 1, QTextCursor::KeepAnchor);
            c.insertText(QString(QChar(CodeText::viewChar(0x2028))));
            reshaped = true;
            b = doc->findBlock(pos);
            continue;
        }
        if (limit > 0 && len > 2 * limit) {
            // Every cut at once, the last first, so the earlier ones keep
            // their positions.
            std::vector<int> cuts;
            for (int at = 0; len - at > m_model.pieceLength();) {
                at = m_model.splitPoint(t, at);
                cuts.push_back(at);
            }
            for (auto it = cuts.rbegin(); it != cuts.rend(); ++it)
                insertSoftBreak(pos + *it);
            viewTo += int(cuts.size());
            reshaped = true;
            b = doc->findBlock(pos + cuts.back() + int(cuts.size()));
            continue;
        }
        const QTextBlock next = b.next();
        const int softNext = m_model.softAtView(pos + len);
        const int nextLen = next.isValid() ? next.length() - 1 : 0;
        if (softNext >= 0 && next.isValid()
            && (limit <= 0 || len == 0 || nextLen == 0 || len + nextLen < m_model.pieceLength())) {
            removeSoftBreak(softNext);
            --viewTo;
            reshaped = true;
            b = doc->findBlock(pos);
            continue;
        }
        b = next;
    }
    // Blocks left as they were keep the formats the edit gave them; formats
    // asked for again would lay them out and paint the view a second time.
    if (!reshaped)
        return;
    const int plainTo = b.isValid() ? fromView(b.position()) : plainLength();
    deferFormats(plainFrom, plainTo);
}

void RichTextBox::scheduleNormalise(int plainFrom, int plainTo)
{
    if (m_normaliseFrom < 0) {
        m_normaliseFrom = plainFrom;
        m_normaliseTo = plainTo;
    } else {
        m_normaliseFrom = std::min(m_normaliseFrom, plainFrom);
        m_normaliseTo = std::max(m_normaliseTo, plainTo);
    }
    // Edits that come from outside an event of this widget (the editor's own
    // slots called by others) are put right once control returns.
    if (!m_normaliseQueued) {
        m_normaliseQueued = true;
        QMetaObject::invokeMethod(this, [this] {
            m_normaliseQueued = false;
            normalisePending();
        }, Qt::QueuedConnection);
    }
}

void RichTextBox::normalisePending()
{
    if (m_normaliseFrom < 0 || m_ownChange)
        return;
    const int from = toView(std::clamp(m_normaliseFrom, 0, plainLength()));
    const int to = toViewEnd(std::clamp(m_normaliseTo, 0, plainLength()));
    m_normaliseFrom = m_normaliseTo = -1;
    // The document reports the edit block as one change when it ends.
    const QScopedValueRollback<bool> own(m_ownChange, true);
    QTextCursor c(document());
    c.beginEditBlock();
    normaliseBlocks(from, to);
    c.endEditBlock();
}

// --- Formats -----------------------------------------------------------------

const QTextCharFormat &RichTextBox::formatFor(Colour colour)
{
    auto it = m_formats.find(colour);
    if (it == m_formats.end()) {
        QTextCharFormat f;
        f.setForeground(toQColor(colour));
        it = m_formats.insert(colour, f);
    }
    return *it;
}

void RichTextBox::deferFormats(int from, int to)
{
    if (m_pendingFrom < 0) {
        m_pendingFrom = from;
        m_pendingTo = to;
    } else {
        m_pendingFrom = std::min(m_pendingFrom, from);
        m_pendingTo = std::max(m_pendingTo, to);
    }
    viewport()->update();
}

void RichTextBox::formatBlock(const QTextBlock &b)
{
    const int base = fromView(b.position());
    const int len = std::min(b.length() - 1, plainLength() - base);
    QList<QTextLayout::FormatRange> ranges;
    if (len > 0) {
        const Colour *colours = m_model.colourSpan(base, base + len);
        int i = 0;
        while (i < len) {
            const Colour c = colours[i];
            int j = i + 1;
            while (j < len && colours[j] == c)
                ++j;
            if (c != kDefaultColour)
                ranges.append(QTextLayout::FormatRange {i, j - i, formatFor(c)});
            i = j;
        }
        // Stand-ins are marked, so that no one takes them for what they show.
        const QStringView text = m_model.plainSpan(base, base + len);
        for (int k = 0; k < len; ++k) {
            if (CodeText::needsStandIn(text[k].unicode())) {
                static const QTextCharFormat marked = [] {
                    QTextCharFormat f;
                    f.setBackground(QColor(0xE0, 0xE0, 0xE0));
                    return f;
                }();
                ranges.append(QTextLayout::FormatRange {k, 1, marked});
            }
        }
    }
    QTextLayout *layout = b.layout();
    if (!ranges.isEmpty() || !layout->formats().isEmpty())
        layout->setFormats(ranges);
    QTextBlock(b).setUserState(m_formatEpoch);
}

void RichTextBox::applyFormats(int from, int to, bool inContentsChange)
{
    if (m_pendingFrom >= 0) {
        from = std::min(from, toView(std::clamp(m_pendingFrom, 0, plainLength())));
        to = std::max(to, toViewEnd(std::clamp(m_pendingTo, 0, plainLength())));
        m_pendingFrom = m_pendingTo = -1;
    }
    QTextDocument *doc = document();
    const int docEnd = doc->characterCount() - 1;
    from = std::clamp(from, 0, docEnd);
    to = std::clamp(to, from, docEnd);
    QTextBlock b = doc->findBlock(from);
    const QTextBlock last = doc->findBlock(to);
    if (!b.isValid())
        return;
    // Many blocks at once (a colouring pass on a big page): every block's
    // formats are marked out of date, and those of the blocks shown are
    // handed over as they are painted.
    if (!inContentsChange && last.blockNumber() - b.blockNumber() > kEagerBlocks) {
        ++m_formatEpoch;
        viewport()->update();
        return;
    }
    const int firstPos = b.position();
    int endPos = firstPos;
    while (b.isValid()) {
        formatBlock(b);
        endPos = b.position() + b.length();
        if (b == last)
            break;
        b = b.next();
    }
    // Within a content change the document merges this into the change it
    // is about to lay out; otherwise the blocks are laid out again now.
    doc->markContentsDirty(firstPos, endPos - firstPos);
    if (!inContentsChange)
        viewport()->update();
}

// A shown block whose layout keeps its shaped glyphs. A layout normally
// gives them up after each drawing, so every repaint (a key, the caret's
// blink, an undo) shaped each line shown again, which was most of the
// repaint's cost. The document deletes the mark with its block.
class RichTextBox::GlyphMark : public QTextBlockUserData
{
public:
    GlyphMark(const QTextBlock &block, std::shared_ptr<GlyphMarks> marks)
        : block(block)
        , m_marks(std::move(marks))
    {
        m_marks->insert(this);
    }
    ~GlyphMark() override { m_marks->remove(this); }

    const QTextBlock block;
    bool shown = true;

private:
    std::shared_ptr<GlyphMarks> m_marks;
};

void RichTextBox::formatShownBlocks()
{
    const int height = viewport()->height();
    int firstPos = -1;
    int endPos = -1;
    for (GlyphMark *mark : std::as_const(*m_glyphMarks))
        mark->shown = false;
    for (QTextBlock b = firstVisibleBlock(); b.isValid(); b = b.next()) {
        if (auto *mark = static_cast<GlyphMark *>(b.userData())) {
            mark->shown = true;
        } else {
            b.layout()->setCacheEnabled(true);
            b.setUserData(new GlyphMark(b, m_glyphMarks));
        }
        if (b.userState() != m_formatEpoch) {
            formatBlock(b);
            if (firstPos < 0)
                firstPos = b.position();
            endPos = b.position() + b.length();
        }
        if (blockBoundingGeometry(b).translated(contentOffset()).top() > height)
            break;
    }
    if (firstPos >= 0)
        document()->markContentsDirty(firstPos, endPos - firstPos);
    // Blocks gone from view give their glyphs back: laid out again without
    // keeping them, which frees them.
    std::vector<QTextBlock> gone;
    for (GlyphMark *mark : std::as_const(*m_glyphMarks))
        if (!mark->shown)
            gone.push_back(mark->block);
    for (QTextBlock &b : gone) {
        b.setUserData(nullptr);
        b.layout()->setCacheEnabled(false);
        document()->markContentsDirty(b.position(), b.length());
    }
}

// --- Text ----------------------------------------------------------------------

void RichTextBox::setText(const QString &text)
{
    const int oldLength = plainLength();
    const QString plain = CodeText::toPlainForm(text);
    // The document starts anew: fresh blocks carry no formats, so the
    // uncoloured text needs none handed to it.
    std::vector<int> soft;
    const QString shown = m_model.buildView(plain, soft);
    emit aboutToChangePlain(0, oldLength);
    m_model.setPlain(plain, std::move(soft));
    emit textReplacing();
    {
        const QScopedValueRollback<bool> own(m_ownChange, true);
        setPlainText(shown);
    }
    m_pendingFrom = m_pendingTo = -1;
    m_normaliseFrom = m_normaliseTo = -1;
    emit plainTextChanged(0, oldLength, plainLength());
}

int RichTextBox::selStart() const
{
    return toCrlfPos(fromView(textCursor().selectionStart()));
}

void RichTextBox::setSelStart(int pos)
{
    QTextCursor c = textCursor();
    c.setPosition(toView(toDocPos(pos)));
    setTextCursor(c);
}

int RichTextBox::selLength() const
{
    const QTextCursor c = textCursor();
    return toCrlfPos(fromView(c.selectionEnd())) - toCrlfPos(fromView(c.selectionStart()));
}

void RichTextBox::setSelLength(int length)
{
    QTextCursor c = textCursor();
    const int startCrlf = selStart();
    const int start = fromView(c.selectionStart());
    const int end = toDocPos(startCrlf + std::max(0, length));
    c.setPosition(toView(start));
    if (end > start)
        c.setPosition(toViewEnd(end), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString RichTextBox::selText() const
{
    const QTextCursor c = textCursor();
    QString s = plainSpan(fromView(c.selectionStart()), fromView(c.selectionEnd())).toString();
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s;
}

void RichTextBox::setSelText(const QString &text)
{
    const QTextCursor c = textCursor();
    const int from = fromView(c.selectionStart());
    const int to = fromView(c.selectionEnd());
    const QString plain = CodeText::toPlainForm(text);
    replacePlain(from, to, plain);
    QTextCursor after = textCursor();
    after.setPosition(toViewEnd(from + int(plain.size())));
    setTextCursor(after);
}

void RichTextBox::setSelColor(Colour colour)
{
    const QTextCursor c = textCursor();
    const int a = fromView(c.selectionStart());
    const int b = fromView(c.selectionEnd());
    if (a == b)
        return;
    m_model.fillColour(a, b, colour);
    deferFormats(a, b);
}

RichTextBox::Colour RichTextBox::colourAt(int pos) const
{
    return plainColour(toDocPos(pos));
}

void RichTextBox::setColours(int start, const std::vector<Colour> &colours)
{
    if (colours.empty())
        return;
    const auto [first, end] = m_model.setTextColours(start, colours);
    applyPlainFormats(first, end);
}

void RichTextBox::setPlainColours(int from, const Colour *colours, int count)
{
    from = std::clamp(from, 0, plainLength());
    count = std::clamp(count, 0, plainLength() - from);
    if (count == 0)
        return;
    m_model.setColours(from, colours, count);
    deferFormats(from, from + count);
}

void RichTextBox::setDocColours(std::vector<Colour> colours)
{
    // Redraw only where the colours differ.
    const auto [first, last] = m_model.assignColours(std::move(colours));
    if (first < last)
        applyPlainFormats(first, last);
}

int RichTextBox::find(const QString &needle, int start, int end, int flags)
{
    const auto match = m_model.find(needle, start, end, flags);
    if (!match)
        return -1;
    QTextCursor c = textCursor();
    c.setPosition(toView(toDocPos(match->first)));
    c.setPosition(toViewEnd(toDocPos(match->second)), QTextCursor::KeepAnchor);
    setTextCursor(c);
    return match->first;
}

QString RichTextBox::textRTF() const
{
    return RichTextCodec::write(m_model, {fontName(), fontSize(), fontBold()});
}

void RichTextBox::setTextRTF(const QString &rtf)
{
    if (!RichTextCodec::isRichText(rtf)) {
        setText(rtf);
        return;
    }
    const std::optional<RichTextCodec::Parts> parts = RichTextCodec::read(rtf);
    if (parts)
        setTextRTF(RichTextCodec::piecesOf(*parts));
}

void RichTextBox::setTextRTF(const RichTextCodec::Pieces &pieces)
{
    if (pieces.fontName != fontName())
        setFontName(pieces.fontName.toString());
    if (pieces.fontSize > 0 && pieces.fontSize != fontSize())
        setFontSize(pieces.fontSize);
    if (pieces.bold != fontBold())
        setFontBold(pieces.bold);

    const RichTextCodec::Edit edit = RichTextCodec::editFor(m_model, pieces);
    if (!edit.isEmpty())
        replacePlain(edit.from, edit.to, edit.text);
    const auto [from, to] = m_model.restoreColours(pieces.palette, pieces.runs);
    if (from < to)
        applyPlainFormats(from, to);
}

QString RichTextBox::fontName() const
{
    return font().family();
}

void RichTextBox::setFontName(const QString &name)
{
    QFont f = font();
    f.setFamily(name);
    setFont(f);
}

void RichTextBox::setTabWidth(int columns)
{
    m_tabWidth = std::max(1, columns);
    setTabStopDistance(QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' ')) * m_tabWidth);
}

double RichTextBox::fontSize() const
{
    return font().pointSizeF();
}

void RichTextBox::setFontSize(double points)
{
    if (points <= 0)
        return;
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
}

bool RichTextBox::fontBold() const
{
    return font().bold();
}

void RichTextBox::setFontBold(bool bold)
{
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

bool RichTextBox::saveFile(const QString &path, TextEncoding encoding, QString *error) const
{
    return writeTextFile(path, text(), encoding, error);
}

void RichTextBox::printTo(QPrinter *printer) const
{
    const QTextCursor c = textCursor();
    QTextDocument doc;
    doc.setDefaultFont(font());
    doc.setPlainText(c.hasSelection() ? CodeText::toPlainForm(selText()) : plainText().toString());
    doc.print(printer);
}

QMimeData *RichTextBox::createMimeDataFromSelection() const
{
    // The real text of the selection: soft breaks are display only and the
    // stand-ins show characters that are not theirs.
    const QTextCursor c = textCursor();
    auto *data = new QMimeData;
    data->setText(plainSpan(fromView(c.selectionStart()), fromView(c.selectionEnd())).toString());
    return data;
}

void RichTextBox::paintEvent(QPaintEvent *e)
{
    if (m_pendingFrom >= 0)
        applyFormats(toView(std::clamp(m_pendingFrom, 0, plainLength())),
                     toViewEnd(std::clamp(m_pendingTo, 0, plainLength())));
    formatShownBlocks();
    const LineBackground &line = m_lineBackground;
    if (line.colour.isValid() && line.from <= line.to) {
        QPainter painter(viewport());
        const int viewFrom = toView(std::clamp(line.from, 0, plainLength()));
        const int viewTo = toViewEnd(std::clamp(line.to, 0, plainLength()));
        const int height = viewport()->height();
        for (QTextBlock b = firstVisibleBlock(); b.isValid(); b = b.next()) {
            const QRectF r = shownBlockRect(b);
            if (r.top() > height || b.position() > viewTo)
                break;
            if (b.position() + b.length() - 1 >= viewFrom)
                painter.fillRect(QRectF(0, r.top(), viewport()->width(), r.height()), line.colour);
        }
    }
    QPlainTextEdit::paintEvent(e);
}

void RichTextBox::resizeEvent(QResizeEvent *e)
{
    // NOTE: the editor lays a page out again whole when the view's width
    // changes (the vertical scroll bar coming or going is enough), and that
    // gives every block of the document a layout object of its own to keep:
    // about 300 bytes a line, over 100 MB on a 20 MB page. Lines are never
    // wrapped, so a left-to-right line looks the same at any width; on a page
    // of many blocks the width change is taken without the relayout, and the
    // scroll bars are still fitted to the new size.
    auto *layout = static_cast<BlockLayout *>(document()->documentLayout());
    if (e->oldSize().width() != e->size().width()) {
        if (document()->blockCount() > kEagerBlocks) {
            layout->widthChangedWithoutRelayout(viewport()->width());
            QResizeEvent sameWidth(e->size(), QSize(e->size().width(), e->oldSize().height()));
            QPlainTextEdit::resizeEvent(&sameWidth);
            return;
        }
        layout->widthChangedWithRelayout();
    }
    QPlainTextEdit::resizeEvent(e);
}

void RichTextBox::setLineBackground(int from, int to, const QColor &colour)
{
    LineBackground &line = m_lineBackground;
    if (line.from == from && line.to == to && line.colour == colour)
        return;
    // Typing in the line moves its end but not the rows it covers: no repaint then.
    const auto blockOf = [this](int plain) {
        return document()->findBlock(toViewEnd(std::clamp(plain, 0, plainLength()))).blockNumber();
    };
    const bool sameRows = line.from == from && line.colour == colour && blockOf(line.to) == blockOf(to);
    line = {from, to, colour};
    if (!sameRows)
        viewport()->update();
}
