#pragma once

#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

class FavoritesController;

// Whether one recipe is a favourite, for a view that shows one recipe (a card, a heart). It
// announces a change only when that recipe's membership changes, so toggling one recipe
// re-evaluates the bindings of the views that show it and of no other.
class FavoriteFlag : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(FavoriteFlag)
    Q_MOC_INCLUDE("application/favorites_controller.h")
    Q_PROPERTY(qint64 recipeId READ recipeId WRITE setRecipeId NOTIFY recipeIdChanged)
    Q_PROPERTY(bool favorite READ favorite NOTIFY favoriteChanged)
    // The favourites to follow: the application's unless set.
    Q_PROPERTY(FavoritesController *controller READ controller WRITE setController NOTIFY
                   controllerChanged)

public:
    explicit FavoriteFlag(QObject *parent = nullptr);
    ~FavoriteFlag() override;

    [[nodiscard]] qint64 recipeId() const { return m_recipeId; }
    void setRecipeId(qint64 id);
    [[nodiscard]] bool favorite() const { return m_favorite; }
    [[nodiscard]] FavoritesController *controller() const;
    void setController(FavoritesController *controller);

signals:
    void recipeIdChanged();
    void favoriteChanged();
    void controllerChanged();

private:
    void follow(FavoritesController *controller);
    void refresh();

    qint64 m_recipeId = -1;
    bool m_favorite = false;
    bool m_controllerSet = false;
    QPointer<FavoritesController> m_controller;
    QMetaObject::Connection m_connection;
};
