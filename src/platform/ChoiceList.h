#pragma once

#include <QComboBox>

// A drop-down list whose activated() signal means a choice the user made:
// a click on an entry of the open list, or Return on it. Over the closed
// list the mouse wheel does nothing, the arrow keys open the list, and
// typed letters do not pick an entry.
class ChoiceList : public QComboBox
{
    Q_OBJECT

public:
    explicit ChoiceList(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
};
