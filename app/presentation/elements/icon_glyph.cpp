/*
 * Draws an icon into an image and hands that image to the scene graph as a texture. A setter that
 * sees a new value stores it, emits its signal and calls polish(); updatePolish() then renders the
 * picture and calls update(), and updatePaintNode() uploads it. The two stages share m_picture and
 * m_pictureChanged, so a frame with no change reuses the texture already in the node. Names found
 * among the SVG resources are drawn from there, and other names are set as text in the icon font.
 */
#include "icon_glyph.h"

#include "bundled_font.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QQuickWindow>
#include <QSGSimpleTextureNode>
#include <QSvgRenderer>

#include <cmath>
#include <memory>

namespace {

const QString &iconFamily() {
    // Loaded once, by the first icon (always on the GUI thread).
    static const QString family = [] {
        // A negative id means the font could not be added; the family is then an empty string, and
        // this result is kept for the rest of the run.
        const int id = addBundledFont(QStringLiteral(":/assets/fonts/MaterialIcons-Regular.ttf"));
        return id < 0 ? QString() : QFontDatabase::applicationFontFamilies(id).value(0);
    }();
    return family;
}

// A texture node that owns its texture and deletes it when the node or the texture goes.
class IconNode : public QSGSimpleTextureNode {
public:
    void take(QSGTexture *texture) {
        // The node must point at the new texture before reset() deletes the old one, or it would
        // briefly hold a dangling pointer. QSGSimpleTextureNode does not own its texture by
        // default, so there is no double delete.
        setTexture(texture);
        m_texture.reset(texture);
    }

private:
    std::unique_ptr<QSGTexture> m_texture;
};

} // namespace

IconGlyph::IconGlyph(QQuickItem *parent) : QQuickItem(parent) {
    // Without this flag the scene graph would not call updatePaintNode() for the item.
    setFlag(ItemHasContents);
    setImplicitSize(m_size, m_size);
}

QString IconGlyph::drawnSource(const QString &name) {
    if (name.isEmpty())
        return {};
    // Few names, asked often: remember what the resources hold.
    static QHash<QString, bool> known;
    const QString path = QStringLiteral(":/assets/icons/") + name + QStringLiteral(".svg");
    // Misses are remembered as well as hits, so a font ligature name costs one resource lookup,
    // not one per call.
    auto it = known.constFind(name);
    if (it == known.cend())
        it = known.insert(name, QFile::exists(path));
    return it.value() ? path : QString();
}

void IconGlyph::setName(const QString &name) {
    if (name == m_name)
        return;
    m_name = name;
    // Set before the signal because the `drawn` property also notifies through nameChanged.
    m_drawn = !drawnSource(name).isEmpty();
    emit nameChanged();
    polish();
}

void IconGlyph::setSize(qreal size) {
    if (qFuzzyCompare(size, m_size))
        return;
    m_size = size;
    setImplicitSize(size, size);
    emit sizeChanged();
    polish();
}

void IconGlyph::setColor(const QColor &color) {
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    polish();
}

void IconGlyph::itemChange(ItemChange change, const ItemChangeData &value) {
    // Either change can alter the pixel ratio the picture was rendered for. Leaving a window (a
    // null value.window) needs no new picture.
    if (change == ItemDevicePixelRatioHasChanged || (change == ItemSceneChange && value.window))
        polish();
    QQuickItem::itemChange(change, value);
}

QImage IconGlyph::render(const QString &name, bool drawn, int pixels, const QColor &color) {
    QImage picture(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    // This also keeps QPainter from being opened on the null image that a size of zero gives.
    if (name.isEmpty() || pixels <= 0)
        return picture;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect box(0, 0, pixels, pixels);
    if (drawn) {
        QSvgRenderer svg(drawnSource(name));
        if (!svg.isValid())
            return picture;
        svg.render(&painter, box);
        // Keep the drawing's coverage, replace its colours.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(box, color);
    } else {
        QFont font(iconFamily());
        font.setPixelSize(pixels);
        font.setHintingPreference(QFont::PreferNoHinting);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(box, Qt::AlignCenter, name);
    }
    return picture;
}

void IconGlyph::updatePolish() {
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounded up so that the picture is not smaller than the area it covers: size 18 at ratio 1.25
    // is 22.5, which gives 23 pixels.
    const int pixels = int(std::ceil(m_size * ratio));
    m_picture = render(m_name, m_drawn, pixels, m_color);
    // Set after rendering, because render() works in raw pixels; with the ratio set earlier, the
    // painter would scale its coordinates.
    m_picture.setDevicePixelRatio(ratio);
    m_pictureChanged = true;
    update();
}

QSGNode *IconGlyph::updatePaintNode(QSGNode *old, UpdatePaintNodeData *) {
    auto *node = static_cast<IconNode *>(old);
    if (m_name.isEmpty() || m_size <= 0 || width() <= 0 || height() <= 0) {
        delete node;
        // The texture goes with the node, so the next node has to upload the picture again even if
        // it has not changed.
        m_pictureChanged = true;
        return nullptr;
    }
    if (!node && m_picture.isNull()) {
        // Not drawn yet: the window polishes the item before the frame that shows it.
        return nullptr;
    }
    if (!node) {
        node = new IconNode;
        node->setFiltering(QSGTexture::Linear);
        m_pictureChanged = true;
    }
    if (m_pictureChanged && !m_picture.isNull()) {
        QQuickWindow::CreateTextureOptions options = QQuickWindow::TextureHasAlphaChannel;
        options |= QQuickWindow::TextureCanUseAtlas;
        node->take(window()->createTextureFromImage(m_picture, options));
        m_pictureChanged = false;
    }
    // The icon keeps its size and sits in the middle of the item, as the glyph did.
    const QRectF box((width() - m_size) / 2, (height() - m_size) / 2, m_size, m_size);
    // An icon of size 24 in an item 40 wide and 30 high lands at (8, 3). An item smaller than the
    // icon gives a negative offset, and the icon overhangs evenly.
    node->setRect(box);
    return node;
}
