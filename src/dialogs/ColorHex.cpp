/*
 * Splits a packed colour into its bytes and writes them red first: 0xFF0000, pure blue, gives
 * "0000FF".
 */
#include "dialogs/ColorHex.h"

QString colorToHex(quint32 colour)
{
    const quint32 blue = (colour / 65536) & 0xFF;
    const quint32 green = (colour % 65536) / 256;
    const quint32 red = colour % 256;
    const auto two = [](quint32 v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); };
    return two(red) + two(green) + two(blue);
}
