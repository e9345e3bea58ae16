#include "focus_scroller.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace {

// The smallest move of a view's position that brings [low, high] (content coordinates) into a
// viewport of `extent` that starts at `position`, within the scrollable range [min, max]. A
// range larger than the viewport shows its start.
qreal scrolledTo(qreal position, qreal extent, qreal low, qreal high, qreal min, qreal max) {
    qreal next = position;
    if (high - low > extent || low < position)
        next = low;
    else if (high > position + extent)
        next = high - extent;
    return std::clamp(next, min, std::max(min, max));
}

} // namespace

FocusScroller::FocusScroller(QObject *parent) : QObject(parent) {}

FocusScroller::~FocusScroller() = default;

void FocusScroller::setWindow(QQuickWindow *window) {
    if (m_window == window)
        return;
    disconnect(m_connection);
    m_window = window;
    if (m_window)
        m_connection = connect(m_window, &QQuickWindow::activeFocusItemChanged, this,
                               &FocusScroller::focusMoved);
    emit windowChanged();
}

void FocusScroller::setMargin(qreal margin) {
    if (qFuzzyCompare(m_margin, margin))
        return;
    m_margin = margin;
    emit marginChanged();
}

void FocusScroller::focusMoved() {
    if (!m_window || QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    reveal(m_window->activeFocusItem());
}

void FocusScroller::reveal(QQuickItem *item) const {
    if (!item || !m_window || item == m_window->contentItem())
        return;
    // Flickables are driven through their properties: the class is not public API.
    const auto number = [](const QQuickItem *view, const char *name) {
        return view->property(name).toReal();
    };
    for (QQuickItem *view = item->parentItem(); view; view = view->parentItem()) {
        if (!view->inherits("QQuickFlickable"))
            continue;
        // A view that snaps to whole items (a pager) is positioned by its owner: a move of a
        // few pixels would leave it between two items.
        if (view->property("snapMode").toInt() != 0)
            continue;
        auto *content = view->property("contentItem").value<QQuickItem *>();
        if (!content)
            continue;
        const QRectF shown =
            item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()))
                .adjusted(-m_margin, -m_margin, m_margin, m_margin);
        if (number(view, "contentWidth") > view->width()) {
            const qreal min = number(view, "originX") - number(view, "leftMargin");
            const qreal max = number(view, "originX") + number(view, "contentWidth") +
                              number(view, "rightMargin") - view->width();
            view->setProperty("contentX", scrolledTo(number(view, "contentX"), view->width(),
                                                     shown.left(), shown.right(), min, max));
        }
        if (number(view, "contentHeight") > view->height()) {
            const qreal min = number(view, "originY") - number(view, "topMargin");
            const qreal max = number(view, "originY") + number(view, "contentHeight") +
                              number(view, "bottomMargin") - view->height();
            view->setProperty("contentY", scrolledTo(number(view, "contentY"), view->height(),
                                                     shown.top(), shown.bottom(), min, max));
        }
    }
}
