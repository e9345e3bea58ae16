/*
 * Connects every notify signal in an item tree to one slot, so that a test can make a change and
 * then ask which items reacted. Call watch() once the scene is built, clear() to drop what was
 * recorded while it settled, then make the change and read the sets. The static helpers walk the
 * same visual tree and need no recorder.
 */
#pragma once

#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>
#include <QQuickItem>
#include <QSet>

#include <functional>

// Records which items of a scene announce a change of any of their properties (text, geometry,
// colour, visibility...) and which are destroyed: the items a change wakes. Header-only.
class ChangeRecorder final : public QObject {
    Q_OBJECT
public:
    // Watches `root` and every item below it, as they are now.
    void watch(QQuickItem *root) {
        forEachItem(root, [this](QQuickItem *item) {
            const QMetaObject *meta = item->metaObject();
            // Signals found at run time are connected by method index, and record() is a slot so
            // that sender() can tell which item announced.
            const int record = metaObject()->indexOfSlot("record()");
            for (int i = 0; i < meta->propertyCount(); ++i) {
                const QMetaProperty property = meta->property(i);
                if (property.hasNotifySignal())
                    QMetaObject::connect(item, property.notifySignalIndex(), this, record,
                                         Qt::DirectConnection);
            }
            // The signal comes from the QObject destructor, when the item part is already gone, so
            // the pointer serves only as an identity.
            connect(item, &QObject::destroyed, this,
                    [this](QObject *gone) { m_destroyed.insert(gone); });
            ++m_watched;
        });
    }

    // The connections and m_watched stay, so recording goes on.
    void clear() {
        m_changed.clear();
        m_destroyed.clear();
    }

    [[nodiscard]] const QSet<QObject *> &changed() const { return m_changed; }
    [[nodiscard]] const QSet<QObject *> &destroyed() const { return m_destroyed; }
    [[nodiscard]] int watched() const { return m_watched; }

    static void forEachItem(QQuickItem *root, const std::function<void(QQuickItem *)> &f) {
        f(root);
        const auto children = root->childItems();
        for (QQuickItem *child : children)
            forEachItem(child, f);
    }

    [[nodiscard]] static int countItems(QQuickItem *root) {
        int n = 0;
        forEachItem(root, [&n](QQuickItem *) { ++n; });
        return n;
    }

    // Follows visual parents; an item counts as within itself, and null or a non-item gives false.
    [[nodiscard]] static bool isWithin(const QObject *object, const QQuickItem *ancestor) {
        for (auto *item = qobject_cast<const QQuickItem *>(object); item != nullptr;
             item = item->parentItem()) {
            if (item == ancestor)
                return true;
        }
        return false;
    }

public slots:
    void record() { m_changed.insert(sender()); }

private:
    QSet<QObject *> m_changed;
    QSet<QObject *> m_destroyed;
    int m_watched = 0;
};
