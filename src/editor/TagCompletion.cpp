/*
 * Offers a list of element or attribute names at the caret while markup is typed in the code view.
 * keyPress flags a printable key, textChanged matches the flag to the one-character change that
 * follows, and update asks completionAt what is being completed, then fills and places the list.
 * Caret moves and other edits only refresh or close a list already shown. accept relies on the
 * context stored when the list was last filled, and m_inserting holds back the handlers while it
 * edits.
 */
#include "editor/TagCompletion.h"

#include "editor/CodeHighlights.h"
#include "editor/TagMatching.h"
#include "platform/CodeText.h"
#include "platform/RichTextBox.h"

#include <QListWidget>
#include <QScrollBar>

namespace {

bool isLetter(char16_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isNamePart(char16_t c)
{
    return isLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == ':' || c == '_';
}

bool isBlank(char16_t c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

constexpr int kShownRows = 8;

} // namespace

CompletionContext completionAt(const TagMatcher &tags, const CodeText &text, int caret)
{
    CompletionContext context;
    if (caret <= 0 || caret > text.plainLength())
        return context;
    int from = caret;
    while (from > 0 && isNamePart(text.plainAt(from - 1)))
        --from;
    const QString typed = text.plainSpan(from, caret).toString();
    if (!typed.isEmpty() && !isLetter(typed.at(0).unicode()))
        return context;
    // A name right after "<" or "</" that is not in a comment or a value.
    if (from > 0 && text.plainAt(from - 1) == '<') {
        // A bare "<" offers nothing until the first letter. tagFrom also turns down a '<' inside a
        // comment or a quoted value.
        if (typed.isEmpty() || !tags.tagFrom(from - 1))
            return context;
        return {CompletionContext::Element, from, typed, {}};
    }
    if (from > 1 && text.plainAt(from - 1) == '/' && text.plainAt(from - 2) == '<') {
        // "</" alone already gets an offer, since the open element supplies the name. tagFrom
        // finds no tag without a name, so it is asked only once a letter is there.
        if (!typed.isEmpty() && !tags.tagFrom(from - 2))
            return context;
        return {CompletionContext::EndTag, from, typed, {}};
    }
    // An attribute name: after a blank, inside a start tag whose '>' is not
    // before the caret.
    if (from == 0 || !isBlank(text.plainAt(from - 1)))
        return context;
    const std::optional<TagSpan> tag = tags.tagAt(caret);
    // An unfinished tag may stop right at the caret: for "<IMG " at the end of the text both to
    // and the caret are 5. It still counts, because the character before to is not '>'.
    if (!tag || tag->end || tag->from >= from || (tag->to <= caret && text.plainAt(tag->to - 1) == '>'))
        return context;
    // Not inside a quoted value still being typed.
    int quotes = 0;
    // An odd number of double quotes means one is still open: in <A HREF="x y the count is 1, so
    // the y belongs to the value.
    for (int i = tag->from; i < from; ++i)
        quotes += text.plainAt(i) == '"' ? 1 : 0;
    if (quotes % 2 != 0)
        return context;
    return {CompletionContext::Attribute, from, typed, tag->name};
}

QStringList completionsFor(const QStringList &words, const QString &typed)
{
    // Only exact repeats are dropped, so "BR" and "br" both stay. An empty typed matches the whole
    // list.
    QStringList out;
    for (const QString &w : words)
        if (w.startsWith(typed, Qt::CaseInsensitive) && !out.contains(w))
            out << w;
    return out;
}

// The list is a child of the viewport, so the coordinates of cursorRect can be used for it
// unchanged.
TagCompletion::TagCompletion(RichTextBox *view, CodeHighlights *highlights, std::function<bool()> enabled,
                             ElementNames elements, AttributeNames attributes, std::function<void()> beforeInsert)
    : QObject(view)
    , m_view(view)
    , m_highlights(highlights)
    , m_enabled(std::move(enabled))
    , m_elements(std::move(elements))
    , m_attributes(std::move(attributes))
    , m_beforeInsert(std::move(beforeInsert))
    , m_list(new QListWidget(view->viewport()))
{
    m_list->setObjectName(QStringLiteral("TagCompletion"));
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setAccessibleName(QStringLiteral("Completions"));
    m_list->hide();
    connect(m_list, &QListWidget::itemClicked, this, [this] { accept(); });
    connect(view, &RichTextBox::keyDown, this, [this](int key, Qt::KeyboardModifiers) { keyDown(key); });
    connect(view, &RichTextBox::keyPress, this, &TagCompletion::keyPress);
    connect(view, &RichTextBox::plainTextChanged, this, &TagCompletion::textChanged);
    connect(view, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (isShown() && !m_inserting)
            update(false);
    });
}

bool TagCompletion::isShown() const
{
    return m_list->isVisible();
}

bool TagCompletion::takesKey(int key) const
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Escape:
        return isShown();
    default:
        return false;
    }
}

