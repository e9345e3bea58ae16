/*
 * Draws the application icon, a red rounded tile with a bowl of noodles, at a requested pixel
 * size. paintAppIcon works on a fixed 512 by 512 grid that the painter scales to the output, so
 * the coordinates below are grid units and not pixels. Shapes go down from back to front: tile,
 * steam, bowl, broth with its contents, lifted noodles, chopsticks. Later shapes hide the loose
 * ends of earlier ones, so the order of the blocks matters. wavyLine supplies the noodle strands
 * and the painted band.
 */
#include "bowl_painter.h"

#include "paint_kit.h"

#include <QLinearGradient>
#include <QRadialGradient>

using namespace kit;

namespace {

// Appends a sine wave running along the straight line between two points. n is the unit normal, so
// the wave swings to both sides of the line, and `waves` counts full cycles. The points must
// differ, since the normal is divided by their distance. The 61 points are joined by straight
// segments: 5 waves get 12 segments apiece, and many more waves would look angular.
void wavyLine(QPainterPath &path, QPointF from, QPointF to, double amplitude, double waves) {
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    const QPointF n(-d.y() / len, d.x() / len);
    for (int k = 0; k <= 60; ++k) {
        const double t = k / 60.0;
        const QPointF q =
            from + d * t + n * (amplitude * std::sin(t * waves * 2 * std::numbers::pi));
        k == 0 ? path.moveTo(q) : path.lineTo(q);
    }
}

} // namespace

