#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// What one save command has done so far: the pages it wrote and the
// failures it met. Save commands nest (Save Site saves the modified pages,
// each through Save Page); only the outermost one starts a fresh record and,
// when it ends, tells the user of every failure at once, so that a full disk
// does not answer a site of many pages with as many messages.
class SaveSession
{
public:
    // started: called when the outermost command begins, before anything is
    // written; finished: when it ends, before the failures are told.
    SaveSession(std::function<void()> started, std::function<void()> finished);

    // Opened by every save command for as long as it runs.
    class Scope
    {
    public:
        explicit Scope(SaveSession &session);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        SaveSession &m_session;
    };

    // Set while the modified pages are saved one after another: the caller
    // writes the site file once at the end.
    class Batch
    {
    public:
        explicit Batch(SaveSession &session);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        SaveSession &m_session;
        bool m_was;
    };

    bool batchSaving() const { return m_batch; }

    void pageWritten(int index) { m_pagesWritten << index; }
    // The pages written since the outermost command began.
    const QList<int> &pagesWritten() const { return m_pagesWritten; }
    // Keeps a failure for the message at the end of the command; the same
    // text is kept once.
    void reportFailure(const QString &text);
    const QStringList &failures() const { return m_failures; }

    // The message that tells the failures: the one failure itself, or a
    // list of them under one heading.
    static QString failureMessage(const QStringList &failures);

private:
    void open();
    void close();

    std::function<void()> m_started;
    std::function<void()> m_finished;
    int m_depth = 0;
    bool m_batch = false;
    QList<int> m_pagesWritten;
    QStringList m_failures;
};
