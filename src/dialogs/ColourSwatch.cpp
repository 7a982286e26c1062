/*
 * Shows a colour as the background of a sunken panel: setColour stores it and puts it in the
 * palette, from which Qt fills the widget. Mouse and keyboard both end in the same clicked signal;
 * the swatch does not change its own colour on a click.
 */
#include "dialogs/ColourSwatch.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

ColourSwatch::ColourSwatch(quint32 colour, QWidget *parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(1);
    setAutoFillBackground(true);
    setMinimumSize(40, 18);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setColour(colour);
}

void ColourSwatch::setColour(quint32 colour)
{
    // Drops the top byte, so colour() gives back 24 bits: 0xFF0000C0 is kept as 0x0000C0.
    m_colour = colour & 0xFFFFFF;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(int(m_colour & 0xFF), int((m_colour >> 8) & 0xFF),
                                          int((m_colour >> 16) & 0xFF)));
    setPalette(pal);
}

void ColourSwatch::mouseReleaseEvent(QMouseEvent *e)
{
    // A press that is dragged off the swatch and released outside does not count.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    QFrame::mouseReleaseEvent(e);
}

void ColourSwatch::keyPressEvent(QKeyEvent *e)
{
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Without the auto-repeat test a held key would click again and again.
    if (plain && !e->isAutoRepeat()
        && (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        emit clicked();
        return;
    }
    QFrame::keyPressEvent(e);
}

void ColourSwatch::paintEvent(QPaintEvent *e)
{
    QFrame::paintEvent(e);
    if (!hasFocus())
        return;
    // A frame in the highlight colour, plain on any swatch colour.
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}
