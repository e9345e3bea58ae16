/*
 * Finds the sauce named by a location in the current catalog, along with the recipes that use it.
 * Catalog and location may arrive in either order: each setter stores its value and calls
 * lookUp(), which derives the rest and emits sauceChanged(). m_sauce points into the catalog, so
 * it is looked up anew whenever m_catalog is replaced.
 */
#include "sauce_detail_screen_state.h"

#include "application/catalog_provider.h"
#include "catalog_follow.h"
#include "core/alcohol.h"
#include "core/router.h"
#include "domain/catalog.h"
#include "recipe_results_model.h"

SauceDetailScreenState::SauceDetailScreenState(QObject *parent)
    : QObject(parent), m_bowls(new RecipeResultsModel(this)) {}

SauceDetailScreenState::~SauceDetailScreenState() = default;

void SauceDetailScreenState::setProvider(CatalogProvider *provider) {
    if (followCatalog(m_provider, provider, this, &SauceDetailScreenState::setCatalog))
        emit providerChanged();
}

void SauceDetailScreenState::setCatalog(std::shared_ptr<const Catalog> catalog) {
    if (catalog == m_catalog)
        return;
    m_catalog = std::move(catalog);
    lookUp();
}

void SauceDetailScreenState::setLocation(const QString &location) {
    if (location == m_location)
        return;
    m_location = location;
    const Router::Match match = Router::match(location);
    // A location of another kind gives -1, so an id from a different route is not taken for a
    // sauce id.
    m_id = match.kind == Router::Sauce ? match.id : -1;
    emit locationChanged();
    lookUp();
}

void SauceDetailScreenState::lookUp() {
    m_sauce = m_catalog ? m_catalog->sauce(m_id) : nullptr;
    m_alcohol = m_sauce ? alcoholForSauce(*m_sauce) : QStringList();
    QList<qsizetype> rows;
    if (m_sauce) {
        const QList<Recipe> &recipes = m_catalog->recipes();
        // Walking by index yields ascending positions, the order RecipeResultsModel expects of its
        // rows.
        for (qsizetype i = 0; i < recipes.size(); ++i) {
            if (recipes.at(i).sauceId == m_sauce->id)
                rows.append(i);
        }
    }
    // Without a sauce the model gets a null catalog and empties itself. It is a reset rather than
    // an update(), since the catalog may be a new one.
    m_bowls->reset(m_sauce ? m_catalog : nullptr, rows);
    emit sauceChanged();
}

QString SauceDetailScreenState::name() const {
    return m_sauce ? m_sauce->name : QString();
}

QString SauceDetailScreenState::typeLabel() const {
    return m_sauce ? m_sauce->type + QStringLiteral(" \u00B7 Master sauce") : QString();
}

QStringList SauceDetailScreenState::ingredients() const {
    return m_sauce ? m_sauce->ingredients : QStringList();
}

QStringList SauceDetailScreenState::instructions() const {
    return m_sauce ? m_sauce->instructions : QStringList();
}

QString SauceDetailScreenState::tip() const {
    return m_sauce ? m_sauce->tip : QString();
}
