/*
 * Paints a bowl of noodles seen from above, back to front, so that whatever is drawn later covers
 * what came before. paintBowl does the whole job: it takes the table, utensil, placement and
 * layout from the scene's id, then calls the painters for table, bowl, broth, noodles, oils,
 * toppings and props in turn. They share one random generator seeded from that id and passed by
 * reference, so adding, dropping or reordering a draw changes everything painted after it.
 * Toppings and scattered garnish get generators of their own, each seeded by a single draw, which
 * keeps their details from disturbing the rest. Positions are in a fixed square of logical units,
 * and angles are in degrees, growing clockwise from the right because y points down.
 */
#include "bowl_painter.h"

#include "layers.h"
#include "paint_kit.h"
#include "toppings.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>

using namespace kit;

namespace {

// Edge of the logical canvas; paintBowl scales it to the requested pixel size. The literal 540s
// further down are half of it, so they have to change together with this value.
constexpr double kSide = 1080.0;

// Colours of one bowl, chosen by glazeFor and used by bowlBody; paintBowl also reads the rim to
// match the spoon to the bowl.
struct Glaze {
    QColor rim;
    // Seen only as a narrow ring, because the broth covers the middle of the inner wall.
    QColor inside;
    QColor accent; // a painted line near the lip; alpha 0 for none
    bool speckled;
};

// Table surfaces -----------------------------------------------------------------------

void woodTable(QPainter &p, Rng &rng, const QColor &light, const QColor &dark) {
    // Boards are always laid out horizontally. For vertical ones the painter is turned instead:
    // the point (x, y) lands on (1080 - y, x), so (0, 100) goes to (980, 0) and the square still
    // covers itself exactly.
    const bool vertical = rng.chance(0.5);
    p.save();
    if (vertical) {
        p.translate(kSide, 0);
        p.rotate(90);
    }
    // Starting up to 120 above the edge cuts the first board at a random height. The thinnest
    // board is 170, so at least 50 of the first one shows.
    double y = -rng.range(0, 120);
    while (y < kSide) {
        const double h = rng.range(170, 250);
        const QColor base = mix(light, dark, rng.range(0.1, 0.9));
        QLinearGradient g(0, y, 0, y + h);
        g.setColorAt(0, shade(base, 0.9));
        g.setColorAt(0.5, shade(base, 1.04));
        g.setColorAt(1, shade(base, 0.88));
        p.fillRect(QRectF(0, y, kSide, h), g);
        // One phase for the whole board: the grain lines share the offsets at their joints and
        // differ only at the control points through i * 13, so they run roughly together as in
        // real timber.
        const double wave = rng.range(0, 360);
        for (int i = 0; i < 36; ++i) {
            const double gy = y + rng.range(4, h - 4);
            QPainterPath grain;
            grain.moveTo(-10, gy);
            for (int k = 1; k <= 6; ++k) {
                // Six curves of 180 units end at 190, 370 and so on up to 1090, past the right
                // edge. The control point lies 90 before each end, which is the middle of its
                // segment.
                const double x = k * kSide / 6 + 10;
                grain.quadTo(x - kSide / 12, gy + std::sin(rad(wave + i * 13 + k * 40)) * 6, x,
                             gy + std::sin(rad(wave + k * 55)) * 3);
            }
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(withAlpha(shade(base, rng.range(0.55, 0.8)), int(rng.range(20, 60))),
                          rng.range(0.8, 2.6)));
            p.drawPath(grain);
        }
        // The knot relies on the empty brush left by the grain loop: the five ellipses come out as
        // rings, from 8 by 4 up to 36 by 16.8.
        if (rng.chance(0.35)) {
            const QPointF knot(rng.range(80, kSide - 80), y + h * rng.range(0.3, 0.7));
            for (int k = 0; k < 5; ++k) {
                p.setPen(QPen(withAlpha(shade(base, 0.55), 60), 1.6));
                p.drawEllipse(knot, 8 + k * 7, 4 + k * 3.2);
            }
        }
        // The joint is a dark line with a light one just below it, like a bevelled edge. It is
        // drawn at the top of each board after its fill; at the bottom, the next board's fill
        // would cover half of it.
        p.setPen(QPen(withAlpha(shade(dark, 0.4), 170), 3));
        p.drawLine(QPointF(0, y), QPointF(kSide, y));
        p.setPen(QPen(withAlpha(shade(light, 1.2), 60), 1.2));
        p.drawLine(QPointF(0, y + 2.5), QPointF(kSide, y + 2.5));
        y += h;
    }
    p.restore();
}

// Builds cloth from a flat fill, four slanted gradients for folds, a grid of thin threads and a
// few thicker flaws in the weave.
void linenTable(QPainter &p, Rng &rng, const QColor &base) {
    p.fillRect(QRectF(0, 0, kSide, kSide), base);
    // A few broad, soft folds.
    for (int i = 0; i < 4; ++i) {
        const double x = rng.range(0, kSide);
        // The gradient is transparent at both ends and keeps its end colours beyond them, so
        // filling the whole square paints just a slanted band about 240 wide.
        QLinearGradient g(x - 120, 0, x + 120, 60);
        g.setColorAt(0, withAlpha(shade(base, 0.8), 0));
        g.setColorAt(0.5, withAlpha(shade(base, rng.chance(0.5) ? 0.82 : 1.12), 70));
        g.setColorAt(1, withAlpha(shade(base, 0.8), 0));
        p.fillRect(QRectF(0, 0, kSide, kSide), g);
    }
    // The weave: fine threads both ways with a little unevenness.
    for (int i = 0; i < int(kSide); i += 4) {
        p.setPen(QPen(withAlpha(shade(base, 0.78), int(rng.range(10, 30))), 1.2));
        // Only one end of a thread is shifted, by at most half a unit, so the threads tilt very
        // slightly and the weave does not look ruled.
        p.drawLine(QPointF(0, i + rng.range(-0.5, 0.5)), QPointF(kSide, i));
        p.setPen(QPen(withAlpha(shade(base, 0.8), int(rng.range(8, 24))), 1.2));
        p.drawLine(QPointF(i, 0), QPointF(i + rng.range(-0.5, 0.5), kSide));
    }
    for (int i = 0; i < 40; ++i) {
        const double y = rng.range(0, kSide), x = rng.range(0, kSide);
        p.setPen(QPen(withAlpha(shade(base, 0.7), 40), 2));
        p.drawLine(QPointF(x, y), QPointF(x + rng.range(30, 140), y));
    }
}

// Clouds of lighter or darker grey over a flat base, then 500 faint specks for the grain of the
// stone.
void slateTable(QPainter &p, Rng &rng) {
    const QColor base("#3a3e44");
    p.fillRect(QRectF(0, 0, kSide, kSide), base);
    for (int i = 0; i < 26; ++i) {
        const QPointF c(rng.range(0, kSide), rng.range(0, kSide));
        const double r = rng.range(120, 360);
        QRadialGradient g(c, r);
        g.setColorAt(0, withAlpha(shade(base, rng.chance(0.5) ? 1.25 : 0.7), 60));
        g.setColorAt(1, withAlpha(base, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        // The gradient is round but the patch may be flattened. At a height of 0.4 r the tint is
        // still 36 of 60 where the ellipse ends, so flat patches keep a visible edge like a layer
        // in the stone.
        p.drawEllipse(c, r, r * rng.range(0.4, 1.0));
    }
    for (int i = 0; i < 500; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 225, 230, int(rng.range(10, 40))));
        p.drawEllipse(QPointF(rng.range(0, kSide), rng.range(0, kSide)), 1.2, 1.2);
    }
}

// Maps the table number of the composition, 0 to 6, to a surface; 6 takes the default branch and
// gives slate.
void table(QPainter &p, Rng &rng, int kind) {
    switch (kind) {
    case 0:
        woodTable(p, rng, QColor("#d2a06a"), QColor("#a8713c"));
        break; // oak
    case 1:
        woodTable(p, rng, QColor("#7a4e30"), QColor("#4a2c18"));
        break; // walnut
    case 2:
        woodTable(p, rng, QColor("#e2cba6"), QColor("#c2a27a"));
        break; // ash
    case 3:
        woodTable(p, rng, QColor("#9a6038"), QColor("#6e3e20"));
        break; // teak
    case 4:
        linenTable(p, rng, QColor("#e8dfcf"));
        break;
    case 5:
        linenTable(p, rng, QColor("#c9b79a"));
        break;
    default:
        slateTable(p, rng);
        break;
    }
}

