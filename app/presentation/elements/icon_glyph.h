#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QString>
#include <qqmlregistration.h>

// One icon as one item: a glyph of the shipped Material Icons font by ligature name, or one of
// the drawn icons (assets/icons/<name>.svg), in `color`, `size` pixels square. The picture is
// drawn once per change on the GUI thread and shown as a small texture, which the scene graph
// keeps in its shared atlas so that the icons of a screen draw together.
class IconGlyph : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // Whether the name is one of the drawn icons rather than a glyph of the font.
    Q_PROPERTY(bool drawn READ isDrawn NOTIFY nameChanged)
public:
    explicit IconGlyph(QQuickItem *parent = nullptr);
    Q_DISABLE_COPY_MOVE(IconGlyph)

    [[nodiscard]] QString name() const { return m_name; }
    void setName(const QString &name);
    [[nodiscard]] qreal size() const { return m_size; }
    void setSize(qreal size);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);
    [[nodiscard]] bool isDrawn() const { return m_drawn; }

    // The picture of an icon, `pixels` square; transparent where a name is neither a drawn
    // icon nor a glyph of the font.
    [[nodiscard]] static QImage render(const QString &name, bool drawn, int pixels,
                                       const QColor &color);
    // The resource path of a drawn icon, or empty when `name` is not one.
    [[nodiscard]] static QString drawnSource(const QString &name);

signals:
    void nameChanged();
    void sizeChanged();
    void colorChanged();

protected:
    void updatePolish() override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    QString m_name;
    qreal m_size = 24;
    QColor m_color = Qt::black;
    bool m_drawn = false;
    // Drawn in updatePolish(), taken over by the scene graph in updatePaintNode().
    QImage m_picture;
    bool m_pictureChanged = false;
};
