#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QTimer>
#include <qqmlregistration.h>

// A polite live region: when `text` changes, assistive technology is told once the text has
// settled (a burst of changes, such as typing into a search field, makes one announcement of
// the final text), without taking focus. Qt Quick has no live-region property of its own, so
// this sends the accessibility events a screen reader watches on a status object: give the
// `target` item the StatusBar role and `text` as its name.
class LiveRegion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(LiveRegion)
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // How long the text must stay unchanged before it is announced.
    Q_PROPERTY(int settleMs READ settleMs WRITE setSettleMs NOTIFY settleMsChanged)

public:
    explicit LiveRegion(QObject *parent = nullptr);
    ~LiveRegion() override;

    [[nodiscard]] QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *target);
    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString &text);
    [[nodiscard]] int settleMs() const { return m_timer.interval(); }
    void setSettleMs(int ms);

signals:
    void targetChanged();
    void textChanged();
    void settleMsChanged();
    // The text as it was announced.
    void announced(const QString &text);

private:
    void announce();

    QPointer<QQuickItem> m_target;
    QString m_text;
    QString m_announced;
    bool m_hasText = false;
    QTimer m_timer;
};
