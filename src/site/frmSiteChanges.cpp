/*
 * Tracks which pages the user has edited and shows it on the tabs: edits set a flag per page, a
 * save lets it be cleared, and the tabs' icons and tool tips follow the flags.
 */
#include "site/frmSite.h"

#include "app/Program.h"

#include <QIcon>
#include <QTabBar>

bool frmSite::pageChanged(int index) const
{
    if (index < 1 || index > kMaxPages || !site.page(index).inUse())
        return false;
    return m_edited[size_t(index)];
}

void frmSite::codeViewEdited()
{
    const Program &p = program();
    // Text changes made while loading, colouring or switching pages are not the user's edits.
    if (!tabSwitching && !p.siteLoading && !p.colouringBusy && !m_showingPage)
        m_edited[size_t(currentPage)] = true;
    updateChangeMarkers();
}

void frmSite::forgetSavedChanges()
{
    for (int i = 1; i <= kMaxPages; ++i)
        if (site.page(i).modified == 0)
            m_edited[size_t(i)] = false;
}

void frmSite::updateChangeMarkers()
{
    static const QIcon marker(QStringLiteral(":/icons/modified.svg"));
    // Tab t shows page t + 1.
    m_marked.resize(size_t(Tab1->count()), false);
    for (int tab = 0; tab < Tab1->count(); ++tab) {
        const bool changed = pageChanged(tab + 1);
        // Skips tabs already showing the right state.
        if (changed == m_marked[size_t(tab)])
            continue;
        Tab1->setTabIcon(tab, changed ? marker : QIcon());
        Tab1->setTabToolTip(tab, changed ? QStringLiteral("Modified") : QString());
        m_marked[size_t(tab)] = changed;
    }
    emit editStateChanged();
}
