#pragma once

#include <QFrame>

// A picture box used as a colour swatch: shows one colour (red in the low
// byte) and reports a left click, or Space or Return while it has the focus.
class ColourSwatch : public QFrame
{
    Q_OBJECT

public:
    explicit ColourSwatch(quint32 colour, QWidget *parent = nullptr);

    quint32 colour() const { return m_colour; }
    void setColour(quint32 colour);

    QSize sizeHint() const override { return {48, 20}; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    quint32 m_colour = 0;
};
