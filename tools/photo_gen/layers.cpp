/*
 * Paints through a temporary transparent image so that the result can be blurred or given a shadow
 * before it reaches the real painter. Both effects convert their sizes to device pixels, have
 * paintLayer run the caller's callback on an image with spare room around it, soften with boxBlur,
 * and draw the result with the transform reset.
 */
#include "layers.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

namespace layers {

namespace {

// The sum slides by one sample per step, so the cost doesn't grow with the radius. With radius 1,
// the samples 0, 0, 90, 0 become 0, 30, 30, 30. src and dst must be separate, since samples behind
// the current one are still read after their place in dst is written.
void blurLine(const quint8 *src, quint8 *dst, int count, int stride, int radius) {
    // One channel along one line: a running sum over 2r+1 samples, edges clamped.
    int sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += src[std::clamp(i, 0, count - 1) * stride];
    const int window = 2 * radius + 1;
    for (int i = 0; i < count; ++i) {
        dst[i * stride] = quint8(sum / window);
        sum += src[std::min(i + radius + 1, count - 1) * stride];
        sum -= src[std::max(i - radius, 0) * stride];
    }
}

struct Layer {
    QImage image;
    QRect device; // where the layer sits on the target device
};

// The callback gets a fresh painter with only the transform and render hints carried over, so it
// must set its own pen and brush.
Layer paintLayer(QPainter &p, const QRectF &bounds, int margin,
                 const std::function<void(QPainter &)> &paint) {
    const QRect deviceArea(0, 0, p.device()->width(), p.device()->height());
    QRect area =
        p.transform().mapRect(bounds).toAlignedRect().adjusted(-margin, -margin, margin, margin);
    // Limits the image to the device plus the margin: huge bounds cost no extra memory, yet things
    // just outside the edge still blur into view.
    area = area.intersected(deviceArea.adjusted(-margin, -margin, margin, margin));
    Layer layer{QImage(std::max(1, area.width()), std::max(1, area.height()),
                       QImage::Format_ARGB32_Premultiplied),
                area};
    layer.image.fill(Qt::transparent);
    QPainter lp(&layer.image);
    lp.setRenderHints(p.renderHints());
    QTransform t;
    t.translate(-area.left(), -area.top());
    // The caller's transform applies first, then the shift in device pixels that brings the area's
    // corner to 0, 0.
    lp.setTransform(p.transform() * t);
    paint(lp);
    lp.end();
    return layer;
}

} // namespace

// Needs four bytes per pixel. Rows go into tmp and columns come back, so each pass ends in the
// image itself.
void boxBlur(QImage &image, int radius) {
    if (radius < 1)
        return;
    const int w = image.width(), h = image.height();
    std::vector<quint8> tmp(size_t(w) * size_t(h) * 4);
    quint8 *bits = image.bits();
    const int bpl = int(image.bytesPerLine());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            for (int c = 0; c < 4; ++c)
                blurLine(bits + y * bpl + c, tmp.data() + size_t(y) * w * 4 + c, w, 4, radius);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                blurLine(tmp.data() + x * 4 + c, bits + x * 4 + c, h, bpl, radius);
    }
}

void withShadow(QPainter &p, const QRectF &bounds, const std::function<void(QPainter &)> &paint,
                QPointF offset, double blur, int alpha) {
    // Subtracting the mapped origin removes the translation and keeps scale and rotation.
    const QPointF deviceOffset = p.transform().map(offset) - p.transform().map(QPointF());
    const double scale = std::hypot(p.transform().m11(), p.transform().m12());
    const int radius = std::max(1, int(std::lround(blur * scale / 2)));
    // Three passes spread up to three radii. Blur 8 at scale 2 gives radius 8; an offset of (3, 4)
    // becomes 10 pixels long, so the margin is 34.
    const int margin = radius * 3 + int(std::ceil(std::hypot(deviceOffset.x(), deviceOffset.y())));
    const Layer layer = paintLayer(p, bounds, margin, paint);

    QImage shadow(layer.image.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < shadow.height(); ++y) {
        const QRgb *src = reinterpret_cast<const QRgb *>(layer.image.constScanLine(y));
        QRgb *dst = reinterpret_cast<QRgb *>(shadow.scanLine(y));
        for (int x = 0; x < shadow.width(); ++x)
            dst[x] = qRgba(0, 0, 0, qAlpha(src[x]) * alpha / 255);
    }
    boxBlur(shadow, radius);

    p.save();
    p.resetTransform();
    p.drawImage(QPointF(layer.device.topLeft()) + deviceOffset, shadow);
    p.drawImage(layer.device.topLeft(), layer.image);
    p.restore();
}

void blurred(QPainter &p, const QRectF &bounds, const std::function<void(QPainter &)> &paint,
             double blur, double opacity) {
    const double scale = std::hypot(p.transform().m11(), p.transform().m12());
    const int radius = std::max(1, int(std::lround(blur * scale / 2)));
    Layer layer = paintLayer(p, bounds, radius * 3, paint);
    boxBlur(layer.image, radius);
    p.save();
    p.resetTransform();
    // Applies to the finished layer as a whole, so overlapping shapes within it don't show through
    // each other.
    p.setOpacity(opacity);
    p.drawImage(layer.device.topLeft(), layer.image);
    p.restore();
}

} // namespace layers
