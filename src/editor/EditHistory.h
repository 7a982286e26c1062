#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

// One page's undo history when every change is a step of its own. A step
// keeps only what its changes removed and inserted, in plain positions ('\n'
// line breaks), and the caret before and after it. The oldest steps go first
// once the history outgrows its budget; the newest step always stays.
class EditHistory
{
public:
    enum class Kind { Typing, Deleting, Other };

    struct Edit
    {
        int position = 0;
        QString removed;
        QString inserted;
    };

    struct Step
    {
        std::vector<Edit> edits;
        int caretBefore = 0;   // plain positions
        int caretAfter = 0;
        Kind kind = Kind::Other;
        qint64 lastAt = 0;     // milliseconds, of its latest change
    };

    // Replaces length plain characters at position with text.
    using Apply = std::function<void(int position, int length, QStringView text)>;

    static constexpr std::size_t kDefaultBudget = 32u * 1024u * 1024u;
    // A pause longer than this ends a run of typing or deleting.
    static constexpr qint64 kRunPauseMs = 1000;

    explicit EditHistory(std::size_t budgetBytes = kDefaultBudget)
        : m_budget(budgetBytes)
    {
    }

    // Records a change: removed at position was replaced by inserted. A run
    // of typing or deleting joins the open step of its kind when it goes on
    // where the last change ended, without a pause; other changes join an
    // open step of kind Other. What both texts share at their ends is not
    // kept. A caretBefore of -1 stands for where the change begins.
    void record(int position, QString removed, QString inserted, Kind kind, int caretBefore, qint64 nowMs);
    // The next change starts a step of its own.
    void close() { m_open = false; }
    // The step that the next change may join, or none.
    const Step *openStep() const;
    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    // Takes back the last step done (or does the next one again) through
    // apply, on a text that is as the step left it (or found it). Returns
    // the caret the step had before (or after), -1 when there was no step.
    int undo(const Apply &apply);
    int redo(const Apply &apply);
    void clear();

    void setBudget(std::size_t bytes);
    std::size_t budget() const { return m_budget; }
    std::size_t stepCount() const { return m_steps.size(); }
    std::size_t undoableSteps() const { return m_done; }
    // What the steps hold, counted as allocated.
    std::size_t bytes() const { return m_bytes; }

private:
    static std::size_t stepBytes(const Step &step);
    bool extend(int position, const QString &removed, const QString &inserted, Kind kind, qint64 nowMs);
    void dropOldest();

    std::deque<Step> m_steps;
    std::size_t m_done = 0;   // steps [0, m_done) are done
    std::size_t m_bytes = 0;
    std::size_t m_budget;
    bool m_open = false;
};
