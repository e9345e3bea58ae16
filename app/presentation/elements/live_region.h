#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QTimer>
#include <qqmlregistration.h>

// A polite live region: when `text` changes, assistive technology is told once the text has
// settled (a burst of changes, such as typing into a search field, makes one announcement of
// the final text), without taking focus. Qt Quick has no live-region property of its own: give
// the `target` item the StatusBar role and bind its accessible name to `announcedText`, which
// follows `text` only once it has settled; the name change is the event a screen reader hears.
// (A name bound to the text itself would be announced at every change.)
class LiveRegion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(LiveRegion)
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // How long the text must stay unchanged before it is announced.
    Q_PROPERTY(int settleMs READ settleMs WRITE setSettleMs NOTIFY settleMsChanged)
    // The text as last announced: the first text, then each settled one.
    Q_PROPERTY(QString announcedText READ announcedText NOTIFY announced)

public:
    explicit LiveRegion(QObject *parent = nullptr);
    ~LiveRegion() override;

    [[nodiscard]] QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *target);
    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString &text);
    [[nodiscard]] int settleMs() const { return m_timer.interval(); }
    [[nodiscard]] QString announcedText() const { return m_announced; }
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
