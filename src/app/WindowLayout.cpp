#include "app/WindowLayout.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

QRect siteWindowPlace(const QRect &area, bool viewerShown)
{
    if (!viewerShown)
        return QRect(0, 0, area.width(), area.height());
    const int left = area.width() / 2;
    return QRect(left, 0, area.width() - left, area.height());
}

TilingKeeper::TilingKeeper(QMdiArea *area, std::function<void()> tile, QObject *parent)
    : QObject(parent), m_area(area), m_tile(std::move(tile))
{
    m_area->viewport()->installEventFilter(this);
}

void TilingKeeper::tileNow()
{
    m_tile();
    remember();
}

void TilingKeeper::remember()
{
    m_placed.clear();
    for (QMdiSubWindow *sub : m_area->subWindowList())
        if (sub->isVisible())
            m_placed.insert(sub, sub->geometry());
}

bool TilingKeeper::stillTiled() const
{
    if (m_placed.isEmpty())
        return false;
    int visible = 0;
    for (QMdiSubWindow *sub : m_area->subWindowList()) {
        if (!sub->isVisible())
            continue;
        ++visible;
        const auto it = m_placed.constFind(sub);
        if (it == m_placed.constEnd() || *it != sub->geometry())
            return false;
    }
    return visible == m_placed.size();
}

bool TilingKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (m_area && watched == m_area->viewport() && event->type() == QEvent::Resize) {
        if (stillTiled())
            tileNow();
        else
            m_placed.clear();
    }
    return QObject::eventFilter(watched, event);
}
