/*
 * Records edits of the view in a separate EditHistory per page and plays them back for undo and
 * redo. A change comes in two halves: aboutToChange decides whether it counts and saves the text
 * about to go, then changed reads what came in and records both. Closing the open step is what
 * separates undo steps, and page switches, caret moves, startStep and OneStep groups do that.
 * While a step is replayed, m_applying keeps its edits from being recorded again.
 */
#include "editor/UndoEveryChange.h"

#include "platform/CodeText.h"
#include "platform/RichTextBox.h"

#include <QElapsedTimer>
#include <QScopedValueRollback>
#include <algorithm>

UndoEveryChange::UndoEveryChange(RichTextBox *view, std::function<bool()> quiet, QObject *parent)
    : QObject(parent ? parent : view)
    , m_view(view)
    , m_quiet(std::move(quiet))
{
    setObjectName(QStringLiteral("undoEveryChange"));
    const auto started = std::make_shared<QElapsedTimer>();
    started->start();
    m_clock = [started] { return started->elapsed(); };
    connect(view, &RichTextBox::aboutToChangePlain, this, &UndoEveryChange::aboutToChange);
    connect(view, &RichTextBox::plainTextChanged, this, &UndoEveryChange::changed);
    connect(view, &QPlainTextEdit::cursorPositionChanged, this, &UndoEveryChange::caretMoved);
}

UndoEveryChange::~UndoEveryChange() = default;

void UndoEveryChange::setOn(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    clearAll();
}

// Histories are held by pointer, so a returned reference stays valid when the vector grows for a
// higher page.
EditHistory &UndoEveryChange::history(int page)
{
    if (size_t(page) >= m_histories.size())
        m_histories.resize(size_t(page) + 1);
    std::unique_ptr<EditHistory> &h = m_histories[size_t(page)];
    if (!h)
        h = std::make_unique<EditHistory>();
    return *h;
}

const EditHistory *UndoEveryChange::current() const
{
    return m_page > 0 && size_t(m_page) < m_histories.size() ? m_histories[size_t(m_page)].get() : nullptr;
}

void UndoEveryChange::showPage(int page)
{
    m_page = page;
    m_caretSeen = caret();
    if (EditHistory *h = current())
        h->close();
    notifyIfChanged();
}

// Histories after index move down by one while m_page stays as it is, so showPage must follow if
// the shown page's number changed. clearPage keeps the slot and shifts nothing.
void UndoEveryChange::erasePage(int index)
{
    if (index >= 0 && size_t(index) < m_histories.size())
        m_histories.erase(m_histories.begin() + index);
    notifyIfChanged();
}

void UndoEveryChange::clearPage(int index)
{
    if (index >= 0 && size_t(index) < m_histories.size())
        m_histories[size_t(index)].reset();
    notifyIfChanged();
}

void UndoEveryChange::clearAll()
{
    m_histories.clear();
    notifyIfChanged();
}

// The view takes no part here, so the whole text is recorded as replaced at 0, with -1 for the
// caret. Closing before and after makes it a step of its own.
void UndoEveryChange::recordHiddenChange(int index, const QString &before, const QString &after)
{
    if (!m_on)
        return;
    EditHistory &h = history(index);
    h.close();
    h.record(0, CodeText::toPlainForm(before), CodeText::toPlainForm(after), EditHistory::Kind::Other, -1, m_clock());
    h.close();
}

// Within a group only the first call closes the open step. Later calls return early, which keeps
// the group's edits together.
void UndoEveryChange::startStep()
{
    if (m_grouped > 0) {
        if (m_groupStarted)
            return;
        m_groupStarted = true;
    }
    if (EditHistory *h = current())
        h->close();
}

// Remembers the key being handled, so that changed records an edit made by that key as Other and
// not as typing.
void UndoEveryChange::startInsertion()
{
    if (m_grouped > 0 && m_groupStarted)
        return;
    startStep();
    if (m_view->handlingKey())
        m_insertionKey = m_view->keyCount();
}

int UndoEveryChange::caret() const
{
    return m_view->toDocPos(m_view->selStart());
}

