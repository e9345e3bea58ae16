#pragma once

#include <QObject>
#include <qqmlregistration.h>

// Column maths of the recipe grid and the decode widths of recipe pictures. The free functions
// are the rules; `GridMetrics` hands them to QML.
namespace gridmetrics {

inline constexpr double kInsetLeft = 16;
inline constexpr double kInsetRight = 16;
inline constexpr double kInsetTop = 8;
inline constexpr double kInsetBottom = 24;
// Between columns and between rows.
inline constexpr double kGap = 12;
// The widest tile (260) plus one gap: every further 272 pixels of width open a column.
inline constexpr double kColumnStep = 272;
inline constexpr double kTileAspect = 0.74; // width / height
// A bound far beyond any screen, so that absurd widths cannot overflow the column count.
inline constexpr int kMaxColumns = 1000;

inline constexpr int kCardThumbLogicalWidth = 300;
inline constexpr int kSauceTileLogicalWidth = 96;
inline constexpr int kHeaderDecodeMin = 200;
inline constexpr int kHeaderDecodeMax = 1080;
// From this window width on, the recipe header photo takes half of the window.
inline constexpr double kHeaderWideFrom = 900;

struct GridLayout {
    int columns = 1;
    double tileWidth = 0;
    double tileHeight = 0;

    bool operator==(const GridLayout &) const = default;
};

// The width inside the left and right insets of a grid `outerWidth` wide; never negative.
[[nodiscard]] double innerWidth(double outerWidth) noexcept;

// Columns and tile size for the width W inside the insets. A width that is negative, zero or
// not a number gives one column of width 0.
[[nodiscard]] GridLayout layoutFor(double innerWidth) noexcept;

// Physical pixel widths for decoding pictures; a non-positive or non-finite ratio counts as 1.
[[nodiscard]] int cardThumbDecodeWidth(double devicePixelRatio) noexcept;
[[nodiscard]] int sauceTileDecodeWidth(double devicePixelRatio) noexcept;
// The recipe header photo: half the window on wide windows, all of it on narrow ones, rounded
// and kept within 200..1080.
[[nodiscard]] int recipeHeaderDecodeWidth(double windowWidth, double devicePixelRatio) noexcept;

} // namespace gridmetrics

// QML face of the rules above: `GridMetrics.columns(width)` and friends, where `width` is the
// width inside the insets unless the name says otherwise.
class GridMetrics final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(GridMetrics)

    Q_PROPERTY(double insetLeft READ insetLeft CONSTANT)
    Q_PROPERTY(double insetRight READ insetRight CONSTANT)
    Q_PROPERTY(double insetTop READ insetTop CONSTANT)
    Q_PROPERTY(double insetBottom READ insetBottom CONSTANT)
    Q_PROPERTY(double gap READ gap CONSTANT)

public:
    explicit GridMetrics(QObject *parent = nullptr);

    [[nodiscard]] static double insetLeft() { return gridmetrics::kInsetLeft; }
    [[nodiscard]] static double insetRight() { return gridmetrics::kInsetRight; }
    [[nodiscard]] static double insetTop() { return gridmetrics::kInsetTop; }
    [[nodiscard]] static double insetBottom() { return gridmetrics::kInsetBottom; }
    [[nodiscard]] static double gap() { return gridmetrics::kGap; }

    [[nodiscard]] Q_INVOKABLE static double innerWidth(double outerWidth);
    [[nodiscard]] Q_INVOKABLE static int columns(double innerWidth);
    [[nodiscard]] Q_INVOKABLE static double tileWidth(double innerWidth);
    [[nodiscard]] Q_INVOKABLE static double tileHeight(double innerWidth);
    // A grid view's cell: one tile plus the gap after it. A view laid out over innerWidth + gap
    // with these cells puts the columns 12 apart and flush with both insets.
    [[nodiscard]] Q_INVOKABLE static double cellWidth(double innerWidth);
    [[nodiscard]] Q_INVOKABLE static double cellHeight(double innerWidth);

    [[nodiscard]] Q_INVOKABLE static int cardThumbDecodeWidth(double devicePixelRatio);
    [[nodiscard]] Q_INVOKABLE static int sauceTileDecodeWidth(double devicePixelRatio);
    [[nodiscard]] Q_INVOKABLE static int recipeHeaderDecodeWidth(double windowWidth,
                                                                 double devicePixelRatio);
};
