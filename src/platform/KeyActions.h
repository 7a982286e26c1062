#pragma once

#include <QList>
#include <functional>

class QWidget;

// Runs action when one of keys (Qt::Key_Return, ...) is pressed without
// Ctrl, Alt or Meta while widget has the focus; the key goes no further.
void onKeys(QWidget *widget, const QList<int> &keys, std::function<void()> action);
