/*
 * Reads the shipped recipes from the source tree into a map by id, turns single recipes into bowl
 * scenes and checks what those contain. The table-driven test compares noodles, toppings and
 * scatter with expected values, another sets two scenes against each other, and the last paints
 * scenes and compares the images. All of them get their scenes through scene(), so they rely on
 * the map that initTestCase fills.
 */
#include "bowl_painter.h"
#include "bowl_scene.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Test columns travel through Qt's meta-type system, and these declarations make the types known
// to addColumn and QFETCH.
Q_DECLARE_METATYPE(QList<Topping>)
Q_DECLARE_METATYPE(QList<Scatter>)
Q_DECLARE_METATYPE(Noodle)

// What the generator puts in each shipped recipe's photo, read from the recipe's own texts:
// the garnishes its description names are in the scene, and the same scene paints the same
// pixels.
class TstPhotoScenes final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void descriptionsShowInThePicture_data();
    void descriptionsShowInThePicture();
    void shortRibAndPorciniDiffer();
    void paintingIsDeterministic();

private:
    [[nodiscard]] BowlScene scene(qint64 id) const;
    QHash<qint64, RecipeText> m_recipes;
};

void TstPhotoScenes::initTestCase() {
    // Read as the generator reads it: an absent "alt" stays empty.
    QFile file(QStringLiteral(BROTHWELL_SOURCE_DIR "/assets/data/recipes.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A missing key or a value that is not an array gives an empty list, because toArray() then
    // returns an empty array.
    const auto strings = [](const QJsonValue &v) {
        QStringList out;
        for (const QJsonValue &s : v.toArray())
            out << s.toString();
        return out;
    };
    for (const QJsonValue &v : QJsonDocument::fromJson(file.readAll()).array()) {
        const QJsonObject o = v.toObject();
        RecipeText r;
        r.id = o.value("id"_L1).toInteger();
        r.name = o.value("name"_L1).toString();
        r.category = o.value("category"_L1).toString();
        r.protein = o.value("protein"_L1).toString();
        r.ingredients = strings(o.value("ingredients"_L1));
        r.instructions = strings(o.value("instructions"_L1));
        r.alt = o.value("alt"_L1).toString();
        // A repeated id would replace the earlier recipe, so the count below catches duplicates as
        // well as missing recipes.
        m_recipes.insert(r.id, r);
    }
    QCOMPARE(m_recipes.size(), 32);
}

// An id that is not in the map yields the scene of a default-constructed RecipeText, not an error.
BowlScene TstPhotoScenes::scene(qint64 id) const {
    return bowlSceneFor(m_recipes.value(id));
}

void TstPhotoScenes::descriptionsShowInThePicture_data() {
    QTest::addColumn<qint64>("id");
    QTest::addColumn<Noodle>("noodle");
    QTest::addColumn<QList<Topping>>("toppings"); // in the scene; the first one in front
    // Toppings that must not be in the scene; an empty list checks nothing.
    QTest::addColumn<QList<Topping>>("absent");
    QTest::addColumn<QList<Scatter>>("scatter");
    using T = Topping;
    using S = Scatter;
    // "wavy ramen noodles", although another line is "thinly sliced".
    QTest::newRow("1 shoyu chashu")
        << qint64(1) << Noodle::Ramen << QList<T>{T::Chashu, T::EggHalves, T::Menma} << QList<T>{}
        << QList<S>{S::Scallion};
    QTest::newRow("2 tantanmen, straight")
        << qint64(2) << Noodle::Thin << QList<T>{T::Mince, T::BokChoy} << QList<T>{}
        << QList<S>{S::Scallion, S::Sesame};
    QTest::newRow("5 pho: brisket and rare beef")
        << qint64(5) << Noodle::FlatRice
        << QList<T>{T::BeefSlices, T::Brisket, T::Sprouts, T::OnionRings, T::LimeWedge}
        << QList<T>{} << QList<S>{S::Basil, S::Cilantro, S::ChiliSlices};
    // The meat must be shredded and not in chunks, and the onion pickled and not in plain rings.
    QTest::newRow("14 short rib") << qint64(14) << Noodle::ThickWavy
                                  << QList<T>{T::BeefShredded, T::EggHalves, T::PickledOnion}
                                  << QList<T>{T::OnionRings, T::BeefChunks} << QList<S>{S::Chives};
    QTest::newRow("16 tsukimi") << qint64(16) << Noodle::Soba << QList<T>{T::RawEgg} << QList<T>{}
                                << QList<S>{S::Scallion, S::Tenkasu};
    // The mixed mushrooms must stand alone, without a single kind added beside them.
    QTest::newRow("23 miso butter corn")
        << qint64(23) << Noodle::ThickWavy
        << QList<T>{T::Corn, T::MixedMushrooms, T::ButterPat, T::Sprouts}
        << QList<T>{T::Shiitake, T::OysterMushroom} << QList<S>{S::Scallion};
    QTest::newRow("27 hot and sour")
        << qint64(27) << Noodle::Thin << QList<T>{T::WoodEar, T::ShiitakeStrips} << QList<T>{}
        << QList<S>{S::Scallion, S::Cilantro};
    // The mushrooms must appear as seared ones, without the sliced or oyster kind as well.
    QTest::newRow("32 porcini brown butter")
        << qint64(32) << Noodle::Ramen << QList<T>{T::SearedMushrooms, T::EggHalves}
        << QList<T>{T::SlicedMushroom, T::OysterMushroom} << QList<S>{S::ShavedCheese, S::Parsley};
}

void TstPhotoScenes::descriptionsShowInThePicture() {
    QFETCH(qint64, id);
    QFETCH(Noodle, noodle);
    QFETCH(QList<Topping>, toppings);
    QFETCH(QList<Topping>, absent);
    QFETCH(QList<Scatter>, scatter);
    const BowlScene s = scene(id);
    // The enums are compared as int so that a failure prints both values.
    QCOMPARE(int(s.noodle), int(noodle));
    // value(0) gives a default value on an empty list where first() would be invalid, so an empty
    // scene does not stop the program here.
    QCOMPARE(int(s.toppings.value(0)), int(toppings.first()));
    for (const Topping t : toppings)
        QVERIFY2(s.toppings.contains(t), qPrintable(u"topping %1"_s.arg(int(t))));
    for (const Topping t : absent)
        QVERIFY2(!s.toppings.contains(t), qPrintable(u"topping %1"_s.arg(int(t))));
    for (const Scatter c : scatter)
        QVERIFY2(s.scatter.contains(c), qPrintable(u"scatter %1"_s.arg(int(c))));
    // These checks have no column in the table and hang on the recipe id, so they must change
    // together with the rows if recipes are renumbered.
    if (id == 32)
        QVERIFY(!s.scatter.contains(Scatter::Cheese)); // shaved, not grated as well
    if (id == 16)
        QVERIFY(s.noriStrips);
    if (id == 23)
        QVERIFY(s.nori && !s.noriStrips);
}

// The dark, glossy braise and the golden-brown brown-butter broth: different broths, bowls
// and toppings, the egg halves aside.
void TstPhotoScenes::shortRibAndPorciniDiffer() {
    const BowlScene rib = scene(14);
    const BowlScene porcini = scene(32);
    QVERIFY(rib.broth.glossy && porcini.broth.glossy);
    // Lightness runs from 0 to 255, and the porcini broth must be the lighter by more than 50: 60
    // against 111 passes, 60 against 110 fails.
    QVERIFY2(porcini.broth.centre.lightness() - rib.broth.centre.lightness() > 50,
             qPrintable(rib.broth.centre.name() + u" "_s + porcini.broth.centre.name()));
    QVERIFY(porcini.glaze >= 0);
    QList<Topping> shared;
    for (const Topping t : rib.toppings)
        if (porcini.toppings.contains(t))
            shared << t;
    // The list must match exactly, so both a further shared topping and missing egg halves fail.
    QCOMPARE(shared, QList<Topping>{Topping::EggHalves});
}

void TstPhotoScenes::paintingIsDeterministic() {
    const BowlScene corn = scene(23);
    const QImage first = paintBowl(corn, 160);
    QCOMPARE(first.size(), QSize(160, 160));
    // Painting twice from one scene must give equal pixels, which rules out anything that varies
    // between calls.
    QCOMPARE(paintBowl(corn, 160), first);
    // A different recipe must give a different image; otherwise a painter that ignored its scene
    // would pass the check above.
    QVERIFY(paintBowl(scene(26), 160) != first);
}

QTEST_MAIN(TstPhotoScenes)
#include "tst_photo_scenes.moc"
