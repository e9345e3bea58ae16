/*
 * Selects recipes by exact category, exact protein and search terms that must all occur somewhere
 * in the recipe's joined text. filterRecipes() joins the text anew on each call, while
 * RecipeSearchIndex stores it lower-cased for the whole catalog in one string and searches slices
 * of it. Both use the same joining and term search. Index rows are positions in the catalog's
 * recipe list, so an index belongs with the catalog it was built from.
 */
#include "filter_recipes.h"

#include "domain/catalog.h"

#include <algorithm>
#include <bit>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The search runs over UTF-16 code units. Most catalog text is ASCII, which is lower-cased on
// the fly while searching; any other text is lower-cased with the full Unicode mapping first.

constexpr char16_t asciiLower(char16_t c) noexcept {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
}

bool isAscii(const char16_t *p, qsizetype n) noexcept {
    qsizetype i = 0;
#if defined(__SSE2__)
    __m128i any = _mm_setzero_si128();
    // Collects the bits of all full blocks and tests them once after the loop, instead of
    // branching on each block.
    for (; i + 8 <= n; i += 8)
        any = _mm_or_si128(any, _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i)));
    // Keeps the bits above the 7 of ASCII: é is 0x00E9 and leaves 0x0080, so its lane differs from
    // zero and the mask falls short of 0xFFFF.
    const __m128i high = _mm_and_si128(any, _mm_set1_epi16(short(0xFF80)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF)
        return false;
#endif
    // Handles the last 0 to 7 units, or the whole text where SSE2 is not available.
    for (; i < n; ++i) {
        if (p[i] >= 0x80)
            return false;
    }
    return true;
}

// First position in [from, end) holding a or b, or -1.
qsizetype findEither(const char16_t *p, qsizetype from, qsizetype end, char16_t a,
                     char16_t b) noexcept {
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi16(short(a));
    const __m128i vb = _mm_set1_epi16(short(b));
    for (; i + 8 <= end; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const int mask =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb)));
        // The mask has two bits per 16-bit unit. A hit in unit 3 sets bits 6 and 7, so 6 trailing
        // zeros halved give 3.
        if (mask != 0)
            return i + std::countr_zero(unsigned(mask)) / 2;
    }
#endif
    for (; i < end; ++i) {
        if (p[i] == a || p[i] == b)
            return i;
    }
    return -1;
}

// Whether `lowerTerm` occurs in `text` once text's ASCII capitals are read as small letters.
// `text` must be ASCII or already lower-cased.
bool containsTerm(QStringView text, QStringView lowerTerm) noexcept {
    const qsizetype m = lowerTerm.size();
    const qsizetype n = text.size();
    if (m == 0)
        return true;
    // Also keeps `starts` below at least 1.
    if (m > n)
        return false;
    const char16_t *h = text.utf16();
    const char16_t *t = lowerTerm.utf16();
    const char16_t first = t[0];
    // ASCII text arrives with its capitals intact, so the first letter is looked for in both
    // cases.
    const char16_t firstUpper =
        (first >= u'a' && first <= u'z') ? char16_t(first - (u'a' - u'A')) : first;
    // A term of 4 in a text of 10 can start at 0 to 6, so `starts` is 7; this bound also keeps
    // h[pos + k] inside the text.
    const qsizetype starts = n - m + 1;
    for (qsizetype pos = findEither(h, 0, starts, first, firstUpper); pos >= 0;
         pos = findEither(h, pos + 1, starts, first, firstUpper)) {
        // findEither() has already matched the first unit.
        qsizetype k = 1;
        while (k < m && asciiLower(h[pos + k]) == t[k])
            ++k;
        if (k == m)
            return true;
    }
    return false;
}

// With no terms this is true, so an empty query rejects nothing.
bool containsAll(QStringView text, const QStringList &terms) noexcept {
    return std::all_of(terms.cbegin(), terms.cend(),
                       [text](const QString &term) { return containsTerm(text, term); });
}

// Name, category, protein, sauce name and ingredient lines joined with single blanks, in the
// case they are written.
void appendJoined(std::u16string &out, const Catalog &catalog, const Recipe &recipe) {
    const auto add = [&out](const QString &s) {
        out.append(reinterpret_cast<const char16_t *>(s.constData()), size_t(s.size()));
    };
    add(recipe.name);
    // The blanks keep fields apart: a term from searchTerms() holds no white space, so it cannot
    // match across the end of one field and the start of the next.
    out.push_back(u' ');
    add(recipe.category);
    out.push_back(u' ');
    add(recipe.protein);
    out.push_back(u' ');
    if (const Sauce *sauce = catalog.sauce(recipe.sauceId))
        add(sauce->name);
    for (const QString &line : recipe.ingredients) {
        out.push_back(u' ');
        add(line);
    }
}

