#pragma once

#include "bowl_scene.h"
#include "rng.h"

#include <QPainter>

// Draws one topping around the painter's origin, filling roughly a circle of the given
// radius. +x runs along the ring of toppings, +y points out towards the rim.
void drawTopping(QPainter &p, Rng &rng, Topping topping, double size, const BowlScene &scene);

// Strews one small garnish over the bowl: centre is the heap's middle, reach the radius
// within which single pieces may land (bowl coordinates, origin at the bowl's centre).
void drawScatter(QPainter &p, Rng &rng, Scatter scatter, QPointF heap, double reach);
