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

// The properties of a Flickable along one axis. Flickables are driven through their
// properties: the class is not public API.
struct Axis {
    const char *contentSize;
    const char *origin;
    const char *leadingMargin;
    const char *trailingMargin;
    const char *position;
};
constexpr Axis horizontal{"contentWidth", "originX", "leftMargin", "rightMargin", "contentX"};
constexpr Axis vertical{"contentHeight", "originY", "topMargin", "bottomMargin", "contentY"};

// Scrolls `view` along `axis` (its viewport `extent` long) to show [low, high], when its
// content is longer than the viewport.
void scrollAlong(QQuickItem *view, const Axis &axis, qreal extent, qreal low, qreal high) {
    const auto number = [view](const char *name) { return view->property(name).toReal(); };
    if (number(axis.contentSize) <= extent)
        return;
    const qreal min = number(axis.origin) - number(axis.leadingMargin);
    const qreal max =
        number(axis.origin) + number(axis.contentSize) + number(axis.trailingMargin) - extent;
    view->setProperty(axis.position,
                      scrolledTo(number(axis.position), extent, low, high, min, max));
}

// The shown item just before `item` among its parent's children, or null.
QQuickItem *previousShown(QQuickItem *item) {
    QQuickItem *parent = item->parentItem();
    if (!parent)
        return nullptr;
    const QList<QQuickItem *> siblings = parent->childItems();
    for (qsizetype i = siblings.indexOf(item) - 1; i >= 0; --i) {
        QQuickItem *sibling = siblings.at(i);
        if (sibling->isVisible() && sibling->height() > 0)
            return sibling;
    }
    return nullptr;
}

} // namespace

qreal FocusScroller::revealTop(QQuickItem *item, QQuickItem *content, qreal viewHeight) {
    const qreal top = item->mapToItem(content, QPointF(0, 0)).y();
    for (QQuickItem *it = item; it && it != content; it = it->parentItem()) {
        QQuickItem *before = previousShown(it);
        if (!before || !before->property("keepsWithNext").toBool())
            continue;
        const qreal headingTop = before->mapToItem(content, QPointF(0, 0)).y();
        const bool fits = top + item->height() - headingTop <= viewHeight;
        return fits && top - headingTop < viewHeight / 2 ? headingTop : top;
    }
    return top;
}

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
        QRectF shown = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
        shown.setTop(revealTop(item, content, view->height() - 2 * m_margin));
        shown.adjust(-m_margin, -m_margin, m_margin, m_margin);
        scrollAlong(view, horizontal, view->width(), shown.left(), shown.right());
        scrollAlong(view, vertical, view->height(), shown.top(), shown.bottom());
    }
}
