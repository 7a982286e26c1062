#pragma once

#include "PlatformHarness.h"

#include <memory>

class QWidget;
class TestSiteHost;
class frmMDI;
class frmSite;

// A fresh program per test: its own application directory and settings
// store, scripted dialogs, and either a bare site window with a test host
// (openSite) or the started main window (start).
class TestEnv : public PlatformEnv
{
public:
    explicit TestEnv(bool systemDirWithEngine = false);
    ~TestEnv();

    // Sets up the program's folders, tables and page template as the
    // main window's start does (the settings store is not read), and opens
    // a new untitled site in a window of its own, the caret where a new
    // page puts it. The window is the active site.
    frmSite *openSite();
    // The host of the windows openSite made; nullptr before.
    TestSiteHost *host() const { return m_host.get(); }

    // Creates the main window and runs its start-up steps. Defined in the
    // main window's harness only: a program linked without the main window
    // does not link when it calls these.
    frmMDI *start(const QString &commandLine = QString());
    // Starts with these files named on the command line.
    frmMDI *start(const QStringList &files);
    frmMDI *mdi() const { return m_mdi; }

private:
    frmMDI *m_mdi = nullptr;
    // The main window as a widget, so that this file needs no main window.
    QWidget *m_window = nullptr;
    std::unique_ptr<TestSiteHost> m_host;
};

// Puts a page holding text into slot of site window s, with its tab, as the
// page operations would (the code view still shows the current page).
void addTestPage(frmSite *s, int slot, const QString &text);

// Puts text into the active site window's code view and selects
// [selStart, selStart + selLength); returns that window.
frmSite *activePageWith(const QString &text, int selStart, int selLength = 0);

// Makes every change of the active site an undo step of its own, with a
// clock that reads now, which the test moves.
frmSite *undoingEveryChange(qint64 &now);
