/*
 * Computes places for the child windows of an MDI area and keeps a tiling fitted as the area
 * changes size. TilingKeeper records each window's geometry after tiling and compares it on the
 * next resize of the viewport. A match tiles again; a difference ends the following until
 * tileNow() is called.
 */
#include "app/WindowLayout.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

QRect siteWindowPlace(const QRect &area, bool viewerShown)
{
    if (!viewerShown)
        return QRect(0, 0, area.width(), area.height());
    // The right half takes the odd pixel: width 1001 gives left 500 and width 501.
    const int left = area.width() / 2;
    return QRect(left, 0, area.width() - left, area.height());
}

void tileSubWindows(QMdiArea *area, Qt::Orientation direction)
{
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *sub : area->subWindowList())
        if (sub->isVisible() && !sub->isMinimized())
            windows << sub;
    if (windows.isEmpty())
        return;
    const QRect rect = area->viewport()->rect();
    const bool across = direction == Qt::Horizontal;
    const int total = across ? rect.width() : rect.height();
    // Integer division drops a remainder, which the last window takes up: 1000 pixels over three
    // windows give 333, 333 and 334.
    const int share = total / int(windows.size());
    int at = 0;
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow *sub = windows.at(i);
        // A maximised window has to leave that state before it can take its share.
        sub->showNormal();
        const int size = i == windows.size() - 1 ? total - at : share;
        if (across)
            sub->setGeometry(at, 0, size, rect.height());
        else
            sub->setGeometry(0, at, rect.width(), size);
        at += size;
    }
}

void lineUpMinimised(QMdiArea *area)
{
    const QRect rect = area->viewport()->rect();
    int x = 0;
    for (QMdiSubWindow *sub : area->subWindowList()) {
        if (!sub->isMinimized() || !sub->isVisible())
            continue;
        const QSize s = sub->size();
        sub->move(x, rect.height() - s.height());
        x += s.width();
    }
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
    // An empty record means nothing is being followed.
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
    // A window closed or hidden since the tiling leaves fewer visible than recorded, which counts
    // as a change too.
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
