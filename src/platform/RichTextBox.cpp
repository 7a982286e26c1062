#include "platform/RichTextBox.h"
#include "platform/Files.h"
#include "platform/WordChars.h"

#include <QDropEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif


namespace {

constexpr QChar kParagraphSeparator(0x2029);
const QString kRtfMagic = QStringLiteral("PWRTF2|");

QColor toQColor(quint32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Whether the editor's own handling of the key changes the text (and so
// replaces or removes a selection), as QPlainTextEdit decides it.
bool editsText(const QKeyEvent *e, bool tabChangesFocus)
{
    for (QKeySequence::StandardKey k : {QKeySequence::Delete, QKeySequence::DeleteStartOfWord,
                                        QKeySequence::DeleteEndOfWord, QKeySequence::DeleteEndOfLine,
                                        QKeySequence::DeleteCompleteLine, QKeySequence::InsertParagraphSeparator,
                                        QKeySequence::InsertLineSeparator})
        if (e->matches(k))
            return true;
    if (e->key() == Qt::Key_Backspace)
        return true;
    const QString t = e->text();
    if (t.isEmpty())
        return false;
    if (t.at(0) == QLatin1Char('\t'))
        return !tabChangesFocus;
    return t.at(0).isPrint();
}

} // namespace

RichTextBox::RichTextBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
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
    m_colours.assign(1, kDefaultColour);
    m_runs.reset(0, kDefaultColour);
    connect(document(), &QTextDocument::contentsChange, this, &RichTextBox::onContentsChange);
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
    if (m_bulkChange || position < 0 || position > oldLen) {
        resyncMirror();
        if (!m_bulkChange) {
            m_runs.rebuild(m_colours.data(), m_plain.size());
            applyFormats(0, m_plain.size(), true);
        }
        return;
    }
    const int removedChars = std::min(removed, oldLen - position);
    const int addedChars = newLen - (oldLen - removedChars);
    if (addedChars < 0) {
        resyncMirror();
        m_runs.rebuild(m_colours.data(), m_plain.size());
        applyFormats(0, m_plain.size(), true);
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
            m_runs.rebuild(m_colours.data(), m_plain.size());
            applyFormats(0, m_plain.size(), true);
            return;
        }
    }
    m_plain.replace(position, removedChars, inserted);
    if (m_pendingFrom >= 0) {
        m_pendingFrom = std::min(m_pendingFrom, position);
        m_pendingTo = std::max(m_pendingTo, position + removedChars) - removedChars + addedChars;
    }

    // Typed or inserted text takes the colour of the character before it.
    const quint32 inherit = position > 0 ? m_colours[size_t(position - 1)]
                                         : (size_t(position + removedChars) < m_colours.size()
                                                ? m_colours[size_t(position + removedChars)]
                                                : kDefaultColour);
    auto at = m_colours.begin() + position;
    at = m_colours.erase(at, at + removedChars);
    m_colours.insert(at, size_t(addedChars), inherit);
    m_colours.resize(size_t(m_plain.size()) + 1, kDefaultColour);
    m_runs.splice(m_colours.data(), position, removedChars, addedChars);
    applyFormats(position, position + addedChars, true);
}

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

