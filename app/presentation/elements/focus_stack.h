#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <qqmlregistration.h>

// Where the keyboard focus goes back to when a page closes. Every layer of the window (the
// navigation shell, each stacked page: items whose `focusLayer` property is true) remembers the
// last item inside it that had the focus, which is the control that opened whatever covers it
// now. When the layer is shown again, restore() gives the focus back to that item, if it is
// still there, shown and enabled. Popups need nothing of this: Qt's Popup hands the focus back
// to the item that had it when it opened.
class FocusStack : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(FocusStack)
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)

public:
    explicit FocusStack(QObject *parent = nullptr);
    ~FocusStack() override;

    [[nodiscard]] QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);

    // The item remembered for `layer`, or null when it is gone or cannot take the focus.
    Q_INVOKABLE [[nodiscard]] QQuickItem *remembered(QQuickItem *layer) const;
    // Focuses the item remembered for `layer`, for `reason` (a Tab reason shows its focus ring);
    // false (and nothing changes) when there is none that can take the focus.
    Q_INVOKABLE bool restore(QQuickItem *layer, int reason = Qt::OtherFocusReason) const;
    // Tells assistive technology that `item` (a new page's title) has the focus, so that the
    // page is announced by its name, while the keyboard focus stays where it is.
    Q_INVOKABLE static void announceFocus(QQuickItem *item);
    // announceFocus() on the page's title: its first shown item named "appBarTitle" with text.
    Q_INVOKABLE static void announceTitle(QQuickItem *page);
    // True when `item` is shown, enabled and in a window: focus given to it is not lost.
    [[nodiscard]] static bool canTakeFocus(const QQuickItem *item);

signals:
    void windowChanged();

private:
    void focusMoved();
    [[nodiscard]] static QQuickItem *layerOf(QQuickItem *item);

    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_connection;
    QHash<QQuickItem *, QPointer<QQuickItem>> m_last;
    QList<QPointer<QQuickItem>> m_layers;
};
