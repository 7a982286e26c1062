// The code view's input: keys, the clipboard, drops, mouse clicks and the
// events that keep the caret off display-block breaks.
#include "platform/RichTextBox.h"
#include "platform/WordChars.h"

#include <QClipboard>
#include <QDropEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>

namespace {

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
    const bool handled = QPlainTextEdit::event(e);
    if (e->type() == QEvent::FontChange)
        setTabWidth(m_tabWidth);   // the stops follow the font's blank
    // Blocks an edit made too long or too short are put right before the
    // next paint.
    normalisePending();
    return handled;
}

void RichTextBox::moveCaretOffSoftBreak(bool forward)
{
    QTextCursor c = textCursor();
    if (c.hasSelection())
        return;
    const int v = c.position();
    // Before a soft break going forward, or just after one going back, the
    // key would only remove the break: step over it first.
    const int at = forward ? v : v - 1;
    if (at >= 0 && m_model.softAtView(at) >= 0) {
        c.setPosition(forward ? v + 1 : v - 1);
        setTextCursor(c);
    }
}

void RichTextBox::keyPressEvent(QKeyEvent *e)
{
    ++m_keyCount;
    const QScopedValueRollback<bool> handling(m_handlingKey, true);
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
            pasteFrom(QClipboard::Clipboard);
        } else if (e->matches(QKeySequence::Cut)
                   && isSignalConnected(QMetaMethod::fromSignal(&RichTextBox::cutRequested))) {
            // With nothing selected Cut is disabled, and so is its key.
            if (textCursor().hasSelection())
                emit cutRequested();
        } else {
            if (!isReadOnly() && textCursor().hasSelection() && editsText(e, tabChangesFocus()))
                emit aboutToEdit(e->key());
            editKey(e);
        }
    }
    m_cancelKey = false;
}

void RichTextBox::pasteFrom(QClipboard::Mode mode)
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
    if (isReadOnly() || !canInsertFromMimeData(e->mimeData())) {
        QPlainTextEdit::dropEvent(e);
        return;
    }
    // The drop is done here, through the text's own positions, as one edit;
    // the editor's own drop would change the document behind the mirror.
    QDragLeaveEvent endFeedback;
    QPlainTextEdit::dragLeaveEvent(&endFeedback);
    const int dropAt = toCrlfPos(fromView(cursorForPosition(e->position().toPoint()).position()));
    const bool move = e->dropAction() == Qt::MoveAction && (e->source() == this || e->source() == viewport());
    const int from = selStart();
    const int length = selLength();
    if (move && length > 0 && dropAt > from && dropAt < from + length) {
        e->ignore();
        return;
    }
    const QString text = e->mimeData()->text();
    emit aboutToEdit(0);
    int at = dropAt;
    if (move && length > 0) {
        setSelText(QString());
        if (at >= from + length)
            at -= length;
    }
    setSelStart(at);
    setSelLength(0);
    setSelText(text);
    e->setDropAction(move ? Qt::MoveAction : Qt::CopyAction);
    e->accept();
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

void RichTextBox::editKey(QKeyEvent *e)
{
    const int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Shift+Return is a line break like Return: a page holds no line
    // separator character.
    if (enter && (mods & Qt::ShiftModifier)) {
        QKeyEvent plain(e->type(), key, mods & ~Qt::ShiftModifier, e->text(), e->isAutoRepeat(), e->count());
        QPlainTextEdit::keyPressEvent(&plain);
        e->setAccepted(plain.isAccepted());
        return;
    }
    const bool ctrl = mods & Qt::ControlModifier;
    if ((key == Qt::Key_Home || key == Qt::Key_End) && !ctrl) {
        // Home and End go to the ends of the real line, across soft breaks.
        QTextCursor c = textCursor();
        QTextBlock b = c.block();
        if (key == Qt::Key_Home) {
            while (b.position() > 0 && m_model.softAtView(b.position() - 1) >= 0)
                b = b.previous();
            c.setPosition(b.position(), (mods & Qt::ShiftModifier) ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        } else {
            while (b.next().isValid() && m_model.softAtView(b.position() + b.length() - 1) >= 0)
                b = b.next();
            c.setPosition(b.position() + b.length() - 1,
                          (mods & Qt::ShiftModifier) ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        }
        setTextCursor(c);
        e->accept();
        return;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete)
        moveCaretOffSoftBreak(key == Qt::Key_Delete);
    const int before = textCursor().position();
    QPlainTextEdit::keyPressEvent(e);
    if (key != Qt::Key_Left && key != Qt::Key_Right)
        return;
    // A step left or right that only crossed a soft break takes one more.
    const int after = textCursor().position();
    if (after != before && fromView(after) == fromView(before))
        QPlainTextEdit::keyPressEvent(e);
    // A word move goes on where a soft break cut a word.
    for (int step = 0; ctrl && step < 1000; ++step) {
        const int v = textCursor().position();
        if (m_model.softAtView(v) < 0 && (v == 0 || m_model.softAtView(v - 1) < 0))
            break;
        const int p = fromView(v);
        if (p == 0 || p >= plainLength() || !isWordChar(QChar(m_model.plainAt(p - 1)))
            || !isWordChar(QChar(m_model.plainAt(p))))
            break;
        QPlainTextEdit::keyPressEvent(e);
    }
}

void RichTextBox::mousePressEvent(QMouseEvent *e)
{
    emit mouseDown(e->button());
    QPlainTextEdit::mousePressEvent(e);
}

void RichTextBox::mouseDoubleClickEvent(QMouseEvent *e)
{
    QPlainTextEdit::mouseDoubleClickEvent(e);
    // The word under the mouse, whole, where a soft break cut it.
    QTextCursor c = textCursor();
    if (!c.hasSelection())
        return;
    auto word = [this](int p) { return p >= 0 && p < plainLength() && isWordChar(QChar(m_model.plainAt(p))); };
    const int start = fromView(c.selectionStart());
    const int end = fromView(c.selectionEnd());
    int a = start;
    int b = end;
    auto soft = [this](int p) { return m_model.isSoftBreakAt(p); };
    if (soft(a))
        while (word(a - 1) && word(a))
            --a;
    if (soft(b))
        while (word(b - 1) && word(b))
            ++b;
    if (a == start && b == end)
        return;
    c.setPosition(toView(a));
    c.setPosition(toViewEnd(b), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void RichTextBox::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::MiddleButton && !isReadOnly()) {
        // The X selection goes in at the click, through the program's paste.
        setTextCursor(cursorForPosition(e->position().toPoint()));
        pasteFrom(QClipboard::Selection);
    } else {
        QPlainTextEdit::mouseReleaseEvent(e);
    }
    emit mouseUp(e->button());
}
