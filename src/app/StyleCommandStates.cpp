/*
 * Pairs menu and toolbar actions with a reason in a small table, then either disables each one and
 * shows the reason or clears its tooltip. Outside Modern only the background sound is enabled
 * again, so the other entries keep whatever state an earlier pass gave them.
 */
#include "app/StyleCommandStates.h"

#include "app/Program.h"
#include "app/frmMDI.h"

#include <QAction>
#include <QMenu>

void applyMarkupStyleToCommands(frmMDI *mdi)
{
    const bool modern = program().markupStyle == MarkupStyle::Modern;
    const struct
    {
        QAction *action;
        const char *reason;
    } commands[] = {
        {mdi->mnuInsertJavaApplet, "HTML5 has no applet element"},
        {mdi->mnuInsertActiveXControl, "HTML5 has no ActiveX objects"},
        {mdi->mnuInsertMarquee, "HTML5 has no marquee element"},
        {mdi->mnuSetBackgrodSound, "HTML5 has no background sound; use Audio ..."},
        {mdi->mnuFileNewFramedPage, "HTML5 has no frame sets"},
        {mdi->toolbar2Button(1), "HTML5 has no frame sets"},
    };
    for (const auto &[action, reason] : commands) {
        // A null entry is skipped, so a missing action does not stop the rest of the table.
        if (!action)
            continue;
        if (modern) {
            action->setEnabled(false);
            action->setToolTip(QStringLiteral("Not in the Modern markup style: ") + QLatin1String(reason));
        } else {
            // An empty tooltip gives the action's own text back.
            action->setToolTip(QString());
        }
    }
    // No experience level turns the background sound off.
    if (!modern)
        mdi->mnuSetBackgrodSound->setEnabled(true);
    // Qt menus leave action tooltips unshown by default, so without this the reasons would not
    // appear there.
    for (QMenu *menu : {mdi->mnuFile, mdi->mnuInsert, mdi->mnuSet})
        menu->setToolTipsVisible(true);
}
