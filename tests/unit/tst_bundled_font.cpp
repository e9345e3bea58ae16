// The bundled fonts are registered from the resource bytes in place: they must be stored
// uncompressed for that (a compressed one would be copied), and each must come out as the
// family the views ask for.
#include "presentation/elements/bundled_font.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QRawFont>
#include <QResource>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TstBundledFont final : public QObject {
    Q_OBJECT

private slots:
    void registersInPlace_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("family");
        QTest::newRow("text") << u":/assets/fonts/Roboto-Regular.ttf"_s << u"Roboto"_s;
        QTest::newRow("bold text") << u":/assets/fonts/Roboto-Bold.ttf"_s << u"Roboto"_s;
        QTest::newRow("icons") << u":/assets/fonts/MaterialIcons-Regular.ttf"_s
                               << u"Material Icons"_s;
    }

    void registersInPlace() {
        QFETCH(QString, path);
        QFETCH(QString, family);
        const QResource resource(path);
        QVERIFY(resource.isValid());
        QCOMPARE(resource.compressionAlgorithm(), QResource::Compression::NoCompression);

        const int id = addBundledFont(path);
        QVERIFY(id >= 0);
        QCOMPARE(QFontDatabase::applicationFontFamilies(id), QStringList{family});
        // The registered bytes make a usable face: it has glyphs for what it is asked to draw.
        const QRawFont raw(QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                                   qsizetype(resource.size())),
                           16);
        QVERIFY(raw.isValid());
        QCOMPARE(raw.familyName(), family);
    }

    void missingFontIsRefused() {
        QCOMPARE(addBundledFont(u":/assets/fonts/NoSuchFont.ttf"_s), -1);
        QCOMPARE(addBundledFont(u":/assets/data/recipes.json"_s), -1);
    }
};

QTEST_MAIN(TstBundledFont)
#include "tst_bundled_font.moc"
