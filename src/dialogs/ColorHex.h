#pragma once

#include <QString>

// A colour (red in the low byte, blue in the high byte) as the six upper-case
// hexadecimal digits of an HTML colour value, red first ("RRGGBB", no "#").
QString colorToHex(quint32 colour);
