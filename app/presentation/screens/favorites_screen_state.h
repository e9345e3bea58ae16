#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

#include <memory>

class Catalog;
class CatalogProvider;
class MessageHost;
class FavoritesController;
class RecipeResultsModel;

// The catalog's recipes, in catalog order, whose id is a favourite. Ids the catalog lacks
// are ignored. Un-hearting a recipe removes just its row.
[[nodiscard]] QList<qsizetype> favoriteRows(const Catalog &catalog, const QList<qint64> &ids);

// The favourites screen's recipes; follows the catalog and the favourite ids.
class FavoritesScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(FavoritesScreenState)
    Q_MOC_INCLUDE("application/catalog_provider.h")
    Q_MOC_INCLUDE("application/favorites_controller.h")
    Q_MOC_INCLUDE("presentation/screens/recipe_results_model.h")

    Q_PROPERTY(CatalogProvider *provider READ provider WRITE setProvider NOTIFY providerChanged)
    Q_PROPERTY(
        FavoritesController *favorites READ favorites WRITE setFavorites NOTIFY favoritesChanged)
    Q_PROPERTY(RecipeResultsModel *results READ results CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // True from "Make a cookbook" until its print dialog has finished.
    Q_PROPERTY(bool cookbookBusy READ cookbookBusy NOTIFY cookbookBusyChanged)
    // Why documents cannot be made in this build at all; empty where they can. The print and
    // PDF actions are then disabled, with this as their tooltip.
    Q_PROPERTY(QString documentsUnavailable READ documentsUnavailable CONSTANT FINAL)

public:
    explicit FavoritesScreenState(QObject *parent = nullptr);
    ~FavoritesScreenState() override;

    [[nodiscard]] CatalogProvider *provider() const { return m_provider; }
    void setProvider(CatalogProvider *provider);
    void setCatalog(std::shared_ptr<const Catalog> catalog);
    [[nodiscard]] FavoritesController *favorites() const { return m_favorites; }
    void setFavorites(FavoritesController *favorites);

    [[nodiscard]] RecipeResultsModel *results() const { return m_results; }
    [[nodiscard]] int count() const;
    [[nodiscard]] bool cookbookBusy() const { return m_cookbookBusy; }
    [[nodiscard]] QString documentsUnavailable() const;

    static constexpr auto kCookbookFailedMessage = "Could not make the cookbook. Please try again.";
    // Tests hand over a message host; by default it is the application's.
    void setMessages(MessageHost *messages);

    // Builds the cookbook of every favourite, in catalog order, off the UI thread and hands it
    // to the print dialog (print or save as PDF). Does nothing while one is being made or when
    // there is no favourite.
    Q_INVOKABLE void makeCookbook();

signals:
    void providerChanged();
    void favoritesChanged();
    void countChanged();
    void cookbookBusyChanged();

private:
    [[nodiscard]] QList<qsizetype> rows() const;
    void refresh();

    void setCookbookBusy(bool busy);

    QPointer<MessageHost> m_messages;
    bool m_cookbookBusy = false;
    QPointer<CatalogProvider> m_provider;
    QPointer<FavoritesController> m_favorites;
    std::shared_ptr<const Catalog> m_catalog;
    RecipeResultsModel *m_results;
};
