#pragma once

#include <QObject>
#include <QString>
#include <qqmlregistration.h>

// Answers whether a picture of the asset bundle can be shown, so that a view can choose its
// fallback without asking the image loader for a file that is not there (which would log).
class AssetProbe final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Assets)
    QML_SINGLETON
public:
    explicit AssetProbe(QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(AssetProbe)

    // True when `assetPath` ("assets/recipes/07_thumb.webp") names a resource whose header an
    // image reader recognises. Empty or absolute paths are never assets.
    Q_INVOKABLE [[nodiscard]] static bool isImage(const QString &assetPath);

    // The resource path of an asset (":/assets/recipes/07_thumb.webp"), or an empty string for
    // an empty path or one already absolute (a file or resource path), which is never an asset.
    [[nodiscard]] static QString resourcePath(const QString &assetPath);
};
