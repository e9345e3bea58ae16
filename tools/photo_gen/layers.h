#pragma once

#include <QPainter>
#include <QRectF>

#include <functional>

// Painting through an off-screen layer, for soft effects QPainter cannot do by itself.
// bounds is the area (in the painter's current coordinates) the painting stays within.
namespace layers {

// Paints, then drops a blurred shadow of everything painted under it.
void withShadow(QPainter &p, const QRectF &bounds, const std::function<void(QPainter &)> &paint,
                QPointF offset, double blur, int alpha);

// Paints, blurs the result and lays it down at the given opacity (things seen under water).
void blurred(QPainter &p, const QRectF &bounds, const std::function<void(QPainter &)> &paint,
             double blur, double opacity);

// Box-blurs a premultiplied ARGB image three times, close to a gaussian of the radius.
void boxBlur(QImage &image, int radius);

} // namespace layers
