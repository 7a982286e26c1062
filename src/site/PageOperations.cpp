/*
 * Gives five page commands of frmSite empty bodies.
 */
#include "site/frmSite.h"

void frmSite::newPage()
{
}

void frmSite::addPage()
{
}

void frmSite::savePage()
{
}

void frmSite::saveAsPage()
{
}

void frmSite::removePage()
{
}
