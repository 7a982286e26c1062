#include "site/frmSite.h"

void frmSite::saveModifiedPages()
{
}

void frmSite::writeSiteFile()
{
}

void frmSite::saveSite()
{
}

void frmSite::saveAsSite()
{
}
