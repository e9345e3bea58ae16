#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

class Catalog;
struct Recipe;

namespace recipesearch {

// The query's terms: lower-cased, split at runs of white space, empty pieces dropped. A query
// of white space only has no terms.
[[nodiscard]] QStringList searchTerms(const QString &query);

// What a term is looked for in: name, category, protein, the sauce's name ("" when the
// catalog has no such sauce) and every ingredient line, joined with single blanks, lower-cased.
[[nodiscard]] QString searchText(const Catalog &catalog, const Recipe &recipe);

} // namespace recipesearch

// The recipes that have the style (category, exactly) and the protein (exactly) when these are
// given, and whose search text contains every term of the query, in catalog order. A plain
// scan that builds each search text afresh; it keeps nothing between calls.
[[nodiscard]] QList<Recipe> filterRecipes(const Catalog &catalog,
                                          const std::optional<QString> &style,
                                          const std::optional<QString> &protein,
                                          const QString &query);

// The lower-cased search texts of one catalog, built once, so that filtering again on every
// keystroke only searches. Results are positions in catalog.recipes(), ascending; they equal
// what filterRecipes returns for the same catalog.
class RecipeSearchIndex final {
public:
    RecipeSearchIndex() = default;
    explicit RecipeSearchIndex(const Catalog &catalog);

    [[nodiscard]] qsizetype size() const noexcept { return m_offsets.size() - 1; }

    // `catalog` must be the one the index was built from.
    [[nodiscard]] QList<qsizetype> match(const Catalog &catalog,
                                         const std::optional<QString> &style,
                                         const std::optional<QString> &protein,
                                         const QStringList &terms) const;
    // The same, looking only at `candidates` (ascending positions): for narrowing a result
    // that is known to hold every match.
    [[nodiscard]] QList<qsizetype> match(const Catalog &catalog,
                                         const std::optional<QString> &style,
                                         const std::optional<QString> &protein,
                                         const QStringList &terms,
                                         const QList<qsizetype> &candidates) const;

private:
    [[nodiscard]] QStringView textAt(qsizetype row) const noexcept;
    [[nodiscard]] bool accepts(const Recipe &recipe, qsizetype row,
                               const std::optional<QString> &style,
                               const std::optional<QString> &protein,
                               const QStringList &terms) const;

    QString m_texts;                  // every search text, back to back
    QList<qsizetype> m_offsets = {0}; // text of row i: [m_offsets[i], m_offsets[i + 1])
};
