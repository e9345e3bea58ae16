/*
 * Checks the grid arithmetic in gridmetrics against worked numbers, first through the C++
 * functions and then through the QML singleton that exposes them. Each table-driven case takes its
 * rows from the slot of the same name ending in _data, which Qt Test runs beforehand. The rows
 * cluster around the points where a result jumps: a new column, a clamp, a rounding half, and
 * input that is zero, negative or not finite. The cases share no state, so they can run in any
 * order or alone.
 */
#include "presentation/elements/grid_metrics.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

#include <cmath>
#include <limits>

class TestGridMetrics : public QObject {
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void absurdWidthsStaySane_data();
    void absurdWidthsStaySane();
    void innerWidth_data();
    void innerWidth();
    void thumbDecodeWidths_data();
    void thumbDecodeWidths();
    void headerDecodeWidth_data();
    void headerDecodeWidth();
    void reachableFromQml();
};

void TestGridMetrics::layout_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("columns");
    QTest::addColumn<double>("tileWidth");

    // The expected values follow one pattern: a column opens for each started step of 272, and
    // gaps of 12 lie between the tiles. Here 1000 / 272 = 3.68 gives 4 columns, and (1000 - 3 *
    // 12) / 4 = 241.
    QTest::newRow("1000: 4 columns of 241") << 1000.0 << 4 << 241.0;
    QTest::newRow("272: 1 column of 272") << 272.0 << 1 << 272.0;
    QTest::newRow("273: 2 columns of 130.5") << 273.0 << 2 << 130.5;
    // A width that is a whole number of steps opens no further column: 544 / 272 = 2, and (544 -
    // 12) / 2 = 266. One pixel more starts a third.
    QTest::newRow("544: exactly two steps") << 544.0 << 2 << 266.0;
    QTest::newRow("545: a third column opens") << 545.0 << 3 << (545.0 - 24) / 3;
    // The fraction must survive until the columns are counted. Cut to 272 first, this width would
    // give a single column.
    QTest::newRow("fraction above a step") << 272.25 << 2 << 130.125;
    QTest::newRow("narrow") << 100.0 << 1 << 100.0;
    QTest::newRow("one pixel") << 1.0 << 1 << 1.0;
    QTest::newRow("zero") << 0.0 << 1 << 0.0;
    QTest::newRow("negative") << -40.0 << 1 << 0.0;
    QTest::newRow("NaN") << std::nan("") << 1 << 0.0;
    // Infinity is treated like NaN, as no width at all, whereas a huge finite width gets the
    // maximum number of columns in absurdWidthsStaySane.
    QTest::newRow("+infinity") << std::numeric_limits<double>::infinity() << 1 << 0.0;
    QTest::newRow("-infinity") << -std::numeric_limits<double>::infinity() << 1 << 0.0;
}

void TestGridMetrics::layout() {
    QFETCH(double, width);
    QFETCH(int, columns);
    QFETCH(double, tileWidth);

    const gridmetrics::GridLayout layout = gridmetrics::layoutFor(width);
    QCOMPARE(layout.columns, columns);
    QCOMPARE(layout.tileWidth, tileWidth);
    QCOMPARE(layout.tileHeight, tileWidth / 0.74);
    // Tiles are portrait, since dividing by 0.74 makes the height larger. An empty tile has both
    // sides 0, so the strict comparison would fail for it.
    if (tileWidth > 0)
        QVERIFY(layout.tileHeight > layout.tileWidth);
}

void TestGridMetrics::absurdWidthsStaySane_data() {
    QTest::addColumn<double>("width");
    QTest::newRow("1e7") << 1e7;
    // 1e12 / 272 is about 3.7e9, more than an int holds, so the column count has to be capped
    // before it is converted to int.
    QTest::newRow("1e12") << 1e12;
    QTest::newRow("max double") << std::numeric_limits<double>::max();
}

void TestGridMetrics::absurdWidthsStaySane() {
    QFETCH(double, width);
    const gridmetrics::GridLayout layout = gridmetrics::layoutFor(width);
    QCOMPARE(layout.columns, gridmetrics::kMaxColumns);
    QVERIFY(std::isfinite(layout.tileWidth));
    QVERIFY(layout.tileWidth > 0);
    // The largest double divided by 0.74 would overflow to infinity. The height stays finite
    // because the width is shared among the columns first.
    QVERIFY(std::isfinite(layout.tileHeight));
}

void TestGridMetrics::innerWidth_data() {
    QTest::addColumn<double>("outer");
    QTest::addColumn<double>("inner");
    QTest::newRow("insets of 16 either side") << 1032.0 << 1000.0;
    QTest::newRow("exactly the insets") << 32.0 << 0.0;
    QTest::newRow("less than the insets") << 20.0 << 0.0;
    QTest::newRow("NaN") << std::nan("") << 0.0;
}

