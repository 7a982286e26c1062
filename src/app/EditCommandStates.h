#pragma once

#include <QObject>

class QLabel;
class frmMDI;
class frmSite;

// Keeps Undo, Redo, Cut, Copy and Paste (menu entries and toolbar buttons)
// enabled only while they can act on the active site, and the status bar's
// "Modified" panel in step with the active site's current page.
class EditCommandStates : public QObject
{
    Q_OBJECT

public:
    explicit EditCommandStates(frmMDI *mdi);

    // Follows this site window's changes from now on.
    void watch(frmSite *site);
    // Reads the states again from the active site.
    void update();

    QLabel *modifiedPanel() const { return m_modifiedPanel; }

private:
    void clipboardChanged();

    frmMDI *m_mdi;
    QLabel *m_modifiedPanel = nullptr;
    bool m_clipboardHasText = false;
};
