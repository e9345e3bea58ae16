#pragma once

#include <QObject>
#include <QQuickItem>
#include <qqmlregistration.h>

// Keyboard order of the cells of a lazily built view. Tab follows the order of an item's
// children, and a view appends every delegate it builds to its content's children, so cells
// built again after rows came back (a filter relaxed, a scroll back up) would be visited after
// the rest. This puts them back in row order.
class TabOrder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(TabOrder)

public:
    explicit TabOrder(QObject *parent = nullptr) : QObject(parent) {}

    // Restacks the cells of `view` (a GridView or ListView: the children of its contentItem
    // that have an integer `index`) in ascending index, after the view's header.
    Q_INVOKABLE static void sortCells(QQuickItem *view);
};