// Props beside the bowl -----------------------------------------------------------------

void chopsticks(QPainter &p, Rng &rng, QPointF at, double angle, double gap) {
    // Draws a pair lying along x around the given point, thick grip ends at -380 and tips near
    // 330, then turned by the angle. The wood is picked at random, and the last two colours count
    // as lacquered.
    const QColor woods[] = {QColor("#dcb880"), QColor("#5a3a22"), QColor("#9e2a20"),
                            QColor("#1f1f22")};
    const int kind = rng.below(4);
    const QColor wood = woods[kind];
    p.save();
    p.translate(at);
    p.rotate(angle);
    for (int i = 0; i < 2; ++i) {
        const double y = (i - 0.5) * gap;
        // Each stick is turned one degree about the shared origin, in opposite directions, so the
        // pair opens towards the tips. With a gap of 34 the centre lines are about 45 apart at the
        // tips and 21 at the grips.
        const double spreadDeg = (i - 0.5) * 2.0;
        QPainterPath stick;
        QTransform t;
        t.rotate(spreadDeg);
        stick.moveTo(-380, y - 11);
        stick.lineTo(330, y - 5.5);
        stick.quadTo(338, y, 330, y + 5.5);
        stick.lineTo(-380, y + 11);
        stick.closeSubpath();
        stick = t.map(stick);
        QLinearGradient g(0, y - 11, 0, y + 11);
        g.setColorAt(0, shade(wood, 1.3));
        g.setColorAt(0.45, wood);
        g.setColorAt(1, shade(wood, 0.6));
        p.setPen(QPen(shade(wood, 0.5), 1));
        p.setBrush(g);
        p.drawPath(stick);
        if (kind == 2 || kind == 3) {
            // Lacquered sticks with a gold band near the grip.
            p.setPen(QPen(QColor("#d8b050"), 5));
            // The band goes through the same transform as the stick. Without it, the band would
            // sit about 4 units off, since one degree at a distance of 250 moves a point that far.
            p.drawLine(t.map(QPointF(-250, y - 9)), t.map(QPointF(-250, y + 9)));
        }
    }
    p.restore();
}

// A ceramic soup spoon: an oval bowl with a deep well and a flat handle running from it,
// drawn pointing along +x from `at`. `dipped` tints the well with the broth it rests in.
void soupSpoon(QPainter &p, Rng &rng, QPointF at, double angle, const QColor &glazeColor,
               const QColor *dipped) {
    // The origin lies in the bowl of the spoon, not at its end: the bowl starts at -95 and the
    // handle runs to a little past 300. Callers therefore place the well, and the handle follows
    // from the angle.
    p.save();
    p.translate(at);
    p.rotate(angle);
    const QColor body = vary(glazeColor, rng, 0.03);
    QPainterPath spoon;
    spoon.moveTo(-95, 0);
    spoon.cubicTo(-95, -62, 40, -60, 70, -22);
    spoon.lineTo(300, -17);
    spoon.quadTo(322, 0, 300, 17);
    spoon.lineTo(70, 22);
    spoon.cubicTo(40, 60, -95, 62, -95, 0);
    spoon.closeSubpath();
    p.setPen(QPen(shade(body, 0.62), 1.5));
    p.setBrush(litBrush(spoon.boundingRect(), shade(body, 1.1), shade(body, 0.78)));
    p.drawPath(spoon);
    QPainterPath well;
    well.addEllipse(QPointF(-18, 0), 66, 42);
    QLinearGradient wg(-84, -42, 48, 42);
    wg.setColorAt(0, shade(body, 0.7));
    wg.setColorAt(1, shade(body, 1.05));
    p.setPen(Qt::NoPen);
    p.setBrush(wg);
    p.drawPath(well);
    // A null pointer means a dry spoon lying on the table. The pool is smaller than the well on
    // every side, so a rim of bare glaze stays visible around the liquid.
    if (dipped != nullptr) {
        QPainterPath pool;
        pool.addEllipse(QPointF(-22, 3), 56, 33);
        p.setBrush(withAlpha(*dipped, 215));
        p.drawPath(pool);
        gloss(p, QPointF(-40, -8), 20, 7, 120);
    }
    // The ridge down the handle and the shine along it.
    p.setPen(QPen(withAlpha(shade(body, 0.7), 120), 2));
    p.drawLine(QPointF(78, 0), QPointF(296, 0));
    p.setPen(QPen(QColor(255, 255, 255, 120), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(90, -8), QPointF(280, -7));
    p.restore();
}

// Paints a small dish of dipping sauce as three nested discs: plate, well and sauce. The sauce is
// red if the scene has chili oil among its surfaces and dark brown otherwise.
void sideDish(QPainter &p, Rng &rng, QPointF c, const BowlScene &scene) {
    const double r = 120;
    QPainterPath dish;
    dish.addEllipse(c, r, r);
    dropShadow(p, dish, {10, 14}, 120);
    p.setPen(Qt::NoPen);
    p.setBrush(litBrush(dish.boundingRect(), QColor("#fbf8f2"), QColor("#d6cfc2")));
    p.drawPath(dish);
    QPainterPath well;
    well.addEllipse(c, r * 0.72, r * 0.72);
    p.setBrush(litBrush(well.boundingRect(), QColor("#d8d0c2"), QColor("#f6f2ea")));
    p.drawPath(well);
    QPainterPath sauce;
    sauce.addEllipse(c, r * 0.6, r * 0.6);
    const bool spicy = scene.surface.contains(Surface::ChiliOil);
    QRadialGradient g(c, r * 0.6);
    g.setColorAt(0, spicy ? QColor("#c8301a") : QColor("#5a2a10"));
    g.setColorAt(1, spicy ? QColor("#8a1808") : QColor("#2a1206"));
    p.setBrush(g);
    p.drawPath(sauce);
    for (int i = 0; i < 25; ++i) {
        p.setBrush(spicy ? QColor(120, 10, 0, 160) : QColor(230, 200, 150, 120));
        // The square root spreads points evenly over a disc: a draw of 0.25 gives half the radius,
        // which encloses a quarter of the area. Without it they would crowd the centre. The same
        // form is used for drops further down. Here the dots stay within 0.5 r, inside the sauce
        // at 0.6 r.
        p.drawEllipse(c + polar(rng.range(0, 360), r * 0.5 * std::sqrt(rng.unit())), 2.2, 1.6);
    }
    gloss(p, c + QPointF(-r * 0.25, -r * 0.28), r * 0.2, r * 0.08, 150);
}

// The bowl ------------------------------------------------------------------------------

// `chosen` is the scene's glaze, or -1 for the id's own pick; the draw is made either way so
// that the rest of the picture stays the same.
Glaze glazeFor(Rng &rng, int chosen) {
    // A negative choice means the random pick. Numbers 0 to 4 have their own case, and 5 or
    // anything larger falls to the default, the red glaze.
    const int picked = rng.below(6);
    switch (chosen >= 0 ? chosen : picked) {
    case 0:
        return {QColor("#f6f3ec"), QColor("#efe9de"), QColor("#2b4c86"), false};
    case 1:
        return {QColor("#26272b"), QColor("#2f3034"), QColor(0, 0, 0, 0), false};
    case 2:
        return {QColor("#2c3f6a"), QColor("#e9e4d8"), QColor(0, 0, 0, 0), true};
    case 3:
        return {QColor("#a9c3a6"), QColor("#bed2b8"), QColor(0, 0, 0, 0), false};
    case 4:
        return {QColor("#d9ccb6"), QColor("#e8dfcf"), QColor("#8a6a48"), true};
    default:
        return {QColor("#a8382a"), QColor("#201c1a"), QColor("#d8b050"), false};
    }
}

// Paints the empty bowl as stacked discs: shadow, lip of radius R, then the inner wall of radius
// Ri over the middle. The wall must come last, as it covers the part of the lip's disc that should
// not show.
void bowlBody(QPainter &p, Rng &rng, QPointF c, double R, double Ri, const Glaze &g) {
    // Cast shadow, soft, down and to the right.
    QRadialGradient sh(c + QPointF(24, 32), R * 1.16);
    // With R = 425 the shadow's radius is 493 and its centre is 40 away from the bowl's. At the
    // lower right the lip ends 385 from that centre, at 0.78, where the shadow is still at full
    // strength; at the upper left it ends at 0.94, where little is left.
    sh.setColorAt(0.78, QColor(15, 8, 0, 120));
    sh.setColorAt(0.88, QColor(15, 8, 0, 70));
    sh.setColorAt(1, QColor(15, 8, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sh);
    p.drawEllipse(c + QPointF(24, 32), R * 1.16, R * 1.16);

    // The lip, lit from the top left.
    QRadialGradient lip(c + QPointF(-R * 0.35, -R * 0.35), R * 1.6);
    lip.setColorAt(0, shade(g.rim, 1.18));
    lip.setColorAt(0.55, g.rim);
    lip.setColorAt(1, shade(g.rim, 0.7));
    p.setBrush(lip);
    p.drawEllipse(c, R, R);
    if (g.speckled) {
        for (int i = 0; i < 260; ++i) {
            const double a = rng.range(0, 360), r = rng.range(Ri, R * 0.995);
            p.setBrush(QColor(60, 40, 20, int(rng.range(40, 120))));
            p.drawEllipse(c + polar(a, r), 1.3, 1.3);
        }
    }
    // An alpha of 0 stands for no painted line. Otherwise the line runs 4 units outside the middle
    // of the lip.
    if (g.accent.alpha() > 0) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(g.accent, 3.5));
        p.drawEllipse(c, (R + Ri) / 2 + 4, (R + Ri) / 2 + 4);
    }
    // Shiny band along the lit side of the lip.
    QLinearGradient hl(c + QPointF(-R, -R), c);
    hl.setColorAt(0, QColor(255, 255, 255, 150));
    hl.setColorAt(0.7, QColor(255, 255, 255, 0));
    p.setPen(QPen(QBrush(hl), (R - Ri) * 0.3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from the right, so this
    // runs from 95 to 175 degrees: the upper left quarter, where the light comes from.
    p.drawArc(QRectF(c.x() - R * 0.94, c.y() - R * 0.94, R * 1.88, R * 1.88), 95 * 16, 80 * 16);
    p.setPen(QPen(QColor(0, 0, 0, 60), 2));
    p.drawEllipse(c, R, R);

    // The inner wall, in shadow at the top left where the lip hides the light.
    QLinearGradient wall(c + QPointF(-Ri, -Ri), c + QPointF(Ri, Ri));
    wall.setColorAt(0, shade(g.inside, 0.62));
    wall.setColorAt(0.5, shade(g.inside, 0.9));
    wall.setColorAt(1, shade(g.inside, 1.06));
    p.setPen(QPen(QColor(0, 0, 0, 70), 2));
    p.setBrush(wall);
    // Fills the whole opening, but the broth then covers it out to 0.85 R. Only the ring from
    // there to 0.9 R remains, about 21 units wide for the largest bowl.
    p.drawEllipse(c, Ri, Ri);
}

// The gradient's centre is shifted to the upper left, so the edge colour is reached in full at the
// lower right rim, while the rim opposite stays closer to the centre colour.
void broth(QPainter &p, QPointF c, double Rb, const Broth &b) {
    QRadialGradient g(c + QPointF(-Rb * 0.12, -Rb * 0.12), Rb * 1.08);
    g.setColorAt(0, shade(b.centre, 1.06));
    g.setColorAt(0.6, b.centre);
    g.setColorAt(1, b.edge);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, Rb, Rb);
}

// The lip's shadow on the liquid, and the bright meniscus opposite.
void brothRim(QPainter &p, QPointF c, double Rb) {
    QPainterPath disc;
    disc.addEllipse(c, Rb, Rb);
    // Each pass darkens the crescent left when a shifted copy of the disc is cut out of it. The
    // shifts grow from (10, 13) to (26, 33), so the crescents overlap and the shadow is deepest
    // right at the upper left rim.
    for (int i = 0; i < 3; ++i) {
        QPainterPath lit;
        lit.addEllipse(c + QPointF(10 + i * 8, 13 + i * 10), Rb, Rb);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 8, 0, 34));
        p.drawPath(disc.subtracted(lit));
    }
    QLinearGradient m(c + QPointF(-Rb, -Rb), c + QPointF(Rb, Rb));
    m.setColorAt(0.5, QColor(255, 255, 255, 0));
    m.setColorAt(1, QColor(255, 255, 255, 110));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(m), 3));
    // The radius is 2 smaller so that the 3 wide stroke ends half a unit inside the broth and is
    // not cut by the clip.
    p.drawEllipse(c, Rb - 2, Rb - 2);
}

