// The catalog, photos and icon that ship in the resource bundle: loaded the way the
// application loads them and read through the same text rules the screens use.

#include "core/alcohol.h"
#include "core/shopping_lines.h"
#include "core/step_timer.h"
#include "data/catalog_repository.h"
#include "domain/catalog.h"

#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <memory>

namespace {

// The complete list of categories a recipe may have. A new style in the catalog needs an entry
// here and at least four recipes.
const QStringList kStyles = {"Asian Classics", "Spicy & Bold", "Creamy & Rich", "Western Fusion",
                             "Herb & Fresh"};

// Bowls built from scratch whose sauceId deliberately names no sauce.
const QSet<qint64> kNoSauce = {5, 25};
// Bowls shipped without a chef's tip ("tip" absent or null) and without a photo description.
const QSet<qint64> kNoTip = {16, 22, 27};
// For these the loaded description is the recipe's name, as tipsAndDescriptions checks.
const QSet<qint64> kNoAlt = {25, 31};
// Sauces shipped without a tip.
const QSet<qint64> kSauceNoTip = {9, 10};

// Reads the JSON without the repository, to see differences that loading evens out. A file that
// cannot be opened gives an empty array, over which a loop would pass unnoticed, so callers also
// check that they found something.
QJsonArray rawArray(const char *resource) {
    QFile file(QString::fromLatin1(resource));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}

// Tip and description may be empty, so the result can hold empty strings.
QStringList allTexts(const Recipe &r) {
    QStringList texts = {r.name, r.category, r.protein, r.tip, r.alt};
    texts << r.ingredients << r.instructions;
    return texts;
}

} // namespace

// The catalog is loaded once and then only read by the tests. General rules run over every record,
// while the tables pin chosen records by id, so a change to the shipped recipes or sauces may need
// the matching row or id set changed too.
class TstShippedCatalog final : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other tests and runs none of them if it fails, so they can
    // use m_catalog without a null check.
    void initTestCase();

    void recordsAreNumberedFromOne();
    void stylesProteinsAndSauceTypes();
    void sauceIdsResolve();
    void everySauceMakesABowl();
    void singleStringInstructionsBecomeOneStep();
    void tipsAndDescriptions();
    void textsAreClean();

    void batchLinesGiveWayToTheSauce();
    void recipeAlcohol_data();
    void recipeAlcohol();
    void sauceAlcohol_data();
    void sauceAlcohol();
    void everyWrittenTimeIsATimer();
    void chosenStepTimes_data();
    void chosenStepTimes();

    void photos_data();
    void photos();
    void noStrayPhotos();
    void appIcon();

private:
    std::shared_ptr<const Catalog> m_catalog;
};

void TstShippedCatalog::initTestCase() {
    const CatalogLoadResult result = CatalogRepository().load();
    QVERIFY2(result.ok(), qPrintable(result.error));
    m_catalog = result.catalog;
}

// Ids must equal position plus one, which rules out gaps and duplicates and keeps the ids in the
// tables here meaningful. The sizes are lower bounds, so the catalog may grow.
void TstShippedCatalog::recordsAreNumberedFromOne() {
    const QList<Recipe> &recipes = m_catalog->recipes();
    const QList<Sauce> &sauces = m_catalog->sauces();
    QVERIFY2(recipes.size() >= 30, qPrintable(QString::number(recipes.size())));
    QVERIFY2(sauces.size() >= 8, qPrintable(QString::number(sauces.size())));
    for (qsizetype i = 0; i < recipes.size(); ++i)
        QCOMPARE(recipes[i].id, qint64(i + 1));
    for (qsizetype i = 0; i < sauces.size(); ++i)
        QCOMPARE(sauces[i].id, qint64(i + 1));
}

