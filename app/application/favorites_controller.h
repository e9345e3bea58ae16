#pragma once

#include <QList>
#include <QObject>
#include <QVariantList>
#include <qqmlregistration.h>

class QQmlEngine;
class QJSEngine;
class UserDataRepository;

// The favourite recipe ids: unique, in stored order with later additions at the end. Every
// change publishes a new list (an old copy stays as it was), emits valueChanged() and then
// starts the store write without waiting.
class FavoritesController final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Favorites)
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(FavoritesController)
    Q_PROPERTY(int count READ count NOTIFY valueChanged FINAL)
    // The ids as a JS array; bind to it (or count) to re-evaluate on changes.
    Q_PROPERTY(QVariantList ids READ ids NOTIFY valueChanged FINAL)

public:
    // Reads the initial value from the store.
    explicit FavoritesController(UserDataRepository &repository, QObject *parent = nullptr);

    // The container's instance, for QML.
    static FavoritesController *create(QQmlEngine *, QJSEngine *);

    [[nodiscard]] QList<qint64> value() const { return m_value; }
    [[nodiscard]] int count() const { return int(m_value.size()); }
    [[nodiscard]] QVariantList ids() const;

    // Adds id at the end or removes it; true when id is now a favourite.
    Q_INVOKABLE bool toggle(qint64 id);
    Q_INVOKABLE [[nodiscard]] bool contains(qint64 id) const { return m_value.contains(id); }

signals:
    void valueChanged();
    // After valueChanged(): the one id whose membership changed, for views of one recipe.
    void membershipChanged(qint64 id);

private:
    UserDataRepository &m_repository;
    QList<qint64> m_value;
};
