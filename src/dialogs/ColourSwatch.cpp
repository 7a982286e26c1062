#include "dialogs/ColourSwatch.h"

#include <QMouseEvent>

ColourSwatch::ColourSwatch(quint32 colour, QWidget *parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(1);
    setAutoFillBackground(true);
    setMinimumSize(40, 18);
    setCursor(Qt::PointingHandCursor);
    setColour(colour);
}

void ColourSwatch::setColour(quint32 colour)
{
    m_colour = colour & 0xFFFFFF;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(int(m_colour & 0xFF), int((m_colour >> 8) & 0xFF),
                                          int((m_colour >> 16) & 0xFF)));
    setPalette(pal);
}

void ColourSwatch::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    QFrame::mouseReleaseEvent(e);
}