void TstShippedCatalog::stylesProteinsAndSauceTypes() {
    QHash<QString, int> perStyle;
    for (const Recipe &r : m_catalog->recipes()) {
        QVERIFY2(kStyles.contains(r.category), qPrintable(r.name + ": " + r.category));
        ++perStyle[r.category];
    }
    // value() gives 0 for a style that no recipe uses, so a missing style fails here like a rare
    // one.
    for (const QString &style : kStyles)
        QVERIFY2(perStyle.value(style) >= 4,
                 qPrintable(style + ": " + QString::number(perStyle.value(style))));

    const QStringList proteins = m_catalog->proteins();
    QVERIFY2(proteins.size() >= 6, qPrintable(proteins.join(", ")));
    // The size is tested first because front() must not be called on an empty string.
    for (const QString &p : proteins)
        QVERIFY2(p.size() > 1 && p.front().isUpper() && p.trimmed() == p, qPrintable(p));

    QSet<QString> types;
    for (const Sauce &s : m_catalog->sauces())
        types.insert(s.type);
    QVERIFY2(types.size() >= 3, qPrintable(QStringList(types.values()).join(", ")));
}

void TstShippedCatalog::sauceIdsResolve() {
    for (const Recipe &r : m_catalog->recipes()) {
        const bool resolves = m_catalog->sauce(r.sauceId) != nullptr;
        // Works both ways: a listed bowl must not resolve and any other must. For recipe 5, false
        // != true holds; if its sauceId named a sauce, true != true would fail.
        QVERIFY2(resolves != kNoSauce.contains(r.id),
                 qPrintable(QStringLiteral("%1 (sauceId %2)").arg(r.name).arg(r.sauceId)));
    }
}

// A sauce that no recipe uses would have no bowl to lead to.
void TstShippedCatalog::everySauceMakesABowl() {
    for (const Sauce &s : m_catalog->sauces())
        QVERIFY2(!m_catalog->recipesForSauce(s.id).isEmpty(), qPrintable(s.name));
}

// The JSON may give a sauce's instructions as one string instead of an array. Loading must turn it
// into a list with that one entry, not split it into sentences.
void TstShippedCatalog::singleStringInstructionsBecomeOneStep() {
    int singles = 0;
    for (const QJsonValue &v : rawArray(CatalogRepository::saucesResource)) {
        const QJsonObject o = v.toObject();
        if (!o.value("instructions").isString())
            continue;
        ++singles;
        const Sauce *sauce = m_catalog->sauce(o.value("id").toInteger());
        QVERIFY(sauce);
        QCOMPARE(sauce->instructions, QStringList{o.value("instructions").toString()});
    }
    // If no sauce used the string form, the loop would have checked nothing.
    QVERIFY2(singles >= 1, "no sauce gives its method as one string");
}

void TstShippedCatalog::tipsAndDescriptions() {
    for (const Recipe &r : m_catalog->recipes()) {
        // Comparing two truth values checks both directions: listed recipes have no tip, and all
        // others have one.
        QVERIFY2(r.tip.isEmpty() == kNoTip.contains(r.id), qPrintable(r.name));
        if (kNoAlt.contains(r.id)) {
            QCOMPARE(r.alt, r.name);
        } else {
            // More than 40 characters, so that a short label does not pass for a description.
            QVERIFY2(r.alt != r.name && r.alt.size() > 40, qPrintable(r.name));
        }
    }
    // Both ways of shipping no tip, and of shipping no description, are present.
    QSet<QString> tipForms, altForms;
    // Only the raw JSON still tells null from absent. After loading, both give an empty tip, or
    // the name as description.
    for (const QJsonValue &v : rawArray(CatalogRepository::recipesResource)) {
        const QJsonObject o = v.toObject();
        const qint64 id = o.value("id").toInteger();
        if (kNoTip.contains(id))
            tipForms.insert(o.contains("tip") ? "null" : "absent");
        if (kNoAlt.contains(id))
            altForms.insert(o.contains("alt") ? "null" : "absent");
    }
    QCOMPARE(tipForms, (QSet<QString>{"null", "absent"}));
    QCOMPARE(altForms, (QSet<QString>{"null", "absent"}));

    for (const Sauce &s : m_catalog->sauces())
        QVERIFY2(s.tip.isEmpty() == kSauceNoTip.contains(s.id), qPrintable(s.name));
}

