/*
 * Listens to the window's focus changes, records the last usable item under its nearest enclosing
 * layer, and gives that item the focus again on request. m_last maps a layer's raw address to the
 * item, while m_layers holds guarded pointers to the layers, which tell whether an address still
 * belongs to a living one. The announcing functions stand apart: they send accessibility events
 * and leave the records alone.
 */
#include "focus_stack.h"

#include <QAccessible>

#include <algorithm>
#include <iterator>

FocusStack::FocusStack(QObject *parent) : QObject(parent) {}

FocusStack::~FocusStack() {
    disconnect(m_connection);
}

void FocusStack::setWindow(QQuickWindow *window) {
    if (window == m_window)
        return;
    disconnect(m_connection);
    m_window = window;
    if (window)
        m_connection = connect(window, &QQuickWindow::activeFocusItemChanged, this,
                               &FocusStack::focusMoved);
    emit windowChanged();
}

QQuickItem *FocusStack::layerOf(QQuickItem *item) {
    // Starts at the item itself, so a layer that holds the focus is found as its own layer, which
    // focusMoved() then skips.
    for (QQuickItem *it = item; it; it = it->parentItem()) {
        if (it->property("focusLayer").toBool())
            return it;
    }
    return nullptr;
}

bool FocusStack::canTakeFocus(const QQuickItem *item) {
    return item && item->window() && item->isVisible() && item->isEnabled();
}

void FocusStack::focusMoved() {
    QQuickItem *item = m_window ? m_window->activeFocusItem() : nullptr;
    QQuickItem *layer = layerOf(item);
    // A layer being hidden hands its focus to an item of its own on the way out: that is not
    // where the user was.
    if (!layer || !canTakeFocus(item) || item == layer)
        return;
    // Layers that are gone are forgotten here, so the table stays as small as the window.
    for (auto it = m_last.begin(); it != m_last.end();) {
        // A QPointer turns null when its layer is destroyed, so a dead key matches none of them.
        // The key is compared, not dereferenced.
        const bool gone = !std::any_of(m_layers.cbegin(), m_layers.cend(),
                                       [key = it.key()](const auto &l) { return l == key; });
        it = gone ? m_last.erase(it) : std::next(it);
    }
    m_layers.removeAll(nullptr);
    if (!m_layers.contains(layer))
        m_layers.append(layer);
    m_last.insert(layer, item);
}

QQuickItem *FocusStack::remembered(QQuickItem *layer) const {
    QQuickItem *item = m_last.value(layer);
    return canTakeFocus(item) ? item : nullptr;
}

bool FocusStack::restore(QQuickItem *layer, int reason) const {
    QQuickItem *item = remembered(layer);
    if (!item)
        return false;
    // Unlike setFocus(), this also focuses the enclosing focus scopes.
    item->forceActiveFocus(Qt::FocusReason(reason));
    return true;
}

void FocusStack::announceFocus(QQuickItem *item) {
    if (!item || !QAccessible::isActive())
        return;
    QAccessibleEvent focus(item, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

namespace {

// Searches depth-first in child order. A hidden item ends the search of its whole subtree, and a
// title without text is passed over.
QQuickItem *findTitle(QQuickItem *item) {
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == u"appBarTitle" && !item->property("text").toString().isEmpty())
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *title = findTitle(child))
            return title;
    }
    return nullptr;
}

} // namespace

void FocusStack::announceTitle(QQuickItem *page) {
    announceFocus(findTitle(page));
}
