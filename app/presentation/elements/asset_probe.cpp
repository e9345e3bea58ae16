#include "asset_probe.h"

#include <QFile>
#include <QImageReader>

AssetProbe::AssetProbe(QObject *parent) : QObject(parent) {}

bool AssetProbe::isImage(const QString &assetPath) {
    if (assetPath.isEmpty() || assetPath.startsWith(QLatin1Char('/')) ||
        assetPath.startsWith(QLatin1Char(':')))
        return false;
    const QString path = QLatin1String(":/") + assetPath;
    if (!QFile::exists(path))
        return false;
    QImageReader reader(path);
    return reader.canRead();
}
