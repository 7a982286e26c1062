#pragma once

#include "platform/MarkupStyle.h"
#include <QString>

// The FONT element that colours a text; Modern: a span with a CSS colour.
QString composeTextColor(quint32 colour, const QString &text, MarkupStyle style = MarkupStyle::Classic);

// The small inserts of the Set and Insert menus, acting on the active site's
// code view.
void setTextColor();
void insertHorizontalLine();
void importTextFile();