// How one kind of noodle is drawn, in canvas units. The amplitude is the swing to each side of the
// strand's line, and the wavelength is measured along it.
struct NoodleLook {
    double width;
    double amplitude;
    double wavelength;
    QColor body;
    QColor edge;
    // Applies to the strands of the lifted pile. Those under the surface are drawn at 255 and
    // faded as a whole layer instead.
    int alpha;
};

// The figures before scaling; painters go through noodleLook, which shrinks them. Ramen leaves the
// switch and takes the last line, as would a kind without a case.
NoodleLook drawnNoodleLook(Noodle n) {
    switch (n) {
    case Noodle::Thin:
        return {6.5, 1.2, 90, QColor("#f3dc98"), QColor("#c6a35a"), 255};
    case Noodle::ThickWavy:
        return {13, 8, 46, QColor("#f2d070"), QColor("#bf8e36"), 255};
    case Noodle::Udon:
        return {24, 2.5, 170, QColor("#faf6ea"), QColor("#d2c6ac"), 255};
    case Noodle::Soba:
        return {8.5, 1, 130, QColor("#a48c72"), QColor("#66503c"), 255};
    case Noodle::Vermicelli:
        return {4.2, 2.5, 55, QColor("#f8f6f0"), QColor("#cfc8ba"), 240};
    case Noodle::FlatRice:
        return {17, 3, 130, QColor("#f6f3ec"), QColor("#d4cdbf"), 225};
    case Noodle::Glass:
        return {7, 4.5, 70, QColor("#b8ae9e"), QColor("#6e6658"), 205};
    case Noodle::Wide:
        return {21, 4, 110, QColor("#f2e4c0"), QColor("#c0aa7a"), 255};
    case Noodle::Egg:
        return {6.5, 5, 30, QColor("#f6d476"), QColor("#c4963a"), 255};
    case Noodle::Ramen:
        break;
    }
    return {9.5, 6.5, 38, QColor("#f4d98a"), QColor("#c69c48"), 255};
}

// Strands a little under two thirds of their old width, so that a pile reads as many fine
// noodles rather than a few ropes; the waves shrink with them.
NoodleLook noodleLook(Noodle n) {
    // For ramen the width goes from 9.5 to 5.9, the amplitude from 6.5 to 4.9 and the wavelength
    // from 38 to 30.4. Width shrinks the most, so thinner strands keep a clearly visible wave.
    NoodleLook look = drawnNoodleLook(n);
    look.width *= 0.62;
    look.amplitude *= 0.75;
    look.wavelength *= 0.8;
    return look;
}

