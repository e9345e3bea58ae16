/*
 * Caches whether the followed controller contains one recipe and signals when that cached answer
 * flips. Changes of recipe, controller or membership all end in refresh(), which makes the
 * comparison.
 */
#include "favorite_flag.h"

#include "application/app_container.h"
#include "application/favorites_controller.h"

FavoriteFlag::FavoriteFlag(QObject *parent) : QObject(parent) {
    if (AppContainer *container = AppContainer::instance())
        follow(container->favoritesProvider());
}

FavoriteFlag::~FavoriteFlag() = default;

void FavoriteFlag::setRecipeId(qint64 id) {
    if (m_recipeId == id)
        return;
    m_recipeId = id;
    emit recipeIdChanged();
    refresh();
}

FavoritesController *FavoriteFlag::controller() const {
    return m_controller;
}

void FavoriteFlag::setController(FavoritesController *controller) {
    // The flag lets a first explicit assignment through even when it equals the controller taken
    // in the constructor, null included.
    if (m_controllerSet && m_controller == controller)
        return;
    m_controllerSet = true;
    follow(controller);
    emit controllerChanged();
    refresh();
}

void FavoriteFlag::follow(FavoritesController *controller) {
    // Without this, a previously followed controller would keep triggering refreshes.
    disconnect(m_connection);
    m_controller = controller;
    if (m_controller)
        m_connection =
            connect(m_controller, &FavoritesController::membershipChanged, this, [this](qint64 id) {
                if (id == m_recipeId)
                    refresh();
            });
    refresh();
}

void FavoriteFlag::refresh() {
    // No controller, or one destroyed since, reads as not a favourite.
    const bool favorite = m_controller && m_controller->contains(m_recipeId);
    if (favorite == m_favorite)
        return;
    m_favorite = favorite;
    emit favoriteChanged();
}
