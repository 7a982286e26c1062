#include "platform/RichTextBox.h"
#include "platform/Files.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPrinter>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {

constexpr QChar kParagraphSeparator(0x2029);
const QString kRtfMagic = QStringLiteral("PWRTF1|");

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

QColor toQColor(quint32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace

// Draws the owner's colour array through per-block layout formats.
class ColourHighlighter : public QSyntaxHighlighter
{
public:
    explicit ColourHighlighter(RichTextBox *owner)
        : QSyntaxHighlighter(owner->document()), m_owner(owner)
    {
    }

protected:
    void highlightBlock(const QString &text) override
    {
        const auto &colours = m_owner->m_colours;
        const int base = currentBlock().position();
        const int n = std::min<int>(text.size(), int(colours.size()) - base);
        int i = 0;
        while (i < n) {
            const quint32 c = colours[size_t(base + i)];
            int j = i + 1;
            while (j < n && colours[size_t(base + j)] == c)
                ++j;
            // Always set the foreground so the palette never shows through.
            setFormat(i, j - i, toQColor(c));
            i = j;
        }
    }

private:
    RichTextBox *m_owner;
};

RichTextBox::RichTextBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    // The program keeps its own per-page history; the editor's would only
    // cost memory and answer Ctrl+Z behind the program's back.
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    m_colours.assign(1, kDefaultColour);
    // The mirror must be updated before the highlighter reads the colours,
    // so this connection comes before the highlighter's own.
    connect(document(), &QTextDocument::contentsChange, this, &RichTextBox::onContentsChange);
    m_highlighter = new ColourHighlighter(this);
}

RichTextBox::~RichTextBox() = default;