// Each key taken is cancelled in the view, or Down would move the caret as well as the row. Rows
// stop at the ends: with 10 rows, Page Down from row 5 gives min(9, 13) = 9.
void TagCompletion::keyDown(int key)
{
    if (!takesKey(key))
        return;
    const int rows = m_list->count();
    int row = m_list->currentRow();
    switch (key) {
    case Qt::Key_Up:
        row = std::max(0, row - 1);
        break;
    case Qt::Key_Down:
        row = std::min(rows - 1, row + 1);
        break;
    case Qt::Key_PageUp:
        row = std::max(0, row - kShownRows);
        break;
    case Qt::Key_PageDown:
        row = std::min(rows - 1, row + kShownRows);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        m_view->cancelKey();
        accept();
        return;
    case Qt::Key_Escape:
        m_view->cancelKey();
        hide();
        return;
    default:
        return;
    }
    m_view->cancelKey();
    m_list->setCurrentRow(row);
}

void TagCompletion::keyPress(int charCode)
{
    m_typed = charCode >= 0x20 && m_enabled();
}

void TagCompletion::textChanged(int, int removed, int added)
{
    if (m_inserting)
        return;
    // A paste of several characters or a change that replaces a selection is not typing. The flag
    // is used up by one change, so a later edit made by code cannot open the list.
    const bool typed = m_typed && removed == 0 && added == 1;
    m_typed = false;
    if (typed || isShown())
        update(typed);
}

// With open true the list may appear or move on to a new word. With false it is only kept, and
// only for the word it was shown for.
void TagCompletion::update(bool open)
{
    if (!m_enabled()) {
        hide();
        return;
    }
    const int caret = m_view->toDocPos(m_view->selStart());
    const CompletionContext context = m_view->selLength() == 0
        ? completionAt(m_highlights->matcher(), m_view->codeText(), caret)
        : CompletionContext {};
    // A caret moved to another word, by a click or a key, closes the list.
    const bool sameWord = context.kind == m_context.kind && context.from == m_context.from;
    if (context.kind == CompletionContext::None || (!open && (!isShown() || !sameWord))) {
        hide();
        return;
    }
    QStringList words;
    if (context.kind == CompletionContext::Element)
        words = completionsFor(m_elements(), context.typed);
    else if (context.kind == CompletionContext::Attribute)
        words = completionsFor(m_attributes(context.element), context.typed);
    else {
        // from - 2 is the '<' of the end tag being typed, and the search looks strictly before it,
        // so that tag closes nothing yet. In "<DIV></" from is 7 and the search starts at 5.
        const QString open = m_highlights->matcher().openElementAt(context.from - 2);
        if (!open.isEmpty())
            words = completionsFor({open}, context.typed);
    }
    if (words.isEmpty()) {
        hide();
        return;
    }
    m_context = context;
    m_list->clear();
    m_list->addItems(words);
    m_list->setCurrentRow(0);
    const int rowHeight = m_list->sizeHintForRow(0);
    const int width = std::max(120, m_list->sizeHintForColumn(0) + 2 * m_list->frameWidth()
                                        + m_list->verticalScrollBar()->sizeHint().width() + 8);
    m_list->resize(width, rowHeight * std::min(kShownRows, int(words.size())) + 2 * m_list->frameWidth());
    const QRect caretRect = m_view->cursorRect();
    QPoint at(caretRect.left(), caretRect.bottom() + 1);
    const QSize area = m_view->viewport()->size();
    // Without room below, the list goes above the caret: with a caret from 180 to 195, a list 100
    // high and an area of 200, 196 + 100 is too much and y becomes 80.
    if (at.y() + m_list->height() > area.height())
        at.setY(std::max(0, caretRect.top() - m_list->height()));
    at.setX(std::clamp(at.x(), 0, std::max(0, area.width() - m_list->width())));
    m_list->move(at);
    m_list->show();
    m_list->raise();
}

void TagCompletion::accept()
{
    QListWidgetItem *item = m_list->currentItem();
    if (!item) {
        hide();
        return;
    }
    QString word = item->text();
    if (m_context.kind == CompletionContext::EndTag)
        word += QLatin1Char('>');
    hide();
    // The partial word is replaced by the chosen one in one undo step.
    m_inserting = true;
    if (m_beforeInsert)
        m_beforeInsert();
    // Taking off the length of typed works in the view's own positions too, as a name holds no
    // line break that could be counted differently.
    const int caret = m_view->selStart();
    const int from = caret - int(m_context.typed.size());
    m_view->setSelStart(from);
    m_view->setSelLength(caret - from);
    m_view->setSelText(word);
    m_inserting = false;
}

void TagCompletion::hide()
{
    m_list->hide();
}
