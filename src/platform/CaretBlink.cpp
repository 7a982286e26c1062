/*
 * Watches input events through a filter on the application object and sets the global cursor flash
 * time to 0 when the rest timer runs out. Input restores the saved time and restarts the timer.
 */
#include "platform/CaretBlink.h"

#include <QApplication>
#include <QEvent>
#include <QStyleHints>

CaretBlinkTimeout::CaretBlinkTimeout(int timeoutMs, QObject *parent)
    : QObject(parent)
{
    m_rest.setSingleShot(true);
    m_rest.setInterval(timeoutMs);
    connect(&m_rest, &QTimer::timeout, this, &CaretBlinkTimeout::stop);
    qApp->installEventFilter(this);
    m_rest.start();
}

CaretBlinkTimeout::~CaretBlinkTimeout()
{
    // The flash time is global and would otherwise stay 0 after this object is gone.
    resume();
}

bool CaretBlinkTimeout::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::FocusIn:
        resume();
        m_rest.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void CaretBlinkTimeout::stop()
{
    QStyleHints *hints = QGuiApplication::styleHints();
    // Stopping twice would save 0 as the time to restore; if blinking is already off, nothing is
    // saved or restored.
    if (m_stopped || hints->cursorFlashTime() <= 0)
        return;
    m_flashTime = hints->cursorFlashTime();
    m_stopped = true;
    // NOTE: a flash time of 0 leaves every caret shown and stops its timer;
    // the text controls follow the change at once.
    hints->setCursorFlashTime(0);
}

void CaretBlinkTimeout::resume()
{
    if (!m_stopped)
        return;
    m_stopped = false;
    QGuiApplication::styleHints()->setCursorFlashTime(m_flashTime);
}
