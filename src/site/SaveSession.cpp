/*
 * Counts how deeply save commands nest, so that one record of written pages and failures begins
 * with the outermost Scope and is told to the user when that Scope ends. Batch leaves this count
 * alone and only sets the flag that batchSaving() returns.
 */
#include "site/SaveSession.h"

#include "platform/CommonDialog.h"
#include "site/SiteFile.h"

#include <utility>

SaveSession::SaveSession(std::function<void()> started, std::function<void()> finished)
    : m_started(std::move(started))
    , m_finished(std::move(finished))
{
}

SaveSession::Scope::Scope(SaveSession &session)
    : m_session(session)
{
    m_session.open();
}

SaveSession::Scope::~Scope()
{
    m_session.close();
}

SaveSession::Batch::Batch(SaveSession &session)
    : m_session(session)
    , m_was(session.m_batch)
{
    m_session.m_batch = true;
}

SaveSession::Batch::~Batch()
{
    // Puts back the earlier value rather than false, so an inner Batch that ends leaves an outer
    // one in force.
    m_session.m_batch = m_was;
}

void SaveSession::open()
{
    if (m_depth++ > 0)
        return;
    m_pagesWritten.clear();
    m_failures.clear();
    if (m_started)
        m_started();
}

void SaveSession::close()
{
    if (--m_depth > 0)
        return;
    // Runs before the failures are looked at, so a failure reported from m_finished still reaches
    // the message.
    if (m_finished)
        m_finished();
    if (m_failures.isEmpty())
        return;
    const QString text = failureMessage(m_failures);
    m_failures.clear();
    messageBox(text, MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Pagewhirl"));
}

void SaveSession::reportFailure(const QString &text)
{
    if (!m_failures.contains(text))
        m_failures << text;
}

QString SaveSession::failureMessage(const QStringList &failures)
{
    return failures.size() == 1 ? failures.constFirst()
                                : listForUser(QStringLiteral("Parts of the site could not be saved:"), failures);
}
