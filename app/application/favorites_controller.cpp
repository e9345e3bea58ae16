/*
 * Holds the favourite ids in memory and keeps the QML views and the store in step with them. A
 * toggle builds a new list, publishes it with its signals and hands it to the repository, while a
 * reload goes the other way and only publishes. The text variants parse the id and then join the
 * same path.
 */
#include "favorites_controller.h"

#include "app_container.h"
#include "data/user_data_repository.h"
#include "domain/json_value.h"

#include <QJSEngine>

FavoritesController::FavoritesController(UserDataRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository), m_value(repository.getFavorites()) {}

FavoritesController *FavoritesController::create(QQmlEngine *, QJSEngine *) {
    AppContainer *container = AppContainer::instance();
    // Null until setInstance() has run, so that must happen before QML first uses the singleton.
    if (!container)
        return nullptr;
    FavoritesController *controller = container->favoritesProvider();
    // The container owns the controller; without this the QML engine would take ownership and
    // delete it too.
    QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
    return controller;
}

QVariantList FavoritesController::ids() const {
    QVariantList list;
    list.reserve(m_value.size());
    for (qint64 id : m_value)
        list.append(id);
    return list;
}

bool FavoritesController::toggleText(const QString &id) {
    const std::optional<qint64> parsed = json::parseDecimal(id);
    // False covers both text that does not parse and an id that was just removed.
    return parsed && toggle(*parsed);
}

bool FavoritesController::containsText(const QString &id) const {
    const std::optional<qint64> parsed = json::parseDecimal(id);
    return parsed && contains(*parsed);
}

void FavoritesController::reload() {
    const QList<qint64> next = m_repository.getFavorites();
    if (next == m_value)
        return;
    // Additions come first, then removals: going from 1, 2, 3 to 2, 4 gives 4, 1, 3. A mere change
    // of order leaves this empty, so only valueChanged() is emitted.
    QList<qint64> changed;
    for (qint64 id : next)
        if (!m_value.contains(id))
            changed.append(id);
    for (qint64 id : std::as_const(m_value))
        if (!next.contains(id))
            changed.append(id);
    m_value = next;
    emit valueChanged();
    for (qint64 id : std::as_const(changed))
        emit membershipChanged(id);
}

bool FavoritesController::toggle(qint64 id) {
    QList<qint64> next = m_value; // detaches on change: published copies stay as they are
    const bool added = !next.removeOne(id);
    if (added)
        next.append(id);
    m_value = next;
    emit valueChanged();
    emit membershipChanged(id);
    m_repository.setFavorites(next);
    return added;
}