void TstShippedCatalog::textsAreClean() {
    // No stray white space, no empty lines, one apostrophe style (straight).
    const auto check = [](const QString &where, const QString &text) {
        // A failed check returns from the lambda only, so the loops go on and report further texts
        // in the same run.
        QVERIFY2(text.trimmed() == text, qPrintable(where + ": \"" + text + "\""));
        QVERIFY2(!text.contains(QLatin1String("  ")), qPrintable(where + ": " + text));
        QVERIFY2(!text.contains(QChar(0x2019)) && !text.contains(QChar(0x2018)),
                 qPrintable(where + ": " + text));
    };
    for (const Recipe &r : m_catalog->recipes()) {
        QVERIFY2(!r.ingredients.isEmpty() && !r.instructions.isEmpty(), qPrintable(r.name));
        for (const QString &t : allTexts(r))
            check(r.name, t);
        // check() lets an empty string through, as a tip may be empty. Ingredients and steps may
        // not, so they are tested here.
        for (const QString &line : r.ingredients + r.instructions)
            QVERIFY2(!line.isEmpty(), qPrintable(r.name));
    }
    for (const Sauce &s : m_catalog->sauces()) {
        QVERIFY2(!s.ingredients.isEmpty() && !s.instructions.isEmpty(), qPrintable(s.name));
        for (const QString &t : QStringList{s.name, s.type, s.tip} + s.ingredients + s.instructions)
            check(s.name, t);
    }
}

