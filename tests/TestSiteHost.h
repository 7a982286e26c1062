#pragma once

#include "site/SiteHost.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <memory>

class frmSite;

// A SiteHost that holds bare site windows, each a window of its own, and
// records what they asked of it: the tests of a site window read back the
// calls where the main window would have acted on them.
class TestSiteHost : public SiteHost
{
public:
    TestSiteHost();
    ~TestSiteHost() override;

    // Creates, loads, shows and activates a site window, as the main window
    // does with its sub-windows.
    frmSite *createSiteWindow() override;
    void siteLoaded(frmSite *site, bool first) override;
    void siteUnloaded(frmSite *site, bool last) override;
    void refreshPreview() override { ++previewRefreshes; }
    void popupEditMenu(const QPoint &globalPos) override { editMenuPopups << globalPos; }
    void popupInsertMenu(const QPoint &globalPos) override { insertMenuPopups << globalPos; }
    RichTextBox *scratchBuffer() const override { return m_scratch.get(); }
    void addRecentSite(const QString &siteFile) override { recentSites << siteFile; }
    QString caption() const override;

    // The site windows created and not yet deleted, oldest first.
    QList<frmSite *> siteWindows() const;

    // What was asked so far.
    QList<frmSite *> loadedSites;     // in the order they finished loading
    QList<bool> firstLoaded;          // for each of them: whether it was the only one
    QList<frmSite *> unloadedSites;
    QList<bool> lastUnloaded;
    int previewRefreshes = 0;
    QList<QPoint> editMenuPopups;
    QList<QPoint> insertMenuPopups;
    QStringList recentSites;

private:
    std::unique_ptr<RichTextBox> m_scratch;
    QList<QPointer<frmSite>> m_windows;
};
