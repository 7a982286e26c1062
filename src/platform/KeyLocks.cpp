#include "platform/KeyLocks.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

#include <algorithm>

namespace {

// X11 modifier masks in a key event's native state.
constexpr quint32 kLockMask = 0x02;
constexpr quint32 kMod2Mask = 0x10;   // Num Lock on every common keymap

const QString kLedDir = QStringLiteral("/sys/class/leds");

bool ledOn(const QString &name)
{
    QFile f(kLedDir + QLatin1Char('/') + name + QStringLiteral("/brightness"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.readAll().trimmed().toInt() > 0;
}

// NOTE: watched is only compared with the program's windows, never cast nor
// called: the browser engine's windows are of classes built without run-time
// type information, and the undefined-behaviour checker reports any cast of
// or member call on one (even isWindowType()) as an invalid vptr. A window's
// address is that of its QObject part, which is its first base.
bool isWindow(const QObject *watched)
{
    const QWindowList windows = QGuiApplication::allWindows();
    return std::any_of(windows.cbegin(), windows.cend(), [watched](const QWindow *w) {
        return static_cast<const void *>(w) == static_cast<const void *>(watched);
    });
}

} // namespace

KeyLocks &KeyLocks::instance()
{
    static KeyLocks *watcher = new KeyLocks(QCoreApplication::instance());
    return *watcher;
}

KeyLocks::KeyLocks(QObject *parent)
    : QObject(parent)
{
    m_x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
    m_last = state();
}

bool KeyLocks::readLeds(State &out) const
{
    const QStringList leds = QDir(kLedDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    bool found = false;
    State s;
    for (const QString &name : leds) {
        if (name.endsWith(QLatin1String("::capslock"))) {
            found = true;
            s.caps = s.caps || ledOn(name);
        } else if (name.endsWith(QLatin1String("::numlock"))) {
            found = true;
            s.num = s.num || ledOn(name);
        } else if (name.endsWith(QLatin1String("::scrolllock"))) {
            found = true;
            s.scroll = s.scroll || ledOn(name);
        }
    }
    if (found)
        out = s;
    return found;
}

KeyLocks::State KeyLocks::state() const
{
    State s = m_tracked;
    readLeds(s);
    return s;
}

void KeyLocks::poll()
{
    const State now = state();
    if (now == m_last)
        return;
    m_last = now;
    emit changed();
}

void KeyLocks::setTracked(const State &s)
{
    m_tracked = s;
    poll();
}

bool KeyLocks::eventFilter(QObject *watched, QEvent *event)
{
    // A key reaches the window first and is then passed on to widgets; the
    // window's copy is the one to count, so that a key toggles only once.
    const QEvent::Type t = event->type();
    if ((t != QEvent::KeyPress && t != QEvent::KeyRelease) || !isWindow(watched))
        return false;
    const auto *ke = static_cast<QKeyEvent *>(event);
    State s = m_tracked;
    const bool lockKey = ke->key() == Qt::Key_CapsLock || ke->key() == Qt::Key_NumLock
                         || ke->key() == Qt::Key_ScrollLock;
    if (lockKey) {
        if (t == QEvent::KeyPress && !ke->isAutoRepeat()) {
            if (ke->key() == Qt::Key_CapsLock)
                s.caps = !s.caps;
            else if (ke->key() == Qt::Key_NumLock)
                s.num = !s.num;
            else
                s.scroll = !s.scroll;
        }
    } else if (m_x11) {
        // The X state holds the current Caps and Num locks (not Scroll Lock).
        s.caps = ke->nativeModifiers() & kLockMask;
        s.num = ke->nativeModifiers() & kMod2Mask;
    }
    if (!(s == m_tracked))
        setTracked(s);
    return false;
}
