#pragma once

#include <QString>

// The FONT element that colours a text.
QString composeTextColor(quint32 colour, const QString &text);

// The small inserts of the Set and Insert menus, acting on the active site's
// code view.
void setTextColor();
void insertHorizontalLine();
void importTextFile();
