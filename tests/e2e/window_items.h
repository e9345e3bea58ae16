#pragma once

#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

#include <functional>

// Finding what a user sees in the application window. Header-only.
namespace windowitems {

inline QString screenshotDir() {
    return QStringLiteral(BROTHWELL_BINARY_DIR "/screenshots");
}

inline void collect(QQuickItem *item, const std::function<bool(QQuickItem *)> &match,
                    QList<QQuickItem *> &out) {
    if (!item)
        return;
    if (match(item))
        out.append(item);
    for (QQuickItem *child : item->childItems())
        collect(child, match, out);
}

// Items the user can see: visible all the way up and inside the window.
inline bool shown(QQuickItem *item) {
    if (!item->isVisible() || item->width() <= 0 || item->height() <= 0)
        return false;
    const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const QQuickWindow *w = item->window();
    return r.right() > 0 && r.bottom() > 0 && r.left() < w->width() && r.top() < w->height();
}

// The first item named `name` that the user can see in `window`; null when there is none.
inline QQuickItem *shownNamed(QQuickWindow *window, const QString &name) {
    QList<QQuickItem *> items;
    collect(
        window->contentItem(), [&](QQuickItem *i) { return i->objectName() == name && shown(i); },
        items);
    return items.isEmpty() ? nullptr : items.first();
}

// The state of the cook mode shown in `window`: an object of the screen that holds its view.
inline QObject *cookModeState(QQuickWindow *window) {
    for (QQuickItem *it = shownNamed(window, QStringLiteral("cookView")); it;
         it = it->parentItem()) {
        if (auto *state = it->findChild<QObject *>(QStringLiteral("cookModeState"),
                                                   Qt::FindDirectChildrenOnly))
            return state;
    }
    return nullptr;
}

// Whether the item is of the QML type (its class name starts with the type's name).
inline bool isType(QQuickItem *item, const char *qmlType) {
    return QByteArray(item->metaObject()->className()).startsWith(qmlType);
}

} // namespace windowitems
