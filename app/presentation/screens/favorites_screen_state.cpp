#include "favorites_screen_state.h"

#include "application/catalog_provider.h"
#include "application/favorites_controller.h"
#include "catalog_follow.h"
#include "domain/catalog.h"
#include "recipe_results_model.h"

#include <QSet>

QList<qsizetype> favoriteRows(const Catalog &catalog, const QList<qint64> &ids) {
    const QSet<qint64> wanted(ids.cbegin(), ids.cend());
    QList<qsizetype> rows;
    const QList<Recipe> &recipes = catalog.recipes();
    for (qsizetype i = 0; i < recipes.size(); ++i) {
        if (wanted.contains(recipes.at(i).id))
            rows.append(i);
    }
    return rows;
}

FavoritesScreenState::FavoritesScreenState(QObject *parent)
    : QObject(parent), m_results(new RecipeResultsModel(this)) {}

FavoritesScreenState::~FavoritesScreenState() = default;

void FavoritesScreenState::setProvider(CatalogProvider *provider) {
    if (followCatalog(m_provider, provider, this, &FavoritesScreenState::setCatalog))
        emit providerChanged();
}

void FavoritesScreenState::setFavorites(FavoritesController *favorites) {
    if (m_favorites == favorites)
        return;
    if (m_favorites)
        disconnect(m_favorites, nullptr, this, nullptr);
    m_favorites = favorites;
    if (m_favorites)
        connect(m_favorites, &FavoritesController::valueChanged, this,
                &FavoritesScreenState::refresh);
    emit favoritesChanged();
    refresh();
}

void FavoritesScreenState::setCatalog(std::shared_ptr<const Catalog> catalog) {
    if (catalog == m_catalog)
        return;
    const int before = count();
    m_catalog = std::move(catalog);
    m_results->reset(m_catalog, rows());
    if (count() != before)
        emit countChanged();
}

int FavoritesScreenState::count() const {
    return m_results->rowCount();
}

QList<qsizetype> FavoritesScreenState::rows() const {
    if (!m_catalog || !m_favorites)
        return {};
    return favoriteRows(*m_catalog, m_favorites->value());
}

void FavoritesScreenState::refresh() {
    const int before = count();
    m_results->update(rows());
    if (count() != before)
        emit countChanged();
}
