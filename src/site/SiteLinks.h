#pragma once

#include "check/LinkCheck.h"

#include <QList>
#include <QString>

class frmSite;

// The link check's view of the open sites: an open page answers with its
// text as it is now, any other page file and every other file from disk.
LinkLookup siteLinkLookup(const QList<frmSite *> &sites);

// The folder a page's links are resolved against: its file's folder, or
// for a page never saved the site's folder.
QString pageFolder(const frmSite *site, int page);

// The page's text as the check sees it: the code view's for the shown page.
QString pageTextForCheck(const frmSite *site, int page);

// The missing link targets of a page of site.
std::vector<MarkupProblem> checkPageLinks(const frmSite *site, int page, LinkChecker &checker);
