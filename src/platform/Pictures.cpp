/*
 * Turns SVG resources into icons that are rendered on demand in the colours of the application
 * palette. picture() hands out a shared QIcon whose engine gets recoloured source from
 * pictureSvg(), loads it into its renderer and keeps the finished pixmaps until the palette
 * colours change. Source text and icons sit in static hashes without a lock, so calls belong on
 * the GUI thread, where QPixmap work is done anyway.
 */
#include "platform/Pictures.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <utility>

namespace {

// The dark greys the pictures draw their ink in.
const QByteArray kInk[] = {QByteArrayLiteral("#2e3436"), QByteArrayLiteral("#555753"),
                           QByteArrayLiteral("#5a5a5a")};
// Dark blues and their lighter shades, for a dark background.
const std::pair<QByteArray, QByteArray> kDarkBlues[] = {
    {QByteArrayLiteral("#3465a4"), QByteArrayLiteral("#8fb4e3")},
    {QByteArrayLiteral("#204a87"), QByteArrayLiteral("#729fcf")}};

// A file that cannot be opened is kept as an empty array and not tried again. The reference points
// into the hash, which a later insert may rearrange, so pictureSvg() copies the bytes at once.
const QByteArray &svgSource(const QString &name)
{
    static QHash<QString, QByteArray> sources;
    auto it = sources.find(name);
    if (it == sources.end()) {
        QFile f(QStringLiteral(":/icons/") + name + QStringLiteral(".svg"));
        it = sources.insert(name, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return *it;
}

class PictureEngine : public QIconEngine
{
public:
    explicit PictureEngine(const QString &name) : m_name(name) {}

    QIconEngine *clone() const override { return new PictureEngine(m_name); }
    QString key() const override { return QStringLiteral("PagewhirlPicture"); }
    QString iconName() override { return m_name; }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap pm = scaledPixmap(rect.size(), mode, state, ratio);
        painter->drawPixmap(rect, pm);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        const QPalette pal = QApplication::palette();
        const QColor text = pal.color(QPalette::ButtonText);
        const QColor background = pal.color(QPalette::Button);
        // The two members are the colours the renderer was loaded with. Both start invalid, so the
        // first request loads the SVG too; a new palette is noticed here at the next request,
        // without any event.
        if (text != m_text || background != m_background) {
            m_text = text;
            m_background = background;
            m_cache.clear();
            m_renderer.load(pictureSvg(m_name, background, text));
        }
        // 16x16 at a scale of 1.5 becomes 24x24 real pixels.
        const QSize device = (QSizeF(size) * scale).toSize();
        const QString cacheKey = QStringLiteral("%1x%2:%3").arg(device.width()).arg(device.height()).arg(int(mode));
        if (auto it = m_cache.constFind(cacheKey); it != m_cache.constEnd())
            return *it;
        QPixmap pm(device);
        pm.fill(Qt::transparent);
        if (m_renderer.isValid()) {
            QPainter p(&pm);
            m_renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(device)));
        }
        if (mode == QIcon::Disabled || mode == QIcon::Selected) {
            QStyleOption opt;
            opt.palette = pal;
            pm = QApplication::style()->generatedIconPixmap(mode, pm, &opt);
        }
        // Set only after drawing: a painter on a pixmap with a ratio counts in logical units,
        // while the rectangle rendered above is in device pixels.
        pm.setDevicePixelRatio(scale);
        m_cache.insert(cacheKey, pm);
        return pm;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }

private:
    QString m_name;
    QColor m_text;
    QColor m_background;
    QSvgRenderer m_renderer;
    QHash<QString, QPixmap> m_cache;
};

} // namespace

// Recolours by plain text replacement, so a colour changes only where the SVG spells it exactly as
// in the tables above.
QByteArray pictureSvg(const QString &name, const QColor &background, const QColor &text)
{
    QByteArray svg = svgSource(name);
    // Dark ink on a dark background would vanish: there it takes the text
    // colour, which the palette keeps readable on its own background.
    if (background.lightness() < text.lightness()) {
        const QByteArray ink = text.name().toLatin1();
        for (const QByteArray &grey : kInk)
            svg.replace(grey, ink);
        for (const auto &[blue, lighter] : kDarkBlues)
            svg.replace(blue, lighter);
    }
    return svg;
}

QIcon picture(const QString &name)
{
    // One icon per picture for the whole run, shared by every widget.
    static QHash<QString, QIcon> icons;
    auto it = icons.find(name);
    if (it == icons.end())
        it = icons.insert(name, QIcon(new PictureEngine(name)));
    return *it;
}
