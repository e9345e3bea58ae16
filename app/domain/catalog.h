#pragma once

#include "recipe.h"
#include "sauce.h"

#include <QHash>
#include <QList>
#include <QStringList>

// The whole catalog: every recipe and sauce in file order (duplicates included) and an
// index by id in which a later record replaces an earlier one with the same id.
// Immutable once built; shared read-only through std::shared_ptr<const Catalog>.
class Catalog final {
public:
    Catalog() = default;
    Catalog(QList<Recipe> recipes, QList<Sauce> sauces);

    [[nodiscard]] const QList<Recipe> &recipes() const { return m_recipes; }
    [[nodiscard]] const QList<Sauce> &sauces() const { return m_sauces; }

    // nullptr when the catalog has no record with that id. The pointer lives as long as the
    // catalog.
    [[nodiscard]] const Recipe *recipe(qint64 id) const;
    [[nodiscard]] const Sauce *sauce(qint64 id) const;
    [[nodiscard]] QList<Recipe> recipesForSauce(qint64 sauceId) const;
    // Distinct proteins, most used first, ties by code-unit order.
    [[nodiscard]] QStringList proteins() const;
    // Alcohol words of the recipe's ingredients followed by those of its master sauce.
    [[nodiscard]] QStringList alcoholForRecipe(const Recipe &recipe) const;

private:
    QList<Recipe> m_recipes;
    QList<Sauce> m_sauces;
    QHash<qint64, qsizetype> m_recipeIndex; // id -> position in m_recipes
    QHash<qint64, qsizetype> m_sauceIndex;
};
