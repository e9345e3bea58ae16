/*
 * Keeps the records in the order given and answers id lookups through two hashes of list
 * positions, filled once in the constructor. recipe() and sauce() turn a position into a pointer
 * into the list, while recipesForSauce() and proteins() scan the recipes themselves. The stored
 * positions are used unchecked, so the lists must not be reordered or shortened afterwards.
 */
#include "catalog.h"

#include <algorithm>

Catalog::Catalog(QList<Recipe> recipes, QList<Sauce> sauces)
    : m_recipes(std::move(recipes)), m_sauces(std::move(sauces)) {
    m_recipeIndex.reserve(m_recipes.size());
    for (qsizetype i = 0; i < m_recipes.size(); ++i)
        m_recipeIndex.insert(m_recipes.at(i).id, i); // a later duplicate replaces the earlier
    m_sauceIndex.reserve(m_sauces.size());
    for (qsizetype i = 0; i < m_sauces.size(); ++i)
        m_sauceIndex.insert(m_sauces.at(i).id, i);
}

const Recipe *Catalog::recipe(qint64 id) const {
    const auto it = m_recipeIndex.constFind(id);
    return it == m_recipeIndex.cend() ? nullptr : &m_recipes.at(*it);
}

const Sauce *Catalog::sauce(qint64 id) const {
    const auto it = m_sauceIndex.constFind(id);
    return it == m_sauceIndex.cend() ? nullptr : &m_sauces.at(*it);
}

QList<Recipe> Catalog::recipesForSauce(qint64 sauceId) const {
    QList<Recipe> result;
    // Scans the list and not the index, so recipes sharing an id all appear, in list order.
    for (const Recipe &r : m_recipes) {
        if (r.sauceId == sauceId)
            result.append(r);
    }
    return result;
}

QStringList Catalog::proteins() const {
    QHash<QString, qsizetype> counts;
    QStringList distinct;
    for (const Recipe &r : m_recipes) {
        auto it = counts.find(r.protein);
        if (it == counts.end()) {
            counts.insert(r.protein, 1);
            distinct.append(r.protein);
        } else {
            ++*it;
        }
    }
    // distinct holds each protein once, so counts and then text settle the order: B 2, A 2, C 5
    // gives C, A, B.
    std::sort(distinct.begin(), distinct.end(), [&](const QString &a, const QString &b) {
        const qsizetype ca = counts.value(a);
        const qsizetype cb = counts.value(b);
        if (ca != cb)
            return ca > cb;
        // Plain UTF-16 code-unit order, whatever QString's own comparison does.
        return std::lexicographical_compare(a.utf16(), a.utf16() + a.size(), b.utf16(),
                                            b.utf16() + b.size());
    });
    return distinct;
}
