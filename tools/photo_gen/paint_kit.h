#pragma once

#include "rng.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

#include <cmath>
#include <numbers>

// Small drawing helpers shared by the bowl, its toppings and the icon.
namespace kit {

inline QColor mix(const QColor &a, const QColor &b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

inline QColor withAlpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

// Lighter above 1, darker below.
inline QColor shade(const QColor &c, double f) {
    if (f >= 1.0)
        return mix(c, QColor(255, 255, 255, c.alpha()), std::min(1.0, f - 1.0));
    return mix(c, QColor(0, 0, 0, c.alpha()), std::min(1.0, 1.0 - f));
}

inline QColor vary(const QColor &c, Rng &rng, double amount) {
    return shade(c, 1.0 + rng.range(-amount, amount));
}

inline double rad(double deg) {
    return deg * std::numbers::pi / 180.0;
}

inline QPointF polar(double deg, double r) {
    return {std::cos(rad(deg)) * r, std::sin(rad(deg)) * r};
}

// A closed, softly irregular blob around the origin.
QPainterPath blob(Rng &rng, double rx, double ry, double wobble, int points = 9);

// A pointed leaf along +x, from the origin to (length, 0).
QPainterPath leaf(double length, double width, double roundness = 0.5);

// Fills the path's shadow offset down and to the right, softened in three passes.
void dropShadow(QPainter &p, const QPainterPath &path, QPointF offset, int alpha);

// A linear gradient brush from light (top-left) to dark (bottom-right) over the rectangle.
QBrush litBrush(const QRectF &r, const QColor &light, const QColor &dark);

// A small shiny highlight: a soft white ellipse.
void gloss(QPainter &p, QPointF centre, double rx, double ry, int alpha);

} // namespace kit