// Draws one noodle from a start point in a direction: a wavy centre line is computed once and then
// stroked three times, as a wider dark edge, the body, and a thin highlight moved to one side.
void strand(QPainter &p, Rng &rng, const NoodleLook &look, QPointF from, double deg, double length,
            int alpha, bool tucked = false) {
    const QPointF dir = polar(deg, 1), perp = polar(deg + 90, 1);
    const double phase = rng.range(0, 360);
    const double wl = look.wavelength * rng.range(0.85, 1.15);
    const double amp = look.amplitude * rng.range(0.8, 1.2);
    // Multiplied by t * (length - t) below, this bows the strand. The term is zero at both ends
    // and greatest in the middle: 0.0006 over a length of 400 gives 24 units there.
    const double bend = rng.range(-0.0006, 0.0006);
    QPainterPath path;
    for (double t = 0; t <= length; t += 4) {
        const QPointF q =
            from + dir * t +
            perp * (amp * std::sin(rad(phase + t * 360 / wl)) + bend * t * (length - t));
        t == 0 ? path.moveTo(q) : path.lineTo(q);
    }
    // Only the body colour varies from strand to strand; the edge keeps the look's own colour.
    const QColor body = vary(look.body, rng, 0.05);
    const auto brushFor = [&](const QColor &col, int a) -> QBrush {
        if (!tucked)
            return withAlpha(col, a);
        // Both ends turn down into the pile, into shade.
        QLinearGradient g(from, from + dir * length);
        // The gradient runs along the strand itself. Over the first and last 14 percent the strand
        // darkens and drops to a third of its alpha, 85 for 255, so it seems to sink in rather
        // than stop at a round cap.
        g.setColorAt(0, withAlpha(shade(col, 0.55), a / 3));
        g.setColorAt(0.14, withAlpha(col, a));
        g.setColorAt(0.86, withAlpha(col, a));
        g.setColorAt(1, withAlpha(shade(col, 0.55), a / 3));
        return g;
    };
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(brushFor(look.edge, alpha), look.width + 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
    p.setPen(QPen(brushFor(body, alpha), look.width, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
    p.setPen(QPen(brushFor(shade(body, 1.5), alpha / 2), look.width * 0.28, Qt::SolidLine,
                  Qt::RoundCap));
    p.drawPath(path.translated(perp * (-look.width * 0.2)));
}

// Strands seen through the broth, under its surface.
void noodlesBelow(QPainter &p, Rng &rng, QPointF c, double Rb, double noodleDeg,
                  const BowlScene &scene) {
    // Lays long strands across the whole bowl in one blurred layer, then a veil of broth colour
    // over them. Their angles stay within 40 degrees of the line across the noodle direction.
    const NoodleLook look = noodleLook(scene.noodle);
    const Broth &b = scene.broth;
    QPainterPath disc;
    disc.addEllipse(c, Rb, Rb);
    const QRectF bowlArea(c.x() - Rb, c.y() - Rb, 2 * Rb, 2 * Rb);

    // Strands under the surface, soft and faint through a clear broth.
    if (b.opacity < 0.8) {
        // The factor falls to 0 as the broth's opacity nears 0.8, so there is no jump at the limit
        // where the strands are left out. An opacity of 0.3 gives 0.45.
        const double opacity = (0.8 - b.opacity) * 0.9;
        layers::blurred(
            p, bowlArea,
            [&](QPainter &lp) {
                lp.setClipPath(disc);
                for (int i = 0; i < 34; ++i) {
                    const double deg = noodleDeg + 90 + rng.range(-40, 40);
                    // The start is chosen backwards from the strand's middle: a point near the
                    // bowl's centre, moved sideways, then 1.2 Rb back. With a length of 2.4 Rb the
                    // strand crosses the disc, and the clip trims what overshoots.
                    const QPointF from = c + polar(noodleDeg, Rb * 0.2) +
                                         polar(deg + 90, rng.range(-Rb * 0.9, Rb * 0.9)) -
                                         polar(deg, Rb * 1.2);
                    strand(lp, rng, look, from, deg, Rb * 2.4, 255);
                }
                lp.setClipping(false);
            },
            5, opacity);
        // The broth over them.
        QRadialGradient veil(c, Rb);
        // The veil is denser at the edge than in the middle, so the sunken strands fade out
        // towards the rim.
        veil.setColorAt(0, withAlpha(b.centre, 90));
        veil.setColorAt(1, withAlpha(b.edge, 160));
        p.setPen(Qt::NoPen);
        p.setBrush(veil);
        p.drawEllipse(c, Rb, Rb);
    }
}

// The pile lifted above the surface: folded clumps, each its own direction, one layer with
// one shadow, fading into the broth at its edge.
void noodlePile(QPainter &p, Rng &rng, QPointF c, double Rb, double noodleDeg,
                const BowlScene &scene) {
    // Builds the lifted noodles as seven overlapping clumps in a layer of their own, then softens
    // the layer's outline and tints it with broth. The pile lies off centre, towards noodleDeg,
    // which paintBowl sets opposite the front toppings.
    const NoodleLook look = noodleLook(scene.noodle);
    const Broth &b = scene.broth;
    QPainterPath disc;
    disc.addEllipse(c, Rb, Rb);
    const QRectF bowlArea(c.x() - Rb, c.y() - Rb, 2 * Rb, 2 * Rb);
    const QPointF m = c + polar(noodleDeg, Rb * 0.24);
    const double pileRx = Rb * 0.78, pileRy = Rb * 0.6;
    QTransform pileT;
    pileT.translate(m.x(), m.y());
    // The pile's long axis, 0.78 Rb, lies across the noodle direction, and its shorter one, 0.6
    // Rb, along it.
    pileT.rotate(noodleDeg + 90);
    QTransform fadeT;
    fadeT.scale(pileRx, pileRy);
    // In Qt the left factor is applied first: the unit circle is scaled to the pile's size, then
    // turned and moved into place. Gradients defined on the unit circle can then be fitted to the
    // pile with this one transform.
    fadeT *= pileT;
    const QRectF pileArea = fadeT.mapRect(QRectF(-1, -1, 2, 2)).intersected(bowlArea);
    layers::withShadow(
        p, pileArea,
        [&](QPainter &lp) {
            const int clumps = 7;
            // A later clump is drawn over the earlier ones, which gives the pile its folds.
            for (int k = 0; k < clumps; ++k) {
                const QPointF cc = pileT.map(
                    QPointF(rng.range(-0.55, 0.55) * pileRx, rng.range(-0.45, 0.45) * pileRy));
                const double rx = Rb * rng.range(0.3, 0.42), ry = Rb * rng.range(0.2, 0.3);
                QTransform t;
                t.translate(cc.x(), cc.y());
                t.rotate(noodleDeg + rng.range(-50, 50));
                const QPainterPath clump = t.map(blob(rng, rx, ry, 0.18, 10));
                // Contact shadow of this fold on those below it.
                QRadialGradient contact(QPointF(0, 0), 1.0);
                contact.setColorAt(0.6, QColor(40, 20, 0, 80));
                contact.setColorAt(1, QColor(40, 20, 0, 0));
                QBrush contactBrush(contact);
                QTransform ct;
                ct.scale(rx * 1.1, ry * 1.2);
                ct *= t;
                ct.translate(3, 5);
                contactBrush.setTransform(ct);
                lp.setPen(Qt::NoPen);
                lp.setBrush(contactBrush);
                lp.drawRect(clump.boundingRect().adjusted(-20, -20, 20, 20));
                lp.save();
                lp.setClipPath(disc);
                // Strands run along the fold and end where they turn down into the pile.
                const double dirDeg = noodleDeg + rng.range(-50, 50);
                QTransform along;
                along.translate(cc.x(), cc.y());
                along.rotate(dirDeg);
                // Strands are counted at 0.55 of their width apiece, so they overlap heavily and
                // leave few holes. With ry = 90 and ramen at 5.9 wide, that makes 55.
                const int count = int(2 * ry / (look.width * 0.55));
                for (int i = 0; i < count; ++i) {
                    const double y = rng.range(-1.0, 1.0);
                    // Half the length of the ellipse's chord at this height: at y = 0.6 it is 0.8
                    // of rx before the random factor. The max keeps rounding near y = 1 from
                    // passing a negative number to the root.
                    const double half =
                        rx * std::sqrt(std::max(0.0, 1 - y * y)) * rng.range(0.85, 1.05);
                    // Near the top and bottom of the clump the chord gets so short that a strand
                    // would look like a blob, so it is left out.
                    if (half < look.width * 2)
                        continue;
                    const QPointF from = along.map(QPointF(-half, y * ry));
                    strand(lp, rng, look, from, dirDeg + rng.range(-4, 4), half * 2, look.alpha,
                           true);
                }
                lp.restore();
            }
            QRadialGradient fade(QPointF(0, 0), 1.0);
            fade.setColorAt(0, QColor(0, 0, 0, 255));
            fade.setColorAt(0.7, QColor(0, 0, 0, 255));
            fade.setColorAt(1, QColor(0, 0, 0, 0));
            QBrush fadeBrush(fade);
            fadeBrush.setTransform(fadeT);
            // DestinationIn multiplies what is already in the layer by the brush's alpha:
            // untouched out to 0.7 of the pile, gone at its edge. It works because the noodles
            // have a layer to themselves; on the main painter it would erase the bowl as well.
            lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            lp.fillRect(bowlArea, fadeBrush);
            // SourceAtop colours only where noodles are left and keeps their alpha, so it has to
            // follow the fade. The more opaque the broth, the stronger the tint at the edge: an
            // alpha of 145 at opacity 0.5, 200 at 1.
            lp.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            QRadialGradient tint(QPointF(0, 0), 1.0);
            tint.setColorAt(0.55, withAlpha(b.centre, 0));
            tint.setColorAt(1, withAlpha(b.centre, int(90 + 110 * b.opacity)));
            QBrush tintBrush(tint);
            tintBrush.setTransform(fadeT);
            lp.fillRect(bowlArea, tintBrush);
        },
        QPointF(3, 5), 12, 80);
}

void fatDrops(QPainter &p, Rng &rng, QPointF c, double Rb, const Broth &b, int count) {
    for (int i = 0; i < count; ++i) {
        // The power makes small drops far more common: a draw of 0.5 gives a radius of 3.3, though
        // the largest is 12.5. Subtracting r in the next line keeps whole drops inside the broth.
        const double r = 1.5 + 11 * std::pow(rng.unit(), 2.6);
        const QPointF q = c + polar(rng.range(0, 360), (Rb - r - 4) * std::sqrt(rng.unit()));
        p.setPen(QPen(withAlpha(shade(b.fat, 0.7), 80), 1));
        p.setBrush(withAlpha(b.fat, 95));
        p.drawEllipse(q, r, r * 0.92);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 140));
        p.drawEllipse(q + QPointF(-r * 0.35, -r * 0.35), r * 0.24, r * 0.18);
    }
}

// A pool of oil floating on the broth: translucent, darker at the rim, with a highlight.
void oilPool(QPainter &p, Rng &rng, QPointF q, double rx, double ry, const QColor &oil, int alpha) {
    // The outline is irregular, and the middle gets three quarters of the alpha so that the broth
    // shows through. It leaves the painter without a pen, which callers drawing plain dots
    // afterwards rely on.
    const QPainterPath d = blob(rng, rx, ry, 0.22, 9).translated(q);
    p.setPen(QPen(withAlpha(shade(oil, 0.6), std::min(255, alpha + 30)), 1.3));
    QRadialGradient g(q, std::max(rx, ry));
    g.setColorAt(0, withAlpha(shade(oil, 1.12), alpha * 3 / 4));
    g.setColorAt(1, withAlpha(oil, alpha));
    p.setBrush(g);
    p.drawPath(d);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 235, 210, 120));
    p.drawEllipse(q + QPointF(-rx * 0.35, -ry * 0.35), rx * 0.22, ry * 0.14);
}

