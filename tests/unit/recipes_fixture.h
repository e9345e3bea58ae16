/*
 * Builds catalogs in memory for tests, one written out by hand and one drawn from a seed. The
 * builders for a single recipe or sauce fill in the domain structs, the list functions call them,
 * and both kinds of list end up in a shared, read-only Catalog. Nothing that changes is kept
 * between calls, so tests cannot affect each other through these functions.
 */
#pragma once

#include "domain/catalog.h"

#include <QList>
#include <QRandomGenerator>
#include <QStringList>

#include <memory>

// A small catalog for the recipe search and the recipes screen. Ids are out of order so that
// catalog order and id order differ; each recipe carries words that only one field holds.
namespace recipesfixture {

inline Recipe recipe(qint64 id, const QString &name, qint64 sauceId, const QString &category,
                     const QString &protein, const QStringList &ingredients,
                     const QStringList &steps = {}, const QString &tip = {},
                     const QString &alt = {}) {
    Recipe r;
    r.id = id;
    r.name = name;
    r.sauceId = sauceId;
    r.category = category;
    r.protein = protein;
    r.ingredients = ingredients;
    r.instructions = steps;
    r.tip = tip;
    // Without its own alt the recipe repeats its name, so alt adds no word that a search could not
    // already find in the name.
    r.alt = alt.isEmpty() ? name : alt;
    return r;
}

// Type and instructions are the same for every sauce, so only id, name and ingredients tell two
// sauces apart.
inline Sauce sauce(qint64 id, const QString &name, const QStringList &ingredients) {
    Sauce s;
    s.id = id;
    s.name = name;
    s.type = QStringLiteral("Tare");
    s.ingredients = ingredients;
    s.instructions = {QStringLiteral("Whisk together.")};
    return s;
}

// Recipes 1 and 3 share sauce 10, recipes 2 and 5 share 20, and 6 and 7 share 30. Recipe 4 names
// sauce 99, which has no entry here.
inline QList<Sauce> sauces() {
    return {
        sauce(10, QStringLiteral("Sesame Miso Tare"),
              {QStringLiteral("white miso"), QStringLiteral("yuzu kosho")}),
        sauce(20, QStringLiteral("Chili Crisp Base"),
              {QStringLiteral("chili flakes"), QStringLiteral("splash of shaoxing")}),
        sauce(30, QStringLiteral("Smoked Chili Oil"), {QStringLiteral("smoked paprika")}),
    };
}

// Catalog order: ids 4, 1, 7, 3, 2, 5, 6.
inline QList<Recipe> recipes() {
    // Several words have one home: in recipe 4 galangal is only in a step, lemongrass only in the
    // tip and "Golden" only in the alt text. Recipe 3 never says miso itself; only its sauce does.
    // Upper and lower case differ between ÉPICE and quatre-épices, and between the proteins Beef
    // and beef. Changing a word here can change which recipes a query finds.
    return {
        recipe(4, QStringLiteral("Coconut Curry Laksa"), 99, QStringLiteral("Creamy & Rich"),
               QStringLiteral("Chicken"),
               {QStringLiteral("400 ml coconut milk"), QStringLiteral("chicken thigh")},
               {QStringLiteral("Pound the galangal to a paste.")},
               QStringLiteral("A stalk of lemongrass lifts it."),
               QStringLiteral("Golden broth photographed from above")),
        recipe(1, QStringLiteral("Miso Ramen"), 10, QStringLiteral("Asian Classics"),
               QStringLiteral("Pork"),
               {QStringLiteral("ramen noodles"), QStringLiteral("chashu pork belly"),
                QStringLiteral("1 soft egg"), QStringLiteral("1 tbsp mirin")}),
        recipe(7, QStringLiteral("ÉPICE Tantanmen"), 30, QStringLiteral("Spicy & Bold"),
               QStringLiteral("Tofu"), {QStringLiteral("firm tofu")}),
        recipe(3, QStringLiteral("Roasted Aubergine Udon"), 10, QStringLiteral("Herb & Fresh"),
               QStringLiteral("Tofu"),
               {QStringLiteral("udon"), QStringLiteral("1 eggplant, sliced"),
                QStringLiteral("silken tofu")}),
        recipe(2, QStringLiteral("Dan Dan Noodles"), 20, QStringLiteral("Spicy & Bold"),
               QStringLiteral("Pork"),
               {QStringLiteral("wheat noodles"), QStringLiteral("ground pork"),
                QStringLiteral("bok choy")}),
        recipe(5, QStringLiteral("Street Cart Special"), 20, QStringLiteral("Night Market"),
               QStringLiteral("Beef"),
               {QStringLiteral("beef shank"), QStringLiteral("pickled mustard greens")}),
        recipe(6, QStringLiteral("Crème Fraîche Pho"), 30, QStringLiteral("Creamy & Rich"),
               QStringLiteral("beef"),
               {QStringLiteral("rice noodles"), QStringLiteral("1 tsp quatre-épices")}),
    };
}

inline std::shared_ptr<const Catalog> catalog() {
    return std::make_shared<const Catalog>(recipes(), sauces());
}

// Keeps the order and any duplicates of the list, so comparing the result checks the order as well
// as the members.
inline QList<qint64> idsOf(const QList<Recipe> &list) {
    QList<qint64> ids;
    for (const Recipe &r : list)
        ids.append(r.id);
    return ids;
}

// A larger catalog of recipes made from a small vocabulary, so that random queries match
// scattered subsets.
inline std::shared_ptr<const Catalog> generated(int count, quint32 seed) {
    // Holds forms that a plain character comparison keeps apart, such as egg, Eggs and the
    // full-width ＥＧＧ. Adding or moving a word changes what every seed produces.
    static const QStringList words = {
        QStringLiteral("miso"),        QStringLiteral("pork"),     QStringLiteral("tofu"),
        QStringLiteral("chili"),       QStringLiteral("noodle"),   QStringLiteral("egg"),
        QStringLiteral("ginger"),      QStringLiteral("scallion"), QStringLiteral("broth"),
        QStringLiteral("Beef"),        QStringLiteral("shiitake"), QStringLiteral("garlic"),
        QStringLiteral("MISO-glazed"), QStringLiteral("Épice"),    QStringLiteral("İzmir"),
        QStringLiteral("pâte"),        QStringLiteral("Eggs"),     QStringLiteral("ＥＧＧ"),
    };
    static const QStringList styles = {
        QStringLiteral("Asian Classics"), QStringLiteral("Spicy & Bold"),
        QStringLiteral("Creamy & Rich"),  QStringLiteral("Western Fusion"),
        QStringLiteral("Herb & Fresh"),   QStringLiteral("Night Market"),
    };
    static const QStringList proteins = {QStringLiteral("Pork"), QStringLiteral("Tofu"),
                                         QStringLiteral("Chicken"), QStringLiteral("Beef")};
    // All draws come from this one generator, so an extra draw anywhere shifts every value after
    // it.
    QRandomGenerator rng(seed);
    const auto pick = [&rng](const QStringList &from) {
        // The bound is exclusive, so the index runs from 0 to size - 1 and the list must not be
        // empty.
        return from[rng.bounded(int(from.size()))];
    };
    QList<Sauce> sauceList;
    for (int s = 0; s < 8; ++s)
        sauceList.append(sauce(s, pick(words) + u' ' + pick(words), {pick(words)}));
    QList<Recipe> recipeList;
    for (int i = 0; i < count; ++i) {
        QStringList lines;
        // Gives one to four ingredient lines, never none.
        const int n = 1 + int(rng.bounded(4));
        for (int l = 0; l < n; ++l)
            lines.append(pick(words) + u' ' + pick(words));
        // Sauce ids are drawn from 0 to 9 but only 0 to 7 exist, so a recipe that draws 8 or 9 has
        // no matching sauce.
        recipeList.append(recipe(i, pick(words) + u' ' + pick(words), rng.bounded(10), pick(styles),
                                 pick(proteins), lines));
    }
    return std::make_shared<const Catalog>(recipeList, sauceList);
}

} // namespace recipesfixture
