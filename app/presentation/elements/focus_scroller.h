#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <qqmlregistration.h>

// Keeps the keyboard focus in sight: whenever focus moves to an item inside scrolling views
// (Tab, Shift+Tab, a shortcut, a control handing focus on), every view around it, innermost
// first, scrolls just enough to show the item with `margin` to spare. Focus taken by a mouse
// press is left alone, so that nothing moves under the pointer between press and release.
class FocusScroller : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(FocusScroller)
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(qreal margin READ margin WRITE setMargin NOTIFY marginChanged)

public:
    explicit FocusScroller(QObject *parent = nullptr);
    ~FocusScroller() override;

    [[nodiscard]] QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);
    [[nodiscard]] qreal margin() const { return m_margin; }
    void setMargin(qreal margin);

    // Scrolls the views around `item` to show it, whatever moved focus.
    Q_INVOKABLE void reveal(QQuickItem *item) const;

    // The top, in `content`'s coordinates, of what must show with `item`: the item's own top,
    // or that of the section heading it comes under (an item marked `keepsWithNext` just before
    // it, or before one of its containers) when the heading and the item fit in `viewHeight`
    // together and the heading is less than half of it above the item.
    [[nodiscard]] static qreal revealTop(QQuickItem *item, QQuickItem *content, qreal viewHeight);

signals:
    void windowChanged();
    void marginChanged();

private:
    void focusMoved();

    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_connection;
    qreal m_margin = 16;
};
