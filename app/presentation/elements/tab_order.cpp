/*
 * Restacks the delegates of a view so that their sibling order matches their row order.
 */
#include "tab_order.h"

#include <algorithm>
#include <utility>

void TabOrder::sortCells(QQuickItem *view) {
    if (!view)
        return;
    auto *content = view->property("contentItem").value<QQuickItem *>();
    if (!content)
        return;
    QList<std::pair<int, QQuickItem *>> cells;
    for (QQuickItem *child : content->childItems()) {
        bool isNumber = false;
        const int index = child->property("index").toInt(&isNumber);
        if (isNumber && index >= 0)
            cells.append({index, child});
    }
    std::stable_sort(cells.begin(), cells.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QQuickItem *previous = view->property("headerItem").value<QQuickItem *>();
    // stackAfter() works only between siblings, so a header with another parent cannot be the
    // starting point.
    if (previous && previous->parentItem() != content)
        previous = nullptr;
    for (const auto &[index, cell] : std::as_const(cells)) {
        if (previous)
            cell->stackAfter(previous);
        // Each cell goes right after the one before it: children with indexes 3, 4, 0 end up as 0,
        // 3, 4.
        previous = cell;
    }
}
