#pragma once

#include "domain/shopping_item.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;
class UserDataRepository;

// The shopping list. Every change publishes a new list (an old copy stays as it was), emits
// valueChanged() (and openCountChanged() when the number of open items moved), then starts
// the store write without waiting.
class ShoppingListController final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ShoppingList)
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(ShoppingListController)
    Q_PROPERTY(int count READ count NOTIFY valueChanged FINAL)
    // Items not done: the Shopping tab's badge.
    Q_PROPERTY(int openCount READ openCount NOTIFY openCountChanged FINAL)
    // The items as JS objects {text, source, done}; source is "" for a typed line.
    Q_PROPERTY(QVariantList items READ items NOTIFY valueChanged FINAL)

public:
    // Reads the initial value from the store.
    explicit ShoppingListController(UserDataRepository &repository, QObject *parent = nullptr);

    // The container's instance, for QML.
    static ShoppingListController *create(QQmlEngine *, QJSEngine *);

    [[nodiscard]] QList<ShoppingItem> value() const { return m_value; }
    [[nodiscard]] int count() const { return int(m_value.size()); }
    [[nodiscard]] int openCount() const { return m_openCount; }
    [[nodiscard]] QVariantList items() const;

    // Trims each line (Unicode white space), skips empty ones and those whose lower-case form
    // is already open on the list or came earlier in lines, and appends the rest as open
    // items with source. Returns the number added; adding none publishes nothing.
    int addAll(const QStringList &lines, const std::optional<QString> &source);
    // The same, for QML and typed lines: an empty source means none.
    Q_INVOKABLE int addAll(const QStringList &lines, const QString &source = QString());

    // Removes and returns the item at index; an index outside the list changes nothing and
    // gives std::nullopt.
    std::optional<ShoppingItem> removeAt(int index);
    // Inserts item at index, clamped to 0..count.
    void insertAt(int index, const ShoppingItem &item);
    // Flips done of the item at index in place; an index outside the list changes nothing.
    Q_INVOKABLE void toggle(int index);
    // Keeps the open items; returns the removed (done) ones in order.
    QList<ShoppingItem> clearDone();
    // Empties the list; returns the previous list.
    QList<ShoppingItem> clearAll();
    // Makes items the whole list (undo of a clearing).
    void restore(const QList<ShoppingItem> &items);
    // Reads the value again from the store, which another program changed, and publishes it
    // when it differs; nothing is written.
    void reload();

signals:
    void valueChanged();
    void openCountChanged();

private:
    void set(QList<ShoppingItem> list);
    void publish(QList<ShoppingItem> list);

    UserDataRepository &m_repository;
    QList<ShoppingItem> m_value;
    int m_openCount = 0;
};
