#pragma once

#include "editor/EditTarget.h"

#include <QString>
#include <QStringList>

// What the dialogs ask of the active site beyond its code view: its folder,
// its page files, room for one more page, and the objects an untitled site
// takes along when it is first saved. The site window implements it;
// program().siteTarget() gives the active one.
class SiteTarget : public EditTarget
{
public:
    // The site's folder; empty for an untitled site.
    virtual QString siteFolder() const = 0;
    // The files of the pages in use that have one.
    virtual QStringList pageFiles() const = 0;
    // Whether one more page fits, and the number it would get.
    virtual bool hasRoomForPage() const = 0;
    virtual int firstFreeSlot() const = 0;
    // Adds an untitled page from the template and shows it.
    virtual void newPage() = 0;
    // The page shown in the code view.
    virtual int shownPage() const = 0;
    // A file copied into the shared private directory for an untitled site.
    virtual void addPendingCopy(const QString &fileName) = 0;

protected:
    ~SiteTarget() = default;
};
