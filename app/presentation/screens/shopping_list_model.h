#pragma once

#include "domain/shopping_item.h"

#include <QAbstractListModel>
#include <QList>
#include <qqmlregistration.h>

// The rows of the shopping list screen. Every row carries a key that names it for as long as
// it is on the list, so that a late click or swipe of a tile whose row is already gone can be
// told apart from one on the row that took its place. sync() turns a newly published list
// into row removals, insertions and changes, keeping the rows (and their tiles) that stayed.
class ShoppingListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the shopping list screen's state")
    Q_DISABLE_COPY_MOVE(ShoppingListModel)

public:
    enum Role { KeyRole = Qt::UserRole + 1, TextRole, SourceRole, DoneRole };
    Q_ENUM(Role)

    explicit ShoppingListModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // The row of key now; -1 when no row has it.
    [[nodiscard]] int indexOfKey(int key) const;
    [[nodiscard]] int keyAt(int row) const;
    [[nodiscard]] QList<ShoppingItem> items() const;

    // Makes `items` the rows. Rows at the front and back whose text and source match keep
    // their key (a changed tick is a data change); the rows between are replaced.
    void sync(const QList<ShoppingItem> &items);

private:
    struct Row {
        ShoppingItem item;
        int key = 0;
    };

    QList<Row> m_rows;
    int m_nextKey = 1;
};
