#pragma once

#include <QObject>

// The states of the Caps Lock, Num Lock and Scroll Lock keys, for the status
// bar. Where the keyboard's LEDs can be read (/sys/class/leds) they are the
// answer; otherwise the states follow the lock keys pressed in this program,
// brought in step with the X server's modifier state at every key on X11.
class KeyLocks : public QObject
{
    Q_OBJECT

public:
    struct State
    {
        bool caps = false;
        bool num = false;
        bool scroll = false;
        bool operator==(const State &) const = default;
    };

    // The one watcher, installed on the application at first use.
    static KeyLocks &instance();

    State state() const;
    // Reads the LEDs again; emits changed() when a state moved.
    void poll();

signals:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyLocks(QObject *parent);
    bool readLeds(State &out) const;
    void setTracked(const State &s);

    State m_tracked;
    State m_last;
    bool m_x11 = false;
};
