// Writes each shipped photo as a JPEG under the same name, for a build whose Qt has no WebP
// reader (Qt for Windows here). Image readers tell the format by the bytes, so the catalog's
// names stay as they are.
//
//   photo_transcode OUT_DIR PHOTO...
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: photo_transcode OUT_DIR PHOTO...\n");
        return 2;
    }
    const QDir out(args.first());
    if (!QDir().mkpath(out.path()))
        return 1;
    for (const QString &photo : args.mid(1)) {
        const QImage image(photo);
        if (image.isNull()) {
            std::fprintf(stderr, "photo_transcode: cannot read %s\n", qPrintable(photo));
            return 1;
        }
        QImageWriter writer(out.filePath(QFileInfo(photo).fileName()), "jpeg");
        writer.setQuality(85);
        writer.setOptimizedWrite(true);
        if (!writer.write(image.convertToFormat(QImage::Format_RGB32))) {
            std::fprintf(stderr, "photo_transcode: %s\n", qPrintable(writer.errorString()));
            return 1;
        }
    }
    return 0;
}
