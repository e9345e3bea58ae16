#include "filter_recipes.h"

#include "domain/catalog.h"

#include <algorithm>

namespace recipesearch {

namespace {

void lowerInPlace(QString &text) {
    char16_t *d = reinterpret_cast<char16_t *>(text.data());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i] >= 0x80) {
            // Beyond ASCII the full Unicode mapping applies, which may change the length.
            text = std::move(text).toLower();
            return;
        }
    }
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i] >= u'A' && d[i] <= u'Z')
            d[i] = char16_t(d[i] + (u'a' - u'A'));
    }
}

// Builds the lower-cased search text into `out`, reusing its storage.
void buildSearchText(const Catalog &catalog, const Recipe &recipe, QString &out) {
    out.resize(0);
    const Sauce *sauce = catalog.sauce(recipe.sauceId);
    out.append(recipe.name).append(u' ').append(recipe.category).append(u' ');
    out.append(recipe.protein).append(u' ');
    if (sauce)
        out.append(sauce->name);
    for (const QString &line : recipe.ingredients)
        out.append(u' ').append(line);
    lowerInPlace(out);
}

} // namespace

QStringList searchTerms(const QString &query) {
    const QString lower = query.toLower();
    QStringList terms;
    const QChar *d = lower.constData();
    const qsizetype n = lower.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && d[i].isSpace())
            ++i;
        const qsizetype begin = i;
        while (i < n && !d[i].isSpace())
            ++i;
        if (i > begin)
            terms.append(lower.sliced(begin, i - begin));
    }
    return terms;
}

QString searchText(const Catalog &catalog, const Recipe &recipe) {
    QString text;
    buildSearchText(catalog, recipe, text);
    return text;
}

bool containsAllTerms(QStringView searchText, const QStringList &terms) noexcept {
    for (const QString &term : terms) {
        if (!searchText.contains(term))
            return false;
    }
    return true;
}

} // namespace recipesearch

QList<Recipe> filterRecipes(const Catalog &catalog, const std::optional<QString> &style,
                            const std::optional<QString> &protein, const QString &query) {
    const QStringList terms = recipesearch::searchTerms(query);
    QList<Recipe> result;
    QString text;
    for (const Recipe &recipe : catalog.recipes()) {
        if (style && recipe.category != *style)
            continue;
        if (protein && recipe.protein != *protein)
            continue;
        if (!terms.isEmpty()) {
            recipesearch::buildSearchText(catalog, recipe, text);
            if (!recipesearch::containsAllTerms(text, terms))
                continue;
        }
        result.append(recipe);
    }
    return result;
}

RecipeSearchIndex::RecipeSearchIndex(const Catalog &catalog) {
    const QList<Recipe> &recipes = catalog.recipes();
    m_offsets.reserve(recipes.size() + 1);
    QString text;
    for (const Recipe &recipe : recipes) {
        recipesearch::buildSearchText(catalog, recipe, text);
        m_texts.append(text);
        m_offsets.append(m_texts.size());
    }
    m_texts.squeeze();
}

QStringView RecipeSearchIndex::textAt(qsizetype row) const noexcept {
    return QStringView(m_texts).sliced(m_offsets[row], m_offsets[row + 1] - m_offsets[row]);
}

bool RecipeSearchIndex::accepts(const Recipe &recipe, qsizetype row,
                                const std::optional<QString> &style,
                                const std::optional<QString> &protein,
                                const QStringList &terms) const {
    if (style && recipe.category != *style)
        return false;
    if (protein && recipe.protein != *protein)
        return false;
    return recipesearch::containsAllTerms(textAt(row), terms);
}

QList<qsizetype> RecipeSearchIndex::match(const Catalog &catalog,
                                          const std::optional<QString> &style,
                                          const std::optional<QString> &protein,
                                          const QStringList &terms) const {
    const QList<Recipe> &recipes = catalog.recipes();
    Q_ASSERT(recipes.size() == size());
    const qsizetype n = std::min(recipes.size(), size());
    QList<qsizetype> rows;
    for (qsizetype row = 0; row < n; ++row) {
        if (accepts(recipes[row], row, style, protein, terms))
            rows.append(row);
    }
    return rows;
}

QList<qsizetype> RecipeSearchIndex::match(const Catalog &catalog,
                                          const std::optional<QString> &style,
                                          const std::optional<QString> &protein,
                                          const QStringList &terms,
                                          const QList<qsizetype> &candidates) const {
    const QList<Recipe> &recipes = catalog.recipes();
    Q_ASSERT(recipes.size() == size());
    const qsizetype n = std::min(recipes.size(), size());
    QList<qsizetype> rows;
    for (const qsizetype row : candidates) {
        if (row >= 0 && row < n && accepts(recipes[row], row, style, protein, terms))
            rows.append(row);
    }
    return rows;
}
