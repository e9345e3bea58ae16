#pragma once

#include "application/catalog_provider.h"
#include "data/catalog_repository.h"

#include <QObject>

#include <optional>

class FavoritesController;
class NoteDrafts;
class NotesController;
class RecipeScalesController;
class ShoppingListController;
class ThemeModeController;
class UserDataRepository;

// The one state container: every provider of the application, each created on first use,
// owned by the container and alive as long as it is. The entry creates it with the opened
// UserDataRepository (the one override) and makes it the instance() that the QML singletons
// (CatalogState, Favorites, ShoppingList, Notes, ThemeModeState) resolve to.
class AppContainer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppContainer)

public:
    // userData is not owned and must outlive the container. catalogLoad replaces the
    // repository's load() (tests); by default the catalog comes from catalogRepositoryProvider().
    explicit AppContainer(UserDataRepository *userData = nullptr,
                          CatalogProvider::LoadFunction catalogLoad = {},
                          QObject *parent = nullptr);
    ~AppContainer() override;

    // The container the QML singletons use; null until set. A destroyed container unsets
    // itself.
    [[nodiscard]] static AppContainer *instance();
    static void setInstance(AppContainer *container);

    const CatalogRepository &catalogRepositoryProvider();
    CatalogProvider *catalogProvider();
    // Throws std::logic_error("override userDataRepositoryProvider") when the container was
    // created without a repository.
    UserDataRepository &userDataRepositoryProvider();
    // These read the store when first created: they need userDataRepositoryProvider().
    FavoritesController *favoritesProvider();
    ShoppingListController *shoppingListProvider();
    NotesController *notesProvider();
    // Unsaved note texts, kept in memory only.
    NoteDrafts *noteDraftsProvider();
    ThemeModeController *themeModeProvider();
    // The factor each recipe's amounts are cooked at.
    RecipeScalesController *recipeScalesProvider();

    // Another program changed the stored data: every controller created so far reads its
    // value again and publishes it if it differs. Values changed here and not saved yet win.
    void reloadUserData();

private:
    UserDataRepository *m_userData;
    CatalogProvider::LoadFunction m_catalogLoad;
    std::optional<CatalogRepository> m_catalogRepository;
    CatalogProvider *m_catalogProvider = nullptr;
    FavoritesController *m_favorites = nullptr;
    ShoppingListController *m_shoppingList = nullptr;
    NotesController *m_notes = nullptr;
    NoteDrafts *m_noteDrafts = nullptr;
    ThemeModeController *m_themeMode = nullptr;
    RecipeScalesController *m_recipeScales = nullptr;
};
