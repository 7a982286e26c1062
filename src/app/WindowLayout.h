#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>

class QMdiArea;
class QMdiSubWindow;

// Where a site window opened after the start goes: beside the viewer, as
// the first site window stands after the start's tiling (the right half of
// the area); the whole area when the viewer is not shown.
QRect siteWindowPlace(const QRect &area, bool viewerShown);

// Tile Vertically (Qt::Horizontal: side by side, each visible child window
// a full-height column) and Tile Horizontally (Qt::Vertical: one above the
// other, each a full-width row).
void tileSubWindows(QMdiArea *area, Qt::Orientation direction);
// Arrange Icons: the minimised child windows lined up along the bottom edge.
void lineUpMinimised(QMdiArea *area);

// Keeps the start's side-by-side tiling fitted to the main window while it
// still gets its final size (a window manager maximises it only after it is
// shown), until the user moves or resizes a child window.
class TilingKeeper : public QObject
{
    Q_OBJECT

public:
    // tile arranges the child windows; it is run again on every resize of
    // the area while the windows stand where it put them.
    TilingKeeper(QMdiArea *area, std::function<void()> tile, QObject *parent = nullptr);

    // Tiles now and starts following the area's size.
    void tileNow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool stillTiled() const;
    void remember();

    QPointer<QMdiArea> m_area;
    std::function<void()> m_tile;
    QHash<QMdiSubWindow *, QRect> m_placed;
};