// Paints one surface effect across the broth. Parts of it may reach past the rim, such as the
// slicks at 0.95 Rb that are up to 50 long to each side, and the clip set by paintBowl cuts them
// off.
void oilSurface(QPainter &p, Rng &rng, QPointF c, double Rb, Surface s) {
    // A random point at least the given margin from the rim; callers pass the item's radius plus 4
    // to keep it clear of the edge.
    const auto anywhere = [&](double margin) {
        return c + polar(rng.range(0, 360), (Rb - margin) * std::sqrt(rng.unit()));
    };
    switch (s) {
    case Surface::ChiliOil: {
        const QColor oil(224, 66, 18);
        // Oil gathers at the rim in a ring of slicks.
        for (int i = 0; i < 14; ++i) {
            const double a = rng.range(0, 360);
            oilPool(p, rng, c + polar(a, Rb * rng.range(0.86, 0.95)), rng.range(20, 50),
                    rng.range(10, 18), oil, 150);
        }
        for (int i = 0; i < 70; ++i) {
            const double r = 2 + 16 * std::pow(rng.unit(), 2.4);
            const QPointF q = anywhere(r + 4);
            oilPool(p, rng, q, r, r * rng.range(0.7, 1.0), oil, 165);
            // Only the larger drops carry chili flecks, about one for every two units of radius,
            // so 6 for r = 12. They stay within 0.6 r, less than the drop's smallest half height
            // of 0.7 r.
            if (r > 8)
                for (int k = 0; k < int(r / 2); ++k) {
                    p.setBrush(QColor(120, 16, 4, 190));
                    p.drawEllipse(q + polar(rng.range(0, 360), r * 0.6 * rng.unit()), 1.4, 1.1);
                }
        }
        break;
    }
    case Surface::CurryOil:
        for (int i = 0; i < 10; ++i)
            oilPool(p, rng, c + polar(rng.range(0, 360), Rb * rng.range(0.86, 0.95)),
                    rng.range(20, 46), rng.range(10, 16), QColor(214, 84, 20), 140);
        for (int i = 0; i < 55; ++i) {
            const double r = 2 + 12 * std::pow(rng.unit(), 2.4);
            oilPool(p, rng, anywhere(r + 4), r, r * rng.range(0.7, 1.0), QColor(214, 84, 20), 150);
        }
        break;
    case Surface::BlackOil:
        // Mayu spreads in dark, thin patches with brown, translucent edges.
        for (int i = 0; i < 7; ++i) {
            const QPointF q = anywhere(Rb * 0.25);
            const double rx = rng.range(40, 95), ry = rx * rng.range(0.35, 0.7);
            p.save();
            // Moving and turning the painter lets the patch and its gradient both be described
            // around the origin, so they stay aligned at any angle.
            p.translate(q);
            p.rotate(rng.range(0, 180));
            const QPainterPath patch = blob(rng, rx, ry, 0.3, 11);
            QRadialGradient g(QPointF(0, 0), rx);
            g.setColorAt(0, QColor(22, 16, 12, 225));
            g.setColorAt(0.75, QColor(40, 28, 18, 190));
            g.setColorAt(1, QColor(90, 60, 30, 110));
            p.setPen(QPen(QColor(60, 40, 24, 120), 1.2));
            p.setBrush(g);
            p.drawPath(patch);
            p.restore();
        }
        for (int i = 0; i < 45; ++i) {
            const double r = rng.range(1.5, 6);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(26, 18, 14, 210));
            p.drawEllipse(anywhere(r + 4), r, r * 0.9);
        }
        break;
    case Surface::HerbSwirl:
    case Surface::CreamSwirl: {
        // A drizzle: a loose loop of uneven width, thinning out, with a few drops beside it.
        const bool herb = s == Surface::HerbSwirl;
        const QColor col = herb ? QColor(58, 136, 44) : QColor(252, 246, 236);
        const QPointF sc = c + polar(rng.range(0, 360), Rb * 0.3);
        const double phase = rng.range(0, 360), size = Rb * rng.range(0.28, 0.4);
        QPointF prev;
        for (int k = 0; k <= 90; ++k) {
            const double t = k / 90.0;
            // Two motions are added: a spiral of 520 degrees growing from 0.35 to 1 of the size,
            // and a small circle turning 2.5 times as fast that makes the line wobble like a
            // poured drizzle.
            const QPointF q = sc + polar(phase + t * 520, size * (0.35 + 0.65 * t)) +
                              polar(phase + t * 1300, size * 0.12);
            if (k > 0) {
                // Drawn as 90 separate lines because one pen cannot change width along a path. For
                // herbs the width starts at 12.8 and ends near 2, swelling and thinning on the
                // way; round caps close the joints.
                const double w =
                    (herb ? 16 : 12) * (1.0 - 0.7 * t) * (0.8 + 0.4 * std::sin(t * 17));
                p.setPen(QPen(withAlpha(col, herb ? 225 : 205), w, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(prev, q);
            }
            prev = q;
        }
        for (int i = 0; i < 12; ++i) {
            const double r = rng.range(2, 6);
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(col, 215));
            p.drawEllipse(sc + polar(rng.range(0, 360), size * rng.range(0.6, 1.3)), r, r * 0.9);
        }
        if (herb)
            for (int i = 0; i < 70; ++i) {
                p.setBrush(QColor(28, 84, 20, 210));
                p.drawEllipse(sc + polar(rng.range(0, 360), size * 1.1 * std::sqrt(rng.unit())),
                              1.6, 1.3);
            }
        break;
    }
    case Surface::EggRibbons:
        // Silky egg: soft, lacy clouds with thin trailing ribbons.
        for (int i = 0; i < 22; ++i) {
            const QPointF q = anywhere(Rb * 0.12);
            p.save();
            p.translate(q);
            p.rotate(rng.range(0, 360));
            const double rx = rng.range(26, 60), ry = rx * rng.range(0.3, 0.55);
            const QPainterPath cloud = blob(rng, rx, ry, 0.45, 12);
            QRadialGradient g(QPointF(0, 0), rx);
            g.setColorAt(0, QColor(252, 228, 120, 240));
            g.setColorAt(0.7, QColor(248, 214, 96, 215));
            g.setColorAt(1, QColor(240, 200, 80, 120));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawPath(cloud);
            QPainterPath tail;
            // The ribbon starts inside the cloud, at 0.6 of its half length, so that it seems to
            // grow out of it, and ends well outside at 1.8.
            tail.moveTo(rx * 0.6, 0);
            tail.cubicTo(rx * 1.1, ry * rng.range(-1.5, 1.5), rx * 1.4, ry * rng.range(-1.5, 1.5),
                         rx * 1.8, ry * rng.range(-1, 1));
            p.setBrush(Qt::NoBrush);
            p.setPen(
                QPen(QColor(250, 220, 110, 200), rng.range(3, 6), Qt::SolidLine, Qt::RoundCap));
            p.drawPath(tail);
            gloss(p, QPointF(-rx * 0.2, -ry * 0.2), rx * 0.3, ry * 0.2, 90);
            p.restore();
        }
        break;
    }
}

