#pragma once

#include "PlatformHarness.h"

class frmMDI;
class frmSite;

// A fresh program per test: its own application directory and settings
// store, scripted dialogs, and optionally a started main window.
class TestEnv : public PlatformEnv
{
public:
    explicit TestEnv(bool systemDirWithEngine = false);
    ~TestEnv();

    // Creates the main window and runs its start-up steps.
    frmMDI *start(const QString &commandLine = QString());
    // Starts with these files named on the command line.
    frmMDI *start(const QStringList &files);
    frmMDI *mdi() const { return m_mdi; }

private:
    frmMDI *m_mdi = nullptr;
};

// Puts a page holding text into slot of site window s, with its tab, as the
// page operations would (the code view still shows the current page).
void addTestPage(frmSite *s, int slot, const QString &text);

// Puts text into the active site window's code view and selects
// [selStart, selStart + selLength); returns that window.
frmSite *activePageWith(const QString &text, int selStart, int selLength = 0);
