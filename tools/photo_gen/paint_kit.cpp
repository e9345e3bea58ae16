/*
 * Builds the basic shapes and paint effects that the drawing code is made from. Outlines come back
 * as paths around or from the origin, so the caller moves and turns them before painting. The
 * shadow and highlight functions paint straight onto the caller's painter and put its pen and
 * brush back. Only the blob outline draws random numbers, one for its phase and one per point, so
 * changing its point count shifts whatever the same generator yields next.
 */
#include "paint_kit.h"

#include <QLinearGradient>
#include <QRadialGradient>

namespace kit {

QPainterPath blob(Rng &rng, double rx, double ry, double wobble, int points) {
    QList<QPointF> pts;
    const double phase = rng.range(0, 360);
    // One factor k scales both coordinates, so a point slides along its ray from the origin and
    // the points keep their order around the outline.
    for (int i = 0; i < points; ++i) {
        const double a = phase + 360.0 * i / points;
        const double k = 1.0 + rng.range(-wobble, wobble);
        pts << QPointF(std::cos(rad(a)) * rx * k, std::sin(rad(a)) * ry * k);
    }
    // Catmull-Rom through the points, closed, for a smooth outline.
    QPainterPath path;
    const int n = int(pts.size());
    path.moveTo(pts[0]);
    for (int i = 0; i < n; ++i) {
        // Adding n before the modulo keeps the index from going negative: with n = 9 and i = 0, p0
        // is point 8.
        const QPointF p0 = pts[(i - 1 + n) % n], p1 = pts[i], p2 = pts[(i + 1) % n],
                      p3 = pts[(i + 2) % n];
        path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
    }
    path.closeSubpath();
    return path;
}

QPainterPath leaf(double length, double width, double roundness) {
    QPainterPath path;
    path.moveTo(0, 0);
    path.cubicTo(length * 0.25, -width * (0.5 + roundness * 0.4), length * (0.55 + roundness * 0.2),
                 -width * 0.55, length, 0);
    path.cubicTo(length * (0.55 + roundness * 0.2), width * 0.55, length * 0.25,
                 width * (0.5 + roundness * 0.4), 0, 0);
    path.closeSubpath();
    return path;
}

void dropShadow(QPainter &p, const QPainterPath &path, QPointF offset, int alpha) {
    p.save();
    p.setPen(Qt::NoPen);
    // Two close passes: a soft contact shadow where pieces overlap; the wide shadow under a
    // whole topping comes from its layer.
    const double spread[] = {0.45, 0.75};
    const int share[] = {alpha / 3, alpha / 4};
    // Integer shares of alpha: 120 gives passes of 40 and 30, at 0.45 and 0.75 of the offset.
    for (int i = 0; i < 2; ++i) {
        p.setBrush(QColor(20, 10, 0, share[i]));
        p.drawPath(path.translated(offset * spread[i]));
    }
    p.restore();
}

QBrush litBrush(const QRectF &r, const QColor &light, const QColor &dark) {
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    return QBrush(g);
}

void gloss(QPainter &p, QPointF centre, double rx, double ry, int alpha) {
    QRadialGradient g(centre, std::max(rx, ry));
    g.setColorAt(0, QColor(255, 255, 255, alpha));
    g.setColorAt(1, QColor(255, 255, 255, 0));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, rx, ry);
    p.restore();
}

} // namespace kit