// A slick, glossy surface (a braise, brown butter): soft bright reflections of the window
// on the liquid, and beads of fat catching the light.
void glints(QPainter &p, Rng &rng, QPointF c, double Rb, const Broth &b) {
    for (int i = 0; i < 7; ++i) {
        // Angles from 160 to 290 run from the left side round past the top, so the reflections
        // gather on the side the light comes from.
        const QPointF q = c + polar(rng.range(160, 290), Rb * rng.range(0.4, 0.85));
        const double rx = Rb * rng.range(0.1, 0.22), ry = rx * rng.range(0.18, 0.3);
        p.save();
        p.translate(q);
        p.rotate(rng.range(-60, -20));
        QRadialGradient g(QPointF(), rx);
        g.setColorAt(0, QColor(255, 248, 232, 150));
        g.setColorAt(0.5, QColor(255, 248, 232, 70));
        g.setColorAt(1, QColor(255, 248, 232, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QPointF(), rx, ry);
        p.restore();
    }
    for (int i = 0; i < 70; ++i) {
        const double r = 2 + 7 * std::pow(rng.unit(), 2.0);
        const QPointF q = c + polar(rng.range(0, 360), (Rb - r - 6) * std::sqrt(rng.unit()));
        p.setPen(QPen(withAlpha(shade(b.fat, 0.6), 150), 1));
        p.setBrush(withAlpha(b.fat, 190));
        p.drawEllipse(q, r, r * 0.9);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 252, 240, 230));
        p.drawEllipse(q + QPointF(-r * 0.35, -r * 0.35), r * 0.32, r * 0.24);
    }
}

// A window's reflection on the liquid, soft, at the top left.
void sheen(QPainter &p, QPointF c, double Rb, double opacity) {
    QRadialGradient g(c + QPointF(-Rb * 0.42, -Rb * 0.46), Rb * 0.42);
    // A clear broth reflects more strongly: an alpha of 70 at opacity 0, falling to 40 when fully
    // opaque.
    g.setColorAt(0, QColor(255, 255, 255, int(70 - 30 * opacity)));
    g.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c + QPointF(-Rb * 0.42, -Rb * 0.46), Rb * 0.42, Rb * 0.3);
}

// Thin strips of nori in a loose tangle laid over the middle of the bowl.
void noriStrips(QPainter &p, Rng &rng, QPointF at) {
    layers::withShadow(
        p, QRectF(at.x() - 200, at.y() - 200, 400, 400),
        [&](QPainter &lp) {
            for (int i = 0; i < 12; ++i) {
                lp.save();
                lp.translate(at + QPointF(rng.jitter() * 70, rng.jitter() * 60));
                lp.rotate(rng.range(0, 180));
                const double l = rng.range(90, 150), w = rng.range(7, 10);
                QPainterPath strip;
                strip.moveTo(-l / 2, -w / 2);
                // The two long edges bend by separate random amounts, so a strip varies in width
                // and looks slightly twisted.
                strip.quadTo(0, -w / 2 + rng.jitter() * 14, l / 2, -w / 2);
                strip.lineTo(l / 2, w / 2);
                strip.quadTo(0, w / 2 + rng.jitter() * 14, -l / 2, w / 2);
                strip.closeSubpath();
                lp.setPen(QPen(QColor("#0e140e"), 1));
                lp.setBrush(QColor(rng.chance(0.5) ? "#1c261c" : "#2a3824"));
                lp.drawPath(strip);
                lp.restore();
            }
        },
        QPointF(4, 6), 6, 110);
}

void nori(QPainter &p, Rng &rng, QPointF c, double Rb, double deg) {
    for (int i = 0; i < 2; ++i) {
        // The two sheets fan out 9 degrees to either side of the given direction, with a little
        // scatter.
        const double a = deg + (i - 0.5) * 18 + rng.range(-3, 3);
        const QPointF at = c + polar(a, Rb * 0.8);
        layers::withShadow(
            p, QRectF(at.x() - 160, at.y() - 160, 320, 320),
            [&](QPainter &lp) {
                lp.translate(at);
                // After this turn, local y points away from the bowl's centre. The sheet runs from
                // -80, the end in the broth, to 135; in the largest bowl that end is about 424
                // from the centre, right at the lip.
                lp.rotate(a - 90 + rng.range(-6, 6));
                QPainterPath sheet;
                sheet.addRect(QRectF(-75, -80, 150, 215));
                QLinearGradient g(0, -80, 0, 135);
                g.setColorAt(0, QColor("#18201a"));
                g.setColorAt(0.45, QColor("#243020"));
                g.setColorAt(1, QColor("#34432a"));
                lp.setPen(QPen(QColor("#0e140e"), 1.5));
                lp.setBrush(g);
                lp.drawPath(sheet);
                lp.setPen(QPen(QColor(100, 124, 80, 55), 1));
                for (int k = 0; k < 22; ++k) {
                    const double y = rng.range(-76, 130);
                    lp.drawLine(QPointF(-72, y), QPointF(72, y + rng.range(-6, 6)));
                }
                // The end that dips in the broth is wet and dark.
                QLinearGradient wet(0, -80, 0, -20);
                wet.setColorAt(0, QColor(0, 0, 0, 90));
                wet.setColorAt(1, QColor(0, 0, 0, 0));
                lp.setPen(Qt::NoPen);
                lp.setBrush(wet);
                lp.drawRect(QRectF(-75, -80, 150, 60));
                gloss(lp, QPointF(-20, 30), 46, 12, 30);
            },
            QPointF(8, 12), 14, 130);
    }
}

