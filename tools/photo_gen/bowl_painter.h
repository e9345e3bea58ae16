#pragma once

#include "bowl_scene.h"

#include <QImage>

// A top-down illustration of one bowl on a table, side x side pixels. The same scene always
// gives the same pixels.
[[nodiscard]] QImage paintBowl(const BowlScene &scene, int side = 1080);

// The application icon: a noodle bowl with chopsticks on a rounded warm-red square.
[[nodiscard]] QImage paintAppIcon(int side = 512);
