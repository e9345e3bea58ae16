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

signals:
    void windowChanged();
    void marginChanged();

private:
    void focusMoved();

    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_connection;
    qreal m_margin = 16;
};
