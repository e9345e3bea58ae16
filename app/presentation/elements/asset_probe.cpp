/*
 * Maps a bundle-relative path to a Qt resource path, then tests it in two stages: the resource
 * must exist before a reader is asked whether it recognises the format.
 */
#include "asset_probe.h"

#include <QFile>
#include <QImageReader>

AssetProbe::AssetProbe(QObject *parent) : QObject(parent) {}

QString AssetProbe::resourcePath(const QString &assetPath) {
    if (assetPath.isEmpty() || assetPath.startsWith(QLatin1Char('/')) ||
        assetPath.startsWith(QLatin1Char(':')))
        return {};
    return QLatin1String(":/") + assetPath;
}

bool AssetProbe::isImage(const QString &assetPath) {
    const QString path = resourcePath(assetPath);
    if (path.isEmpty() || !QFile::exists(path))
        return false;
    QImageReader reader(path);
    return reader.canRead();
}
