/*
 * Starts the main window for tests: files are handed over and recent sites loaded before it is
 * shown.
 */
#include "TestHarness.h"

#include "app/frmMDI.h"

frmMDI *TestEnv::start(const QString &commandLine)
{
    return start(commandLine.isEmpty() ? QStringList {} : QStringList {commandLine});
}

frmMDI *TestEnv::start(const QStringList &files)
{
    m_mdi = new frmMDI;
    m_window = m_mdi;
    m_mdi->initApplication(files);
    m_mdi->loadRecentSites();
    m_mdi->show();
    return m_mdi;
}