void TestGridMetrics::innerWidth() {
    QFETCH(double, outer);
    QFETCH(double, inner);
    QCOMPARE(gridmetrics::innerWidth(outer), inner);
}

void TestGridMetrics::thumbDecodeWidths_data() {
    QTest::addColumn<double>("dpr");
    QTest::addColumn<int>("card");
    QTest::addColumn<int>("sauceTile");

    QTest::newRow("1") << 1.0 << 300 << 96;
    QTest::newRow("1.5") << 1.5 << 450 << 144;
    QTest::newRow("2") << 2.0 << 600 << 192;
    QTest::newRow("2.25") << 2.25 << 675 << 216;
    // 300 * 1.125 = 337.5 becomes 338, while 96 * 1.125 is exactly 108.
    QTest::newRow("1.125: halves round up") << 1.125 << 338 << 108;
    QTest::newRow("1.33: nearest") << 1.33 << 399 << 128;
    QTest::newRow("zero ratio counts as 1") << 0.0 << 300 << 96;
    QTest::newRow("NaN ratio counts as 1") << std::nan("") << 300 << 96;
    QTest::newRow("huge ratio saturates")
        << 1e300 << std::numeric_limits<int>::max() << std::numeric_limits<int>::max();
}

void TestGridMetrics::thumbDecodeWidths() {
    QFETCH(double, dpr);
    QFETCH(int, card);
    QFETCH(int, sauceTile);
    QCOMPARE(gridmetrics::cardThumbDecodeWidth(dpr), card);
    QCOMPARE(gridmetrics::sauceTileDecodeWidth(dpr), sauceTile);
}

void TestGridMetrics::headerDecodeWidth_data() {
    QTest::addColumn<double>("windowWidth");
    QTest::addColumn<double>("dpr");
    QTest::addColumn<int>("decodeWidth");

    QTest::newRow("narrow 600 at 1") << 600.0 << 1.0 << 600;
    // From 900 on, the header takes half the window: 1600 / 2 * 2 = 1600, which the upper limit
    // cuts to 1080.
    QTest::newRow("wide 1600 at 2, clamped to 1080") << 1600.0 << 2.0 << 1080;
    QTest::newRow("150 at 1, clamped up to 200") << 150.0 << 1.0 << 200;
    QTest::newRow("899 is narrow") << 899.0 << 1.0 << 899;
    QTest::newRow("900 is wide: half") << 900.0 << 1.0 << 450;
    QTest::newRow("wide 1000 at 1.5") << 1000.0 << 1.5 << 750;
    // 401 * 1.5 = 601.5 gives 602, so rounding comes after the multiplication by the ratio.
    QTest::newRow("half pixel rounds away from zero") << 401.0 << 1.5 << 602;
    QTest::newRow("NaN width") << std::nan("") << 1.0 << 200;
    QTest::newRow("infinite ratio counts as 1")
        << 700.0 << std::numeric_limits<double>::infinity() << 700;
}

void TestGridMetrics::headerDecodeWidth() {
    QFETCH(double, windowWidth);
    QFETCH(double, dpr);
    QFETCH(int, decodeWidth);
    QCOMPARE(gridmetrics::recipeHeaderDecodeWidth(windowWidth, dpr), decodeWidth);
}

// The QML views read the rules through the singleton; a registration or invokable slip would
// only show there.
void TestGridMetrics::reachableFromQml() {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Brothwell
        QtObject {
            property int columns: GridMetrics.columns(273)
            property real tile: GridMetrics.tileWidth(273)
            property real cell: GridMetrics.cellWidth(1000)
            property real inner: GridMetrics.innerWidth(1032)
            property int thumb: GridMetrics.cardThumbDecodeWidth(2.25)
            property real gap: GridMetrics.gap
            property real bottom: GridMetrics.insetBottom
        })",
                      QUrl());
    // A module that can't be imported makes create() return null, and errorString() then tells
    // why. A failing call inside a binding merely logs a warning and leaves the property at its
    // default, which the comparisons below catch. The caller owns the object, and being declared
    // after the engine it is destroyed before it.
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(object->property("columns").toInt(), 2);
    QCOMPARE(object->property("tile").toDouble(), 130.5);
    // A cell is a tile plus one gap: 241 + 12 = 253.
    QCOMPARE(object->property("cell").toDouble(), 253.0);
    QCOMPARE(object->property("inner").toDouble(), 1000.0);
    QCOMPARE(object->property("thumb").toInt(), 675);
    QCOMPARE(object->property("gap").toDouble(), 12.0);
    QCOMPARE(object->property("bottom").toDouble(), 24.0);
}

QTEST_MAIN(TestGridMetrics)
#include "tst_grid_metrics.moc"