void RichTextBox::applyFormats(int from, int to, bool inContentsChange)
{
    if (m_pendingFrom >= 0) {
        from = std::min(from, m_pendingFrom);
        to = std::max(to, m_pendingTo);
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
    const int firstPos = b.position();
    int endPos = firstPos;
    QList<QTextLayout::FormatRange> ranges;
    const Colour *colours = m_colours.data();
    const int known = int(m_colours.size());
    while (b.isValid()) {
        const int base = b.position();
        const int len = std::min(b.length() - 1, known - base);
        ranges.clear();
        int i = 0;
        while (i < len) {
            const Colour c = colours[base + i];
            int j = i + 1;
            while (j < len && colours[base + j] == c)
                ++j;
            if (c != kDefaultColour)
                ranges.append(QTextLayout::FormatRange {i, j - i, formatFor(c)});
            i = j;
        }
        QTextLayout *layout = b.layout();
        if (!ranges.isEmpty() || !layout->formats().isEmpty())
            layout->setFormats(ranges);
        endPos = base + b.length();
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

QString RichTextBox::text() const
{
    QString out = m_plain;
    out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return out;
}

void RichTextBox::setText(const QString &text)
{
    // The document starts anew: fresh blocks carry no formats, so the
    // uncoloured text needs none handed to it.
    m_bulkChange = true;
    setPlainText(toDocText(text));
    m_bulkChange = false;
    m_pendingFrom = m_pendingTo = -1;
    m_colours.assign(size_t(m_plain.size()) + 1, kDefaultColour);
    m_runs.reset(m_plain.size(), kDefaultColour);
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

void RichTextBox::setSelColor(Colour colour)
{
    const QTextCursor c = textCursor();
    const int a = c.selectionStart();
    const int b = c.selectionEnd();
    if (a == b)
        return;
    std::fill(m_colours.begin() + a, m_colours.begin() + b, colour);
    m_runs.recode(m_colours.data(), a, b);
    deferFormats(a, b);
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
    m_runs.recode(m_colours.data(), first, d);
    applyFormats(first, d);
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

// The rich text form:
//   PWRTF2|<length>:<font name>|<size>|<bold 0/1>|<text field>|<palette>|<runs>
// The text has '\n' line breaks. Its field is "<length>:<characters>", or,
// when every character fits in 8 bits, "<length>b:" followed by the bytes
// packed two to a string character (low byte first), which halves what a
// snapshot holds. The palette lists the colours in hexadecimal, separated by
// commas; each run is a palette index in base 26 (leading digits 'A'-'Z',
// last digit 'a'-'z') followed by a decimal character count.
// Snapshots of whole pages are taken on every Space, so the runs are kept
// encoded beside the colours and writing this string costs little more than
// a copy.
namespace {

// Packs n characters into bytes; false (dst partly written) when one needs
// more than 8 bits.
bool packLatin1(const char16_t *src, qsizetype n, uchar *dst)
{
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; i + 64 <= n; i += 64) {
        __m128i wide = zero;
        for (int k = 0; k < 64; k += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i + k));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i + k + 8));
            wide = _mm_or_si128(wide, _mm_or_si128(a, b));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i + k), _mm_packus_epi16(a, b));
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_srli_epi16(wide, 8), zero)) != 0xFFFF)
            return false;
    }
#endif
    for (; i < n; ++i) {
        if (src[i] > 0xFF)
            return false;
        dst[i] = uchar(src[i]);
    }
    return true;
}

} // namespace

QString RichTextBox::textRTF() const
{
    const qsizetype n = m_plain.size();
    const QString name = fontName();
    QString head = kRtfMagic;
    head += QString::number(name.size()) + QLatin1Char(':') + name + QLatin1Char('|');
    head += QString::number(fontSize()) + QLatin1Char('|');
    head += QString::number(fontBold() ? 1 : 0) + QLatin1Char('|');
    head += QString::number(n);
    const QString pal = m_runs.paletteText();
    const qsizetype tail = 1 + pal.size() + 1 + m_runs.codeSize();
    const char16_t *text = reinterpret_cast<const char16_t *>(m_plain.constData());

    auto put = [](char16_t *w, const QString &part) {
        return std::copy_n(reinterpret_cast<const char16_t *>(part.constData()), part.size(), w);
    };
    auto finish = [&](char16_t *w) {
        *w++ = u'|';
        w = put(w, pal);
        *w++ = u'|';
        m_runs.writeCode(w);
    };

    const qsizetype packed = (n + 1) / 2;
    QString out(head.size() + 2 + packed + tail, Qt::Uninitialized);
    char16_t *w = put(reinterpret_cast<char16_t *>(out.data()), head);
    *w++ = u'b';
    *w++ = u':';
    if (n % 2)
        w[packed - 1] = 0;
    if (packLatin1(text, n, reinterpret_cast<uchar *>(w))) {
        finish(w + packed);
        return out;
    }

    out = QString(head.size() + 1 + n + tail, Qt::Uninitialized);
    w = put(reinterpret_cast<char16_t *>(out.data()), head);
    *w++ = u':';
    w = std::copy_n(text, n, w);
    finish(w);
    return out;
}

