/*
 * Manages the shopping list as a value that is replaced whole at each change. The editing methods
 * build a new list and pass it to set(), which publishes it and then stores it; reload() only
 * publishes, so data read from the store is not written back. The number of open items is cached,
 * so that its own signal fires only when it changes. Removing methods return what they took out,
 * which lets a caller put it back with insertAt() or restore().
 */
#include "shopping_list_controller.h"

#include "app_container.h"
#include "core/case_fold.h"
#include "data/user_data_repository.h"

#include <QJSEngine>
#include <QSet>
#include <QVariantMap>

#include <algorithm>

namespace {

int countOpen(const QList<ShoppingItem> &items) {
    return int(std::count_if(items.cbegin(), items.cend(),
                             [](const ShoppingItem &item) { return !item.done; }));
}

// Lines match ignoring case, by full Unicode case folding; trimmed() strips exactly the
// Unicode White_Space characters.
QString keyOf(const QString &text) {
    return foldCase(text);
}

} // namespace

// The open count is computed from m_value, so m_value has to be declared before m_openCount in the
// class.
ShoppingListController::ShoppingListController(UserDataRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository), m_value(repository.getShoppingList()),
      m_openCount(countOpen(m_value)) {}

ShoppingListController *ShoppingListController::create(QQmlEngine *, QJSEngine *) {
    AppContainer *container = AppContainer::instance();
    if (!container)
        return nullptr;
    ShoppingListController *controller = container->shoppingListProvider();
    QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
    return controller;
}

QVariantList ShoppingListController::items() const {
    QVariantList list;
    list.reserve(m_value.size());
    for (const ShoppingItem &item : m_value) {
        // An item without a source appears to QML as an empty string.
        list.append(QVariantMap{{QStringLiteral("text"), item.text},
                                {QStringLiteral("source"), item.source.value_or(QString())},
                                {QStringLiteral("done"), item.done}});
    }
    return list;
}

int ShoppingListController::addAll(const QStringList &lines, const std::optional<QString> &source) {
    QSet<QString> keys;
    for (const ShoppingItem &item : m_value) {
        // Only open items block a new line: if "Milk" is already ticked off, adding "milk" creates
        // a fresh entry.
        if (!item.done)
            keys.insert(keyOf(item.text));
    }
    QList<ShoppingItem> added;
    for (const QString &line : lines) {
        QString text = line.trimmed();
        if (text.isEmpty())
            continue;
        QString key = keyOf(text);
        if (keys.contains(key))
            continue;
        // Also catches repeats within the input: with "eggs" open, the lines " Milk", "milk", ""
        // and "Eggs" add just "Milk" and return 1.
        keys.insert(std::move(key));
        added.append(ShoppingItem{std::move(text), source, false});
    }
    // When every line was blank or a duplicate, nothing is signalled or written.
    if (!added.isEmpty())
        set(m_value + added);
    return int(added.size());
}

int ShoppingListController::addAll(const QStringList &lines, const QString &source) {
    // QML-style strings have no null, so an empty source stands for none.
    return addAll(lines, source.isEmpty() ? std::nullopt : std::optional<QString>(source));
}

std::optional<ShoppingItem> ShoppingListController::removeAt(int index) {
    if (index < 0 || index >= m_value.size())
        return std::nullopt;
    QList<ShoppingItem> next = m_value;
    ShoppingItem removed = next.takeAt(index);
    set(std::move(next));
    return removed;
}

void ShoppingListController::insertAt(int index, const ShoppingItem &item) {
    QList<ShoppingItem> next = m_value;
    // Out-of-range positions are clamped, not rejected, as the list may have shrunk since the item
    // was removed: with three items, 9 appends and -2 puts it first.
    next.insert(std::clamp<qsizetype>(index, 0, next.size()), item);
    set(std::move(next));
}

void ShoppingListController::toggle(int index) {
    if (index < 0 || index >= m_value.size())
        return;
    QList<ShoppingItem> next = m_value;
    next[index] = next.at(index).copyWith(!next.at(index).done);
    set(std::move(next));
}

QList<ShoppingItem> ShoppingListController::clearDone() {
    QList<ShoppingItem> kept;
    QList<ShoppingItem> removed;
    // Both halves keep their relative order. The list is published and stored even if nothing was
    // done.
    for (const ShoppingItem &item : m_value)
        (item.done ? removed : kept).append(item);
    set(std::move(kept));
    return removed;
}

QList<ShoppingItem> ShoppingListController::clearAll() {
    QList<ShoppingItem> previous = m_value;
    set({});
    return previous;
}

void ShoppingListController::restore(const QList<ShoppingItem> &items) {
    set(items);
}

void ShoppingListController::reload() {
    QList<ShoppingItem> next = m_repository.getShoppingList();
    if (next != m_value)
        publish(std::move(next));
}

void ShoppingListController::set(QList<ShoppingItem> list) {
    publish(std::move(list));
    // Writes m_value and not a local copy, so if a slot changed the list during the signals, the
    // newer list is what gets stored last.
    m_repository.setShoppingList(m_value);
}

void ShoppingListController::publish(QList<ShoppingItem> list) {
    m_value = std::move(list);
    const int open = countOpen(m_value);
    const bool openChanged = open != m_openCount;
    // Updated before the signals, so slots of valueChanged() already see a count that matches the
    // list. Clearing done items leaves it equal, and only valueChanged() is emitted.
    m_openCount = open;
    emit valueChanged();
    if (openChanged)
        emit openCountChanged();
}