void TstShippedCatalog::batchLinesGiveWayToTheSauce() {
    // Matches "batch" as a whole word in any case; "batches" does not count.
    static const QRegularExpression batch(QStringLiteral("\\bbatch\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (const Recipe &r : m_catalog->recipes()) {
        const Sauce *sauce = m_catalog->sauce(r.sauceId);
        QStringList batchLines;
        for (const QString &line : r.ingredients)
            if (batch.match(line).hasMatch())
                batchLines << line;
        if (!sauce) {
            QVERIFY2(batchLines.isEmpty(), qPrintable(r.name));
            // Without a sauce nothing is replaced, so the shopping list is the ingredients in
            // their own order.
            QCOMPARE(shoppingLinesFor(r, nullptr), r.ingredients);
            continue;
        }
        // One line calls for the master batch; on the list, the sauce's own lines replace it.
        QVERIFY2(batchLines.size() == 1, qPrintable(r.name + ": " + batchLines.join(" | ")));
        // Builds the expected list by hand: the batch line goes, the other lines keep their order,
        // and the sauce's lines follow at the end. Six ingredients and four sauce lines would give
        // 6 - 1 + 4 = 9.
        QStringList expected = r.ingredients;
        expected.removeOne(batchLines.first());
        expected << sauce->ingredients;
        QCOMPARE(shoppingLinesFor(r, sauce), expected);
    }
}

// The lists are compared in order. The bowl's own words come first and the sauce's follow: recipe
// 4 has sherry itself, and its sauce adds mirin and sake. Rows are written by hand, so a new
// recipe is covered once it has a row.
void TstShippedCatalog::recipeAlcohol_data() {
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QStringList>("own");       // in the bowl's own lines
    QTest::addColumn<QStringList>("withSauce"); // with its master sauce

    const QStringList none;
    // The words that the sauces add, the same as sauceAlcohol_data expects for the sauces
    // themselves.
    const QStringList shoyu = {"mirin", "sake"}, shio = {"sake"}, miso = {"mirin"},
                      tomato = {"wine"};
    const struct {
        qint64 id;
        QStringList own;
        QStringList withSauce;
    } rows[] = {
        {1, none, shoyu},
        {2, {"shaoxing", "wine"}, {"shaoxing", "wine"}},
        {3, none, none},
        {4, {"sherry"}, {"sherry", "mirin", "sake"}},
        {5, none, none},
        {6, {"sake"}, {"sake"}},
        {7, none, miso},
        {8, none, none},
        {9, none, tomato},
        {10, none, shio},
        {11, none, none},
        {12, {"shaoxing", "wine"}, {"shaoxing", "wine"}},
        {13, none, none},
        {14, {"beer"}, {"beer", "mirin", "sake"}},
        {15, none, none},
        {16, none, none},
        {17, none, none},
        {18, none, shio},
        {19, none, shio},
        {20, none, none},
        {21, {"mirin"}, {"mirin"}},
        {22, none, none},
        {23, none, miso},
        {24, {"brandy"}, {"brandy", "wine"}},
        {25, none, none},
        {26, none, shoyu},
        {27, none, none},
        {28, none, none},
        {29, {"liqueur"}, {"liqueur", "mirin", "sake"}},
        {30, none, none},
        {31, none, shio},
        {32, none, shoyu},
    };
    // qint64 is a long long, which is what %lld expects.
    for (const auto &row : rows)
        QTest::addRow("recipe %lld", row.id) << row.id << row.own << row.withSauce;
}

void TstShippedCatalog::recipeAlcohol() {
    QFETCH(qint64, id);
    QFETCH(QStringList, own);
    QFETCH(QStringList, withSauce);
    const Recipe *recipe = m_catalog->recipe(id);
    QVERIFY(recipe);
    // Looks at the ingredient lines alone, whereas the next check takes in the master sauce too. A
    // word credited to the wrong side fails one of the two.
    QCOMPARE(alcoholIn(recipe->ingredients), own);
    QCOMPARE(m_catalog->alcoholForRecipe(*recipe), withSauce);
}

void TstShippedCatalog::sauceAlcohol_data() {
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("shoyu tare") << qint64(1) << QStringList{"mirin", "sake"};
    QTest::newRow("shio tare") << qint64(2) << QStringList{"sake"};
    QTest::newRow("miso tare") << qint64(3) << QStringList{"mirin"};
    // These expect an empty list, so a word wrongly taken for alcohol in one of them is caught as
    // well.
    for (qint64 id = 4; id <= 10; ++id)
        QTest::addRow("sauce %lld", id) << id << QStringList{};
    QTest::newRow("tomato butter base") << qint64(11) << QStringList{"wine"};
}

void TstShippedCatalog::sauceAlcohol() {
    QFETCH(qint64, id);
    QFETCH(QStringList, words);
    const Sauce *sauce = m_catalog->sauce(id);
    QVERIFY(sauce);
    QCOMPARE(alcoholForSauce(*sauce), words);
}

void TstShippedCatalog::everyWrittenTimeIsATimer() {
    // A number followed by a time unit anywhere in a step must give that step a countdown:
    // a first time out of range (or a unit the rule does not read) would silently lose it.
    static const QRegularExpression written(QStringLiteral("\\d\\s*(hour|hr|min|sec)"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (const Recipe &r : m_catalog->recipes()) {
        int timed = 0;
        for (const QString &step : r.instructions) {
            const std::optional<StepTime> time = findStepTime(step);
            // The check runs one way: a step that matches must have a time, but a step with a time
            // need not match. The pattern takes the start of a unit, so "3 hours" and "3 hrs" both
            // count.
            if (written.match(step).hasMatch())
                QVERIFY2(time, qPrintable(r.name + ": " + step));
            if (time) {
                ++timed;
                // The label must be a piece of the step exactly as written, not a reworded time.
                QVERIFY(step.contains(time->label));
            }
        }
        QVERIFY2(timed >= 2, qPrintable(r.name));
    }
    // Sauces need no minimum number of timed steps; only the written times are checked.
    for (const Sauce &s : m_catalog->sauces())
        for (const QString &step : s.instructions)
            if (written.match(step).hasMatch())
                QVERIFY2(findStepTime(step), qPrintable(s.name + ": " + step));
}

// Step numbers are indexes from 0, so 5 is the sixth step. The seconds come from the lower bound:
// "2–3 minutes" gives 2 × 60 = 120.
void TstShippedCatalog::chosenStepTimes_data() {
    QTest::addColumn<qint64>("recipe");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("label");
    // Ranges count from their lower bound; a decimal and the limits of the rule.
    QTest::newRow("noodles, a range") << qint64(1) << 5 << 120 << QString::fromUtf8("2–3 minutes");
    // The fraction must not be cut off: 6.5 × 60 = 390.
    QTest::newRow("eggs, a decimal") << qint64(1) << 2 << 390 << "6.5 minutes";
    // The unit at the end applies to the lower bound too: 10 × 3600 = 36000.
    QTest::newRow("tonkotsu, long boil")
        << qint64(3) << 1 << 36000 << QString::fromUtf8("10–12 hours");
    QTest::newRow("seconds range") << qint64(3) << 4 << 60 << QString::fromUtf8("60–90 seconds");
    QTest::newRow("pho bones") << qint64(5) << 2 << 10800 << "3 hours";
    QTest::newRow("shortest, ten seconds") << qint64(27) << 2 << 10 << "10 seconds";
    QTest::newRow("per side") << qint64(9) << 1 << 300 << "5 minutes";
}

void TstShippedCatalog::chosenStepTimes() {
    QFETCH(qint64, recipe);
    QFETCH(int, step);
    QFETCH(int, seconds);
    QFETCH(QString, label);
    const Recipe *r = m_catalog->recipe(recipe);
    QVERIFY(r);
    // Fails with a clear message if a recipe has lost steps, instead of indexing past the end of
    // the list.
    QVERIFY(step < r->instructions.size());
    const std::optional<StepTime> time = findStepTime(r->instructions[step]);
    QVERIFY(time);
    QCOMPARE(time->duration.count(), seconds);
    QCOMPARE(time->label, label);
}

// Two rows for each recipe, the full photo and the thumbnail. The rows can come from m_catalog
// because initTestCase has run before any data function.
void TstShippedCatalog::photos_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    for (const Recipe &r : m_catalog->recipes()) {
        QTest::addRow("%s", qPrintable(r.imageAsset())) << r.imageAsset() << QSize(1080, 1080);
        QTest::addRow("%s", qPrintable(r.thumbAsset())) << r.thumbAsset() << QSize(600, 600);
    }
}

void TstShippedCatalog::photos() {
    QFETCH(QString, path);
    QFETCH(QSize, size);
    // The asset paths are relative; the ":/" prefix makes them resource paths.
    QImageReader reader(QStringLiteral(":/") + path);
    // WebP support comes from an image plugin. Without it the format is empty and the test stops
    // here, before the size checks.
    QCOMPARE(reader.format(), QByteArray("webp"));
    QCOMPARE(reader.size(), size);
    // The size above is asked for before decoding. Reading the whole image also finds a file that
    // is cut short or damaged further on.
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);
    // A real picture, not a blank: the centre (the bowl) differs from the corner (the table).
    QVERIFY(image.pixel(size.width() / 2, size.height() / 2) != image.pixel(2, 2));
}

// Comparing sets finds both a file that no recipe uses and a photo that is missing. The iterator
// does not enter subfolders, so photos must lie directly in this folder.
void TstShippedCatalog::noStrayPhotos() {
    QSet<QString> expected;
    for (const Recipe &r : m_catalog->recipes())
        expected << QStringLiteral(":/") + r.imageAsset() << QStringLiteral(":/") + r.thumbAsset();
    QSet<QString> shipped;
    QDirIterator it(QStringLiteral(":/assets/recipes"), QDir::Files);
    while (it.hasNext())
        shipped << it.next();
    QCOMPARE(shipped, expected);
}

void TstShippedCatalog::appIcon() {
    QImageReader reader(QStringLiteral(":/assets/branding/app_icon.png"));
    const QImage icon = reader.read();
    QVERIFY2(!icon.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(icon.size(), QSize(512, 512));
    QVERIFY(icon.hasAlphaChannel());
    // Transparent corners round a warm red tile.
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    // A point near the left edge at half height. The limits allow a range of reds instead of one
    // exact colour.
    const QColor tile = icon.pixelColor(60, 256);
    QVERIFY2(tile.red() > 150 && tile.green() < 110 && tile.blue() < 100, qPrintable(tile.name()));
}

// QImage and QImageReader work without a GUI application, so this main is enough even for the
// photo tests.
QTEST_GUILESS_MAIN(TstShippedCatalog)
#include "tst_shipped_catalog.moc"
