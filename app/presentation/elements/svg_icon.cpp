/*
 * Loads an SVG when the source changes and paints it in a single colour. A change of colour only
 * repaints, since the parsed drawing stays in m_renderer.
 */
#include "svg_icon.h"

#include <QPainter>
#include <QUrl>

SvgIcon::SvgIcon(QQuickItem *parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void SvgIcon::setSource(const QString &source) {
    if (source == m_source)
        return;
    m_source = source;
    QString path = source;
    // QSvgRenderer takes a file path, not a URL: "qrc:/icons/x.svg" becomes ":/icons/x.svg".
    if (path.startsWith(QLatin1String("qrc:")))
        path = QLatin1Char(':') + QUrl(path).path();
    if (path.isEmpty())
        m_renderer.load(QByteArray());
    else
        m_renderer.load(path);
    // Emitted after loading, because `valid` notifies through the same signal and reads the
    // renderer.
    emit sourceChanged();
    update();
}

void SvgIcon::setColor(const QColor &color) {
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void SvgIcon::paint(QPainter *painter) {
    if (!m_renderer.isValid())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = boundingRect();
    m_renderer.render(painter, box);
    // Keep the drawing's coverage, replace its colours.
    painter->setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter->fillRect(box, m_color);
}
