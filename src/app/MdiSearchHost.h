/*
 * Declares the adapter through which the search reaches site windows, with sites as QObject
 * pointers and pages as numbers from 1, so that callers need neither frmSite nor frmMDI.
 */
#pragma once

#include "editor/SearchHost.h"

class frmMDI;
class frmSite;

// The site windows of the main window, as the site-wide search sees them.
class MdiSearchHost : public SearchHost
{
public:
    explicit MdiSearchHost(frmMDI *mdi);

    QList<QObject *> siteWindows() const override;
    QObject *activeSite() const override;
    QList<int> pages(QObject *site) const override;
    int shownPage(QObject *site) const override;
    bool switchingPage(QObject *site) const override;
    QString pageCaption(QObject *site, int page) const override;
    QString storedText(QObject *site, int page) const override;
    RichTextBox *codeView(QObject *site) const override;
    void showPage(QObject *site, int page) override;
    void replacePageText(QObject *site, int page, const QString &text) override;
    void snapShot(QObject *site) override;
    void showStatus(const QString &text) override;

private:
    // Not owned, and used without a null test: it must be valid and outlive this object.
    frmMDI *m_mdi;
};