// Toppings sit on a ring: the first (the protein) in front, the rest alternating to either
// side of it; what does not fit goes near the far rim, over the noodles.
struct Slot {
    // Centre of the topping in canvas units.
    QPointF at;
    // Direction from the bowl's centre for ring toppings; paintBowl turns the topping so that its
    // local y points this way. Those on the pile get an angle near the noodle direction instead.
    double deg;
    double size;
};

// Toppings laid on the noodle pile itself rather than round the ring.
bool crowns(Topping t) {
    // paintBowl uses this to split the toppings. The ones named here take no place on the ring, so
    // they do not count when its slots are spaced.
    switch (t) {
    case Topping::CrispyNest:
    case Topping::CheeseToast:
    case Topping::ButterPat:
    case Topping::Burrata:
    case Topping::RawEgg:
    case Topping::Yolk:
    case Topping::ScallionRelish:
        return true;
    default:
        return false;
    }
}

QList<Slot> toppingSlots(Rng &rng, QPointF c, double Rb, double frontDeg, int count, int layout) {
    // Returns one slot per topping, in the same order, so that index i fits topping i; an empty
    // ring gives an empty list. Layouts 1 and 2 need at least two toppings, and a single one falls
    // through to the plain ring.
    QList<Slot> out;
    if (layout == 1 && count > 1) {
        // Shingled along one arc of the front, the protein in the middle of it.
        // Two toppings stand further apart, so that the protein does not hide the other.
        const double span = count == 2 ? 92.0 : std::min(200.0, 58.0 * (count - 1));
        for (int i = 0; i < count; ++i) {
            const int k = (i + 1) / 2;
            const double side = (i % 2) ? 1 : -1;
            // k runs 0, 1, 1, 2, 2 while the side alternates, so toppings spread outwards from the
            // front. Four of them land at 0, +58, -58 and +116 degrees before the scatter. The
            // division is why a count of 1 must not get here.
            const double deg = frontDeg + side * k * span / (count - 1) + rng.range(-4, 4);
            const double size = Rb * (i == 0 ? 0.64 : 0.46) * (count <= 2 ? 1.2 : 1.0);
            out << Slot{c + polar(deg, Rb * (i == 0 ? 0.5 : 0.58)), deg, size};
        }
        return out;
    }
    if (layout == 2 && count > 1) {
        // Each topping in its own sector all round the bowl, the noodles left bare in the
        // middle.
        for (int i = 0; i < count; ++i) {
            const double deg = frontDeg + i * 360.0 / count + rng.range(-5, 5);
            const double size = Rb * (i == 0 ? 0.6 : 0.44) * (count <= 3 ? 1.15 : 1.0);
            out << Slot{c + polar(deg, Rb * 0.6), deg, size};
        }
        return out;
    }
    // At most five fit round the front, at 0, +62, -62, +124 and -124 degrees. With three or fewer
    // the step widens to 70.
    const int ring = std::min(count, 5);
    for (int i = 0; i < count; ++i) {
        const int k = (i + 1) / 2;
        const double side = (i % 2) ? 1 : -1;
        double deg, dist, size;
        if (i == 0) {
            deg = frontDeg;
            dist = Rb * 0.42;
            size = Rb * 0.72;
        } else if (i < ring) {
            deg = frontDeg + side * k * (ring > 3 ? 62 : 70) + rng.range(-6, 6);
            dist = Rb * 0.56;
            size = Rb * 0.52;
        } else {
            const int j = i - ring;
            // The surplus is centred on the far side: a sixth topping sits straight opposite the
            // front, and with seven the last two are 22 degrees to either side of that.
            deg = frontDeg + 180 + (j - (count - ring - 1) / 2.0) * 44 + rng.range(-6, 6);
            dist = Rb * 0.62;
            size = Rb * 0.4;
        }
        // A bowl with few toppings gets bigger portions of them.
        if (count <= 2)
            size *= 1.25;
        out << Slot{c + polar(deg, dist), deg, size};
    }
    return out;
}

} // namespace

namespace {

// How one photo is set up: every id gets its own mix of table, utensil, placement, garnish
// layout and angle. The periods 7, 4, 5 and 3 are pairwise coprime, so no two of the first
// 140 ids share table, utensil and placement all at once.
struct Composition {
    int table;   // the surface kind, see table()
    int utensil; // 0 chopsticks across the bowl, 1 chopsticks beside it, 2 a spoon in the
                 // broth, 3 a spoon beside the bowl
    QPointF centre;
    double radius; // of the bowl's lip
    int layout;    // 0 a ring of toppings, 1 an arc at the front, 2 sectors all round
    // Direction from the bowl's centre to the main topping; the noodles are heaped on the opposite
    // side.
    double frontDeg;
};

Composition compositionFor(qint64 id) {
    // The second modulo brings negative ids into range: -1 becomes 419. 420 is 7 * 4 * 5 * 3, so
    // the four cycles all start afresh together, and ids 420 apart get the same composition.
    const int n = int(((id % 420) + 420) % 420);
    static const struct {
        QPointF centre;
        double radius;
    } placements[] = {
        {{540, 540}, 425}, {{468, 498}, 372}, {{616, 566}, 382},
        {{540, 612}, 398}, {{586, 470}, 360},
    };
    const auto &place = placements[n % 5];
    // Id 10, for example, gives table 3, utensil 2, the first placement, layout 1 and a front at 6
    // * 45 + 20 = 290 degrees. Since 3 and 8 share no factor, eight ids in a row face eight
    // different ways.
    return {n % 7, n % 4, place.centre, place.radius, n % 3, (n * 3 % 8) * 45.0 + 20.0};
}

} // namespace

