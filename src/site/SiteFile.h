#pragma once

#include <QList>
#include <QString>

#include "site/SiteRecord.h"

class SiteHost;
class frmSite;

// One page line of a site file.
struct SiteFilePage
{
    QString pageFile;
    QString pageCaption;

    bool operator==(const SiteFilePage &) const = default;
};

// What a site file holds once read.
struct SiteFileContent
{
    bool ok = false;
    QString problem;          // why the text is not a site file, when !ok
    QString siteDir;
    QString sitePrivateDir;
    QString siteFile;
    QString siteName;
    QList<SiteFilePage> pages;   // at most 128
    int pagesLeftOut = 0;        // page lines beyond the 128th
};

// The site file's text: line 1 with the four site strings, then one line per
// page in use that has a file, each line ending in CR LF.
QString composeSiteFile(const SiteRecord &site);
// The fields composeSiteFile(site) writes. Its strings share the record's,
// so taking it copies no text however long a caption is.
SiteFileContent listedContent(const SiteRecord &site);
// Whether a and b would be written as the same site file.
bool sameListing(const SiteFileContent &a, const SiteFileContent &b);
// Reads a site file's text. Any line end is accepted; blank lines and page
// lines without a file are skipped.
SiteFileContent parseSiteFile(const QString &text);

// Whether the file at path is opened as a site rather than as a page: a
// .site or .sit file, or any other that is not .html or .htm and reads as a
// site file.
bool isSiteFile(const QString &path);

// Reads the site file at path into a new site window that host creates,
// which becomes the active site. A file that cannot be read or is not a site file opens no
// window: the user is told why and nullptr is returned.
frmSite *readSiteFile(SiteHost &host, const QString &path);

// False (after telling the user) when a chosen file title would give an
// empty name, as one starting with "." does.
bool acceptableTitle(const QString &title);

// Why path cannot be a page of the site saved as siteFile, or an empty
// string when it can: the site file cannot hold a comma or a line break in a
// path, and the program's own files (the preview, site files, the recovery
// journal) are written by the program itself, so they are never pages.
QString pagePathProblem(const QString &path, const QString &siteFile);
// False (after telling the user why) when path cannot be a page of the site
// saved as siteFile.
bool acceptablePagePath(const QString &path, const QString &siteFile);
// False (after telling the user why) when path cannot be the site file of a
// site named after it.
bool acceptableSitePath(const QString &path, const SiteRecord &site);

// A message of a heading and one line per item, the first ten items listed.
QString listForUser(const QString &heading, const QStringList &items);

// True when path names a file that can be opened for reading.
bool siteFileReadable(const QString &path);
