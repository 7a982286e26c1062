#pragma once

#include <QList>
#include <QString>

class QObject;
class RichTextBox;

// What the site-wide search needs of the open site windows, given to it by
// the main window. A site window is named by its QObject; a page by its
// index in the site (1 to 128).
class SearchHost
{
public:
    virtual ~SearchHost() = default;

    // Every open site window, in window order.
    virtual QList<QObject *> siteWindows() const = 0;
    // The site window commands act on, or nullptr.
    virtual QObject *activeSite() const = 0;
    // The pages of a site in tab order.
    virtual QList<int> pages(QObject *site) const = 0;
    // The page the site window shows.
    virtual int shownPage(QObject *site) const = 0;
    // True while the site window puts another page into its code view.
    virtual bool switchingPage(QObject *site) const = 0;
    virtual QString pageCaption(QObject *site, int page) const = 0;
    // The stored text of a page (for the shown page it may lag behind the
    // code view).
    virtual QString storedText(QObject *site, int page) const = 0;
    virtual RichTextBox *codeView(QObject *site) const = 0;
    // Makes the site window active and shows the page in its code view.
    virtual void showPage(QObject *site, int page) = 0;
    // Gives a page new text (line breaks as '\n'), shown or not, with one
    // undo step back to its text, and marks it changed; nothing is written.
    virtual void replacePageText(QObject *site, int page, const QString &text) = 0;
    // A snapshot of the shown page, before the code view is changed.
    virtual void snapShot(QObject *site) = 0;
    // A short word in the status bar.
    virtual void showStatus(const QString &text) = 0;
};
