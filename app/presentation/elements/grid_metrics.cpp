/*
 * Turns widths and pixel ratios into grid columns, tile sizes and picture decode widths. Input is
 * first normalised by usableWidth() or usableRatio(), so the arithmetic after it starts from
 * finite, non-negative numbers. The class methods hold no state: each forwards to a free function,
 * and the tile and cell queries recompute the layout on every call, so values asked for with the
 * same inner width fit together.
 */
#include "grid_metrics.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace gridmetrics {

namespace {

// Widths that cannot be laid out (NaN, infinities, negatives) count as no width at all.
double usableWidth(double width) noexcept {
    return std::isfinite(width) && width > 0 ? width : 0.0;
}

double usableRatio(double devicePixelRatio) noexcept {
    return std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1.0;
}

// Nearest integer, halves away from zero, without overflowing int.
int roundToInt(double value) noexcept {
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(value > 0))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    return int(std::lround(value));
}

} // namespace

double innerWidth(double outerWidth) noexcept {
    // Checked again after subtracting, since a width of 20 would leave -12; it becomes 0.
    return usableWidth(usableWidth(outerWidth) - kInsetLeft - kInsetRight);
}

GridLayout layoutFor(double innerWidth) noexcept {
    const double w = usableWidth(innerWidth);
    const double wanted = std::ceil(w / kColumnStep);
    // The cap is tested while the value is still a double, because converting one too large for
    // int is undefined. An inner width of 768 gives 2.82, rounded up to 3 columns; width 0 still
    // gives one.
    const int columns = wanted >= kMaxColumns ? kMaxColumns : std::max(1, int(wanted));
    GridLayout layout;
    layout.columns = columns;
    // Gaps lie only between columns: 768 less two gaps of 12, split in three, makes tiles 248
    // wide.
    layout.tileWidth = std::max(0.0, (w - kGap * (columns - 1)) / columns);
    layout.tileHeight = layout.tileWidth / kTileAspect;
    return layout;
}

int cardThumbDecodeWidth(double devicePixelRatio) noexcept {
    return roundToInt(usableRatio(devicePixelRatio) * kCardThumbLogicalWidth);
}

int sauceTileDecodeWidth(double devicePixelRatio) noexcept {
    return roundToInt(usableRatio(devicePixelRatio) * kSauceTileLogicalWidth);
}

int recipeHeaderDecodeWidth(double windowWidth, double devicePixelRatio) noexcept {
    const double w = usableWidth(windowWidth);
    const double shown = w >= kHeaderWideFrom ? w / 2 : w;
    // Clamped in physical pixels, after scaling: a 1200 wide window at ratio 2 shows 600, needs
    // 1200 and is held to 1080.
    return std::clamp(roundToInt(usableRatio(devicePixelRatio) * shown), kHeaderDecodeMin,
                      kHeaderDecodeMax);
}

} // namespace gridmetrics

GridMetrics::GridMetrics(QObject *parent) : QObject(parent) {}

double GridMetrics::innerWidth(double outerWidth) {
    return gridmetrics::innerWidth(outerWidth);
}

int GridMetrics::columns(double innerWidth) {
    return gridmetrics::layoutFor(innerWidth).columns;
}

double GridMetrics::tileWidth(double innerWidth) {
    return gridmetrics::layoutFor(innerWidth).tileWidth;
}

double GridMetrics::tileHeight(double innerWidth) {
    return gridmetrics::layoutFor(innerWidth).tileHeight;
}

double GridMetrics::cellWidth(double innerWidth) {
    // With 248 wide tiles a cell is 260, and three cells fill 780, the inner width of 768 plus one
    // gap.
    return gridmetrics::layoutFor(innerWidth).tileWidth + gridmetrics::kGap;
}

double GridMetrics::cellHeight(double innerWidth) {
    return gridmetrics::layoutFor(innerWidth).tileHeight + gridmetrics::kGap;
}

int GridMetrics::cardThumbDecodeWidth(double devicePixelRatio) {
    return gridmetrics::cardThumbDecodeWidth(devicePixelRatio);
}

int GridMetrics::sauceTileDecodeWidth(double devicePixelRatio) {
    return gridmetrics::sauceTileDecodeWidth(devicePixelRatio);
}

int GridMetrics::recipeHeaderDecodeWidth(double windowWidth, double devicePixelRatio) {
    return gridmetrics::recipeHeaderDecodeWidth(windowWidth, devicePixelRatio);
}
