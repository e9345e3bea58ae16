// The icon pictures: a font glyph and a drawn icon each come out in the asked colour and
// size, and a name the icons do not know draws nothing.
#include "presentation/elements/icon_glyph.h"

#include <QGuiApplication>
#include <QImage>
#include <QTest>

namespace {

struct Coverage {
    int covered = 0;     // pixels with any alpha
    int offColour = 0;   // covered pixels whose un-premultiplied colour is not the asked one
    QRect bounds;        // of the covered pixels
};

Coverage coverage(const QImage &picture, const QColor &colour) {
    Coverage c;
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (p.alpha() == 0)
                continue;
            ++c.covered;
            c.bounds |= QRect(x, y, 1, 1);
            // Edge pixels carry little alpha and lose colour precision; judge the solid ones.
            if (p.alpha() > 128 && (std::abs(p.red() - colour.red()) > 8 ||
                                    std::abs(p.green() - colour.green()) > 8 ||
                                    std::abs(p.blue() - colour.blue()) > 8))
                ++c.offColour;
        }
    return c;
}

} // namespace

class TestIconGlyph : public QObject {
    Q_OBJECT
private slots:
    void picturesTakeTheColourAndSize_data();
    void picturesTakeTheColourAndSize();
    void drawnNamesAreTheShippedDrawings();
};

void TestIconGlyph::picturesTakeTheColourAndSize_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("drawsSomething");
    QTest::newRow("font glyph") << QStringLiteral("favorite") << 24 << QColor(0xb3, 0x26, 0x1e) << true;
    QTest::newRow("font glyph, large") << QStringLiteral("search") << 48 << QColor(0x1d, 0x1b, 0x20) << true;
    QTest::newRow("drawn icon") << QStringLiteral("stove_pot") << 24 << QColor(0x00, 0x66, 0x88) << true;
    QTest::newRow("drawn outline") << QStringLiteral("basket_outline") << 36 << QColor(0xff, 0xff, 0xff) << true;
    QTest::newRow("no name") << QString() << 24 << QColor(Qt::black) << false;
}

void TestIconGlyph::picturesTakeTheColourAndSize() {
    QFETCH(QString, name);
    QFETCH(int, pixels);
    QFETCH(QColor, colour);
    QFETCH(bool, drawsSomething);
    const QImage picture =
        IconGlyph::render(name, !IconGlyph::drawnSource(name).isEmpty(), pixels, colour);
    QCOMPARE(picture.size(), QSize(pixels, pixels));
    const Coverage c = coverage(picture, colour);
    if (!drawsSomething) {
        QCOMPARE(c.covered, 0);
        return;
    }
    // A glyph fills a good part of its box, and never all of it (a box means a missing glyph
    // drawn as a tofu square, or a fill over the whole picture).
    QVERIFY2(c.covered > pixels * pixels / 8, qPrintable(QString::number(c.covered)));
    QVERIFY2(c.covered < pixels * pixels * 9 / 10, qPrintable(QString::number(c.covered)));
    QCOMPARE(c.offColour, 0);
    // Icons keep a margin inside their box: text set in another font in place of the icon's
    // glyph runs out of the box on both sides.
    QVERIFY2(c.bounds.left() > 0 && c.bounds.right() < pixels - 1,
             qPrintable(QStringLiteral("covered %1,%2 to %3,%4")
                            .arg(c.bounds.left()).arg(c.bounds.top())
                            .arg(c.bounds.right()).arg(c.bounds.bottom())));
}

void TestIconGlyph::drawnNamesAreTheShippedDrawings() {
    QCOMPARE(IconGlyph::drawnSource(QStringLiteral("stove_pot")),
             QStringLiteral(":/assets/icons/stove_pot.svg"));
    QVERIFY(IconGlyph::drawnSource(QStringLiteral("favorite")).isEmpty());
    QVERIFY(IconGlyph::drawnSource(QStringLiteral("../fonts/MaterialIcons-Regular")).isEmpty());
    QVERIFY(IconGlyph::drawnSource(QString()).isEmpty());
}

QTEST_MAIN(TestIconGlyph)
#include "tst_icon_glyph.moc"