namespace {

// Reads "len:chars|" at pos and advances pos past the '|'.
bool readCounted(QStringView s, qsizetype &pos, QStringView &out)
{
    const qsizetype colon = s.indexOf(QLatin1Char(':'), pos);
    if (colon < 0)
        return false;
    bool ok = false;
    const qsizetype len = s.mid(pos, colon - pos).toLongLong(&ok);
    if (!ok || len < 0 || colon + 1 + len >= s.size() || s.at(colon + 1 + len) != QLatin1Char('|'))
        return false;
    out = s.mid(colon + 1, len);
    pos = colon + 2 + len;
    return true;
}

bool readField(QStringView s, qsizetype &pos, QStringView &out)
{
    const qsizetype bar = s.indexOf(QLatin1Char('|'), pos);
    if (bar < 0)
        return false;
    out = s.mid(pos, bar - pos);
    pos = bar + 1;
    return true;
}

// The text field, in either of its two forms.
struct StoredText
{
    const char16_t *wide = nullptr;
    const uchar *bytes = nullptr;
    qsizetype length = 0;

    char16_t at(qsizetype i) const { return wide ? wide[i] : char16_t(bytes[i]); }
    QString mid(qsizetype from, qsizetype count) const
    {
        return wide ? QString(reinterpret_cast<const QChar *>(wide + from), count)
                    : QString::fromLatin1(reinterpret_cast<const char *>(bytes + from), count);
    }
};

bool readText(QStringView s, qsizetype &pos, StoredText &out)
{
    const qsizetype colon = s.indexOf(QLatin1Char(':'), pos);
    if (colon <= pos)
        return false;
    const bool packed = s.at(colon - 1) == QLatin1Char('b');
    bool ok = false;
    const qsizetype len = s.mid(pos, colon - pos - (packed ? 1 : 0)).toLongLong(&ok);
    if (!ok || len < 0)
        return false;
    const qsizetype units = packed ? (len + 1) / 2 : len;
    if (colon + 1 + units >= s.size() || s.at(colon + 1 + units) != QLatin1Char('|'))
        return false;
    out.length = len;
    if (packed)
        out.bytes = reinterpret_cast<const uchar *>(s.utf16() + colon + 1);
    else
        out.wide = s.utf16() + colon + 1;
    pos = colon + 2 + units;
    return true;
}

} // namespace

void RichTextBox::setTextRTF(const QString &rtf)
{
    if (!rtf.startsWith(kRtfMagic)) {
        setText(rtf);
        return;
    }
    const QStringView s(rtf);
    qsizetype pos = kRtfMagic.size();
    QStringView name, size, bold, pal;
    StoredText plain;
    if (!readCounted(s, pos, name) || !readField(s, pos, size) || !readField(s, pos, bold)
        || !readText(s, pos, plain) || !readField(s, pos, pal)) {
        return;
    }
    std::vector<Colour> colours(size_t(plain.length) + 1, kDefaultColour);
    ColourRuns::decode(pal, s.mid(pos), colours);

    if (name != fontName())
        setFontName(name.toString());
    if (size.toDouble() > 0 && size.toDouble() != fontSize())
        setFontSize(size.toDouble());
    if ((bold == QLatin1String("1")) != fontBold())
        setFontBold(bold == QLatin1String("1"));

    // Replace only the span between the common prefix and suffix.
    const char16_t *oldText = reinterpret_cast<const char16_t *>(m_plain.constData());
    const qsizetype oldLen = m_plain.size();
    const qsizetype newLen = plain.length;
    const qsizetype common = std::min(oldLen, newLen);
    qsizetype prefix = 0;
    while (prefix < common && oldText[prefix] == plain.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < common - prefix && oldText[oldLen - 1 - suffix] == plain.at(newLen - 1 - suffix))
        ++suffix;
    if (prefix != oldLen || prefix != newLen) {
        QTextCursor c(document());
        c.setPosition(int(prefix));
        c.setPosition(int(oldLen - suffix), QTextCursor::KeepAnchor);
        c.insertText(plain.mid(prefix, newLen - prefix - suffix));
    }
    setDocColours(std::move(colours));
}

