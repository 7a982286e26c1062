#pragma once

#include "editor/EditHistory.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class RichTextBox;

// Undo of every change, page by page: follows each change of a code view's
// text and records it in the history of the page shown. A run of typed
// characters is one step until a pause, a caret move or a deletion ends it;
// a run of deletions likewise; every other change (a paste, a cut, a drop,
// an insertion, a replacement) is a step of its own, begun by startInsertion().
class UndoEveryChange : public QObject
{
    Q_OBJECT

public:
    // quiet: while it holds, a change of the view only shows a page and is
    // not recorded.
    UndoEveryChange(RichTextBox *view, std::function<bool()> quiet, QObject *parent = nullptr);
    ~UndoEveryChange() override;

    // Off, nothing is recorded. Switching either way starts every page's
    // history afresh.
    void setOn(bool on);
    bool isOn() const { return m_on; }
    // Milliseconds of a steady clock; tests give their own.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

    // The page the view shows from now on.
    void showPage(int page);
    int shownPage() const { return m_page; }
    EditHistory &history(int page);
    // Page index went and the pages after it moved down a place.
    void erasePage(int index);
    void clearPage(int index);
    void clearAll();
    // Page index, not shown, changed from one text to another (any line ends).
    void recordHiddenChange(int index, const QString &before, const QString &after);

    // The next change starts a step of its own.
    void startStep();
    // The same, and the rest of the key being handled (if any) is part of
    // that step too, not typing.
    void startInsertion();

    bool canUndo() const;
    bool canRedo() const;
    bool undo();
    bool redo();

    // Changes made while one is alive are one step, whatever steps the
    // commands making them begin.
    class OneStep
    {
    public:
        explicit OneStep(UndoEveryChange *undo);
        // The recorder of a code view, when it has one.
        explicit OneStep(RichTextBox *view);
        ~OneStep();
        OneStep(const OneStep &) = delete;
        OneStep &operator=(const OneStep &) = delete;

    private:
        UndoEveryChange *m_undo = nullptr;
    };

signals:
    // Whether Undo or Redo can act may have changed.
    void historyChanged();

private:
    void aboutToChange(int position, int removed);
    void changed(int position, int removed, int added);
    void caretMoved();
    int caret() const;
    // Applies a step of the history to the view, unrecorded.
    void applyEdit(int position, int length, QStringView text);
    void notifyIfChanged();
    EditHistory *current() { return m_page > 0 ? &history(m_page) : nullptr; }
    const EditHistory *current() const;

    RichTextBox *m_view;
    std::function<bool()> m_quiet;
    std::function<qint64()> m_clock;
    bool m_on = false;
    int m_page = 0;
    std::vector<std::unique_ptr<EditHistory>> m_histories;
    // The change under way: what it removes, and the caret before it.
    QString m_removed;
    int m_caretBefore = 0;
    // The caret as last seen: the document has moved the view's caret by
    // the time a change is told, so the caret before it is this one.
    int m_caretSeen = 0;
    bool m_pending = false;
    bool m_applying = false;
    // The key whose remaining changes belong to an insertion step.
    quint64 m_insertionKey = 0;
    int m_grouped = 0;
    bool m_groupStarted = false;
    bool m_couldUndo = false;
    bool m_couldRedo = false;
};