// Returns an opaque square picture of the scene, side pixels wide. The side must be positive, as
// an image without a size cannot be painted on.
QImage paintBowl(const BowlScene &scene, int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / kSide, side / kSide);

    // The conversion to unsigned makes the arithmetic wrap instead of overflowing, so negative and
    // very large ids give a valid seed too.
    Rng rng(std::uint64_t(scene.id) * 7919u + 17u);
    const Composition look = compositionFor(scene.id);
    table(p, rng, look.table);

    const QPointF c = look.centre + QPointF(rng.range(-10, 10), rng.range(-10, 10));
    // Outer edge of the lip, its inner edge and the edge of the broth. The painters count on Rb <
    // Ri < R; the largest bowl has 425, 382.5 and about 361.
    const double R = look.radius, Ri = R * 0.9, Rb = R * 0.85;
    const double frontDeg = look.frontDeg + rng.range(-8, 8);
    const double noodleDeg = frontDeg + 180;

    // The props go to the corner with the most table showing: away from an off-centre bowl,
    // or the corner the front of a centred bowl faces.
    const QPointF offset = c - QPointF(540, 540);
    // A centred bowl is shifted by at most about 14 units, while the other placements lie more
    // than 50 off the middle even after the shift, so 30 tells them apart.
    const double awayDeg = std::hypot(offset.x(), offset.y()) > 30
                               ? std::atan2(-offset.y(), -offset.x()) * 180.0 / std::numbers::pi
                               : frontDeg;
    // Rounds the direction to the middle of its quarter: 45, 135, 225 or 315 degrees, each
    // pointing at a corner. A bowl at (468, 498) leaves room towards 30 degrees, which becomes 45,
    // the lower right.
    const double cornerDeg = 45 + 90 * std::floor(std::fmod(awayDeg + 360.0, 360.0) / 90.0);
    // Utensils 1 and 3 lie on the table in that same corner, so there is no dish with them; in
    // that case the random draw is skipped as well.
    const bool dish = look.utensil != 1 && look.utensil != 3 && rng.chance(0.45);
    if (dish)
        sideDish(p, rng, QPointF(540, 540) + polar(cornerDeg, 650), scene);

    const Glaze glaze = glazeFor(rng, scene.glaze);
    bowlBody(p, rng, c, R, Ri, glaze);
    broth(p, c, Rb, scene.broth);

    QPainterPath disc;
    disc.addEllipse(c, Rb, Rb);
    p.save();
    // Holds everything in the broth inside its disc until the restore after brothRim. The toppings
    // come after that restore, because they may hang over the lip.
    p.setClipPath(disc);
    noodlesBelow(p, rng, c, Rb, noodleDeg, scene);
    fatDrops(p, rng, c, Rb, scene.broth, scene.broth.opacity > 0.85 ? 45 : 80);
    // Oils float under the lifted noodles; a paste or cream is spooned on over them.
    const auto spooned = [](Surface s) {
        return s == Surface::HerbSwirl || s == Surface::CreamSwirl;
    };
    for (Surface s : scene.surface)
        if (!spooned(s))
            oilSurface(p, rng, c, Rb, s);
    if (scene.broth.glossy)
        glints(p, rng, c, Rb, scene.broth);
    noodlePile(p, rng, c, Rb, noodleDeg, scene);
    for (Surface s : scene.surface)
        if (spooned(s))
            oilSurface(p, rng, c, Rb, s);
    sheen(p, c, Rb, scene.broth.opacity);
    brothRim(p, c, Rb);
    p.restore();

    // Ring toppings round the front, the protein over its neighbours, eggs over those; then
    // what crowns the noodle pile.
    QList<Topping> ring, crown;
    for (Topping t : scene.toppings)
        (crowns(t) ? crown : ring) << t;
    // The slots stay parallel to the ring list; the painting order is kept as separate indices, so
    // changing what covers what does not move a topping.
    const QList<Slot> places = toppingSlots(rng, c, Rb, frontDeg, int(ring.size()), look.layout);
    QList<int> order;
    for (int i = int(ring.size()) - 1; i >= 0; --i)
        order << i;
    // The reversed indices put the first topping on top, and this then moves the egg halves behind
    // the others without disturbing their order. With three toppings and the eggs second, 2, 1, 0
    // becomes 2, 0, 1.
    std::stable_partition(order.begin(), order.end(),
                          [&](int i) { return ring[i] != Topping::EggHalves; });
    QList<std::pair<Topping, Slot>> painting;
    for (int i : order)
        painting << std::pair{ring[i], places[i]};
    const QPointF pile = c + polar(noodleDeg, Rb * 0.22);
    // The index is -1 without corn. Otherwise it is valid for the slots too, as both lists have
    // the same order.
    const qsizetype cornAt = ring.indexOf(Topping::Corn);
    for (int i = 0; i < crown.size(); ++i) {
        const bool big = crown[i] == Topping::CrispyNest || crown[i] == Topping::RawEgg ||
                         crown[i] == Topping::CheeseToast;
        const double size = Rb * (big ? 0.58 : 0.48);
        // Spreads the crowning toppings evenly across the pile around its middle: one sits at the
        // centre, two are 0.19 Rb to either side.
        QPointF at = pile + polar(noodleDeg + 90, (i - (crown.size() - 1) / 2.0) * Rb * 0.38);
        double deg = noodleDeg + rng.range(-30, 30);
        // Butter melts on top of the corn where there is corn.
        if (crown[i] == Topping::ButterPat && cornAt >= 0) {
            // Shifted a tenth of the corn's size towards the bowl's centre. Crowning toppings are
            // appended after the ring, so the butter is painted over the corn.
            at = places[cornAt].at + polar(places[cornAt].deg + 180, places[cornAt].size * 0.1);
            deg = places[cornAt].deg;
        }
        painting << std::pair{crown[i], Slot{at, deg, size}};
    }
    for (const auto &[topping, s] : painting) {
        // Only one number is taken from the shared generator for each topping, so a change in how
        // one is drawn leaves the rest of the picture alone.
        Rng local(rng.next());
        const QRectF area(s.at.x() - s.size * 1.6, s.at.y() - s.size * 1.6, s.size * 3.2,
                          s.size * 3.2);
        layers::withShadow(
            p, area,
            [&](QPainter &lp) {
                lp.translate(s.at);
                lp.rotate(s.deg - 90);
                drawTopping(lp, local, topping, s.size, scene);
            },
            QPointF(5, 8), 12, 120);
    }
    // Strips win when the scene asks for both strips and whole sheets.
    if (scene.noriStrips)
        noriStrips(p, rng, c + polar(noodleDeg + 60, Rb * 0.42));
    else if (scene.nori)
        nori(p, rng, c, Rb, noodleDeg + rng.range(-50, 50));

    const QPointF heap =
        c + polar(noodleDeg, Rb * 0.2) + QPointF(rng.jitter() * 30, rng.jitter() * 30);
    p.save();
    // Garnish is placed relative to the bowl's centre, which is why the heap is passed as heap -
    // c.
    p.translate(c);
    for (Scatter s : scene.scatter) {
        Rng local(rng.next());
        drawScatter(p, local, s, heap - c, Rb * 0.8);
    }
    p.restore();

    // Chopsticks across the bowl or on the table beside it, or a soup spoon.
    if (look.utensil >= 2) {
        const bool inBowl = look.utensil == 2;
        double deg =
            inBowl ? noodleDeg + 90 + rng.range(-25, 25) : cornerDeg + 90 + rng.range(-10, 10);
        if (inBowl) {
            // Rest it on the side of the noodles where it hides the fewest toppings.
            const auto clearance = [&](double d) {
                double nearest = 360;
                for (const Slot &slot : places) {
                    // Folds the difference to at most 180, so that 350 degrees apart counts as 10.
                    // Without ring toppings both sides keep the starting value of 360 and the
                    // spoon stays where it is.
                    const double diff = std::fmod(std::abs(slot.deg - d) + 360.0, 360.0);
                    nearest = std::min(nearest, std::min(diff, 360 - diff));
                }
                return nearest;
            };
            // Turns the spoon round only for a gain of more than 15 degrees. At 110 degrees, with
            // toppings at 100 and 200, the clearance is 10 against 90 on the other side, so it
            // flips.
            if (clearance(deg - 180) > clearance(deg) + 15)
                deg -= 180;
        }
        // In the bowl the spoon's well sits in the broth near the rim, its handle over the lip.
        const QPointF at =
            inBowl ? c + polar(deg, Rb * 0.45) : QPointF(540, 540) + polar(cornerDeg, 500);
        const QColor brothColor = scene.broth.centre;
        layers::withShadow(
            p, QRectF(0, 0, kSide, kSide),
            [&](QPainter &lp) {
                soupSpoon(lp, rng, at, deg,
                          glaze.rim.lightness() > 110 ? glaze.rim : QColor("#f4f0e6"),
                          inBowl ? &brothColor : nullptr);
            },
            inBowl ? QPointF(16, 22) : QPointF(6, 9), inBowl ? 14 : 8, 120);
    } else {
        const bool across = look.utensil == 0;
        const double deg =
            across ? frontDeg + 90 + rng.range(-20, 20) : cornerDeg + 90 + rng.range(-8, 8);
        const QPointF at =
            across ? c + polar(noodleDeg, R * 0.6) : QPointF(540, 540) + polar(cornerDeg, 570);
        layers::withShadow(
            p, QRectF(0, 0, kSide, kSide),
            [&](QPainter &lp) { chopsticks(lp, rng, at, deg, across ? 34 : 44); },
            across ? QPointF(22, 30) : QPointF(6, 9), across ? 16 : 8, across ? 110 : 140);
    }

    // Warm light from the top left and a gentle vignette.
    QRadialGradient light(QPointF(180, 160), 900);
    light.setColorAt(0, QColor(255, 240, 210, 40));
    light.setColorAt(1, QColor(255, 240, 210, 0));
    p.fillRect(QRectF(0, 0, kSide, kSide), light);
    // The corners lie about 764 from the middle and get an alpha of about 85, while the middle of
    // each side gets about 21 and the centre none.
    QRadialGradient vignette(QPointF(540, 540), 780);
    vignette.setColorAt(0.6, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(0, 0, 0, 90));
    p.fillRect(QRectF(0, 0, kSide, kSide), vignette);
    // Painting has to be finished before the image is converted. The base was filled with opaque
    // white, so dropping the alpha channel loses nothing.
    p.end();
    return image.convertToFormat(QImage::Format_RGB32);
}
