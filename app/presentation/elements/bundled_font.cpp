#include "bundled_font.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QResource>

int addBundledFont(const QString &resourcePath) {
    const QResource resource(resourcePath);
    if (!resource.isValid() || resource.size() <= 0)
        return -1;
    // Resource data lives as long as the library that holds it, which outlives the database.
    const QByteArray bytes =
        resource.compressionAlgorithm() == QResource::Compression::NoCompression
            ? QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                      qsizetype(resource.size()))
            : resource.uncompressedData();
    return QFontDatabase::addApplicationFontFromData(bytes);
}
