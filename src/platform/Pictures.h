#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// Our own SVG pictures (":/icons/<name>.svg") as icons. Each file is read
// once and each size rendered once, then kept. The pictures are drawn for a
// light background; on a dark palette their dark ink follows the palette's
// text colour, so they stay visible.
QIcon picture(const QString &name);

// The SVG text of a picture as it is drawn against the given palette colours.
QByteArray pictureSvg(const QString &name, const QColor &background, const QColor &text);
