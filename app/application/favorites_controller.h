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
    // The same for an id given as decimal text, the form views hold ids in (a JavaScript
    // number is exact only up to 2^53). Text that is not an id changes nothing: toggleText
    // returns false and containsText is false.
    Q_INVOKABLE bool toggleText(const QString &id);
    Q_INVOKABLE [[nodiscard]] bool containsText(const QString &id) const;
    // Reads the value again from the store, which another program changed, and publishes it
    // when it differs; nothing is written.
    void reload();

signals:
    void valueChanged();
    // After valueChanged(): the one id whose membership changed, for views of one recipe.
    void membershipChanged(qint64 id);

private:
    UserDataRepository &m_repository;
    QList<qint64> m_value;
};