QString RichTextBox::toDocText(const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

void RichTextBox::resyncMirror()
{
    m_plain = document()->toRawText();
    m_plain.replace(kParagraphSeparator, QLatin1Char('\n'));
    // toRawText ends with the document's final separator.
    if (m_plain.endsWith(QLatin1Char('\n')) && m_plain.size() == document()->characterCount())
        m_plain.chop(1);
    m_colours.resize(size_t(m_plain.size()) + 1, kDefaultColour);
}

void RichTextBox::onContentsChange(int position, int removed, int added)
{
    Q_UNUSED(added);
    const int oldLen = m_plain.size();
    const int newLen = document()->characterCount() - 1;
    if (position < 0 || position > oldLen) {
        resyncMirror();
        return;
    }
    const int removedChars = std::min(removed, oldLen - position);
    const int addedChars = newLen - (oldLen - removedChars);
    if (addedChars < 0) {
        resyncMirror();
        return;
    }
    QString inserted;
    if (addedChars > 0) {
        QTextCursor c(document());
        c.setPosition(position);
        c.setPosition(position + addedChars, QTextCursor::KeepAnchor);
        inserted = c.selectedText();
        inserted.replace(kParagraphSeparator, QLatin1Char('\n'));
        if (inserted.size() != addedChars) {
            resyncMirror();
            return;
        }
    }
    m_plain.replace(position, removedChars, inserted);

    // Typed or inserted text takes the colour of the character before it.
    const quint32 inherit = position > 0 ? m_colours[size_t(position - 1)]
                                         : (size_t(position + removedChars) < m_colours.size()
                                                ? m_colours[size_t(position + removedChars)]
                                                : kDefaultColour);
    auto at = m_colours.begin() + position;
    at = m_colours.erase(at, at + removedChars);
    m_colours.insert(at, size_t(addedChars), inherit);
    m_colours.resize(size_t(m_plain.size()) + 1, kDefaultColour);
}

QString RichTextBox::text() const
{
    QString out = m_plain;
    out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return out;
}

void RichTextBox::setText(const QString &text)
{
    // The colour array must match the old text while the document reports
    // the replacement.
    m_colours.assign(size_t(m_plain.size()) + 1, kDefaultColour);
    setPlainText(toDocText(text));
    m_colours.assign(size_t(m_plain.size()) + 1, kDefaultColour);
    m_highlighter->rehighlight();
}

int RichTextBox::textLength() const
{
    return m_plain.size() + document()->blockCount() - 1;
}

int RichTextBox::toCrlfPos(int docPos) const
{
    docPos = std::clamp(docPos, 0, int(m_plain.size()));
    return docPos + document()->findBlock(docPos).blockNumber();
}

int RichTextBox::toDocPos(int crlfPos) const
{
    if (crlfPos <= 0)
        return 0;
    if (crlfPos >= textLength())
        return m_plain.size();
    QTextDocument *doc = document();
    int lo = 0;
    int hi = doc->blockCount() - 1;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (doc->findBlockByNumber(mid).position() + mid <= crlfPos)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock b = doc->findBlockByNumber(lo);
    const int offset = crlfPos - (b.position() + lo);
    // A position between CR and LF lands on the line break itself.
    return b.position() + std::min(offset, b.length() - 1);
}

int RichTextBox::selStart() const
{
    const QTextCursor c = textCursor();
    return toCrlfPos(c.selectionStart());
}

void RichTextBox::setSelStart(int pos)
{
    QTextCursor c = textCursor();
    c.setPosition(toDocPos(pos));
    setTextCursor(c);
}

int RichTextBox::selLength() const
{
    const QTextCursor c = textCursor();
    return toCrlfPos(c.selectionEnd()) - toCrlfPos(c.selectionStart());
}

void RichTextBox::setSelLength(int length)
{
    QTextCursor c = textCursor();
    const int startCrlf = toCrlfPos(c.selectionStart());
    const int start = c.selectionStart();
    const int end = toDocPos(startCrlf + std::max(0, length));
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString RichTextBox::selText() const
{
    const QTextCursor c = textCursor();
    QString s = m_plain.mid(c.selectionStart(), c.selectionEnd() - c.selectionStart());
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s;
}

void RichTextBox::setSelText(const QString &text)
{
    QTextCursor c = textCursor();
    c.insertText(toDocText(text));
    setTextCursor(c);
}

void RichTextBox::rehighlightDocRange(int from, int to)
{
    if (to < from)
        return;
    QTextDocument *doc = document();
    QTextBlock b = doc->findBlock(from);
    const QTextBlock last = doc->findBlock(std::min(to, doc->characterCount() - 1));
    if (last.blockNumber() - b.blockNumber() > doc->blockCount() / 2) {
        m_highlighter->rehighlight();
        return;
    }
    while (b.isValid()) {
        m_highlighter->rehighlightBlock(b);
        if (b == last)
            break;
        b = b.next();
    }
}

void RichTextBox::setSelColor(Colour colour)
{
    const QTextCursor c = textCursor();
    const int a = c.selectionStart();
    const int b = c.selectionEnd();
    if (a == b)
        return;
    std::fill(m_colours.begin() + a, m_colours.begin() + b, colour);
    rehighlightDocRange(a, b);
}

RichTextBox::Colour RichTextBox::colourAt(int pos) const
{
    const int d = toDocPos(pos);
    return size_t(d) < m_colours.size() ? m_colours[size_t(d)] : kDefaultColour;
}

void RichTextBox::setColours(int start, const std::vector<Colour> &colours)
{
    if (colours.empty())
        return;
    int d = toDocPos(start);
    size_t k = 0;
    // A start on the LF of a line break: skip that entry.
    if (toCrlfPos(d) < start)
        ++k, ++d;
    const int first = d;
    const int n = m_plain.size();
    while (k < colours.size() && d < n) {
        m_colours[size_t(d)] = colours[k];
        // A line break stands for two entries, CR and LF.
        k += m_plain.at(d) == QLatin1Char('\n') ? 2 : 1;
        ++d;
    }
    rehighlightDocRange(first, d);
}

int RichTextBox::find(const QString &needle, int start, int end, int flags)
{
    if (needle.isEmpty())
        return -1;
    const Qt::CaseSensitivity cs = (flags & MatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const bool wholeWord = flags & WholeWord;
    const int total = textLength();
    if (end < 0 || end > total)
        end = total;
    start = std::max(0, start);
    if (start >= end)
        return -1;

    // Without line breaks in the needle the search runs on the document text;
    // with them it needs the CR LF form.
    const bool crlfNeedle = needle.contains(QLatin1Char('\r')) || needle.contains(QLatin1Char('\n'));
    const QString hay = crlfNeedle ? text() : m_plain;
    auto toHay = [&](int crlf) { return crlfNeedle ? crlf : toDocPos(crlf); };
    auto fromHay = [&](int h) { return crlfNeedle ? h : toCrlfPos(h); };

    const int hayEnd = toHay(end);
    int from = toHay(start);
    while (true) {
        const int at = hay.indexOf(needle, from, cs);
        if (at < 0 || at + needle.size() > hayEnd)
            return -1;
        if (wholeWord) {
            const bool joinedBefore = at > 0 && isWordChar(hay.at(at - 1)) && isWordChar(hay.at(at));
            const int last = at + needle.size() - 1;
            const bool joinedAfter = last + 1 < hay.size() && isWordChar(hay.at(last + 1))
                && isWordChar(hay.at(last));
            if (joinedBefore || joinedAfter) {
                from = at + 1;
                continue;
            }
        }
        const int pos = fromHay(at);
        const int matchEnd = fromHay(at + needle.size());
        QTextCursor c = textCursor();
        c.setPosition(toDocPos(pos));
        c.setPosition(toDocPos(matchEnd), QTextCursor::KeepAnchor);
        setTextCursor(c);
        return pos;
    }
}

QString RichTextBox::textRTF() const
{
    QString out;
    const QString name = fontName();
    out.reserve(m_plain.size() + 64);
    out += kRtfMagic;
    out += QString::number(name.size()) + QLatin1Char(':') + name + QLatin1Char('|');
    out += QString::number(fontSize()) + QLatin1Char('|');
    out += QString::number(fontBold() ? 1 : 0) + QLatin1Char('|');
    out += QString::number(m_plain.size()) + QLatin1Char(':') + m_plain + QLatin1Char('|');
    // Colour runs over the document characters: "hex*count,".
    const int n = m_plain.size();
    int i = 0;
    while (i < n) {
        const quint32 c = m_colours[size_t(i)];
        int j = i + 1;
        while (j < n && m_colours[size_t(j)] == c)
            ++j;
        out += QString::number(c, 16) + QLatin1Char('*') + QString::number(j - i) + QLatin1Char(',');
        i = j;
    }
    return out;
}

namespace {

// Reads "len:chars" at pos; advances pos past the following '|'.
bool readCounted(const QString &s, int &pos, QString &out)
{
    const int colon = s.indexOf(QLatin1Char(':'), pos);
    if (colon < 0)
        return false;
    bool ok = false;
    const int len = QStringView(s).mid(pos, colon - pos).toInt(&ok);
    if (!ok || len < 0 || colon + 1 + len >= s.size() || s.at(colon + 1 + len) != QLatin1Char('|'))
        return false;
    out = s.mid(colon + 1, len);
    pos = colon + 2 + len;
    return true;
}

bool readField(const QString &s, int &pos, QString &out)
{
    const int bar = s.indexOf(QLatin1Char('|'), pos);
    if (bar < 0)
        return false;
    out = s.mid(pos, bar - pos);
    pos = bar + 1;
    return true;
}

} // namespace

void RichTextBox::setTextRTF(const QString &rtf)
{
    if (!rtf.startsWith(kRtfMagic)) {
        setText(rtf);
        return;
    }
    int pos = kRtfMagic.size();
    QString name, size, bold, plain;
    if (!readCounted(rtf, pos, name) || !readField(rtf, pos, size) || !readField(rtf, pos, bold)
        || !readCounted(rtf, pos, plain)) {
        return;
    }
    std::vector<Colour> colours;
    colours.reserve(size_t(plain.size()) + 1);
    const QStringView runs = QStringView(rtf).mid(pos);
    for (QStringView run : runs.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int star = run.indexOf(QLatin1Char('*'));
        if (star < 0)
            continue;
        const quint32 c = run.left(star).toUInt(nullptr, 16);
        const int count = run.mid(star + 1).toInt();
        colours.insert(colours.end(), size_t(std::max(0, count)), c);
    }
    colours.resize(size_t(plain.size()) + 1, kDefaultColour);

    if (name != fontName())
        setFontName(name);
    if (size.toDouble() > 0 && size.toDouble() != fontSize())
        setFontSize(size.toDouble());
    if ((bold == QLatin1String("1")) != fontBold())
        setFontBold(bold == QLatin1String("1"));

    // Replace only the span between the common prefix and suffix.
    const int oldLen = m_plain.size();
    const int newLen = plain.size();
    int prefix = 0;
    const int maxPrefix = std::min(oldLen, newLen);
    while (prefix < maxPrefix && m_plain.at(prefix) == plain.at(prefix))
        ++prefix;
    int suffix = 0;
    while (suffix < maxPrefix - prefix
           && m_plain.at(oldLen - 1 - suffix) == plain.at(newLen - 1 - suffix))
        ++suffix;
    if (prefix != oldLen || prefix != newLen) {
        QTextCursor c(document());
        c.setPosition(prefix);
        c.setPosition(oldLen - suffix, QTextCursor::KeepAnchor);
        c.insertText(plain.mid(prefix, newLen - prefix - suffix));
    }

    // Redraw only where the colours differ.
    int first = 0;
    const int n = int(std::min(colours.size(), m_colours.size()));
    while (first < n && colours[size_t(first)] == m_colours[size_t(first)])
        ++first;
    int last = n - 1;
    while (last >= first && colours[size_t(last)] == m_colours[size_t(last)])
        --last;
    m_colours = std::move(colours);
    if (first <= last)
        rehighlightDocRange(first, last + 1);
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

bool RichTextBox::saveFile(const QString &path, bool utf8, QString *error) const
{
    return writeTextFile(path, text(), utf8, error);
}

void RichTextBox::printTo(QPrinter *printer) const
{
    const QTextCursor c = textCursor();
    QTextDocument doc;
    doc.setDefaultFont(font());
    doc.setPlainText(c.hasSelection() ? toDocText(selText()) : m_plain);
    doc.print(printer);
}

bool RichTextBox::event(QEvent *e)
{
    // Keys with Ctrl or Alt, and the function keys, belong to the main
    // window's menu shortcuts, not to the editor's built-in bindings.
    if (e->type() == QEvent::ShortcutOverride) {
        auto *ke = static_cast<QKeyEvent *>(e);
        const bool fkey = ke->key() >= Qt::Key_F1 && ke->key() <= Qt::Key_F35;
        if (fkey || (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            e->ignore();
            return true;
        }
    }
    return QPlainTextEdit::event(e);
}

void RichTextBox::keyPressEvent(QKeyEvent *e)
{
    m_cancelKey = false;
    emit keyDown(e->key(), e->modifiers());
    // Ctrl with a letter gives its control code (Ctrl+B is 2), whatever text
    // the platform attached to the key.
    int charCode = e->text().isEmpty() ? 0 : e->text().at(0).unicode();
    if ((e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
        charCode = e->key() - Qt::Key_A + 1;
    if (!m_cancelKey && charCode != 0)
        emit keyPress(charCode);
    if (!m_cancelKey)
        QPlainTextEdit::keyPressEvent(e);
    m_cancelKey = false;
}

void RichTextBox::mouseReleaseEvent(QMouseEvent *e)
{
    QPlainTextEdit::mouseReleaseEvent(e);
    emit mouseUp(e->button());
}
