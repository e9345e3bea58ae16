/*
 * Keeps keyed rows in step with a list that is published whole each time. sync() matches the new
 * list against the rows from both ends, updates the matched rows in place and replaces what lies
 * between. Views thus see small changes instead of a reset, and indexOfKey() still finds a
 * surviving row after it has moved.
 */
#include "shopping_list_model.h"

namespace {

// Leaves out `done`, so that a ticked line still counts as the same row and keeps its key.
bool sameLine(const ShoppingItem &a, const ShoppingItem &b) {
    return a.text == b.text && a.source == b.source;
}

} // namespace

ShoppingListModel::ShoppingListModel(QObject *parent) : QAbstractListModel(parent) {}

int ShoppingListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ShoppingListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case KeyRole:
        return row.key;
    case Qt::DisplayRole:
    case TextRole:
        return row.item.text;
    case SourceRole:
        return row.item.source.value_or(QString());
    case DoneRole:
        return row.item.done;
    default:
        return {};
    }
}

QHash<int, QByteArray> ShoppingListModel::roleNames() const {
    return {{KeyRole, "key"}, {TextRole, "itemText"}, {SourceRole, "source"}, {DoneRole, "done"}};
}

int ShoppingListModel::indexOfKey(int key) const {
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).key == key)
            return int(i);
    }
    return -1;
}

int ShoppingListModel::keyAt(int row) const {
    // Keys start at 1, so 0 can stand for "no such row".
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).key : 0;
}

QList<ShoppingItem> ShoppingListModel::items() const {
    QList<ShoppingItem> out;
    out.reserve(m_rows.size());
    for (const Row &row : m_rows)
        out.append(row.item);
    return out;
}

void ShoppingListModel::sync(const QList<ShoppingItem> &items) {
    const qsizetype oldSize = m_rows.size();
    const qsizetype newSize = items.size();
    qsizetype front = 0;
    while (front < oldSize && front < newSize && sameLine(m_rows.at(front).item, items.at(front)))
        ++front;
    qsizetype back = 0;
    // Stops where the front match ended, so no row is matched twice. Rows A, A against a new A
    // give front 1 and back 0, and the second A is removed.
    while (back < oldSize - front && back < newSize - front &&
           sameLine(m_rows.at(oldSize - 1 - back).item, items.at(newSize - 1 - back)))
        ++back;

    // Ticks changed among the rows that stay.
    auto refresh = [&](qsizetype oldRow, qsizetype newRow) {
        if (m_rows.at(oldRow).item == items.at(newRow))
            return;
        m_rows[oldRow].item = items.at(newRow);
        const QModelIndex at = index(int(oldRow));
        emit dataChanged(at, at, {DoneRole});
    };
    // Matched rows are refreshed before any removal or insertion, while their old positions still
    // hold.
    for (qsizetype i = 0; i < front; ++i)
        refresh(i, i);
    for (qsizetype i = 0; i < back; ++i)
        refresh(oldSize - 1 - i, newSize - 1 - i);

    // Example: rows A B C D against A X D give front 1 and back 1, so two rows are removed at 1
    // and one is inserted there.
    const qsizetype removed = oldSize - front - back;
    if (removed > 0) {
        beginRemoveRows({}, int(front), int(front + removed - 1));
        m_rows.remove(front, removed);
        endRemoveRows();
    }
    const qsizetype inserted = newSize - front - back;
    if (inserted > 0) {
        beginInsertRows({}, int(front), int(front + inserted - 1));
        // Each new row takes a fresh key, so a key held for a removed row can't match its
        // replacement.
        for (qsizetype i = 0; i < inserted; ++i)
            m_rows.insert(front + i, Row{items.at(front + i), m_nextKey++});
        endInsertRows();
    }
}