QImage paintAppIcon(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // At side 256 the factor is 0.5, so a 16 unit margin becomes 8 pixels.
    p.scale(side / 512.0, side / 512.0);
    // Below 48 pixels fine strokes turn to noise: the small icons keep the tile, the bowl,
    // the broth with its egg and bolder chopsticks, and use more of the square.
    const bool small = side < 48;

    // Rounded square in the brand's warm red, lit from the top.
    QPainterPath tile;
    const double inset = small ? 4 : 16;
    tile.addRoundedRect(QRectF(inset, inset, 512 - 2 * inset, 512 - 2 * inset), 108, 108);
    QLinearGradient bg(0, 16, 0, 496);
    bg.setColorAt(0, QColor("#e4533f"));
    bg.setColorAt(0.55, QColor("#d13a2c"));
    bg.setColorAt(1, QColor("#a82a1f"));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawPath(tile);
    QRadialGradient glow(QPointF(200, 120), 300);
    glow.setColorAt(0, QColor(255, 220, 190, 70));
    glow.setColorAt(1, QColor(255, 220, 190, 0));
    p.setBrush(glow);
    // The same tile path is filled a second time, so the glow stops at the rounded corners. Beyond
    // its radius of 300 the gradient holds its last colour, which has zero alpha.
    p.drawPath(tile);

    // Steam.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < (small ? 0 : 3); ++i) {
        QPainterPath steam;
        const double x = 150 + i * 52;
        steam.moveTo(x, 232);
        steam.cubicTo(x - 26, 200, x + 26, 176, x, 142 - i * 6);
        p.setPen(QPen(QColor(255, 240, 230, 150), 12, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(steam);
    }

    const QPointF rimC(256, 282);
    const double rx = 170, ry = 38;

    // Bowl body below the rim.
    QPainterPath body;
    body.moveTo(rimC.x() - rx, rimC.y());
    body.cubicTo(rimC.x() - rx, 392, rimC.x() - 70, 428, rimC.x(), 428);
    body.cubicTo(rimC.x() + 70, 428, rimC.x() + rx, 392, rimC.x() + rx, rimC.y());
    // The negative sweep runs clockwise from the right end of the rim through its lowest point to
    // the left end. The body therefore stops at the front edge of the rim ellipse, and the broth
    // surface fills the opening.
    body.arcTo(QRectF(rimC.x() - rx, rimC.y() - ry, 2 * rx, 2 * ry), 0, -180);
    body.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 10, 0, 70));
    p.drawPath(body.translated(6, 10));
    QPainterPath foot;
    foot.addRoundedRect(QRectF(200, 414, 112, 30), 10, 10);
    p.setBrush(QColor("#e9d6bc"));
    // The foot spans 414 to 444 and the body, drawn after it, reaches down to 428, so 16 units of
    // foot show under the middle.
    p.drawPath(foot);
    QLinearGradient bowl(rimC.x() - rx, 0, rimC.x() + rx, 0);
    bowl.setColorAt(0, QColor("#fff8ee"));
    bowl.setColorAt(0.6, QColor("#f6e9d6"));
    bowl.setColorAt(1, QColor("#dcc4a4"));
    p.setBrush(bowl);
    p.drawPath(body);
    // A painted wave band round the bowl.
    if (!small) {
        QPainterPath band;
        wavyLine(band, QPointF(rimC.x() - rx + 18, 340), QPointF(rimC.x() + rx - 18, 340), 7, 5);
        p.setPen(QPen(QColor("#d13a2c"), 8, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(band);
    }

    // The broth surface and rim.
    QPainterPath surface;
    surface.addEllipse(rimC, rx, ry);
    p.setPen(QPen(QColor("#fff8ee"), 10));
    QRadialGradient soup(rimC + QPointF(-30, -8), rx);
    soup.setColorAt(0, QColor("#f6b84e"));
    soup.setColorAt(1, QColor("#c7771e"));
    p.setBrush(soup);
    p.drawPath(surface);
    p.save();
    // Keeps the strands, egg and scallions within the ellipse. The restore further down lifts the
    // clip, because the lifted noodles and chopsticks rise above it.
    p.setClipPath(surface);
    for (int i = 0; i < 6; ++i) {
        QPainterPath n;
        wavyLine(n, QPointF(120 + i * 12, 268 + i * 5), QPointF(390 - i * 6, 270 + i * 5), 4, 7);
        p.setPen(QPen(QColor("#c98e2e"), 9, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(n);
        p.setPen(QPen(QColor("#ffe39a"), 6, Qt::SolidLine, Qt::RoundCap));
        // The same path is stroked 9 wide in brown and then 6 wide in yellow, which leaves a 1.5
        // unit outline on both sides.
        p.drawPath(n);
    }
    // Half an egg and a few scallion rings on the surface.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#fffaf0"));
    p.drawEllipse(QPointF(170, 278), 36, 17);
    p.setBrush(QColor("#f58d12"));
    p.drawEllipse(QPointF(172, 278), 15, 8);
    p.setPen(QPen(QColor("#5aa83a"), 4));
    p.setBrush(Qt::NoBrush);
    if (!small)
        for (const QPointF q : {QPointF(330, 272), QPointF(352, 286), QPointF(312, 290)})
            p.drawEllipse(q, 8, 5);
    p.restore();

    // Noodles lifted by the chopsticks.
    const QPointF grip(282, 170);
    for (int i = 0; i < (small ? 0 : 3); ++i) {
        QPainterPath n;
        wavyLine(n, grip + QPointF(i * 8 - 8, 8), QPointF(244 + i * 20, 286), 6, 3.5);
        p.setPen(QPen(QColor("#c98e2e"), 11, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(n);
        p.setPen(QPen(QColor("#ffe39a"), 7, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(n);
    }

    // Chopsticks from the top right.
    for (int i = 0; i < 2; ++i) {
        const QPointF tip = grip + QPointF(i * 16 - 6, i * 6 - 2);
        const QPointF end(440 - i * 26, 60 + i * 16);
        QPainterPath stick;
        stick.moveTo(tip);
        stick.lineTo(end);
        // At 32 pixels one unit is a sixteenth of a pixel: a width of 30 gives nearly 2 pixels,
        // where 14 would give less than one.
        const double width = small ? 30 : 14;
        p.setPen(QPen(QColor(90, 10, 0, 80), width + 1, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(stick.translated(5, 8));
        p.setPen(QPen(QColor("#6e4424"), width, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(stick);
        p.setPen(QPen(QColor("#f2d7a6"), width * 0.64, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(stick);
    }
    p.end();
    return image;
}
