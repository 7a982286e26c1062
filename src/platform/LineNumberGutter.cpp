#include "platform/LineNumberGutter.h"

#include "platform/RichTextBox.h"

#include <QEvent>
#include <QPainter>
#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextDocument>

namespace {

int digitsOf(int n)
{
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

constexpr int kPadding = 4;

} // namespace

LineNumberGutter::LineNumberGutter(RichTextBox *view)
    : QWidget(view)
    , m_view(view)
{
    setObjectName(QStringLiteral("LineNumbers"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    view->installEventFilter(this);
    // The numbers move only when the view scrolls or the rows under them
    // change: another first row, another count of blocks, lines or rows. A
    // key that keeps all of them repaints none of the gutter; repainting it
    // with every update of the text would paint the whole view twice.
    connect(view, &QPlainTextEdit::updateRequest, this, [this](const QRect &, int dy) {
        if (dy)
            repaintNumbers();
        else
            followRows();
    });
    connect(view, &RichTextBox::plainTextChanged, this, [this](int, int removed, int added) {
        updateWidth();
        // More than a letter typed or taken away may turn real lines into
        // display blocks of one line with the counts unchanged.
        if (removed > 1 || added > 1)
            repaintNumbers();
        else
            followRows();
    });
    // A new width lays out the view's document again: the width is set while
    // the smaller of the old and the new text is in it.
    connect(view, &RichTextBox::textReplacing, this, [this] {
        if (m_view->plainLength() >= m_view->document()->characterCount())
            updateWidth();
    });
    connect(view, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        const int line = m_view->codeText().lineColumn(m_view->selStart()).line;
        if (line != m_caretLine) {
            m_caretLine = line;
            update();
        }
    });
    updateWidth();
    place();
}

void LineNumberGutter::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    setVisible(shown);
    m_digits = 0;
    updateWidth();
}

int LineNumberGutter::neededWidth() const
{
    const int digits = std::max(2, digitsOf(m_view->codeText().lineCount()));
    return 2 * kPadding + m_view->fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

void LineNumberGutter::updateWidth()
{
    if (!m_shown) {
        if (m_view->gutterWidth() != 0)
            m_view->setGutterWidth(0);
        return;
    }
    const int digits = digitsOf(m_view->codeText().lineCount());
    if (digits == m_digits && m_view->gutterWidth() == neededWidth())
        return;
    m_digits = digits;
    m_view->setGutterWidth(neededWidth());
    place();
}

void LineNumberGutter::place()
{
    const QRect r = m_view->contentsRect();
    setGeometry(r.left(), r.top(), m_shown ? m_view->gutterWidth() : 0, r.height());
}

LineNumberGutter::Shape LineNumberGutter::shape() const
{
    const QTextDocument *doc = m_view->document();
    return {m_view->firstShownBlock().blockNumber(), doc->blockCount(), m_view->codeText().lineCount(),
            doc->documentLayout()->documentSize().height()};
}

void LineNumberGutter::repaintNumbers()
{
    m_shape = shape();
    if (m_shown)
        update();
}

void LineNumberGutter::followRows()
{
    if (shape() != m_shape)
        repaintNumbers();
}

bool LineNumberGutter::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_view) {
        if (e->type() == QEvent::Resize)
            place();
        else if (e->type() == QEvent::FontChange) {
            m_digits = 0;
            updateWidth();
            repaintNumbers();
        }
    }
    return QWidget::eventFilter(watched, e);
}

std::vector<LineNumberGutter::Row> LineNumberGutter::rowsIn(int top, int bottom) const
{
    const CodeText &code = m_view->codeText();
    std::vector<Row> rows;
    for (QTextBlock b = m_view->firstShownBlock(); b.isValid(); b = b.next()) {
        const QRectF rect = m_view->shownBlockRect(b);
        if (rect.top() > bottom)
            break;
        if (!b.isVisible() || rect.bottom() < top)
            continue;
        // A block that starts at a display-block break goes on with its line.
        const int plainPos = code.fromView(b.position());
        const bool continues = b.position() > 0 && code.isSoftBreakAt(plainPos);
        rows.push_back({continues ? 0 : code.plainLine(plainPos) + 1, int(rect.top())});
    }
    return rows;
}

void LineNumberGutter::paintEvent(QPaintEvent *e)
{
    QPainter painter(this);
    const QPalette &pal = m_view->palette();
    painter.fillRect(e->rect(), pal.color(QPalette::Window));
    const int caretLine = m_view->codeText().lineColumn(m_view->selStart()).line + 1;
    const int lineHeight = m_view->fontMetrics().height();
    const int right = width() - kPadding;
    QFont plainFont = m_view->font();
    QFont caretFont = plainFont;
    caretFont.setBold(true);
    for (const Row &row : rowsIn(e->rect().top(), e->rect().bottom())) {
        if (row.number == 0)
            continue;
        const bool caret = row.number == caretLine;
        painter.setFont(caret ? caretFont : plainFont);
        painter.setPen(pal.color(caret ? QPalette::WindowText : QPalette::PlaceholderText));
        painter.drawText(QRect(0, row.top, right, lineHeight), Qt::AlignRight | Qt::AlignVCenter, QString::number(row.number));
    }
}
