#pragma once

#include "platform/MarkupStyle.h"

#include <QString>
#include <QStringList>

// The names the code view's completion offers: the tag reference's
// elements and their attributes, or the HTML5 ones in the Modern style.
QStringList completionElementNames(MarkupStyle style);
QStringList completionAttributeNames(MarkupStyle style, const QString &element);
