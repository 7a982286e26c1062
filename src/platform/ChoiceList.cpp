#include "platform/ChoiceList.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QWheelEvent>

ChoiceList::ChoiceList(QWidget *parent)
    : QComboBox(parent)
{
}

void ChoiceList::wheelEvent(QWheelEvent *e)
{
    // The closed list's own wheel handling picks the next entry and reports
    // it as activated; scrolling past the list must not insert anything.
    e->ignore();
}

void ChoiceList::keyPressEvent(QKeyEvent *e)
{
    if (view()->isVisible()) {
        QComboBox::keyPressEvent(e);
        return;
    }
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (e->modifiers() & ~(Qt::KeypadModifier | Qt::AltModifier)) {
            e->ignore();
            return;
        }
        showPopup();
        return;
    default:
        break;
    }
    // A letter would pick the first entry that starts with it.
    if (!e->text().isEmpty() && e->text().at(0).isPrint() && e->key() != Qt::Key_Space) {
        e->ignore();
        return;
    }
    QComboBox::keyPressEvent(e);
}
