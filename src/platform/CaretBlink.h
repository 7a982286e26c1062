#pragma once

#include <QObject>
#include <QTimer>

// Carets stop blinking once the user has left the keyboard and the mouse
// alone for a while, as the desktop's own text fields do, and blink again at
// the next key or click. A caret that does not blink costs no repaints while
// nothing happens. One instance serves the whole program.
class CaretBlinkTimeout : public QObject
{
    Q_OBJECT

public:
    // The desktop's usual timeout: ten seconds.
    static constexpr int kDefaultTimeoutMs = 10000;

    explicit CaretBlinkTimeout(int timeoutMs = kDefaultTimeoutMs, QObject *parent = nullptr);
    ~CaretBlinkTimeout() override;

    // True while carets blink (the flash time the desktop set is in force).
    bool blinking() const { return !m_stopped; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stop();
    void resume();

    QTimer m_rest;
    // The flash time in force before the carets were stopped.
    int m_flashTime = 0;
    bool m_stopped = false;
};
