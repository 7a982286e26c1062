/*
 * Keeps a page's changes as steps in one queue split at m_done: the steps before it are in the
 * text, those from it on wait for redo. A recorded change is first trimmed, then joined to the
 * open step or pushed as a new one, and old steps are dropped while m_bytes is over the budget.
 * Undo and redo move m_done by one and replay that step's edits through the caller's function.
 */
#include "editor/EditHistory.h"

#include <algorithm>

// Counts capacity, not length, so whoever changes a step has to take its old count off m_bytes and
// add the new one.
std::size_t EditHistory::stepBytes(const Step &step)
{
    std::size_t n = sizeof(Step) + step.edits.capacity() * sizeof(Edit);
    for (const Edit &e : step.edits)
        n += std::size_t(e.removed.capacity() + e.inserted.capacity()) * sizeof(QChar);
    return n;
}

const EditHistory::Step *EditHistory::openStep() const
{
    // While undone steps wait behind m_done, the last step is not the latest one done, so nothing
    // may join it.
    if (!m_open || m_done == 0 || m_done != m_steps.size())
        return nullptr;
    return &m_steps.back();
}

bool EditHistory::extend(int position, const QString &removed, const QString &inserted, Kind kind, qint64 nowMs)
{
    if (!openStep())
        return false;
    Step &top = m_steps.back();
    if (top.kind != kind || top.edits.empty())
        return false;
    if (kind == Kind::Other) {
        top.edits.push_back({position, removed, inserted});
        return true;
    }
    // A gap of exactly kRunPauseMs still joins; changes of kind Other have returned above and know
    // no time limit.
    if (nowMs - top.lastAt > kRunPauseMs)
        return false;
    Edit &last = top.edits.back();
    if (kind == Kind::Typing) {
        // After "ab" typed at 5, only a pure insertion at 7 goes on with the run.
        if (!removed.isEmpty() || position != last.position + last.inserted.size())
            return false;
        last.inserted += inserted;
        return true;
    }
    if (!inserted.isEmpty() || !last.inserted.isEmpty())
        return false;
    if (position + removed.size() == last.position) {
        // Backspace: the run grows to the left.
        last.removed.prepend(removed);
        // Removing "b" at 4 after "c" at 5 leaves one edit, "bc" at 4.
        last.position = position;
        return true;
    }
    if (position == last.position) {
        // Delete: the run grows to the right.
        last.removed += removed;
        return true;
    }
    return false;
}

void EditHistory::record(int position, QString removed, QString inserted, Kind kind, int caretBefore, qint64 nowMs)
{
    // A replacement of the whole text (a reload, a page set anew) usually
    // changes a little of it: only that little is kept.
    qsizetype head = 0;
    const qsizetype shorter = std::min(removed.size(), inserted.size());
    while (head < shorter && removed.at(head) == inserted.at(head))
        ++head;
    qsizetype tail = 0;
    // The limit shorter - head keeps the two ends from overlapping: "aa" replaced by "aaa" gives
    // head 2 and tail 0, so one "a" inserted at position + 2.
    while (tail < shorter - head && removed.at(removed.size() - 1 - tail) == inserted.at(inserted.size() - 1 - tail))
        ++tail;
    if (head > 0 || tail > 0) {
        removed = removed.mid(head, removed.size() - head - tail);
        inserted = inserted.mid(head, inserted.size() - head - tail);
        position += int(head);
    }
    if (removed.isEmpty() && inserted.isEmpty())
        return;
    if (caretBefore < 0)
        caretBefore = position;
    const int caretAfter = position + int(inserted.size());
    // Measured before extend changes the step, as the old size is needed to correct m_bytes.
    const std::size_t topBytes = openStep() ? stepBytes(m_steps.back()) : 0;
    if (extend(position, removed, inserted, kind, nowMs)) {
        Step &top = m_steps.back();
        top.caretAfter = caretAfter;
        top.lastAt = nowMs;
        m_bytes = m_bytes - topBytes + stepBytes(top);
    } else {
        // A new step: what was undone can no longer be redone.
        while (m_steps.size() > m_done) {
            m_bytes -= stepBytes(m_steps.back());
            m_steps.pop_back();
        }
        Step step;
        step.edits.push_back({position, std::move(removed), std::move(inserted)});
        step.caretBefore = caretBefore;
        step.caretAfter = caretAfter;
        step.kind = kind;
        step.lastAt = nowMs;
        m_bytes += stepBytes(step);
        m_steps.push_back(std::move(step));
        m_done = m_steps.size();
        m_open = true;
    }
    dropOldest();
}

void EditHistory::setBudget(std::size_t bytes)
{
    m_budget = bytes;
    dropOldest();
}

void EditHistory::dropOldest()
{
    // Only done steps go: the text no longer holds what an undone one needs.
    while (m_bytes > m_budget && m_steps.size() > 1 && m_done > 0) {
        m_bytes -= stepBytes(m_steps.front());
        m_steps.pop_front();
        --m_done;
    }
}

int EditHistory::undo(const Apply &apply)
{
    if (!canUndo())
        return -1;
    m_open = false;
    const Step &step = m_steps[--m_done];
    // Later edits count positions in the text the earlier ones left, so they are taken back last
    // to first. apply must not record into this history, since step refers into m_steps.
    for (auto e = step.edits.rbegin(); e != step.edits.rend(); ++e)
        apply(e->position, int(e->inserted.size()), e->removed);
    return step.caretBefore;
}

int EditHistory::redo(const Apply &apply)
{
    if (!canRedo())
        return -1;
    m_open = false;
    const Step &step = m_steps[m_done++];
    for (const Edit &e : step.edits)
        apply(e.position, int(e.removed.size()), e.inserted);
    return step.caretAfter;
}

void EditHistory::clear()
{
    m_steps.clear();
    m_done = 0;
    m_bytes = 0;
    m_open = false;
}
