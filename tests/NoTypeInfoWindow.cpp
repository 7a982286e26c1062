/*
 * Makes and deletes a plain QWindow subclass that callers hold only as a QObject.
 */
#include "NoTypeInfoWindow.h"

#include <QWindow>

namespace {

class PlainWindow : public QWindow
{
};

} // namespace

QObject *createWindowWithoutTypeInfo()
{
    return new PlainWindow;
}

void destroyWindowWithoutTypeInfo(QObject *window)
{
    delete window;
}
