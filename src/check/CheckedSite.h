#pragma once

#include <QString>

class QObject;
class RichTextBox;

// The site whose pages the problems panel lists: what it reads of the pages
// and how it shows one. The site window implements it.
class CheckedSite
{
public:
    // The window itself: the panel forgets its rows when it is destroyed.
    virtual QObject *siteObject() = 0;
    virtual RichTextBox *codeView() const = 0;
    // Empty for an untitled site.
    virtual QString siteName() const = 0;
    virtual bool pageInUse(int page) const = 0;
    virtual QString pageCaption(int page) const = 0;
    // The page's text as last stored from the code view.
    virtual QString storedPageText(int page) const = 0;
    // The page in the code view, and whether the view is between two pages.
    virtual int shownPage() const = 0;
    virtual bool switchingPages() const = 0;
    // Brings the window to the front, restored, with page in its code view.
    virtual void showPage(int page) = 0;

protected:
    ~CheckedSite() = default;
};
