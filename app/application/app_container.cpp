/*
 * Creates the application's shared state objects on demand and hands the same instance to each
 * later caller. The controllers are allocated with the container as QObject parent, so the members
 * hold plain pointers that are never deleted here. Those backed by stored data fetch the
 * repository through one accessor, which throws if none was given; the member then stays null and
 * the next call throws again. A static pointer, set by the entry code, is how the QML factories
 * find the container. Nothing is locked, so the accessors belong on one thread.
 */
#include "app_container.h"

#include "application/favorites_controller.h"
#include "application/note_drafts.h"
#include "application/notes_controller.h"
#include "application/recipe_scales_controller.h"
#include "application/shopping_list_controller.h"
#include "application/theme_mode_controller.h"

#include <stdexcept>

namespace {
AppContainer *s_instance = nullptr;
}

AppContainer::AppContainer(UserDataRepository *userData, CatalogProvider::LoadFunction catalogLoad,
                           QObject *parent)
    : QObject(parent), m_userData(userData), m_catalogLoad(std::move(catalogLoad)) {}

AppContainer::~AppContainer() {
    // Another container may have been installed since, and that one has to stay registered.
    if (s_instance == this)
        s_instance = nullptr;
    // The providers are children and go with the QObject base, after this body.
}

AppContainer *AppContainer::instance() {
    return s_instance;
}

void AppContainer::setInstance(AppContainer *container) {
    // Takes no ownership; null unregisters the current container.
    s_instance = container;
}

const CatalogRepository &AppContainer::catalogRepositoryProvider() {
    if (!m_catalogRepository)
        m_catalogRepository.emplace();
    return *m_catalogRepository;
}

CatalogProvider *AppContainer::catalogProvider() {
    if (!m_catalogProvider) {
        // Works on a copy, so the move below leaves m_catalogLoad intact.
        CatalogProvider::LoadFunction load = m_catalogLoad;
        if (!load) {
            // A copy: the load may still run on its worker while the container goes away.
            load = [repository = catalogRepositoryProvider()] { return repository.load(); };
        }
        m_catalogProvider = new CatalogProvider(std::move(load), this);
    }
    return m_catalogProvider;
}

UserDataRepository &AppContainer::userDataRepositoryProvider() {
    if (!m_userData)
        throw std::logic_error("override userDataRepositoryProvider");
    return *m_userData;
}

FavoritesController *AppContainer::favoritesProvider() {
    if (!m_favorites)
        m_favorites = new FavoritesController(userDataRepositoryProvider(), this);
    return m_favorites;
}

ShoppingListController *AppContainer::shoppingListProvider() {
    if (!m_shoppingList)
        m_shoppingList = new ShoppingListController(userDataRepositoryProvider(), this);
    return m_shoppingList;
}

NotesController *AppContainer::notesProvider() {
    if (!m_notes)
        m_notes = new NotesController(userDataRepositoryProvider(), this);
    return m_notes;
}

NoteDrafts *AppContainer::noteDraftsProvider() {
    // Passing only the parent selects the constructor without a repository: these drafts live in
    // memory and work even when userDataRepositoryProvider() would throw.
    if (!m_noteDrafts)
        m_noteDrafts = new NoteDrafts(this);
    return m_noteDrafts;
}

ThemeModeController *AppContainer::themeModeProvider() {
    if (!m_themeMode)
        m_themeMode = new ThemeModeController(userDataRepositoryProvider(), this);
    return m_themeMode;
}

void AppContainer::reloadUserData() {
    // A controller not created yet is skipped, since it reads the current store in its constructor
    // anyway.
    if (m_favorites)
        m_favorites->reload();
    if (m_shoppingList)
        m_shoppingList->reload();
    if (m_notes)
        m_notes->reload();
    if (m_themeMode)
        m_themeMode->reload();
    if (m_recipeScales)
        m_recipeScales->reload();
}

RecipeScalesController *AppContainer::recipeScalesProvider() {
    if (!m_recipeScales)
        m_recipeScales = new RecipeScalesController(userDataRepositoryProvider(), this);
    return m_recipeScales;
}
