/*
 * Paints the toppings and strewn garnishes of a bowl with QPainter. drawTopping sends a Topping to
 * a routine that draws around the current origin at a size s, while drawScatter strews small
 * pieces about a heap point, with sizes in fixed painter units. Most routines repeat one pattern:
 * place a piece with at, build its path, drop a shadow, fill it, then add lines and a highlight.
 * Shape, place and colour variations come from the shared Rng, so an added, removed or reordered
 * random draw changes everything painted after it.
 */
#include "toppings.h"

#include "paint_kit.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <functional>

using namespace kit;

namespace {

// Round caps and joins matter here because many thin items are drawn as one thick stroke, whose
// ends would otherwise be cut off square.
QPen pen(const QColor &c, double width) {
    QPen pen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    return pen;
}

// Each jitter averages three random numbers, so points crowd near the middle and thin out towards
// the edge, which makes a heap. No point leaves the box of rx by ry on either side of the origin.
// The braces fix the order: x is drawn from the Rng before y.
QPointF spread(Rng &rng, double rx, double ry) {
    return {rng.jitter() * rx, rng.jitter() * ry};
}

// Centred on the origin, so that a turn made by at spins the shape about its own middle.
QPainterPath roundedRect(double w, double h, double r) {
    QPainterPath path;
    path.addRoundedRect(QRectF(-w / 2, -h / 2, w, h), r, r);
    return path;
}

// Runs the painting with the painter moved to pos and turned by deg, then restores it.
void at(QPainter &p, QPointF pos, double deg, const std::function<void()> &paint) {
    // The saved state includes pen and brush as well as the transform, so whatever paint sets is
    // undone at the end and does not reach the next piece.
    p.save();
    p.translate(pos);
    p.rotate(deg);
    paint();
    p.restore();
}

// Draws no outline unless one is given. The pen and brush stay set afterwards, so code that goes
// on to draw lines or open paths must choose its own.
void fill(QPainter &p, const QPainterPath &path, const QBrush &brush,
          const QPen &outline = Qt::NoPen) {
    p.setPen(outline);
    p.setBrush(brush);
    p.drawPath(path);
}

// ---- pork ------------------------------------------------------------------------------

void chashu(QPainter &p, Rng &rng, double s) {
    // The centres lie 0.56 s apart while each radius is at least 0.4 s, so neighbours overlap and
    // a later slice rests on the one before it.
    for (int i = 0; i < 3; ++i) {
        const double r = s * rng.range(0.4, 0.46);
        // y grows downwards, so the middle slice sits 0.1 s higher and the outer two 0.06 s lower,
        // plus a little jitter.
        const QPointF c((i - 1) * s * 0.56, (i == 1 ? -0.1 : 0.06) * s + rng.jitter() * s * 0.04);
        // blob builds its shape around the origin and the path is then moved to c. The painter
        // itself is not moved, which is why the gradient, spiral and highlight below add c
        // themselves.
        const QPainterPath disc = blob(rng, r, r * 0.9, 0.04, 10).translated(c);
        dropShadow(p, disc, {5, 8}, 120);
        QRadialGradient g(c + QPointF(-r * 0.15, -r * 0.15), r * 1.1);
        g.setColorAt(0, QColor("#f2cdb0"));
        g.setColorAt(0.5, QColor("#dca07a"));
        g.setColorAt(0.8, QColor("#b0643a"));
        g.setColorAt(1, QColor("#6a2e12"));
        fill(p, disc, g);
        QPainterPath spiral;
        const double phase = rng.range(0, 360);
        // The angle runs through 640 degrees, a little under two turns, while the radius grows
        // from 0.1 r to 0.76 r and so ends inside the browned rim.
        for (int k = 0; k <= 120; ++k) {
            const double t = k / 120.0;
            const QPointF q = c + polar(phase + t * 640, r * (0.1 + 0.66 * t));
            // The first point has to be a moveTo; a fresh path starts at (0, 0), and a lineTo
            // would draw a stray line from there.
            k == 0 ? spiral.moveTo(q) : spiral.lineTo(q);
        }
        // An open path drawn with a brush is filled as if it were closed, which would cover the
        // slice with the spiral's area.
        p.setBrush(Qt::NoBrush);
        p.setPen(pen(QColor(252, 236, 220, 210), r * 0.1));
        p.drawPath(spiral);
        p.setPen(pen(QColor(150, 70, 40, 110), r * 0.035));
        p.drawPath(spiral.translated(r * 0.06, r * 0.05));
        // The browned rim comes last, over the outer edge of the fill and the shading lines.
        p.setPen(pen(QColor(92, 38, 12, 190), r * 0.11));
        p.drawPath(disc);
        gloss(p, c + QPointF(-r * 0.3, -r * 0.35), r * 0.35, r * 0.18, 80);
    }
}

// A flat translucent patch goes down first to tie the heap together, then 110 crumbs pile up on it
// in the order they are drawn.
void mince(QPainter &p, Rng &rng, double s) {
    const QColor browns[] = {QColor("#7b4526"), QColor("#9a5c30"), QColor("#5e3119"),
                             QColor("#b06c38")};
    QPainterPath base = blob(rng, s * 0.62, s * 0.5, 0.12);
    fill(p, base, QColor(170, 60, 20, 70));
    for (int i = 0; i < 110; ++i) {
        const QPointF c = spread(rng, s * 0.55, s * 0.45);
        const double r = s * rng.range(0.045, 0.1);
        const QPainterPath crumb = blob(rng, r, r * 0.8, 0.35, 6).translated(c);
        dropShadow(p, crumb, {2, 3}, 70);
        // The bound passed to below must equal the number of entries in browns, so a new colour
        // needs both changed.
        const QColor col = vary(browns[rng.below(4)], rng, 0.12);
        // The brush is fitted to the crumb's own bounds, so each crumb gets its own light and dark
        // side instead of a share of one gradient over the heap.
        fill(p, crumb, litBrush(crumb.boundingRect(), shade(col, 1.25), shade(col, 0.7)));
        if (rng.chance(0.3))
            gloss(p, c - QPointF(r * 0.3, r * 0.3), r * 0.3, r * 0.2, 120);
    }
}

void wontons(QPainter &p, Rng &rng, double s) {
    for (int i = 0; i < 5; ++i) {
        // Five places 72 degrees apart, each shifted by at most 15, so neighbours keep at least 42
        // degrees between them.
        const QPointF c = polar(i * 72 + rng.range(-15, 15), s * 0.42) + QPointF(0, s * 0.05);
        at(p, c, rng.range(0, 360), [&] {
            const QPainterPath skin = blob(rng, s * 0.34, s * 0.28, 0.18, 12);
            dropShadow(p, skin, {4, 6}, 90);
            // Pinkish in the middle where the filling shows through the skin, then pale and
            // slightly translucent towards the edge, where the alpha falls to 215.
            QRadialGradient g(QPointF(0, 0), s * 0.34);
            g.setColorAt(0, QColor("#dea088"));
            g.setColorAt(0.42, QColor("#eac2a6"));
            g.setColorAt(0.7, QColor(246, 232, 212, 240));
            g.setColorAt(1, QColor(250, 244, 232, 215));
            fill(p, skin, g, pen(QColor(210, 190, 160, 120), 1.5));
            p.setBrush(Qt::NoBrush);
            p.setPen(pen(QColor(190, 160, 130, 110), 2));
            // Each fold starts near the middle at 0.1 s and swings 40 degrees on its way out to
            // 0.3 s, like a pleat gathered at the centre.
            for (int k = 0; k < 3; ++k) {
                QPainterPath fold;
                const double a = rng.range(0, 360);
                fold.moveTo(polar(a, s * 0.1));
                fold.quadTo(polar(a + 25, s * 0.25), polar(a + 40, s * 0.3));
                p.drawPath(fold);
            }
            gloss(p, QPointF(-s * 0.1, -s * 0.1), s * 0.14, s * 0.08, 150);
        });
    }
}

// ---- chicken ---------------------------------------------------------------------------

void chickenSlices(QPainter &p, Rng &rng, double s, bool seared) {
    // Centres run from -0.39 s to 0.39 s and each slice lies 0.02 s lower than the last. With the
    // 8 degree steps in the turn, from -74 to -50 before jitter, the row opens like a fan.
    for (int i = 0; i < 4; ++i) {
        const QPointF c((i - 1.5) * s * 0.26, rng.jitter() * s * 0.04 + i * s * 0.02);
        at(p, c, -74 + i * 8 + rng.range(-4, 4), [&] {
            const double len = s * 0.95, w = s * 0.4;
            // A slice of breast: the skin side domed, the cut side nearly straight.
            QPainterPath slice;
            // With these control points the domed side peaks at about -0.49 w and the lower side
            // reaches 0.45 w. The gradient below runs from -0.5 w to 0.45 w to match, so a change
            // to the outline needs the gradient moved too.
            slice.moveTo(-len / 2, w * 0.3);
            slice.cubicTo(-len * 0.5, -w * 0.75, len * 0.5, -w * 0.75, len / 2, w * 0.3);
            slice.cubicTo(len * 0.3, w * 0.5, -len * 0.3, w * 0.5, -len / 2, w * 0.3);
            slice.closeSubpath();
            dropShadow(p, slice, {4, 6}, 110);
            QLinearGradient g(0, -w * 0.5, 0, w * 0.45);
            if (seared) {
                // A band of crisp, golden-brown skin over the domed side.
                g.setColorAt(0, QColor("#7a3a0e"));
                g.setColorAt(0.12, QColor("#b0601c"));
                g.setColorAt(0.3, QColor("#d89440"));
                g.setColorAt(0.42, QColor("#ecc27a"));
                g.setColorAt(0.52, QColor("#f6e4c8"));
                g.setColorAt(1, QColor("#ead2b0"));
            } else {
                g.setColorAt(0, QColor("#e8d4b8"));
                g.setColorAt(0.16, QColor("#fbf4ea"));
                g.setColorAt(1, QColor("#efdfca"));
            }
            fill(p, slice, g, pen(QColor(150, 110, 70, 110), 1.4));
            p.setPen(pen(QColor(205, 170, 130, 80), 1.2));
            // Faint lines for the grain of the meat, kept within 0.36 of the length on either side
            // so that they stop short of the tapering ends.
            for (int k = 0; k < 5; ++k) {
                const double y = rng.range(-0.15, 0.3) * w;
                p.drawLine(QPointF(-len * 0.36, y), QPointF(len * 0.36, y + rng.range(-3, 3)));
            }
            gloss(p, QPointF(-len * 0.12, -w * 0.3), len * 0.2, w * 0.07, seared ? 170 : 90);
            if (seared) {
                // Blistered crackle on the skin.
                p.setPen(Qt::NoPen);
                // The marks keep to negative y, between 0.1 w and 0.36 w above the middle line,
                // because that is the domed side with the skin.
                for (int k = 0; k < 9; ++k) {
                    p.setBrush(QColor(255, 230, 170, 120));
                    p.drawEllipse(QPointF(rng.range(-0.36, 0.36) * len, -w * rng.range(0.1, 0.36)),
                                  w * 0.05, w * 0.03);
                }
            }
        });
    }
}

// Pulled or shredded meat: a heap of torn, fibrous pieces.
void pulled(QPainter &p, Rng &rng, double s, int count, const QList<QColor> &colours, bool glossy) {
    for (int i = 0; i < count; ++i) {
        // Half a turn is enough for long pieces like these, since it covers every direction they
        // can lie in.
        at(p, spread(rng, s * 0.4, s * 0.34), rng.range(0, 180), [&] {
            const double l = s * rng.range(0.13, 0.2), w = s * rng.range(0.07, 0.11);
            const QPainterPath piece = blob(rng, l, w, 0.28, 9);
            dropShadow(p, piece, {2, 4}, 110);
            // The list must not be empty: below returns 0 for a count of 0, and there would be no
            // entry at that index.
            const QColor col = vary(colours[rng.below(int(colours.size()))], rng, 0.07);
            fill(p, piece, litBrush(piece.boundingRect(), shade(col, 1.15), shade(col, 0.78)),
                 pen(shade(col, 0.65), 1.1));
            p.setPen(pen(withAlpha(shade(col, 0.7), 120), 1));
            // Three lines along the piece for the fibres, at -0.35 w, 0 and 0.35 w, each ending
            // slightly off level.
            for (int k = -1; k <= 1; ++k)
                p.drawLine(QPointF(-l * 0.7, k * w * 0.35),
                           QPointF(l * 0.7, k * w * 0.35 + rng.jitter() * 2));
            if (glossy)
                gloss(p, QPointF(-l * 0.2, -w * 0.3), l * 0.35, w * 0.2, 140);
        });
    }
}

void chickenThigh(QPainter &p, Rng &rng, double s) {
    // Braised drumsticks in their curry coat.
    for (int i = 0; i < 2; ++i) {
        // The second drumstick gets an extra 150 degrees, so the two bones point in clearly
        // different directions whatever the random part adds.
        at(p, QPointF((i - 0.5) * s * 0.62, (i - 0.5) * s * 0.3), rng.range(-40, 40) + i * 150,
           [&] {
               const double l = s * 0.5, w = s * 0.3;
               QPainterPath leg;
               // Starts at the narrow end by the bone, goes round the thick end at negative x and
               // comes back mirrored in the x axis, so the upper and lower numbers have to be
               // changed in pairs.
               leg.moveTo(l * 0.55, -w * 0.14);
               leg.cubicTo(l * 0.1, -w * 0.2, -l * 0.1, -w * 1.05, -l * 0.6, -w * 0.85);
               leg.cubicTo(-l * 1.05, -w * 0.6, -l * 1.05, w * 0.6, -l * 0.6, w * 0.85);
               leg.cubicTo(-l * 0.1, w * 1.05, l * 0.1, w * 0.2, l * 0.55, w * 0.14);
               leg.closeSubpath();
               const QPainterPath bone =
                   roundedRect(l * 0.42, w * 0.3, w * 0.15).translated(l * 0.7, 0);
               // One shadow for the joined outline; two separate shadows would darken the place
               // where bone and meat overlap.
               dropShadow(p, leg.united(bone), {4, 6}, 120);
               // The bone covers 0.49 l to 0.91 l and the meat ends at 0.55 l. Painting the bone
               // first lets the meat hide its inner end, so it seems to come out of the leg.
               fill(p, bone, litBrush(bone.boundingRect(), QColor("#f4e6cc"), QColor("#c8ae88")));
               QRadialGradient g(QPointF(-l * 0.45, -w * 0.25), l * 0.95);
               g.setColorAt(0, QColor("#e09a4c"));
               g.setColorAt(0.55, QColor("#b85e22"));
               g.setColorAt(1, QColor("#7a3410"));
               fill(p, leg, g, pen(QColor(110, 46, 12, 160), 1.5));
               p.setPen(pen(QColor(120, 50, 16, 90), 1.4));
               p.setBrush(Qt::NoBrush);
               // Each crease begins on the upper half, bends through the middle line and ends on
               // the lower half, which suggests a rounded surface.
               for (int k = 0; k < 4; ++k) {
                   QPainterPath crease;
                   crease.moveTo(-l * rng.range(0.2, 0.7), -w * rng.range(0.2, 0.6));
                   crease.quadTo(-l * 0.4, 0, -l * rng.range(0.2, 0.7), w * rng.range(0.2, 0.6));
                   p.drawPath(crease);
               }
               gloss(p, QPointF(-l * 0.55, -w * 0.45), l * 0.3, w * 0.13, 150);
           });
    }
}

// ---- beef ------------------------------------------------------------------------------

void beefSlices(QPainter &p, Rng &rng, double s) {
    // Five thin slices at steps of 0.24 s, turned from -65 to -29 degrees before jitter, so each
    // overlaps the one before it like fanned cards.
    for (int i = 0; i < 5; ++i) {
        const QPointF c((i - 2) * s * 0.24, rng.jitter() * s * 0.08);
        at(p, c, -65 + i * 9 + rng.range(-6, 6), [&] {
            const QPainterPath slice = blob(rng, s * 0.52, s * 0.2, 0.1, 12);
            dropShadow(p, slice, {4, 6}, 100);
            // The radius equals the long half of the slice. Across the short side, about 0.2 s,
            // the colour gets only to 0.38 of the ramp and stays pink, so the browned tone shows
            // mainly at the two ends.
            QRadialGradient g(QPointF(0, 0), s * 0.52);
            g.setColorAt(0, QColor("#c8646a"));
            g.setColorAt(0.55, QColor("#b26058"));
            g.setColorAt(1, QColor("#7e4c3e"));
            fill(p, slice, g, pen(QColor(110, 60, 50, 120), 1.2));
            p.setPen(pen(QColor(250, 226, 220, 90), 1.4));
            p.setBrush(Qt::NoBrush);
            // Marbling: each vein starts in the left half, is pulled towards the middle and ends
            // in the right half, so it crosses the slice.
            for (int k = 0; k < 3; ++k) {
                QPainterPath m;
                m.moveTo(rng.range(-0.4, 0) * s, rng.range(-0.12, 0.12) * s);
                m.quadTo(0, rng.range(-0.15, 0.15) * s, rng.range(0, 0.4) * s,
                         rng.range(-0.12, 0.12) * s);
                p.drawPath(m);
            }
        });
    }
}

void beefChunks(QPainter &p, Rng &rng, double s) {
    // One chunk in the middle and five around it at 72 degree steps. The middle one is painted
    // first, so the ring overlaps it.
    for (int i = 0; i < 6; ++i) {
        const QPointF c = i == 0 ? QPointF() : polar(i * 72 + rng.range(-12, 12), s * 0.4);
        at(p, c, rng.range(0, 90), [&] {
            const double side = s * rng.range(0.34, 0.42);
            const QPainterPath cube = blob(rng, side * 0.55, side * 0.5, 0.08, 8);
            dropShadow(p, cube, {5, 8}, 140);
            fill(p, cube, litBrush(cube.boundingRect(), QColor("#9a4a24"), QColor("#42170a")));
            // A pale curved band across the chunk, drawn as a stroke 0.12 of its side wide, for
            // the tendon in a braised piece.
            QPainterPath tendon;
            tendon.moveTo(-side * 0.4, rng.range(-0.2, 0.2) * side);
            tendon.quadTo(0, rng.range(-0.3, 0.3) * side, side * 0.4, rng.range(-0.2, 0.2) * side);
            p.setBrush(Qt::NoBrush);
            p.setPen(pen(QColor(222, 170, 110, 120), side * 0.12));
            p.drawPath(tendon);
            gloss(p, QPointF(-side * 0.18, -side * 0.2), side * 0.22, side * 0.1, 130);
        });
    }
}

// Cooked brisket: grey-brown slices with a rim of fat, beside the rare beef.
void brisket(QPainter &p, Rng &rng, double s) {
    for (int i = 0; i < 4; ++i) {
        at(p, QPointF((i - 1.5) * s * 0.24, rng.jitter() * s * 0.06), -70 + i * 10, [&] {
            const QPainterPath slice = blob(rng, s * 0.46, s * 0.2, 0.08, 12);
            dropShadow(p, slice, {4, 6}, 110);
            // The gradient runs across the slice, so the pale fat lies along one long side, and by
            // 0.26 of the way, at about -0.1 s, the colour has turned to meat.
            QLinearGradient g(0, -s * 0.2, 0, s * 0.2);
            g.setColorAt(0, QColor("#f0e2c8"));
            g.setColorAt(0.16, QColor("#d8bc98"));
            g.setColorAt(0.26, QColor("#a88068"));
            g.setColorAt(1, QColor("#7c5844"));
            fill(p, slice, g, pen(QColor(90, 60, 44, 140), 1.2));
            p.setPen(pen(QColor(70, 44, 30, 90), 1.2));
            // The grain lines start at -0.04 s, below the band of fat, so they mark the meat and
            // leave the rim plain.
            for (int k = 0; k < 6; ++k) {
                const double x = rng.range(-0.38, 0.38) * s;
                p.drawLine(QPointF(x, -s * 0.04), QPointF(x + rng.range(-4, 4), s * 0.14));
            }
        });
    }
}

// Shredded braised meat: a heap of long, glossy, dark fibres.
void shreddedBeef(QPainter &p, Rng &rng, double s) {
    // Each strand gets its full stack of strokes before the next one starts. That way later
    // strands cast their shadow on earlier ones; drawing all shadows first would flatten the heap.
    for (int i = 0; i < 150; ++i) {
        const QPointF c = spread(rng, s * 0.46, s * 0.4);
        const double a = rng.range(0, 180), len = s * rng.range(0.26, 0.5);
        QPainterPath fibre;
        fibre.moveTo(c - polar(a, len / 2));
        // The middle control point sits up to 0.2 of the length to one side. A quadratic curve
        // goes half-way to it, so a strand bows by at most a tenth of its length.
        fibre.quadTo(c + polar(a + 90, len * rng.range(-0.2, 0.2)), c + polar(a, len / 2));
        const QColor col = vary(rng.chance(0.3) ? QColor("#8a4620") : QColor("#5e2a10"), rng, 0.1);
        const double w = s * rng.range(0.05, 0.085);
        p.setBrush(Qt::NoBrush);
        // The shadow stroke is 2 units wider than the strand and moved by (2, 3), which leaves a
        // soft dark edge on its lower right.
        p.setPen(pen(QColor(20, 6, 0, 70), w + 2));
        p.drawPath(fibre.translated(2, 3));
        // The full width in a darker tone and then 0.6 of it in the base tone make the strand look
        // round without a gradient.
        p.setPen(pen(shade(col, 0.7), w));
        p.drawPath(fibre);
        p.setPen(pen(col, w * 0.6));
        p.drawPath(fibre);
        if (rng.chance(0.4)) {
            p.setPen(pen(QColor(255, 220, 170, 110), w * 0.2));
            p.drawPath(fibre.translated(-w * 0.2, -w * 0.2));
        }
    }
}

// ---- tofu ------------------------------------------------------------------------------

void tofuCubes(QPainter &p, Rng &rng, double s, bool glazed) {
    // One cube in the middle with six around it at 60 degree steps. The glazed and plain versions
    // share this layout and differ in colour and in the final highlight.
    for (int i = 0; i < 7; ++i) {
        const QPointF c = i == 0 ? QPointF() : polar(i * 60 + rng.range(-10, 10), s * 0.42);
        at(p, c, rng.range(0, 90), [&] {
            const double side = s * 0.34;
            const QPainterPath cube = roundedRect(side, side, side * 0.2);
            dropShadow(p, cube, {5, 7}, 120);
            const QColor light = glazed ? QColor("#dc9a48") : QColor("#f6d386");
            const QColor dark = glazed ? QColor("#8a4a16") : QColor("#c48630");
            fill(p, cube, litBrush(cube.boundingRect(), light, dark), pen(shade(dark, 0.8), 1.5));
            // A smaller, lighter square pushed towards the upper left reads as the top face, and
            // the strip left around it as the sides of the cube.
            const QPainterPath face = roundedRect(side * 0.62, side * 0.62, side * 0.14)
                                          .translated(-side * 0.06, -side * 0.06);
            fill(p, face, withAlpha(shade(light, 1.12), 150));
            // Small translucent dots in the darker tone give the fried surface its pores.
            for (int k = 0; k < 10; ++k) {
                p.setPen(Qt::NoPen);
                p.setBrush(withAlpha(dark, 90));
                p.drawEllipse(spread(rng, side * 0.4, side * 0.4), 1.6, 1.2);
            }
            if (glazed)
                gloss(p, QPointF(-side * 0.15, -side * 0.2), side * 0.25, side * 0.1, 150);
        });
    }
}

void tofuTriangles(QPainter &p, Rng &rng, double s) {
    for (int i = 0; i < 2; ++i) {
        // The second triangle is turned by 180 degrees more than the first, so the pair lies point
        // to base rather than as two copies side by side.
        at(p, QPointF((i - 0.5) * s * 0.7, (i - 0.5) * s * 0.15), i * 180 + rng.range(-20, 20),
           [&] {
               QPainterPath tri;
               const double a = s * 0.62;
               // The corners are at (-a, 0.5 a), (0, -0.7 a) and (0.8 a, 0.5 a). The edges are
               // slight curves, so the pouch looks soft, and the last curve returns to the
               // starting point to close the outline.
               tri.moveTo(-a, a * 0.5);
               tri.quadTo(-a * 0.9, -a * 0.55, 0, -a * 0.7);
               tri.quadTo(a * 0.5, -a * 0.1, a * 0.8, a * 0.5);
               tri.quadTo(0, a * 0.62, -a, a * 0.5);
               dropShadow(p, tri, {6, 9}, 130);
               fill(p, tri, litBrush(tri.boundingRect(), QColor("#d49446"), QColor("#7a4214")),
                    pen(QColor("#6a3810"), 1.5));
               p.setPen(Qt::NoPen);
               // Many faint dots, densest near the middle because spread favours it, give the skin
               // a fried texture.
               for (int k = 0; k < 90; ++k) {
                   p.setBrush(QColor(110, 60, 20, 80));
                   p.drawEllipse(spread(rng, a * 0.6, a * 0.4), 2.0, 1.5);
               }
               gloss(p, QPointF(-a * 0.2, -a * 0.2), a * 0.4, a * 0.14, 130);
           });
    }
}

void tofuPuffs(QPainter &p, Rng &rng, double s) {
    for (int i = 0; i < 6; ++i) {
        // A ring of six with nothing in the middle, unlike the tofu cubes.
        at(p, polar(i * 60 + rng.range(-10, 10), s * 0.4), rng.range(0, 90), [&] {
            const double side = s * 0.3;
            const QPainterPath puff = blob(rng, side * 0.55, side * 0.5, 0.1, 8);
            dropShadow(p, puff, {4, 6}, 100);
            fill(p, puff, litBrush(puff.boundingRect(), QColor("#f0c060"), QColor("#b27420")));
            p.setPen(Qt::NoPen);
            for (int k = 0; k < 12; ++k) {
                p.setBrush(QColor(250, 220, 150, 120));
                p.drawEllipse(spread(rng, side * 0.35, side * 0.35), 2.5, 2.0);
            }
        });
    }
}

// ---- seafood ---------------------------------------------------------------------------

void oneShrimp(QPainter &p, double r) {
    // The body follows a circle of radius r through 270 degrees, from the head at 200 to the tail
    // at 470. Polar angles turn clockwise on screen because y points down.
    const double a0 = 200, a1 = 470;
    QPainterPath body;
    QList<QPointF> outer, inner;
    for (int k = 0; k <= 30; ++k) {
        const double t = k / 30.0, a = a0 + (a1 - a0) * t;
        // The thickness shrinks evenly from 0.62 r at the head to 0.26 r at the tail.
        const double th = r * (0.62 - 0.36 * t);
        outer << polar(a, r + th / 2);
        inner << polar(a, r - th / 2);
    }
    body.moveTo(outer.first());
    for (const QPointF &q : outer)
        body.lineTo(q);
    // The inner edge is walked backwards so that the outline goes out along one side and home
    // along the other; walked forwards it would cross itself.
    for (auto it = inner.rbegin(); it != inner.rend(); ++it)
        body.lineTo(*it);
    body.closeSubpath();
    dropShadow(p, body, {4, 6}, 120);
    // At the head the body lies between 0.69 r and 1.31 r. The ramp begins to change at 0.5 of
    // 1.35 r, about 0.68 r, so the inner curve stays pale and the back turns orange-red.
    QRadialGradient g(QPointF(0, 0), r * 1.35);
    g.setColorAt(0.5, QColor("#fde6d6"));
    g.setColorAt(0.75, QColor("#f6a47c"));
    g.setColorAt(1, QColor("#d6502a"));
    fill(p, body, g);
    p.setPen(pen(QColor(200, 80, 40, 130), 1.6));
    // Five segment lines about 41.5 degrees apart. Dividing by 6.5 puts the last one near 208 of
    // the 270 degrees, which keeps the thin tail end free.
    for (int k = 1; k < 6; ++k) {
        const double a = a0 + (a1 - a0) * k / 6.5;
        p.drawLine(polar(a, r * 0.85), polar(a, r * 1.28));
    }
    // At its end the body heads towards a1 + 90. The two outer points of the tail use a1 + 70 and
    // a1 + 110, so the fan opens evenly to either side of that direction.
    const QPointF tip = polar(a1, r);
    QPainterPath tail;
    tail.moveTo(tip);
    tail.lineTo(tip + polar(a1 + 70, r * 0.55) + polar(a1 - 20, r * 0.2));
    tail.quadTo(tip + polar(a1 + 90, r * 0.5),
                tip + polar(a1 + 110, r * 0.55) + polar(a1 + 200, r * 0.2));
    tail.closeSubpath();
    fill(p, tail, QColor("#d8441e"), pen(QColor("#a83212"), 1.2));
    gloss(p, polar(a0 + 60, r * 1.05), r * 0.22, r * 0.1, 120);
}

// All shrimp in a bowl have the same shape, as oneShrimp takes no random numbers; place and turn
// are what varies. A single one goes in the middle, more are spaced evenly on a ring.
void shrimp(QPainter &p, Rng &rng, double s, int count) {
    for (int i = 0; i < count; ++i) {
        const QPointF c =
            count == 1 ? QPointF() : polar(i * 360.0 / count + rng.range(-15, 15), s * 0.4);
        at(p, c, rng.range(0, 360), [&] { oneShrimp(p, s * 0.24); });
    }
}

void clams(QPainter &p, Rng &rng, double s) {
    for (int i = 0; i < 9; ++i) {
        // The first clam lies in the middle and eight more follow at 45 degree steps. Their
        // distance varies from 0.38 s to 0.6 s, so the ring does not look drawn with a compass.
        const QPointF c =
            i == 0 ? QPointF() : polar(i * 45 + rng.range(-12, 12), s * rng.range(0.38, 0.6));
        at(p, c, rng.range(0, 360), [&] {
            const double rx = s * 0.22, ry = s * 0.18;
            QPainterPath shell;
            shell.addEllipse(QPointF(), rx, ry);
            dropShadow(p, shell, {4, 6}, 120);
            const QColor tone = vary(QColor(rng.chance(0.5) ? "#cdb896" : "#b8a088"), rng, 0.1);
            fill(p, shell, litBrush(shell.boundingRect(), shade(tone, 1.2), shade(tone, 0.7)),
                 pen(shade(tone, 0.55), 1.5));
            p.setBrush(Qt::NoBrush);
            p.setPen(pen(withAlpha(shade(tone, 0.6), 120), 1.2));
            // Growth ridges: three outlines at 80, 60 and 40 percent of the shell, each moved
            // slightly further down than the last.
            for (int k = 1; k < 4; ++k)
                p.drawEllipse(QPointF(0, ry * 0.25 * k / 4), rx * (1 - k * 0.2),
                              ry * (1 - k * 0.2));
            // About three shells in four are open. The pale lining covers the inner ridges and the
            // meat lies on it; the others stay closed with their ridges in view.
            if (rng.chance(0.75)) {
                QPainterPath nacre;
                nacre.addEllipse(QPointF(rx * 0.05, ry * 0.05), rx * 0.78, ry * 0.74);
                fill(p, nacre, QColor("#f4ece0"));
                const QPainterPath meat = blob(rng, rx * 0.5, ry * 0.44, 0.15, 7);
                fill(p, meat, litBrush(meat.boundingRect(), QColor("#f6cf9a"), QColor("#d88e52")));
                gloss(p, QPointF(-rx * 0.15, -ry * 0.2), rx * 0.2, ry * 0.1, 160);
            }
        });
    }
}

void mussels(QPainter &p, Rng &rng, double s) {
    for (int i = 0; i < 5; ++i) {
        at(p, polar(i * 72 + rng.range(-10, 10), s * 0.42), rng.range(0, 360), [&] {
            QPainterPath shell;
            const double l = s * 0.38, w = s * 0.2;
            // The control points reach further at positive x, so that end is broad and the other
            // narrow. The lower curve mirrors the upper one.
            shell.moveTo(-l, 0);
            shell.cubicTo(-l * 0.6, -w * 1.1, l * 0.8, -w * 1.2, l, 0);
            shell.cubicTo(l * 0.8, w * 1.2, -l * 0.6, w * 1.1, -l, 0);
            dropShadow(p, shell, {4, 6}, 130);
            fill(p, shell, litBrush(shell.boundingRect(), QColor("#3c4660"), QColor("#10121a")));
            // Half-way along, the shell is about 0.86 w high on each side. The meat is 0.78 w
            // before wobble, so a thin dark rim of shell stays visible around it.
            const QPainterPath meat = blob(rng, l * 0.78, w * 0.78, 0.1, 9).translated(l * 0.06, 0);
            fill(p, meat, litBrush(meat.boundingRect(), QColor("#f8b060"), QColor("#d8742c")));
            gloss(p, QPointF(-l * 0.3, -w * 0.6), l * 0.3, w * 0.15, 120);
        });
    }
}

void squid(QPainter &p, Rng &rng, double s) {
    for (int i = 0; i < 5; ++i) {
        at(p, polar(i * 72 + rng.range(-10, 10), s * 0.38), rng.range(0, 360), [&] {
            const double l = s * 0.5, w = s * 0.16;
            QPainterPath strip;
            // Both long sides bow the same way. At the middle they lie near -0.95 w and 0.05 w, so
            // the strip keeps its width w there while it arches.
            strip.moveTo(-l / 2, -w / 2);
            strip.quadTo(0, -w * 1.4, l / 2, -w / 2);
            strip.lineTo(l / 2, w / 2);
            strip.quadTo(0, -w * 0.4, -l / 2, w / 2);
            strip.closeSubpath();
            dropShadow(p, strip, {3, 5}, 90);
            fill(p, strip, litBrush(strip.boundingRect(), QColor("#fbf7f0"), QColor("#e6d6cc")),
                 pen(QColor(220, 180, 190, 160), 1.5));
            // The scoring lines run past the arched edges, so they are clipped to the strip. The
            // inner save and restore lift the clip as soon as the lines are done.
            p.save();
            p.setClipPath(strip);
            p.setPen(pen(QColor(200, 180, 170, 110), 1));
            for (int k = -6; k <= 6; ++k) {
                p.drawLine(QPointF(k * l * 0.08, -w), QPointF(k * l * 0.08 + w, w));
                p.drawLine(QPointF(k * l * 0.08, w), QPointF(k * l * 0.08 + w, -w));
            }
            p.restore();
        });
    }
}

// ---- egg and duck ----------------------------------------------------------------------

void eggHalf(QPainter &p, double s, bool marinated, bool hard) {
    QPainterPath white;
    white.addEllipse(QPointF(), s * 0.5, s * 0.37);
    dropShadow(p, white, {5, 8}, 120);
    QRadialGradient g(QPointF(0, 0), s * 0.5);
    g.setColorAt(0, QColor("#fdfaf3"));
    // Marinating changes the two outer stops and leaves the middle white, so the stain seems to
    // have soaked in from the outside.
    g.setColorAt(0.7, marinated ? QColor("#f0dcc0") : QColor("#f8f3ea"));
    g.setColorAt(1, marinated ? QColor("#c88a4c") : QColor("#e2d8c6"));
    fill(p, white, g);
    const double yr = s * 0.22;
    QRadialGradient y(QPointF(-yr * 0.1, -yr * 0.1), yr);
    // A hard yolk is an even pale yellow. A soft one is deep orange with a lighter, set rim, and
    // it alone gets the wet highlight further down.
    if (hard) {
        y.setColorAt(0, QColor("#f6d66a"));
        y.setColorAt(1, QColor("#e3b84a"));
    } else {
        y.setColorAt(0, QColor("#f07a0c"));
        y.setColorAt(0.55, QColor("#f58e12"));
        y.setColorAt(0.82, QColor("#f8b23a"));
        y.setColorAt(1, QColor("#f4c862"));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(y);
    p.drawEllipse(QPointF(0, 0), yr, yr * 0.95);
    if (!hard)
        gloss(p, QPointF(-yr * 0.3, -yr * 0.35), yr * 0.35, yr * 0.2, 200);
    gloss(p, QPointF(-s * 0.28, -s * 0.2), s * 0.1, s * 0.05, 120);
}

void eggHalves(QPainter &p, Rng &rng, double s, bool marinated, bool hard) {
    // The halves lie 0.9 s apart, the second a little lower, at about -70 and -45 degrees with up
    // to 8 degrees of jitter either way.
    for (int i = 0; i < 2; ++i)
        at(p, QPointF((i - 0.5) * s * 0.9, (i - 0.5) * s * 0.14), -70 + i * 25 + rng.range(-8, 8),
           [&] { eggHalf(p, s, marinated, hard); });
}

void rawEgg(QPainter &p, Rng &rng, double s) {
    const QPainterPath white = blob(rng, s * 0.6, s * 0.52, 0.12, 10);
    // The alpha falls from 225 in the middle to 90 at the rim, so what was painted earlier shows
    // through the thin edge of the white.
    QRadialGradient g(QPointF(0, 0), s * 0.6);
    g.setColorAt(0, QColor(255, 255, 250, 225));
    g.setColorAt(0.7, QColor(250, 248, 240, 170));
    g.setColorAt(1, QColor(245, 240, 230, 90));
    fill(p, white, g, pen(QColor(255, 255, 255, 150), 2));
    const double yr = s * 0.26;
    QPainterPath yolk;
    // Moved 0.05 s to the side, so the yolk does not sit exactly in the middle of the white.
    yolk.addEllipse(QPointF(s * 0.05, 0), yr, yr);
    dropShadow(p, yolk, {3, 4}, 80);
    QRadialGradient y(QPointF(s * 0.0, -yr * 0.2), yr * 1.1);
    y.setColorAt(0, QColor("#ffc235"));
    y.setColorAt(0.7, QColor("#f99a10"));
    y.setColorAt(1, QColor("#e07a06"));
    fill(p, yolk, y);
    gloss(p, QPointF(-yr * 0.25, -yr * 0.4), yr * 0.4, yr * 0.22, 220);
}

// Takes no Rng, so drawing a yolk leaves the random sequence for later items untouched.
void yolk(QPainter &p, double s) {
    const double yr = s * 0.36;
    QPainterPath y;
    y.addEllipse(QPointF(), yr, yr * 0.97);
    dropShadow(p, y, {3, 5}, 100);
    QRadialGradient g(QPointF(-yr * 0.1, -yr * 0.2), yr * 1.1);
    g.setColorAt(0, QColor("#ffb62c"));
    g.setColorAt(0.75, QColor("#f58a06"));
    g.setColorAt(1, QColor("#d86e02"));
    fill(p, y, g);
    gloss(p, QPointF(-yr * 0.3, -yr * 0.4), yr * 0.4, yr * 0.2, 230);
}

void duckSlices(QPainter &p, Rng &rng, double s) {
    for (int i = 0; i < 5; ++i) {
        at(p, QPointF((i - 2) * s * 0.22, rng.jitter() * s * 0.04), -74 + i * 7, [&] {
            const double len = s * 0.9, w = s * 0.36;
            // Breast in cross-section: roasted skin, a thin line of fat, rosy meat.
            QPainterPath slice;
            // Both curves share the end points at y = -0.2 w. The skin side peaks near -0.52 w and
            // the meat side near 0.36 w, close to the span of the gradient below.
            slice.moveTo(-len / 2, -w * 0.2);
            slice.cubicTo(-len * 0.4, -w * 0.62, len * 0.4, -w * 0.62, len / 2, -w * 0.2);
            slice.cubicTo(len * 0.46, w * 0.55, -len * 0.46, w * 0.55, -len / 2, -w * 0.2);
            slice.closeSubpath();
            dropShadow(p, slice, {5, 8}, 120);
            // The stops run across the slice from dark skin through a thin pale line of fat at
            // 0.26 to pink meat at 0.33. At the tips, y = -0.2 w already falls on the meat colour,
            // so the skin narrows away towards both ends.
            QLinearGradient g(0, -w * 0.5, 0, w * 0.4);
            g.setColorAt(0, QColor("#3e1806"));
            g.setColorAt(0.12, QColor("#7a3812"));
            g.setColorAt(0.2, QColor("#b8702e"));
            g.setColorAt(0.26, QColor("#f4e0c2"));
            g.setColorAt(0.33, QColor("#d67c7e"));
            g.setColorAt(0.75, QColor("#c4646c"));
            g.setColorAt(1, QColor("#9a4a4e"));
            fill(p, slice, g, pen(QColor(100, 40, 30, 110), 1.2));
            gloss(p, QPointF(-len * 0.15, -w * 0.38), len * 0.25, w * 0.06, 150);
        });
    }
}

// ---- mushrooms -------------------------------------------------------------------------

void shiitake(QPainter &p, Rng &rng, double s, int count) {
    for (int i = 0; i < count; ++i) {
        // The first cap sits in the middle and the other count - 1 share the circle. With a count
        // of 1 the division is not reached, because the first cap takes the other branch.
        const QPointF c =
            i == 0 ? QPointF() : polar(i * 360.0 / (count - 1) + rng.range(-15, 15), s * 0.42);
        at(p, c, rng.range(0, 360), [&] {
            const double r = s * rng.range(0.2, 0.25);
            const QPainterPath cap = blob(rng, r, r * 0.93, 0.06, 9);
            dropShadow(p, cap, {4, 6}, 120);
            QRadialGradient g(QPointF(-r * 0.2, -r * 0.2), r * 1.2);
            g.setColorAt(0, QColor("#a87446"));
            g.setColorAt(0.7, QColor("#704020"));
            g.setColorAt(1, QColor("#4a2810"));
            fill(p, cap, g, pen(QColor(220, 196, 160, 180), 2.2));
            p.setPen(pen(QColor("#efe0c4"), r * 0.1));
            // Each line joins two opposite points, at 15, 75 and 135 degrees and half a turn
            // further on, so three strokes make the six-armed star cut into the cap.
            for (int k = 0; k < 3; ++k)
                p.drawLine(polar(k * 60 + 15, r * 0.42), polar(k * 60 + 195, r * 0.42));
            gloss(p, QPointF(-r * 0.35, -r * 0.35), r * 0.3, r * 0.15, 90);
        });
    }
}

void oyster(QPainter &p, Rng &rng, double s, int count) {
    for (int i = 0; i < count; ++i) {
        at(p, polar(i * 360.0 / count + rng.range(-20, 20), s * 0.32), rng.range(0, 360), [&] {
            const double r = s * 0.36;
            QPainterPath fan;
            // The fan starts just below the origin and its rim runs from -150 to -30 degrees in
            // steps of 15. Every second point is pulled in to 0.95 r, which gives a slightly
            // scalloped edge.
            fan.moveTo(0, r * 0.1);
            for (int k = 0; k <= 8; ++k) {
                const double a = -150 + k * 15;
                fan.lineTo(polar(a, r * (k % 2 ? 0.95 : 1.0)));
            }
            fan.closeSubpath();
            dropShadow(p, fan, {4, 6}, 110);
            QRadialGradient g(QPointF(0, 0), r);
            g.setColorAt(0, QColor("#e8dcc4"));
            g.setColorAt(0.7, QColor("#b8a482"));
            g.setColorAt(1, QColor("#7a5a34"));
            fill(p, fan, g);
            p.setPen(pen(QColor(120, 96, 64, 110), 1.1));
            // Twelve gills from -145 to -35 degrees. They stop at 0.9 r, inside the lowest points
            // of the rim.
            for (int k = 0; k < 12; ++k)
                p.drawLine(QPointF(0, 0), polar(-145 + k * 10, r * 0.9));
        });
    }
}

void slicedMushrooms(QPainter &p, Rng &rng, double s) {
    for (int i = 0; i < 6; ++i) {
        at(p, polar(i * 60 + rng.range(-10, 10), s * 0.42), rng.range(0, 360), [&] {
            const double r = s * 0.3;
            QPainterPath m;
            // A mushroom in profile: the cap arches from -r to r, its flat underside runs in to
            // 0.3 r, and the stem goes down from there with a rounded foot. The thick brown
            // outline stands for the skin.
            m.moveTo(-r, 0);
            m.cubicTo(-r, -r * 1.1, r, -r * 1.1, r, 0);
            m.lineTo(r * 0.3, 0);
            m.lineTo(r * 0.28, r * 0.8);
            m.quadTo(0, r * 0.92, -r * 0.28, r * 0.8);
            m.lineTo(-r * 0.3, 0);
            m.closeSubpath();
            dropShadow(p, m, {4, 6}, 110);
            fill(p, m, litBrush(m.boundingRect(), QColor("#eedcbc"), QColor("#c8aa80")),
                 pen(QColor("#7e4e26"), r * 0.12));
        });
    }
}

// One mushroom slice in profile, cap and stem, seared golden-brown on its cut face.
void searedSlice(QPainter &p, Rng &rng, double r) {
    QPainterPath m;
    m.moveTo(-r, 0);
    m.cubicTo(-r, -r * 1.1, r, -r * 1.1, r, 0);
    m.lineTo(r * 0.34, 0);
    m.lineTo(r * 0.3, r * 0.85);
    m.quadTo(0, r * 0.98, -r * 0.3, r * 0.85);
    m.lineTo(-r * 0.34, 0);
    m.closeSubpath();
    dropShadow(p, m, {4, 6}, 120);
    // The colour is centred in the cap and darkens outwards, so the foot of the stem and the edge
    // of the cap look the most browned. Only the first stop varies between slices.
    QRadialGradient g(QPointF(0, -r * 0.2), r * 1.1);
    g.setColorAt(0, vary(QColor("#e0a45a"), rng, 0.06));
    g.setColorAt(0.6, QColor("#b86c2a"));
    g.setColorAt(1, QColor("#6e3810"));
    fill(p, m, g, pen(QColor("#4e2408"), r * 0.1));
    gloss(p, QPointF(-r * 0.3, -r * 0.45), r * 0.3, r * 0.1, 150);
}

void searedMushrooms(QPainter &p, Rng &rng, double s) {
    for (int i = 0; i < 7; ++i) {
        // One slice in the middle, six round it at 60 degree steps. The size is drawn anew for
        // each slice inside the lambda.
        const QPointF c = i == 0 ? QPointF() : polar(i * 60 + rng.range(-10, 10), s * 0.4);
        at(p, c, rng.range(0, 360), [&] { searedSlice(p, rng, s * rng.range(0.26, 0.32)); });
    }
}

// Seared shiitake caps, round king oyster slices and small oyster pieces in one heap.
void mixedMushrooms(QPainter &p, Rng &rng, double s) {
    for (int i = 0; i < 9; ++i) {
        const QPointF c = i == 0 ? QPointF() : polar(i * 45 + rng.range(-12, 12), s * 0.42);
        at(p, c, rng.range(0, 360), [&] {
            // The remainder deals out three pieces of each kind. The kinds take turns along the
            // ring, and even where it closes, between the eighth piece and the first, the two
            // kinds differ.
            switch (i % 3) {
            case 0: { // a king oyster round, scored and browned
                const double r = s * rng.range(0.17, 0.21);
                const QPainterPath disc = blob(rng, r, r * 0.9, 0.05, 10);
                dropShadow(p, disc, {4, 6}, 120);
                QRadialGradient g(QPointF(), r);
                g.setColorAt(0, QColor("#e8c088"));
                g.setColorAt(0.7, QColor("#c88a44"));
                g.setColorAt(1, QColor("#8a5020"));
                fill(p, disc, g, pen(QColor("#f0e2c4"), r * 0.12));
                p.setPen(pen(QColor(110, 60, 20, 130), 1.2));
                // Three lines each way, 0.35 r apart, make the scored grid on the cut face.
                for (int k = -1; k <= 1; ++k) {
                    p.drawLine(QPointF(-r * 0.6, k * r * 0.35), QPointF(r * 0.6, k * r * 0.35));
                    p.drawLine(QPointF(k * r * 0.35, -r * 0.6), QPointF(k * r * 0.35, r * 0.6));
                }
                break;
            }
            case 1: { // a seared shiitake cap
                const double r = s * rng.range(0.17, 0.2);
                const QPainterPath cap = blob(rng, r, r * 0.92, 0.07, 9);
                dropShadow(p, cap, {4, 6}, 120);
                QRadialGradient g(QPointF(-r * 0.2, -r * 0.2), r * 1.2);
                g.setColorAt(0, QColor("#9a6034"));
                g.setColorAt(0.7, QColor("#5e3012"));
                g.setColorAt(1, QColor("#3a1c08"));
                fill(p, cap, g, pen(QColor(200, 160, 110, 170), 1.8));
                gloss(p, QPointF(-r * 0.3, -r * 0.35), r * 0.32, r * 0.14, 130);
                break;
            }
            default:
                searedSlice(p, rng, s * 0.22);
                break;
            }
        });
    }
}

void shiitakeStrips(QPainter &p, Rng &rng, double s) {
    // Sliced caps: brown strips, each with its pale cut edge along one side.
    for (int i = 0; i < 16; ++i) {
        at(p, spread(rng, s * 0.42, s * 0.34), rng.range(0, 180), [&] {
            const double l = s * rng.range(0.42, 0.58), w = s * rng.range(0.1, 0.13);
            const QPainterPath strip = roundedRect(l, w, w * 0.45);
            dropShadow(p, strip, {3, 5}, 120);
            fill(p, strip, litBrush(strip.boundingRect(), QColor("#b07a48"), QColor("#5e3418")),
                 pen(QColor("#3a1c08"), 1.1));
            p.setPen(pen(QColor("#ecdcbc"), w * 0.22));
            // The pale line is 0.22 w thick and centred at 0.3 w, so it fills roughly 0.19 w to
            // 0.41 w and stays inside the strip, whose edge is at 0.5 w.
            p.drawLine(QPointF(-l * 0.42, w * 0.3), QPointF(l * 0.42, w * 0.3));
        });
    }
}

void enoki(QPainter &p, Rng &rng, double s) {
    for (int i = 0; i < 28; ++i) {
        const double a = rng.range(-25, 25);
        // All stems start close together at the bottom of the bunch and lean at most 25 degrees
        // from straight up, which is -90 here, so they fan out at the top.
        const QPointF base(rng.jitter() * s * 0.1, s * 0.3);
        const QPointF tip = base + polar(-90 + a, s * rng.range(0.5, 0.7));
        QPainterPath stem;
        stem.moveTo(base);
        stem.quadTo((base + tip) / 2 + QPointF(rng.jitter() * 6, 0), tip);
        p.setBrush(Qt::NoBrush);
        p.setPen(pen(QColor(60, 40, 20, 50), s * 0.035));
        p.drawPath(stem.translated(2, 3));
        p.setPen(pen(QColor("#f6f1e2"), s * 0.026));
        p.drawPath(stem);
        // The small cap goes on after its own stem and hides the stem's round end; stems drawn
        // later may still cross it.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#eadcbc"));
        p.drawEllipse(tip, s * 0.03, s * 0.026);
    }
}

// ---- vegetables and the rest -----------------------------------------------------------

void menma(QPainter &p, Rng &rng, double s, bool pale) {
    // The strips are stacked 0.17 s apart and are 0.16 s wide, so they would nearly touch if
    // level. The turn of up to 12 degrees makes them cross here and there.
    for (int i = 0; i < 6; ++i) {
        at(p, QPointF(rng.jitter() * s * 0.15, (i - 2.5) * s * 0.17), rng.range(-12, 12), [&] {
            const double l = s * rng.range(0.8, 1.0), w = s * 0.16;
            const QPainterPath strip = roundedRect(l, w, w * 0.3);
            dropShadow(p, strip, {3, 5}, 100);
            // pale selects the light boiled bamboo colours; shape and random draws are the same as
            // for the brown menma.
            fill(p, strip,
                 litBrush(strip.boundingRect(), pale ? QColor("#f4e8bc") : QColor("#deb06a"),
                          pale ? QColor("#d4bc82") : QColor("#a87430")));
            p.setPen(pen(pale ? QColor(255, 250, 230, 130) : QColor(245, 215, 150, 130), 1));
            for (int k = -1; k <= 1; ++k)
                p.drawLine(QPointF(-l * 0.45, k * w * 0.25), QPointF(l * 0.45, k * w * 0.25));
        });
    }
}

void bokChoy(QPainter &p, Rng &rng, double s) {
    for (int i = 0; i < 2; ++i) {
        at(p, QPointF((i - 0.5) * s * 0.2, (i - 0.5) * s * 0.5), rng.range(-15, 15), [&] {
            const double l = s * 1.2;
            QPainterPath stem;
            // The stem starts as a point on the left and widens to 0.14 s on either side at 0.05
            // l. The lower half mirrors the upper and ends at the starting point.
            stem.moveTo(-l / 2, 0);
            stem.cubicTo(-l * 0.45, -s * 0.14, -l * 0.05, -s * 0.18, l * 0.05, -s * 0.14);
            stem.lineTo(l * 0.05, s * 0.14);
            stem.cubicTo(-l * 0.05, s * 0.18, -l * 0.45, s * 0.14, -l / 2, 0);
            QPainterPath leafPath = blob(rng, l * 0.3, s * 0.3, 0.12, 10).translated(l * 0.22, 0);
            // The leaf reaches back to about -0.08 l, underneath the stem end at 0.05 l. Joining
            // the two outlines gives one shadow with no dark patch at the overlap.
            const QPainterPath whole = stem.united(leafPath);
            dropShadow(p, whole, {5, 8}, 120);
            // Leaf first, stem on top, so that the pale stalk keeps a clear edge against the
            // green.
            fill(p, leafPath,
                 litBrush(leafPath.boundingRect(), QColor("#5c9c3a"), QColor("#245a1a")));
            fill(p, stem, litBrush(stem.boundingRect(), QColor("#f2f6dc"), QColor("#a8cc80")));
            p.setPen(pen(QColor(210, 235, 180, 150), 2));
            // Five veins leave the end of the stalk and spread to as much as 0.2 s above and below
            // the middle line.
            for (int k = -2; k <= 2; ++k)
                p.drawLine(QPointF(l * 0.05, 0), QPointF(l * 0.42, k * s * 0.1));
            gloss(p, QPointF(l * 0.15, -s * 0.12), l * 0.12, s * 0.05, 110);
        });
    }
}

// s sets how widely the heap spreads and length how large a leaf is, so the two can be tuned
// apart. Only the light colour varies per leaf.
void leafPile(QPainter &p, Rng &rng, double s, int count, const QColor &light, const QColor &dark,
              double length) {
    for (int i = 0; i < count; ++i) {
        at(p, spread(rng, s * 0.35, s * 0.3), rng.range(0, 360), [&] {
            // leaf builds its shape from the origin along x. Moving it back by half its length
            // makes the turn go round its middle and keeps the heap centred.
            const QPainterPath lf = leaf(length, length * 0.62, 0.7).translated(-length / 2, 0);
            dropShadow(p, lf, {3, 5}, 90);
            fill(p, lf, litBrush(lf.boundingRect(), vary(light, rng, 0.06), dark));
            p.setPen(pen(withAlpha(shade(light, 1.3), 140), 1.2));
            p.drawLine(QPointF(-length * 0.45, 0), QPointF(length * 0.4, 0));
        });
    }
}

void corn(QPainter &p, Rng &rng, double s) {
    // A heap: kernels packed close, thinning out at its edge.
    for (int i = 0; i < 240; ++i) {
        const QPointF c = spread(rng, s * 0.5, s * 0.42);
        at(p, c, rng.range(0, 180), [&] {
            const double k = s * 0.095;
            const QPainterPath kernel = roundedRect(k, k * 0.85, k * 0.35);
            dropShadow(p, kernel, {1.5, 2.5}, 80);
            // About one kernel in twelve is a fixed darker brown. The others get a small variation
            // of yellow, which takes one more random number.
            const QColor col =
                rng.chance(0.08) ? QColor("#c88a2a") : vary(QColor("#f8c832"), rng, 0.08);
            fill(p, kernel, litBrush(kernel.boundingRect(), shade(col, 1.2), shade(col, 0.85)));
            gloss(p, QPointF(-k * 0.15, -k * 0.15), k * 0.2, k * 0.12, 150);
        });
    }
}

void sprouts(QPainter &p, Rng &rng, double s) {
    for (int i = 0; i < 34; ++i) {
        const QPointF c = spread(rng, s * 0.4, s * 0.32);
        const double a = rng.range(0, 360), len = s * rng.range(0.4, 0.7);
        QPainterPath sp;
        // The sprout bends to one side: its control point lies 0.15 of the length off the straight
        // line, so the curve itself moves by half of that.
        sp.moveTo(c - polar(a, len / 2));
        sp.quadTo(c + polar(a + 90, len * 0.15), c + polar(a, len / 2));
        p.setBrush(Qt::NoBrush);
        // Three strokes build the sprout: a shifted shadow, a grey-beige edge of 0.048 s and a
        // pale core of 0.034 s, which leaves a rim of 0.007 s on either side.
        p.setPen(pen(QColor(40, 30, 10, 50), s * 0.05));
        p.drawPath(sp.translated(2, 3));
        p.setPen(pen(QColor("#d8d2b8"), s * 0.048));
        p.drawPath(sp);
        p.setPen(pen(QColor("#faf7ea"), s * 0.034));
        p.drawPath(sp);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#e6d878"));
        // The bean sits on the end point of the curve, at half the length from c in direction a.
        p.drawEllipse(c + polar(a, len / 2), s * 0.04, s * 0.03);
    }
}

void naruto(QPainter &p, Rng &rng, double s) {
    for (int i = 0; i < 2; ++i) {
        at(p, QPointF((i - 0.5) * s * 0.6, (i - 0.5) * s * 0.1), rng.range(0, 360), [&] {
            const double r = s * 0.32;
            QPainterPath disc;
            // 49 points at 7.5 degree steps, alternating between r and 0.93 r, give 24 teeth.
            // Point 48 is even and falls on point 0, so the outline meets itself cleanly.
            for (int k = 0; k <= 48; ++k) {
                const QPointF q = polar(k * 7.5, r * (k % 2 ? 0.93 : 1.0));
                k == 0 ? disc.moveTo(q) : disc.lineTo(q);
            }
            disc.closeSubpath();
            dropShadow(p, disc, {4, 6}, 110);
            fill(p, disc, QColor("#fcf8f2"), pen(QColor(220, 200, 190), 1.2));
            QPainterPath spiral;
            // The spiral starts at the very centre and reaches 0.72 r after 620 degrees, which
            // leaves a white border inside the toothed edge.
            for (int k = 0; k <= 80; ++k) {
                const double t = k / 80.0;
                const QPointF q = polar(t * 620, r * 0.72 * t);
                k == 0 ? spiral.moveTo(q) : spiral.lineTo(q);
            }
            p.setBrush(Qt::NoBrush);
            p.setPen(pen(QColor("#e04c7c"), r * 0.12));
            p.drawPath(spiral);
        });
    }
}

void kamaboko(QPainter &p, Rng &rng, double s) {
    for (int i = 0; i < 3; ++i) {
        at(p, QPointF((i - 1) * s * 0.28, 0), rng.range(-8, 8), [&] {
            const double w = s * 0.6, h = s * 0.36;
            QPainterPath slice;
            // A flat base at h / 2 and a dome whose top comes to about -0.4 h. The control points
            // stand straight above the base corners, so the sides rise upright. The pink comes
            // from the thick outline pen.
            slice.moveTo(-w / 2, h / 2);
            slice.cubicTo(-w / 2, -h * 0.7, w / 2, -h * 0.7, w / 2, h / 2);
            slice.closeSubpath();
            dropShadow(p, slice, {4, 6}, 110);
            fill(p, slice, QColor("#fbf7f2"), pen(QColor("#e86a90"), s * 0.05));
        });
    }
}

void woodEar(QPainter &p, Rng &rng, double s) {
    for (int i = 0; i < 7; ++i) {
        at(p, spread(rng, s * 0.3, s * 0.25), rng.range(0, 360), [&] {
            // Long, thin blobs with a strong wobble look like torn, ruffled strips.
            const QPainterPath strip = blob(rng, s * 0.34, s * 0.08, 0.3, 10);
            dropShadow(p, strip, {3, 4}, 90);
            fill(p, strip, litBrush(strip.boundingRect(), QColor("#4a3024"), QColor("#140a06")));
            gloss(p, QPointF(-s * 0.08, -s * 0.02), s * 0.12, s * 0.025, 80);
        });
    }
}

// width, minLen and maxLen are fractions of s, so the shreds keep their proportions at any size.
// colours must hold at least one entry, as one is picked by index for every shred.
void shreds(QPainter &p, Rng &rng, double s, int count, const QList<QColor> &colours, double width,
            double minLen, double maxLen) {
    for (int i = 0; i < count; ++i) {
        const QPointF c = spread(rng, s * 0.3, s * 0.26);
        const double a = rng.range(0, 360), len = s * rng.range(minLen, maxLen);
        QPainterPath sh;
        sh.moveTo(c - polar(a, len / 2));
        sh.quadTo(c + polar(a + 90, rng.jitter() * len * 0.2), c + polar(a, len / 2));
        p.setBrush(Qt::NoBrush);
        p.setPen(pen(QColor(40, 10, 10, 50), width * s + 2));
        p.drawPath(sh.translated(1.5, 2.5));
        p.setPen(pen(vary(colours[rng.below(int(colours.size()))], rng, 0.06), width * s));
        p.drawPath(sh);
    }
}

void tomatoes(QPainter &p, Rng &rng, double s) {
    for (int i = 0; i < 5; ++i) {
        // One tomato half in the middle and four around it, a quarter turn apart before jitter.
        const QPointF c = i == 0 ? QPointF() : polar(i * 90 + rng.range(-15, 15), s * 0.38);
        at(p, c, rng.range(0, 360), [&] {
            const double r = s * 0.2;
            QPainterPath half;
            half.addEllipse(QPointF(), r, r * 0.94);
            dropShadow(p, half, {4, 6}, 110);
            QRadialGradient g(QPointF(0, 0), r);
            g.setColorAt(0, QColor("#fb8e6a"));
            g.setColorAt(0.8, QColor("#ec4a2c"));
            g.setColorAt(1, QColor("#b8200e"));
            fill(p, half, g);
            for (int k = 0; k < 3; ++k) {
                // A nested at: each seed chamber is placed and turned by the same angle, so its
                // long side points away from the centre. The inner restore returns to the tomato's
                // own coordinates for the next one.
                at(p, polar(k * 120 + 30, r * 0.45), k * 120 + 30, [&] {
                    p.setPen(Qt::NoPen);
                    p.setBrush(QColor(250, 210, 120, 200));
                    p.drawEllipse(QPointF(), r * 0.28, r * 0.18);
                    p.setBrush(QColor("#e0c070"));
                    p.drawEllipse(QPointF(-r * 0.08, 0), r * 0.05, r * 0.04);
                    p.drawEllipse(QPointF(r * 0.08, 0), r * 0.05, r * 0.04);
                });
            }
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(60, 20, 10, 110));
            // One dark translucent patch near the rim, at a random angle, as a scorch mark.
            p.drawEllipse(polar(rng.range(0, 360), r * 0.82), r * 0.14, r * 0.08);
            gloss(p, QPointF(-r * 0.4, -r * 0.45), r * 0.25, r * 0.12, 150);
        });
    }
}

void burrata(QPainter &p, Rng &rng, double s) {
    const QPainterPath ball = blob(rng, s * 0.5, s * 0.44, 0.14, 10);
    dropShadow(p, ball, {6, 9}, 120);
    QRadialGradient g(QPointF(-s * 0.1, -s * 0.1), s * 0.55);
    g.setColorAt(0, QColor("#fffefa"));
    g.setColorAt(1, QColor("#ece2cc"));
    fill(p, ball, g);
    // The torn middle is a rougher blob moved by (0.06 s, 0.04 s). The creamy strands drawn below
    // add the same offset to both of their ends, so the two have to be moved together.
    const QPainterPath centre = blob(rng, s * 0.24, s * 0.2, 0.3, 9).translated(s * 0.06, s * 0.04);
    fill(p, centre, litBrush(centre.boundingRect(), QColor("#f4ead2"), QColor("#e2d0aa")));
    p.setPen(pen(QColor(255, 255, 250, 200), 2.5));
    for (int k = 0; k < 6; ++k)
        p.drawLine(spread(rng, s * 0.12, s * 0.1) + QPointF(s * 0.06, s * 0.04),
                   spread(rng, s * 0.16, s * 0.14) + QPointF(s * 0.06, s * 0.04));
    gloss(p, QPointF(-s * 0.2, -s * 0.2), s * 0.15, s * 0.08, 170);
}

void cheeseToast(QPainter &p, Rng &rng, double s) {
    at(p, QPointF(), rng.range(-30, 30), [&] {
        const QPainterPath bread = blob(rng, s * 0.55, s * 0.42, 0.06, 10);
        dropShadow(p, bread, {7, 10}, 140);
        fill(p, bread, litBrush(bread.boundingRect(), QColor("#b87436"), QColor("#6a3610")));
        // The cheese is about 0.08 s narrower and 0.07 s lower than the bread on each side, so a
        // rim of crust stays in view around it.
        const QPainterPath cheese = blob(rng, s * 0.47, s * 0.35, 0.12, 12);
        QRadialGradient g(QPointF(0, 0), s * 0.5);
        g.setColorAt(0, QColor("#f8d87a"));
        g.setColorAt(0.8, QColor("#e8aa42"));
        g.setColorAt(1, QColor("#c27c26"));
        fill(p, cheese, g);
        p.setPen(Qt::NoPen);
        for (int k = 0; k < 14; ++k) {
            const QPointF c = spread(rng, s * 0.32, s * 0.22);
            // The opacity is random too, from 90 up to 169 after rounding down, so some browned
            // spots look deeper than others.
            p.setBrush(QColor(150, 80, 20, int(rng.range(90, 170))));
            p.drawPath(blob(rng, s * rng.range(0.03, 0.08), s * 0.03, 0.3, 6).translated(c));
        }
        gloss(p, QPointF(-s * 0.15, -s * 0.12), s * 0.18, s * 0.07, 110);
    });
}

void crispyNest(QPainter &p, Rng &rng, double s) {
    const QColor tones[] = {QColor("#eab648"), QColor("#c98a2a"), QColor("#f6d070"),
                            QColor("#b8741e")};
    for (int i = 0; i < 90; ++i) {
        const QPointF c = spread(rng, s * 0.42, s * 0.36);
        const double a = rng.range(0, 360), len = s * rng.range(0.3, 0.6);
        QPainterPath curl;
        // Each noodle is 21 points along a line. The sine adds two and a half waves of 0.03 s, and
        // the squared term bends the ends aside by 0.25 * 0.3 s = 0.075 s, so no strand is a plain
        // straight zigzag.
        for (int k = 0; k <= 20; ++k) {
            const double t = k / 20.0;
            const QPointF q = c + polar(a, (t - 0.5) * len) +
                              polar(a + 90, std::sin(t * 5 * std::numbers::pi) * s * 0.03 +
                                                (t - 0.5) * (t - 0.5) * s * 0.3);
            k == 0 ? curl.moveTo(q) : curl.lineTo(q);
        }
        const QColor col = tones[rng.below(4)];
        p.setBrush(Qt::NoBrush);
        // Shadow, darker edge and light core are drawn strand by strand, so that crossings show
        // which noodle lies on top.
        p.setPen(pen(QColor(60, 30, 0, 70), s * 0.05));
        p.drawPath(curl.translated(2, 3));
        p.setPen(pen(shade(col, 0.72), s * 0.045));
        p.drawPath(curl);
        p.setPen(pen(col, s * 0.03));
        p.drawPath(curl);
    }
}

void leekPieces(QPainter &p, Rng &rng, double s) {
    for (int i = 0; i < 4; ++i) {
        // Centres run from -0.45 s to 0.45 s, with the pieces standing nearly upright at 70
        // degrees, give or take 15.
        at(p, QPointF((i - 1.5) * s * 0.3, rng.jitter() * s * 0.1), 70 + rng.range(-15, 15), [&] {
            const double l = s * 0.62, w = s * 0.26;
            const QPainterPath piece = roundedRect(l, w, w * 0.4);
            dropShadow(p, piece, {4, 6}, 110);
            QLinearGradient g(0, -w / 2, 0, w / 2);
            g.setColorAt(0, QColor("#fafbe8"));
            g.setColorAt(0.6, QColor("#e4ecc4"));
            g.setColorAt(1, QColor("#aac47c"));
            fill(p, piece, g);
            p.setPen(Qt::NoPen);
            // Four char marks of varying darkness. Their centres keep to the inner part of the
            // piece, so the marks stay clear of its rounded ends.
            for (int k = 0; k < 4; ++k) {
                p.setBrush(QColor(40, 28, 16, int(rng.range(130, 210))));
                p.drawPath(blob(rng, s * 0.07, s * 0.035, 0.3, 6)
                               .translated(rng.range(-0.35, 0.35) * l, rng.range(-0.2, 0.2) * w));
            }
        });
    }
}

void limeWedge(QPainter &p, Rng &rng, double s) {
    at(p, QPointF(), rng.range(0, 360), [&] {
        const double r = s * 0.5;
        QPainterPath wedge;
        wedge.moveTo(-r, 0);
        // Qt measures arc angles counter-clockwise, so going 180 degrees on from 180 passes
        // through the bottom and gives the lower half of the disc. polar turns the other way with
        // y down, yet its angles from 0 to 180 cover that same half.
        wedge.arcTo(QRectF(-r, -r, 2 * r, 2 * r), 180, 180);
        wedge.closeSubpath();
        dropShadow(p, wedge, {5, 7}, 120);
        fill(p, wedge, QColor("#4c8a24"));
        QPainterPath flesh;
        // Three nested half discs: green rind at full size, pale pith at 0.86 r and flesh at 0.8
        // r. Each covers the middle of the one before, so their order matters.
        const double f = r * 0.86;
        flesh.moveTo(-f, 0);
        flesh.arcTo(QRectF(-f, -f, 2 * f, 2 * f), 180, 180);
        flesh.closeSubpath();
        fill(p, flesh, QColor("#f2f6d8"));
        const double g = r * 0.8;
        QPainterPath inner;
        inner.moveTo(-g, 0);
        inner.arcTo(QRectF(-g, -g, 2 * g, 2 * g), 180, 180);
        inner.closeSubpath();
        QRadialGradient grad(QPointF(0, 0), g);
        grad.setColorAt(0, QColor("#e8f2b0"));
        grad.setColorAt(1, QColor("#b4d45c"));
        fill(p, inner, grad);
        p.setPen(pen(QColor(246, 250, 220, 200), 2));
        // Five lines at 30 to 150 degrees divide the half disc into six equal segments.
        for (int k = 1; k < 6; ++k)
            p.drawLine(QPointF(0, 0), polar(k * 30, g * 0.95));
        gloss(p, QPointF(-g * 0.3, g * 0.3), g * 0.25, g * 0.1, 140);
    });
}

void orangeSegments(QPainter &p, Rng &rng, double s) {
    for (int i = 0; i < 4; ++i) {
        at(p, polar(i * 90 + rng.range(-15, 15), s * 0.38), rng.range(0, 360), [&] {
            const double r = s * 0.44;
            QPainterPath seg;
            // Two arcs that bow the same way make the crescent: at the middle the outer lies near
            // -0.53 r and the inner near -0.19 r. The fibre lines below run between -0.22 r and
            // -0.42 r to stay within that band.
            seg.moveTo(-r, 0);
            seg.cubicTo(-r * 0.6, -r * 0.7, r * 0.6, -r * 0.7, r, 0);
            seg.cubicTo(r * 0.5, -r * 0.25, -r * 0.5, -r * 0.25, -r, 0);
            dropShadow(p, seg, {3, 5}, 100);
            fill(p, seg, litBrush(seg.boundingRect(), QColor("#fbb650"), QColor("#ea7c12")),
                 pen(QColor("#fbd48c"), 1.6));
            p.setPen(pen(QColor(255, 220, 150, 140), 1));
            for (int k = -3; k <= 3; ++k)
                p.drawLine(QPointF(k * r * 0.2, -r * 0.22), QPointF(k * r * 0.22, -r * 0.42));
            gloss(p, QPointF(-r * 0.2, -r * 0.35), r * 0.2, r * 0.06, 150);
        });
    }
}

void greens(QPainter &p, Rng &rng, double s) {
    // Sprigs of watercress or mizuna: a stem with rounded leaves either side and one at the tip.
    for (int i = 0; i < 4; ++i) {
        const QPointF base = spread(rng, s * 0.25, s * 0.2);
        const double a = rng.range(0, 360);
        const QPointF tip = base + polar(a, s * rng.range(0.5, 0.7));
        QPainterPath stem;
        stem.moveTo(base);
        // The stem bows only 0.03 s at its middle, half the offset of the control point. That is
        // little enough for the leaves to be placed along the straight line from base to tip.
        stem.quadTo((base + tip) / 2 + polar(a + 90, s * 0.06), tip);
        p.setBrush(Qt::NoBrush);
        p.setPen(pen(QColor("#7aae48"), s * 0.02));
        p.drawPath(stem);
        for (int k = 1; k <= 5; ++k) {
            const QPointF q = base + (tip - base) * (k / 5.0);
            // Leaves lean 55 degrees to alternating sides, and the fifth, at the tip, points
            // straight on along the sprig.
            const double turn = k == 5 ? 0 : (k % 2 ? 55 : -55);
            at(p, q, a + turn, [&] {
                const double l = s * rng.range(0.16, 0.22);
                // The leaf is not centred this time: its base stays at the origin, which is the
                // point on the stem it grows from.
                const QPainterPath lf = leaf(l, l * 0.85, 1.0);
                dropShadow(p, lf, {2, 3}, 80);
                fill(p, lf,
                     litBrush(lf.boundingRect(), vary(QColor("#6cb044"), rng, 0.08),
                              QColor("#2a661a")));
                p.setPen(pen(QColor(200, 235, 170, 140), 1));
                p.drawLine(QPointF(l * 0.1, 0), QPointF(l * 0.8, 0));
            });
        }
    }
}

void peasAndZucchini(QPainter &p, Rng &rng, double s, bool peas) {
    // Peas are smaller and need more pieces to fill the same heap. The flag decides count and
    // shape, while the placing is shared.
    const int n = peas ? 22 : 12;
    for (int i = 0; i < n; ++i) {
        const QPointF c = spread(rng, s * 0.42, s * 0.36);
        // A pea is round and needs no turn, so it is drawn directly at c. The cubes go through at
        // and use coordinates around their own middle.
        if (peas) {
            QPainterPath pea;
            pea.addEllipse(c, s * 0.07, s * 0.068);
            dropShadow(p, pea, {2, 3}, 80);
            QRadialGradient g(c - QPointF(s * 0.02, s * 0.02), s * 0.08);
            g.setColorAt(0, QColor("#a6d462"));
            g.setColorAt(1, QColor("#4a8a22"));
            fill(p, pea, g);
            gloss(p, c - QPointF(s * 0.025, s * 0.025), s * 0.022, s * 0.014, 170);
        } else {
            at(p, c, rng.range(0, 90), [&] {
                const double k = s * 0.15;
                const QPainterPath cube = roundedRect(k, k, k * 0.2);
                dropShadow(p, cube, {2, 3}, 80);
                fill(p, cube, litBrush(cube.boundingRect(), QColor("#eef4cc"), QColor("#c8d896")));
                p.setPen(pen(QColor("#2e5a1c"), k * 0.2));
                // One green line just inside the upper edge leaves skin on a single side of the
                // cube, as on diced zucchini.
                p.drawLine(QPointF(-k / 2, -k / 2 + 1), QPointF(k / 2, -k / 2 + 1));
            });
        }
    }
}

void cabbage(QPainter &p, Rng &rng, double s) {
    for (int i = 0; i < 6; ++i) {
        at(p, spread(rng, s * 0.35, s * 0.3), rng.range(0, 360), [&] {
            const QPainterPath piece = blob(rng, s * 0.3, s * 0.2, 0.2, 9);
            dropShadow(p, piece, {3, 5}, 90);
            fill(p, piece, litBrush(piece.boundingRect(), QColor("#e6f0c4"), QColor("#a8c878")));
            p.setPen(pen(QColor(250, 252, 236, 170), 2));
            p.drawLine(QPointF(-s * 0.22, 0), QPointF(s * 0.22, rng.jitter() * 6));
            p.setPen(Qt::NoPen);
            // A translucent red stain, slightly off the middle of each leaf piece, ties the
            // cabbage to a red sauce.
            p.setBrush(QColor(170, 40, 20, 70));
            p.drawPath(blob(rng, s * 0.1, s * 0.06, 0.3, 6).translated(s * 0.08, s * 0.04));
        });
    }
}

void rings(QPainter &p, Rng &rng, double s, int count, const QColor &outer, const QColor &inner,
           double width, double scale = 1.0) {
    for (int i = 0; i < count; ++i) {
        const QPointF c = spread(rng, s * 0.4, s * 0.35);
        const double r = s * rng.range(0.1, 0.18) * scale;
        // About three rings in ten are cut open: they start at a random angle and span 200
        // degrees. A start of 0 doubles as the sign for a full ring in the next line.
        const double start = rng.chance(0.3) ? rng.range(0, 360) : 0;
        const double span = start == 0 ? 360 : 200;
        QPainterPath ring;
        // arcMoveTo jumps to where the arc begins; without it the path would open with a line from
        // (0, 0). The box is 2 r by 1.7 r, so the rings look slightly tilted.
        ring.arcMoveTo(QRectF(c.x() - r, c.y() - r * 0.85, 2 * r, 1.7 * r), start);
        ring.arcTo(QRectF(c.x() - r, c.y() - r * 0.85, 2 * r, 1.7 * r), start, span);
        p.setBrush(Qt::NoBrush);
        p.setPen(pen(QColor(30, 10, 20, 50), width * s + 2));
        p.drawPath(ring.translated(2, 3));
        // The outer colour takes the full width and the inner one 0.4 of it on top, so each ring
        // has a coloured edge on both sides. Widths are fractions of s.
        p.setPen(pen(outer, width * s));
        p.drawPath(ring);
        p.setPen(pen(inner, width * s * 0.4));
        p.drawPath(ring);
    }
}

void guanciale(QPainter &p, Rng &rng, double s) {
    for (int i = 0; i < 18; ++i) {
        at(p, spread(rng, s * 0.5, s * 0.4), rng.range(0, 180), [&] {
            const double l = s * 0.34, w = s * 0.15;
            const QPainterPath baton = roundedRect(l, w, w * 0.3);
            dropShadow(p, baton, {2, 4}, 100);
            // The tone changes quickly between 0.35 and 0.45, so each baton is split lengthwise
            // into pale fat and red-brown meat.
            QLinearGradient g(0, -w / 2, 0, w / 2);
            g.setColorAt(0, QColor("#f6dcb4"));
            g.setColorAt(0.35, QColor("#f0c48c"));
            g.setColorAt(0.45, QColor("#b8502e"));
            g.setColorAt(1, QColor("#7e2e16"));
            fill(p, baton, g, pen(QColor("#8a4a1e"), 1.2));
        });
    }
}

void butterPat(QPainter &p, Rng &rng, double s) {
    at(p, QPointF(), rng.range(0, 90), [&] {
        const double k = s * 0.62;
        // Melting: a glossy pool spreading from the pat, its corners gone soft.
        QRadialGradient melt(QPointF(0, 0), k * 1.15);
        // The pool keeps its full strength up to 0.45 of the radius, mostly under the pat, and
        // fades to nothing at 1.15 k, which is also the ellipse's half-width, so it has no hard
        // edge at the sides.
        melt.setColorAt(0.45, QColor(252, 214, 90, 200));
        melt.setColorAt(1, QColor(252, 214, 90, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(melt);
        p.drawEllipse(QPointF(), k * 1.15, k * 1.05);
        const QPainterPath pat = roundedRect(k, k * 0.88, k * 0.26);
        dropShadow(p, pat, {3, 5}, 90);
        fill(p, pat, litBrush(pat.boundingRect(), QColor("#fff0a8"), QColor("#f2c23c")),
             pen(QColor(214, 160, 40, 150), 1.4));
        gloss(p, QPointF(-k * 0.15, -k * 0.15), k * 0.32, k * 0.13, 200);
    });
}

void scallionRelish(QPainter &p, Rng &rng, double s) {
    const QPainterPath oil = blob(rng, s * 0.66, s * 0.54, 0.15, 10);
    // The oil is translucent and goes down before the chopped bits, so they seem to lie in it.
    fill(p, oil, QColor(200, 210, 80, 90));
    const QColor greens[] = {QColor("#4e9e30"), QColor("#7cc04c"), QColor("#2e7a1e"),
                             QColor("#f0dc9a")};
    for (int i = 0; i < 260; ++i) {
        const QPointF c = spread(rng, s * 0.5, s * 0.4);
        at(p, c, rng.range(0, 180), [&] {
            const double k = s * rng.range(0.035, 0.06);
            const QPainterPath bit = roundedRect(k, k * 0.8, k * 0.25);
            // The fourth colour, a pale yellow for the ginger, is on offer for every fifth piece
            // and then chosen one time in four. That is 1 in 20, or about 13 of the 260 pieces.
            fill(p, bit, greens[rng.below(i % 5 == 0 ? 4 : 3)]);
        });
    }
    for (int i = 0; i < 14; ++i)
        gloss(p, spread(rng, s * 0.35, s * 0.3), s * 0.03, s * 0.02, 170);
}

void onions(QPainter &p, Rng &rng, double s) {
    // Caramelised onion: soft, glossy, amber-brown ribbons in a loose heap.
    for (int i = 0; i < 60; ++i) {
        const QPointF c = spread(rng, s * 0.5, s * 0.42);
        const double a = rng.range(0, 360), r = s * rng.range(0.12, 0.24);
        QPainterPath ribbon;
        // c is the centre of the ellipse, not of the ribbon, so each ribbon lies a little way out
        // from it. An arc of 90 to 160 degrees reads as a loose slice of onion.
        ribbon.arcMoveTo(QRectF(c.x() - r, c.y() - r * 0.7, 2 * r, 1.4 * r), a);
        ribbon.arcTo(QRectF(c.x() - r, c.y() - r * 0.7, 2 * r, 1.4 * r), a, rng.range(90, 160));
        const QColor col = vary(QColor("#a8642a"), rng, 0.15);
        p.setBrush(Qt::NoBrush);
        p.setPen(pen(QColor(50, 20, 0, 70), s * 0.05));
        p.drawPath(ribbon.translated(2, 3));
        p.setPen(pen(withAlpha(shade(col, 0.75), 230), s * 0.045));
        p.drawPath(ribbon);
        p.setPen(pen(withAlpha(col, 230), s * 0.03));
        p.drawPath(ribbon);
        // A thin bright line moved up and left by one unit, the side from which these pictures are
        // lit.
        p.setPen(pen(QColor(255, 220, 160, 120), s * 0.008));
        p.drawPath(ribbon.translated(-1, -1));
    }
}

} // namespace

// Draws around the current origin, so the caller must already have moved the painter to the
// topping's place. The outer save and restore keep pens and brushes from leaking out. scene
// supplies the egg flags and the rank of a topping. The switch has no default, so a compiler that
// checks enum switches can point out a Topping without a case.
void drawTopping(QPainter &p, Rng &rng, Topping t, double s, const BowlScene &scene) {
    p.save();
    switch (t) {
    case Topping::Chashu:
        chashu(p, rng, s);
        break;
    case Topping::Mince:
        mince(p, rng, s);
        break;
    case Topping::Wontons:
        wontons(p, rng, s);
        break;
    case Topping::ChickenSliced:
        chickenSlices(p, rng, s, false);
        break;
    case Topping::ChickenSeared:
        chickenSlices(p, rng, s, true);
        break;
    case Topping::ChickenShredded:
        // Spread over a heap 1.2 times the usual size, with 34 glossy pieces in four light tones.
        pulled(p, rng, s * 1.2, 34,
               {QColor("#efd9b4"), QColor("#e0bf8c"), QColor("#f4e6cc"), QColor("#d49c5a")}, true);
        break;
    case Topping::ChickenThigh:
        chickenThigh(p, rng, s);
        break;
    case Topping::BeefSlices:
        beefSlices(p, rng, s);
        break;
    case Topping::BeefChunks:
        beefChunks(p, rng, s);
        break;
    case Topping::BeefShredded:
        shreddedBeef(p, rng, s);
        break;
    case Topping::Brisket:
        brisket(p, rng, s);
        break;
    case Topping::TofuCubes:
        tofuCubes(p, rng, s, false);
        break;
    case Topping::TofuGlazed:
        tofuCubes(p, rng, s, true);
        break;
    case Topping::TofuTriangles:
        tofuTriangles(p, rng, s);
        break;
    case Topping::TofuPuffs:
        tofuPuffs(p, rng, s);
        break;
    case Topping::Shrimp:
        // As the leading topping shrimp get four pieces, otherwise three. first() needs a list
        // with at least one entry, which holds as long as t was taken from scene.toppings.
        shrimp(p, rng, s, scene.toppings.first() == Topping::Shrimp ? 4 : 3);
        break;
    case Topping::Clams:
        clams(p, rng, s);
        break;
    case Topping::Mussels:
        mussels(p, rng, s);
        break;
    case Topping::Squid:
        squid(p, rng, s);
        break;
    case Topping::EggHalves:
        eggHalves(p, rng, s, scene.marinatedEgg, scene.hardEgg);
        break;
    case Topping::RawEgg:
        rawEgg(p, rng, s);
        break;
    case Topping::Yolk:
        yolk(p, s);
        break;
    case Topping::DuckSlices:
        duckSlices(p, rng, s);
        break;
    case Topping::Shiitake:
        // The same rule as for shrimp: one more cap when shiitake lead the bowl. The count
        // includes the cap in the middle.
        shiitake(p, rng, s, scene.toppings.first() == Topping::Shiitake ? 5 : 4);
        break;
    case Topping::OysterMushroom:
        oyster(p, rng, s, 3);
        break;
    case Topping::SlicedMushroom:
        slicedMushrooms(p, rng, s);
        break;
    case Topping::SearedMushrooms:
        searedMushrooms(p, rng, s);
        break;
    case Topping::MixedMushrooms:
        mixedMushrooms(p, rng, s);
        break;
    case Topping::ShiitakeStrips:
        shiitakeStrips(p, rng, s);
        break;
    case Topping::Enoki:
        enoki(p, rng, s);
        break;
    case Topping::Menma:
        menma(p, rng, s, false);
        break;
    case Topping::BambooSlices:
        menma(p, rng, s, true);
        break;
    case Topping::BokChoy:
        bokChoy(p, rng, s);
        break;
    case Topping::Spinach:
        // Wilted: a soft heap of many dark leaves.
        leafPile(p, rng, s * 1.15, 12, QColor("#44803a"), QColor("#17400f"), s * 0.5);
        break;
    case Topping::Corn:
        corn(p, rng, s);
        break;
    case Topping::Sprouts:
        sprouts(p, rng, s);
        break;
    case Topping::Naruto:
        naruto(p, rng, s);
        break;
    case Topping::Kamaboko:
        kamaboko(p, rng, s);
        break;
    case Topping::WoodEar:
        woodEar(p, rng, s);
        break;
    case Topping::RedGinger:
        // The last three numbers are fractions of s: strokes 0.035 s wide and 0.2 s to 0.35 s
        // long.
        shreds(p, rng, s, 40, {QColor("#d81e48"), QColor("#ee486c")}, 0.035, 0.2, 0.35);
        break;
    case Topping::Tomatoes:
        tomatoes(p, rng, s);
        break;
    case Topping::Burrata:
        burrata(p, rng, s);
        break;
    case Topping::CheeseToast:
        cheeseToast(p, rng, s);
        break;
    case Topping::CrispyNest:
        crispyNest(p, rng, s);
        break;
    case Topping::LeekPieces:
        leekPieces(p, rng, s);
        break;
    case Topping::ShreddedLeek:
        // Finer, longer and more numerous than the ginger, which makes a lighter tangle from the
        // same routine.
        shreds(p, rng, s, 60, {QColor("#fcfcf4"), QColor("#eef4d4")}, 0.02, 0.25, 0.45);
        break;
    case Topping::LimeWedge:
        limeWedge(p, rng, s * 0.8);
        break;
    case Topping::OrangeSegments:
        orangeSegments(p, rng, s);
        break;
    case Topping::Greens:
        greens(p, rng, s);
        break;
    case Topping::Peas:
        peasAndZucchini(p, rng, s, true);
        break;
    case Topping::Zucchini:
        peasAndZucchini(p, rng, s, false);
        break;
    case Topping::Cabbage:
        cabbage(p, rng, s);
        break;
    case Topping::PickledOnion:
        // Thick strokes with a scale of 1.5, so the radii run from 0.15 s to 0.27 s; the raw rings
        // below keep 0.1 s to 0.18 s.
        rings(p, rng, s, 11, QColor("#d8387a"), QColor("#fbc2dc"), 0.06, 1.5);
        break;
    case Topping::OnionRings:
        rings(p, rng, s, 9, QColor(240, 234, 246, 230), QColor("#d8c6e2"), 0.03);
        break;
    case Topping::Guanciale:
        guanciale(p, rng, s);
        break;
    case Topping::MustardGreens:
        // A smaller heap with short leaves of 0.22 s, so the pickled greens look chopped where the
        // spinach looks whole.
        leafPile(p, rng, s * 0.7, 10, QColor("#8a9a3a"), QColor("#4e5e1a"), s * 0.22);
        break;
    case Topping::ButterPat:
        butterPat(p, rng, s);
        break;
    case Topping::ScallionRelish:
        scallionRelish(p, rng, s);
        break;
    case Topping::Onions:
        onions(p, rng, s);
        break;
    }
    p.restore();
}

namespace {

// Picks a place for one strewn piece. With probability loose it lands anywhere in a disc of radius
// reach about the origin, otherwise close to heap, within sigma each way. Note the two centres:
// loose pieces ignore the heap point altogether.
QPointF around(Rng &rng, QPointF heap, double sigma, double reach, double loose) {
    if (rng.chance(loose)) {
        // The square root spreads pieces evenly over the area. A quarter of the draws fall below
        // 0.25 and so within half the reach, which is a quarter of the disc; without the root they
        // would crowd the middle.
        const double r = reach * std::sqrt(rng.unit());
        return polar(rng.range(0, 360), r);
    }
    return heap + QPointF(rng.jitter() * sigma, rng.jitter() * sigma);
}

// n leaves share one shape that len, width and roundness adjust, which serves basil, mint,
// tarragon and thyme. Most lie near the heap and about three in ten are strewn loose.
void herbLeaves(QPainter &p, Rng &rng, QPointF heap, double reach, int n, double len, double width,
                const QColor &light, const QColor &dark, double roundness) {
    for (int i = 0; i < n; ++i) {
        at(p, around(rng, heap, reach * 0.3, reach, 0.3), rng.range(0, 360), [&] {
            const double l = len * rng.range(0.8, 1.2);
            // The width follows the random length so that proportions hold: basil, 58 by 34,
            // becomes about 70 by 41 at the factor 1.2. The shift by half the length centres the
            // leaf for its turn.
            const QPainterPath lf = leaf(l, width * l / len, roundness).translated(-l / 2, 0);
            dropShadow(p, lf, {3, 4}, 90);
            fill(p, lf, litBrush(lf.boundingRect(), vary(light, rng, 0.08), dark));
            p.setPen(pen(withAlpha(shade(light, 1.35), 150), 1.1));
            p.drawLine(QPointF(-l * 0.45, 0), QPointF(l * 0.38, 0));
            gloss(p, QPointF(-l * 0.1, -width * 0.15), l * 0.2, width * 0.08, 90);
        });
    }
}

void cilantro(QPainter &p, Rng &rng, QPointF heap, double reach) {
    // Sprigs: a thin stem with three lobed, toothed leaflets.
    for (int i = 0; i < 7; ++i) {
        at(p, around(rng, heap, reach * 0.3, reach, 0.35), rng.range(0, 360), [&] {
            p.setPen(pen(QColor("#6aa040"), 1.6));
            p.drawLine(QPointF(0, 0), QPointF(0, 34));
            for (int k = 0; k < 3; ++k) {
                // The leaflets start near the upper end of the stem and point up and 58 degrees to
                // either side, since -90 is up on screen.
                at(p, QPointF(0, 4), -90 + (k - 1) * 58, [&] {
                    const double r = rng.range(13, 18);
                    QPainterPath lf;
                    // 25 points cover 300 degrees around a centre at (r, 0), with every second one
                    // drawn in to 0.82 r as teeth. The middle point falls on the origin, so the
                    // leaflet touches its stem.
                    for (int j = 0; j <= 24; ++j) {
                        const double a = -150 + j * 12.5;
                        const double tooth = (j % 2) ? 0.82 : 1.0;
                        const QPointF q =
                            QPointF(r, 0) +
                            polar(a + 180, r * tooth * (j == 0 || j == 24 ? 0.2 : 1.0));
                        j == 0 ? lf.moveTo(q) : lf.lineTo(q);
                    }
                    lf.closeSubpath();
                    dropShadow(p, lf, {2, 3}, 80);
                    fill(p, lf,
                         litBrush(lf.boundingRect(), vary(QColor("#62ae40"), rng, 0.08),
                                  QColor("#2c6c1c")));
                    p.setPen(pen(QColor(210, 240, 180, 150), 1));
                    p.drawLine(QPointF(2, 0), QPointF(r * 1.5, 0));
                });
            }
        });
    }
}

} // namespace

// heap and reach are in the painter's current coordinates, with the origin as the centre for loose
// pieces. The piece sizes are plain numbers that do not follow reach, so a changed scale has to
// come from the painter's transform.
void drawScatter(QPainter &p, Rng &rng, Scatter sc, QPointF heap, double reach) {
    p.save();
    switch (sc) {
    case Scatter::Scallion:
        for (int i = 0; i < 55; ++i) {
            const QPointF c = around(rng, heap, reach * 0.14, reach, 0.35);
            const double r = rng.range(5.5, 10);
            // A quarter of the rings are the pale part of the stalk. The flag is drawn once so
            // that outline, filling and inner ring agree.
            const bool white = rng.chance(0.25);
            // The shadow is a slightly offset ring, not a filled disc, which suits small hollow
            // slices and costs less than a softened shadow for each of the 55.
            p.setPen(pen(QColor(30, 40, 10, 60), 3.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c + QPointF(1.5, 2.5), r, r * 0.88);
            p.setPen(pen(white ? QColor("#dcecbc") : vary(QColor("#4e9a2c"), rng, 0.1), 2.6));
            p.setBrush(white ? QColor(240, 250, 225, 170) : QColor(200, 232, 160, 150));
            p.drawEllipse(c, r, r * 0.88);
            p.setPen(pen(white ? QColor("#c8dca0") : QColor("#7cc054"), 1.2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, r * 0.5, r * 0.44);
        }
        break;
    case Scatter::Sesame:
        for (int i = 0; i < 80; ++i) {
            // More than half of the seeds are strewn loose, so they dust the whole bowl and hardly
            // form a heap.
            at(p, around(rng, heap, reach * 0.3, reach * 0.9, 0.55), rng.range(0, 180), [&] {
                p.setPen(pen(QColor("#b89a62"), 0.7));
                p.setBrush(QColor("#f6e4b8"));
                p.drawEllipse(QPointF(), 4.4, 2.5);
            });
        }
        break;
    case Scatter::ChiliThreads:
        for (int i = 0; i < 40; ++i) {
            // Threads stay within 0.07 of the reach around the heap and none are strewn loose, so
            // they form one small tangle.
            const QPointF c =
                heap + QPointF(rng.jitter() * reach * 0.07, rng.jitter() * reach * 0.07);
            const double a = rng.range(0, 360), len = rng.range(25, 60);
            QPainterPath th;
            th.moveTo(c - polar(a, len / 2));
            // The two control points get separate random offsets across the thread, so it may bend
            // one way or curl into an S.
            th.cubicTo(c + polar(a + 90, rng.jitter() * 12), c - polar(a + 90, rng.jitter() * 12),
                       c + polar(a, len / 2));
            p.setBrush(Qt::NoBrush);
            p.setPen(pen(rng.chance(0.5) ? QColor("#d41c14") : QColor("#a80e08"), 1.8));
            p.drawPath(th);
        }
        break;
    case Scatter::ChiliSlices:
        for (int i = 0; i < 9; ++i) {
            const QPointF c = around(rng, heap, reach * 0.2, reach * 0.8, 0.5);
            const double r = rng.range(8, 11);
            p.setPen(pen(QColor(40, 0, 0, 60), 4));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c + QPointF(1.5, 2.5), r, r);
            p.setPen(pen(QColor("#cc2418"), 3.2));
            p.setBrush(QColor(250, 200, 170, 200));
            p.drawEllipse(c, r, r);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor("#f6e2a0"));
            // Three seeds in steps of 120 degrees, each moved on by up to 60, so two seeds stay at
            // least 60 degrees apart.
            for (int k = 0; k < 3; ++k)
                p.drawEllipse(c + polar(k * 120 + rng.range(0, 60), r * 0.4), 1.8, 1.2);
        }
        break;
    case Scatter::Shichimi:
        for (int i = 0; i < 170; ++i) {
            // One dense pinch of powder: the specks keep within 0.14 of the reach around the heap.
            const QPointF c =
                heap + QPointF(rng.jitter() * reach * 0.14, rng.jitter() * reach * 0.14);
            const QColor cols[] = {QColor("#c8261a"), QColor("#e0641e"), QColor("#3a2a1a"),
                                   QColor("#6a8a2a")};
            p.setPen(Qt::NoPen);
            p.setBrush(cols[rng.below(4)]);
            p.drawEllipse(c, rng.range(0.8, 2.0), rng.range(0.8, 2.0));
        }
        break;
    case Scatter::Cilantro:
        cilantro(p, rng, heap, reach);
        break;
    case Scatter::Basil:
        herbLeaves(p, rng, heap, reach, 6, 58, 34, QColor("#3e9030"), QColor("#1e5a14"), 0.8);
        break;
    case Scatter::Mint:
        herbLeaves(p, rng, heap, reach, 7, 36, 26, QColor("#62b44c"), QColor("#2a7020"), 0.9);
        break;
    case Scatter::Dill:
        // Feathery sprigs: a stem with fine fronds along it.
        for (int i = 0; i < 10; ++i) {
            const QPointF c = around(rng, heap, reach * 0.25, reach, 0.3);
            const double a = rng.range(0, 360);
            p.setPen(pen(QColor("#3e7e26"), 2));
            // The stem is 66 units long, twelve steps of 5.5, to match the frond loop below; both
            // numbers have to change together.
            p.drawLine(c, c + polar(a, 12 * 5.5));
            p.setPen(pen(QColor("#5ea23c"), 1.7));
            // Eleven pairs of fronds at 40 degrees to either side, shrinking from 14.4 units near
            // the base to 8.4 near the tip.
            for (int k = 1; k < 12; ++k) {
                const QPointF q = c + polar(a, k * 5.5);
                p.drawLine(q, q + polar(a + 40, 15 - k * 0.6));
                p.drawLine(q, q + polar(a - 40, 15 - k * 0.6));
            }
        }
        break;
    case Scatter::Parsley:
        for (int i = 0; i < 60; ++i) {
            at(p, around(rng, heap, reach * 0.22, reach * 0.85, 0.35), rng.range(0, 180), [&] {
                p.setPen(Qt::NoPen);
                p.setBrush(vary(QColor("#3e8a2a"), rng, 0.12));
                p.drawPath(blob(rng, 5.5, 4, 0.3, 5));
            });
        }
        break;
    case Scatter::Tarragon:
        // Long, narrow leaves, 34 by 8, with a low roundness.
        herbLeaves(p, rng, heap, reach, 12, 34, 8, QColor("#6a9a44"), QColor("#3a6a22"), 0.3);
        break;
    case Scatter::Thyme:
        // Many tiny leaves, with the reach cut to 0.7 so that they stay nearer the middle than the
        // larger herbs.
        herbLeaves(p, rng, heap, reach * 0.7, 34, 9, 5, QColor("#7a9a56"), QColor("#4a6a30"), 0.7);
        break;
    case Scatter::Chives:
        for (int i = 0; i < 45; ++i) {
            at(p, around(rng, heap, reach * 0.2, reach * 0.8, 0.4), rng.range(0, 180), [&] {
                const double l = rng.range(10, 18);
                // A dark stroke with a thin light one on top, slightly raised and one unit shorter
                // at each end, makes the cut stalk look like a round tube.
                p.setPen(pen(QColor("#2e7a22"), 3.6));
                p.drawLine(QPointF(-l / 2, 0), QPointF(l / 2, 0));
                p.setPen(pen(QColor("#7cc058"), 1.2));
                p.drawLine(QPointF(-l / 2 + 1, -0.6), QPointF(l / 2 - 1, -0.6));
            });
        }
        break;
    case Scatter::Pepper:
        for (int i = 0; i < 160; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(rng.chance(0.5) ? QColor("#2a2420") : QColor("#4e4034"));
            // Six grains in ten land anywhere within 0.9 of the reach, which gives an even grind
            // with a slight centre at the heap.
            p.drawEllipse(around(rng, heap, reach * 0.3, reach * 0.9, 0.6), rng.range(0.8, 1.9),
                          rng.range(0.8, 1.7));
        }
        break;
    case Scatter::Cheese:
        for (int i = 0; i < 150; ++i) {
            at(p, around(rng, heap, reach * 0.25, reach * 0.75, 0.35), rng.range(0, 180), [&] {
                // Small blobs with five points and a strong wobble come out as uneven flakes, and
                // the random half-axes make some of them long and others nearly round.
                const QPainterPath fl = blob(rng, rng.range(4, 10), rng.range(2.5, 5), 0.3, 5);
                fill(p, fl, QColor("#fbf2d2"), pen(QColor(220, 200, 150, 160), 0.8));
            });
        }
        break;
    case Scatter::ShavedCheese:
        // Thin, wide, translucent shavings, some curled at one edge.
        for (int i = 0; i < 11; ++i) {
            at(p, around(rng, heap, reach * 0.3, reach * 0.75, 0.3), rng.range(0, 180), [&] {
                const double l = rng.range(30, 46), w = rng.range(13, 19);
                const QPainterPath shaving = blob(rng, l, w, 0.18, 8);
                dropShadow(p, shaving, {2, 3}, 70);
                fill(p, shaving, QColor(250, 238, 196, 235), pen(QColor(214, 192, 132, 200), 1));
                // A darker line near one long side stands for the curled edge.
                p.setPen(pen(QColor(226, 204, 146, 200), 2.2));
                p.drawLine(QPointF(-l * 0.7, w * 0.45), QPointF(l * 0.6, w * 0.55));
                gloss(p, QPointF(-l * 0.2, -w * 0.2), l * 0.35, w * 0.15, 120);
            });
        }
        break;
    case Scatter::Peanuts:
        for (int i = 0; i < 16; ++i) {
            // Only one nut in five is strewn loose and the heap is tight, so the peanuts read as a
            // spoonful.
            at(p, around(rng, heap, reach * 0.12, reach * 0.6, 0.2), rng.range(0, 180), [&] {
                QPainterPath nut;
                nut.addEllipse(QPointF(), 7, 4.8);
                dropShadow(p, nut, {1.5, 2.5}, 80);
                fill(p, nut, litBrush(nut.boundingRect(), QColor("#e8bc76"), QColor("#a87434")));
            });
        }
        break;
    case Scatter::Tenkasu:
        for (int i = 0; i < 45; ++i) {
            const QPainterPath crumb =
                blob(rng, rng.range(4, 8), rng.range(3, 6), 0.35, 6)
                    .translated(around(rng, heap, reach * 0.22, reach * 0.8, 0.35));
            dropShadow(p, crumb, {1.5, 2.5}, 70);
            fill(p, crumb, litBrush(crumb.boundingRect(), QColor("#f8d880"), QColor("#c88e30")));
        }
        break;
    case Scatter::CitrusPeel:
    case Scatter::OrangeZest: {
        // Both peels share the shape and the random draws; the colour is the one thing that tells
        // them apart.
        const QColor col = sc == Scatter::CitrusPeel ? QColor("#f4cc1c") : QColor("#f4901e");
        for (int i = 0; i < 7; ++i) {
            const QPointF c = around(rng, heap, reach * 0.18, reach * 0.7, 0.4);
            const double a = rng.range(0, 360), len = rng.range(40, 70);
            QPainterPath curl;
            curl.moveTo(c - polar(a, len / 2));
            // The control point is 0.35 of the length aside, so the strip bows by half that, about
            // 0.18 of its length.
            curl.quadTo(c + polar(a + 90, len * 0.35), c + polar(a, len / 2));
            p.setBrush(Qt::NoBrush);
            // Stacked strokes of 9, 7.5 and 2.4 units give a soft shadow, the strip itself and a
            // light ridge along its middle.
            p.setPen(pen(QColor(60, 40, 0, 60), 9));
            p.drawPath(curl.translated(1.5, 2.5));
            p.setPen(pen(shade(col, 0.85), 7.5));
            p.drawPath(curl);
            p.setPen(pen(shade(col, 1.25), 2.4));
            p.drawPath(curl);
        }
        break;
    }
    case Scatter::Sambal: {
        // A single spoonful placed right on the heap point; reach plays no part in this case.
        const QPainterPath dollop = blob(rng, 24, 20, 0.2, 8).translated(heap);
        dropShadow(p, dollop, {2, 4}, 100);
        fill(p, dollop, litBrush(dollop.boundingRect(), QColor("#c8301c"), QColor("#6e1006")));
        gloss(p, heap - QPointF(7, 7), 7, 4, 180);
        break;
    }
    }
    p.restore();
}
