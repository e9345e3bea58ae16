#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QSvgRenderer>
#include <qqmlregistration.h>

// A one-colour vector icon from an SVG in the resources, painted in `color`. The drawing's own
// colours are ignored: only its coverage counts, so one file serves every theme and state.
// Painted with QPainter so that edges are anti-aliased on every scene graph backend.
class SvgIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool valid READ isValid NOTIFY sourceChanged)
public:
    explicit SvgIcon(QQuickItem *parent = nullptr);
    Q_DISABLE_COPY_MOVE(SvgIcon)

    // A resource path (":/assets/icons/x.svg") or a qrc: URL.
    [[nodiscard]] QString source() const { return m_source; }
    void setSource(const QString &source);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);
    [[nodiscard]] bool isValid() const { return m_renderer.isValid(); }

    void paint(QPainter *painter) override;

signals:
    void sourceChanged();
    void colorChanged();

private:
    QString m_source;
    QColor m_color = Qt::black;
    QSvgRenderer m_renderer;
};
