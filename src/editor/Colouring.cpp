#include "editor/Colouring.h"

#include "app/Program.h"
#include "site/frmSite.h"

void initHTMLArray()
{
}

void frmSite::colorCode(int B, int E)
{
    Q_UNUSED(B);
    Q_UNUSED(E);
}
