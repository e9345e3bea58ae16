/*
 * Turns the search text, style and protein into the rows of a RecipeResultsModel. The setters for
 * these go through setFilters(), which stores the values, lets refilter() change the rows and then
 * emits the signals for what moved. refilter() compares the wanted filter with the applied one and
 * searches just the current rows when the change can only drop some. A new catalog instead
 * rebuilds the search index and resets the model with a full match.
 */
#include "recipes_screen_state.h"

#include "application/catalog_provider.h"
#include "core/strings.h"
#include "domain/catalog.h"
#include "recipe_results_model.h"

#include <algorithm>

namespace {

std::optional<QString> selection(const QString &value) {
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

// True when every recipe that matches `next` also matches `previous`: then only the current
// rows need to be looked at again. Typing on at the end of a word is the common case.
bool narrows(const QStringList &previous, const QStringList &next) {
    // "chick" to "chicken" narrows, as the new term contains the old one; the way back does not.
    // With no previous terms the result is true for whatever comes next, and clearing existing
    // terms gives false.
    return std::all_of(previous.cbegin(), previous.cend(), [&](const QString &old) {
        return std::any_of(next.cbegin(), next.cend(),
                           [&](const QString &term) { return term.contains(old); });
    });
}

bool keepsOrNarrows(const std::optional<QString> &previous, const std::optional<QString> &next) {
    // Going from no choice to some choice can only drop rows. Switching from one choice to
    // another, or back to none, can bring rows in and needs a full match.
    return !previous || previous == next;
}

} // namespace

RecipesScreenState::RecipesScreenState(QObject *parent)
    : QObject(parent), m_results(new RecipeResultsModel(this)) {}

RecipesScreenState::~RecipesScreenState() = default;

QStringList RecipesScreenState::styles() {
    return {QStringLiteral("Asian Classics"), QStringLiteral("Spicy & Bold"),
            QStringLiteral("Creamy & Rich"), QStringLiteral("Western Fusion"),
            QStringLiteral("Herb & Fresh")};
}

CatalogProvider *RecipesScreenState::provider() const {
    return m_provider;
}

void RecipesScreenState::setProvider(CatalogProvider *provider) {
    if (m_provider == provider)
        return;
    // Without this, the previous provider's catalogChanged would go on calling setCatalog() here.
    if (m_provider)
        disconnect(m_provider, nullptr, this, nullptr);
    m_provider = provider;
    if (m_provider)
        followProvider();
    emit providerChanged();
    setCatalog(m_provider ? m_provider->catalog() : nullptr);
}

void RecipesScreenState::followProvider() {
    // Passing `this` as context ends the connection with this object and lets the disconnect in
    // setProvider() find it.
    connect(m_provider, &CatalogProvider::catalogChanged, this,
            [this] { setCatalog(m_provider ? m_provider->catalog() : nullptr); });
}

void RecipesScreenState::setCatalog(std::shared_ptr<const Catalog> catalog) {
    if (catalog == m_catalog)
        return;
    const int oldCount = count();
    const QStringList oldProteins = m_proteins;
    m_catalog = std::move(catalog);
    // Built for this catalog and replaced together with it, since matchAll() uses the two as a
    // pair.
    m_index = m_catalog ? RecipeSearchIndex(*m_catalog) : RecipeSearchIndex();
    m_proteins = m_catalog ? m_catalog->proteins() : QStringList();
    // matchAll() reads the applied filter, not m_query, m_style and m_protein, so these three must
    // be set before it runs.
    m_appliedTerms = recipesearch::searchTerms(m_query);
    m_appliedStyle = selection(m_style);
    m_appliedProtein = selection(m_protein);
    m_results->reset(m_catalog, matchAll());
    // Emitted after the index, proteins and rows are all in place, so a handler reads one
    // consistent state.
    emit catalogChanged();
    if (m_proteins != oldProteins)
        emit proteinsChanged();
    if (count() != oldCount)
        emit countChanged();
}

QList<qsizetype> RecipesScreenState::matchAll() const {
    if (!m_catalog)
        return {};
    return m_index.match(*m_catalog, m_appliedStyle, m_appliedProtein, m_appliedTerms);
}

void RecipesScreenState::setQuery(const QString &text) {
    // Text that differs only in outer white space gives the same query, and setFilters() then
    // returns without a signal.
    setFilters(text.trimmed(), m_style, m_protein);
}

void RecipesScreenState::setStyle(const QString &style) {
    setFilters(m_query, style, m_protein);
}

void RecipesScreenState::setProtein(const QString &protein) {
    setFilters(m_query, m_style, protein);
}

void RecipesScreenState::chooseStyle(const QString &style) {
    setStyle(style == m_style ? QString() : style);
}

void RecipesScreenState::clearSearch() {
    setQuery(QString());
    // Emitted even when the query was already empty: a field holding only blanks has the query "",
    // so queryChanged() would not fire for it.
    emit searchCleared();
}

void RecipesScreenState::reset() {
    // One call for all three values, so the rows are filtered once rather than once per value.
    setFilters(QString(), QString(), QString());
    emit searchCleared();
}

int RecipesScreenState::count() const {
    return m_results->rowCount();
}

QString RecipesScreenState::countText() const {
    return S::recipeCount(count());
}

bool RecipesScreenState::filtersActive() const {
    return !m_query.isEmpty() || !m_style.isEmpty() || !m_protein.isEmpty();
}

void RecipesScreenState::setFilters(const QString &query, const QString &style,
                                    const QString &protein) {
    // Compared before the assignments below, because the parameters can be references to the
    // members themselves: setStyle() passes m_query and m_protein.
    const bool queryMoved = query != m_query;
    const bool styleMoved = style != m_style;
    const bool proteinMoved = protein != m_protein;
    if (!queryMoved && !styleMoved && !proteinMoved)
        return;
    const bool wasActive = filtersActive();
    const int oldCount = count();
    m_query = query;
    m_style = style;
    m_protein = protein;
    // Runs before the signals, so handlers see rows and a count that already fit the new filters.
    refilter();
    if (queryMoved)
        emit queryChanged();
    if (styleMoved)
        emit styleChanged();
    if (proteinMoved)
        emit proteinChanged();
    if (filtersActive() != wasActive)
        emit filtersActiveChanged();
    if (count() != oldCount)
        emit countChanged();
}

void RecipesScreenState::refilter() {
    const QStringList terms = recipesearch::searchTerms(m_query);
    const std::optional<QString> style = selection(m_style);
    const std::optional<QString> protein = selection(m_protein);
    if (terms == m_appliedTerms && style == m_appliedStyle && protein == m_appliedProtein)
        return;
    // Must be worked out before the applied values are overwritten. All three parts have to
    // narrow: adding a style while shortening a search term still needs a full match.
    const bool narrowing = keepsOrNarrows(m_appliedStyle, style) &&
                           keepsOrNarrows(m_appliedProtein, protein) &&
                           narrows(m_appliedTerms, terms);
    m_appliedTerms = terms;
    m_appliedStyle = style;
    m_appliedProtein = protein;
    // The applied filter is recorded even without a catalog; setCatalog() produces the rows once
    // there is one.
    if (!m_catalog)
        return;
    m_results->update(
        narrowing ? m_index.match(*m_catalog, style, protein, terms, m_results->catalogRows())
                  : matchAll());
}