void UndoEveryChange::aboutToChange(int position, int removed)
{
    m_pending = m_on && !m_applying && m_page > 0 && !m_quiet();
    if (!m_pending)
        return;
    // This must be read now, as the text is gone from the view by the time changed runs.
    m_removed = m_view->plainSpan(position, position + removed).toString();
    m_caretBefore = m_caretSeen;
}

void UndoEveryChange::changed(int position, int, int added)
{
    if (!m_pending)
        return;
    m_pending = false;
    using Kind = EditHistory::Kind;
    QString inserted = m_view->plainSpan(position, position + added).toString();
    Kind kind = Kind::Other;
    // A key's own change is typing, or deleting when it only removes.
    if (m_view->handlingKey() && m_view->keyCount() != m_insertionKey)
        kind = inserted.isEmpty() ? Kind::Deleting : Kind::Typing;
    current()->record(position, std::move(m_removed), std::move(inserted), kind, m_caretBefore, m_clock());
    m_removed.clear();
    m_caretSeen = caret();
    notifyIfChanged();
}

// A caret that lands on the step's caretAfter lets the run go on. With caretAfter at 7, a click to
// 4 or a selection closes it.
void UndoEveryChange::caretMoved()
{
    if (!m_on || m_applying || m_quiet())
        return;
    m_caretSeen = caret();
    EditHistory *h = current();
    const EditHistory::Step *open = h ? h->openStep() : nullptr;
    // A caret moved away from where the run stands ends the run.
    if (open && open->kind != EditHistory::Kind::Other && (m_view->selLength() > 0 || caret() != open->caretAfter))
        h->close();
}

void UndoEveryChange::applyEdit(int position, int length, QStringView text)
{
    m_view->replacePlainText(position, position + length, text);
}

bool UndoEveryChange::canUndo() const
{
    const EditHistory *h = current();
    return m_on && h && h->canUndo();
}

bool UndoEveryChange::canRedo() const
{
    const EditHistory *h = current();
    return m_on && h && h->canRedo();
}

bool UndoEveryChange::undo()
{
    if (!canUndo())
        return false;
    const QScopedValueRollback<bool> applying(m_applying, true);
    const int at = current()->undo([this](int pos, int length, QStringView text) { applyEdit(pos, length, text); });
    // The history gives a plain position, which setSelStart does not take as it is. caretMoved
    // returns early while m_applying is set, so m_caretSeen is updated by hand afterwards.
    m_view->setSelStart(m_view->toCrlfPos(std::clamp(at, 0, m_view->plainLength())));
    m_caretSeen = caret();
    notifyIfChanged();
    return true;
}

bool UndoEveryChange::redo()
{
    if (!canRedo())
        return false;
    const QScopedValueRollback<bool> applying(m_applying, true);
    const int at = current()->redo([this](int pos, int length, QStringView text) { applyEdit(pos, length, text); });
    m_view->setSelStart(m_view->toCrlfPos(std::clamp(at, 0, m_view->plainLength())));
    m_caretSeen = caret();
    notifyIfChanged();
    return true;
}

// The signal goes out only when one of the two answers differs from the pair last reported.
void UndoEveryChange::notifyIfChanged()
{
    const bool u = canUndo();
    const bool r = canRedo();
    if (u == m_couldUndo && r == m_couldRedo)
        return;
    m_couldUndo = u;
    m_couldRedo = r;
    emit historyChanged();
}

// Groups nest by count: the outermost one starts the step, and its end closes it.
UndoEveryChange::OneStep::OneStep(UndoEveryChange *undo)
    : m_undo(undo)
{
    if (!m_undo)
        return;
    if (m_undo->m_grouped++ == 0) {
        m_undo->m_groupStarted = false;
        m_undo->startInsertion();
    }
}

// The recorder is found only as a direct child of the view, which it is when built without another
// parent. Otherwise m_undo is null and the group does nothing.
UndoEveryChange::OneStep::OneStep(RichTextBox *view)
    : OneStep(view ? view->findChild<UndoEveryChange *>(QString(), Qt::FindDirectChildrenOnly) : nullptr)
{
}

UndoEveryChange::OneStep::~OneStep()
{
    if (m_undo && --m_undo->m_grouped == 0)
        m_undo->startStep();
}
