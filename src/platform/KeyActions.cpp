/*
 * Ties a callback to some keys of one widget through an event filter. The filter object is a child
 * of the widget, so it needs no other owner and is deleted with it.
 */
#include "platform/KeyActions.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

class KeyAction : public QObject
{
public:
    KeyAction(QWidget *widget, const QList<int> &keys, std::function<void()> action)
        : QObject(widget)
        , m_keys(keys)
        , m_action(std::move(action))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return QObject::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        // Shift and the keypad flag are not in this mask, so Shift+Return still counts as Return.
        const Qt::KeyboardModifiers chords = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
        if (!m_keys.contains(key->key()) || (key->modifiers() & chords))
            return QObject::eventFilter(watched, event);
        // The key is ours before any shortcut or default button sees it.
        if (event->type() == QEvent::ShortcutOverride) {
            // Accepting the override makes Qt send the key as an ordinary KeyPress, which comes
            // back to this filter and runs the action.
            event->accept();
            return true;
        }
        // A held key runs the action once; its repeats are swallowed too.
        if (!key->isAutoRepeat())
            m_action();
        return true;
    }

private:
    QList<int> m_keys;
    std::function<void()> m_action;
};

} // namespace

void onKeys(QWidget *widget, const QList<int> &keys, std::function<void()> action)
{
    new KeyAction(widget, keys, std::move(action));
}
