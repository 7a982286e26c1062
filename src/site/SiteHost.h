#pragma once

#include <QString>

class QPoint;
class RichTextBox;
class frmSite;

// What a site window, and the code working for it, may ask of the window
// that holds it. The main window implements it and hands itself to every
// site window it creates; nothing below the main window reaches it any
// other way.
class SiteHost
{
public:
    virtual ~SiteHost() = default;

    // Creates, loads and shows a new site window, which becomes the active
    // site.
    virtual frmSite *createSiteWindow() = 0;
    // A site window finished its load; first: no other site window is open.
    virtual void siteLoaded(frmSite *site, bool first) = 0;
    // A site window is going; last: it was the only one.
    virtual void siteUnloaded(frmSite *site, bool last) = 0;
    // Brings a site window to the front as the active one.
    virtual void showSite(frmSite *site) = 0;
    // Shows the preview file in the viewer.
    virtual void refreshPreview() = 0;
    // The code view's pop-up menu (the Edit menu) and the Insert menu.
    virtual void popupEditMenu(const QPoint &globalPos) = 0;
    virtual void popupInsertMenu(const QPoint &globalPos) = 0;
    // The hidden rich text buffer whose font the colouring passes copy.
    virtual RichTextBox *scratchBuffer() const = 0;
    // The stored recent sites changed.
    virtual void recentSitesChanged() = 0;
    // The program's caption, the title of its questions.
    virtual QString caption() const = 0;
};