// `raw` joined text -> a view that containsTerm() may search: the text itself when it is
// ASCII, else its Unicode lower-casing, kept in `lowered`.
QStringView searchable(const std::u16string &raw, QString &lowered) {
    // The result points into `raw` or `lowered` and is valid only until that buffer changes.
    const QStringView view(raw.data(), qsizetype(raw.size()));
    if (isAscii(raw.data(), view.size()))
        return view;
    lowered = view.toString().toLower();
    return lowered;
}

} // namespace

namespace recipesearch {

// Splits at any run of white space, so "  Soy GINGER " gives "soy" and "ginger", and a blank query
// gives an empty list. Repeated words stay repeated.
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
    std::u16string raw;
    appendJoined(raw, catalog, recipe);
    return QStringView(raw.data(), qsizetype(raw.size())).toString().toLower();
}

} // namespace recipesearch

QList<Recipe> filterRecipes(const Catalog &catalog, const std::optional<QString> &style,
                            const std::optional<QString> &protein, const QString &query) {
    const QStringList terms = recipesearch::searchTerms(query);
    const QList<Recipe> &recipes = catalog.recipes();
    QList<qsizetype> rows;
    // Both buffers live outside the loop so that their storage can be reused from recipe to
    // recipe.
    std::u16string raw;
    QString lowered;
    for (qsizetype row = 0; row < recipes.size(); ++row) {
        const Recipe &recipe = recipes[row];
        if (style && recipe.category != *style)
            continue;
        if (protein && recipe.protein != *protein)
            continue;
        // Joining the text is the costly part, so it is left until the two plain comparisons have
        // passed and is skipped without terms.
        if (!terms.isEmpty()) {
            raw.clear();
            appendJoined(raw, catalog, recipe);
            if (!containsAll(searchable(raw, lowered), terms))
                continue;
        }
        rows.append(row);
    }
    // Each row is added at most once, so equal sizes mean that every recipe passed.
    if (rows.size() == recipes.size())
        return recipes; // shares the catalog's list
    QList<Recipe> result;
    result.reserve(rows.size());
    for (const qsizetype row : rows)
        result.append(recipes[row]);
    return result;
}

RecipeSearchIndex::RecipeSearchIndex(const Catalog &catalog) {
    const QList<Recipe> &recipes = catalog.recipes();
    // One entry more than there are recipes, since the text of a row ends where the next one
    // starts.
    m_offsets.reserve(recipes.size() + 1);
    std::u16string raw;
    for (const Recipe &recipe : recipes) {
        raw.clear();
        appendJoined(raw, catalog, recipe);
        if (isAscii(raw.data(), qsizetype(raw.size()))) {
            for (char16_t &c : raw)
                c = asciiLower(c);
            m_texts.append(QStringView(raw.data(), qsizetype(raw.size())));
        } else {
            // The full Unicode mapping can change the length of a text, which is why the offset
            // below is taken from m_texts after appending and not from `raw`.
            m_texts.append(QStringView(raw.data(), qsizetype(raw.size())).toString().toLower());
        }
        m_offsets.append(m_texts.size());
    }
    m_texts.squeeze();
}

QStringView RecipeSearchIndex::textAt(qsizetype row) const noexcept {
    // With offsets 0, 40, 95, row 1 is the 55 units from 40. Texts follow each other without a
    // separator, so searching the slice alone keeps a term from matching across two recipes.
    return QStringView(m_texts).sliced(m_offsets[row], m_offsets[row + 1] - m_offsets[row]);
}

// An unset filter accepts everything; the text search comes last because it costs the most.
bool RecipeSearchIndex::accepts(const Recipe &recipe, qsizetype row,
                                const std::optional<QString> &style,
                                const std::optional<QString> &protein,
                                const QStringList &terms) const {
    if (style && recipe.category != *style)
        return false;
    if (protein && recipe.protein != *protein)
        return false;
    return containsAll(textAt(row), terms);
}

QList<qsizetype> RecipeSearchIndex::match(const Catalog &catalog,
                                          const std::optional<QString> &style,
                                          const std::optional<QString> &protein,
                                          const QStringList &terms) const {
    const QList<Recipe> &recipes = catalog.recipes();
    Q_ASSERT(recipes.size() == size());
    // Where the assertion is compiled out, this keeps `row` within both the recipes and the index.
    const qsizetype n = std::min(recipes.size(), size());
    QList<qsizetype> rows;
    for (qsizetype row = 0; row < n; ++row) {
        if (accepts(recipes[row], row, style, protein, terms))
            rows.append(row);
    }
    return rows;
}

// Searches only `candidates`, for instance the rows of an earlier match. Their order and any
// duplicates carry over to the result, and rows out of range are skipped.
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