void RichTextBox::setDocColours(std::vector<Colour> colours)
{
    colours.resize(size_t(m_plain.size()) + 1, kDefaultColour);
    // Redraw only where the colours differ.
    const size_t n = std::min(colours.size(), m_colours.size());
    const size_t first = size_t(std::mismatch(colours.begin(), colours.begin() + qsizetype(n), m_colours.begin()).first
                                - colours.begin());
    if (first == n && colours.size() == m_colours.size())
        return;
    size_t last = n;
    while (last > first && colours[last - 1] == m_colours[last - 1])
        --last;
    m_colours = std::move(colours);
    m_runs.recode(m_colours.data(), int(first), int(last));
    applyFormats(int(first), int(last));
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

void RichTextBox::paintEvent(QPaintEvent *e)
{
    if (m_pendingFrom >= 0)
        applyFormats(m_pendingFrom, m_pendingTo);
    QPlainTextEdit::paintEvent(e);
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
    if (!m_cancelKey) {
        if (e->matches(QKeySequence::Paste)) {
            paste(QClipboard::Clipboard);
        } else if (e->matches(QKeySequence::Cut)
                   && isSignalConnected(QMetaMethod::fromSignal(&RichTextBox::cutRequested))) {
            emit cutRequested();
        } else {
            if (!isReadOnly() && textCursor().hasSelection() && editsText(e, tabChangesFocus()))
                emit aboutToEdit(e->key());
            QPlainTextEdit::keyPressEvent(e);
        }
    }
    m_cancelKey = false;
}

void RichTextBox::paste(QClipboard::Mode mode)
{
    if (isSignalConnected(QMetaMethod::fromSignal(&RichTextBox::pasteRequested))) {
        emit pasteRequested(mode);
        return;
    }
    // A box without a program of its own behind it pastes plain text itself.
    const QClipboard *c = QGuiApplication::clipboard();
    const QString text = c ? c->text(mode) : QString();
    if (!isReadOnly() && !text.isEmpty())
        setSelText(text);
}

void RichTextBox::inputMethodEvent(QInputMethodEvent *e)
{
    if (!isReadOnly() && !e->commitString().isEmpty() && textCursor().hasSelection())
        emit aboutToEdit(0);
    QPlainTextEdit::inputMethodEvent(e);
}

void RichTextBox::dropEvent(QDropEvent *e)
{
    // A drop of text (a move inside the view included) is one edit.
    if (!isReadOnly() && canInsertFromMimeData(e->mimeData()))
        emit aboutToEdit(0);
    QPlainTextEdit::dropEvent(e);
}

bool RichTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    return source && source->hasText() && !source->text().isEmpty();
}

void RichTextBox::insertFromMimeData(const QMimeData *source)
{
    if (canInsertFromMimeData(source))
        setSelText(source->text());
}

void RichTextBox::mousePressEvent(QMouseEvent *e)
{
    emit mouseDown(e->button());
    QPlainTextEdit::mousePressEvent(e);
}

void RichTextBox::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::MiddleButton && !isReadOnly()) {
        // The X selection goes in at the click, through the program's paste.
        setTextCursor(cursorForPosition(e->position().toPoint()));
        paste(QClipboard::Selection);
    } else {
        QPlainTextEdit::mouseReleaseEvent(e);
    }
    emit mouseUp(e->button());
}
