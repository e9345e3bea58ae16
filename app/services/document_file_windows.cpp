#include "document_file.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <io.h>

using namespace Qt::Literals::StringLiterals;

QString writeAllToDescriptor(int fd, const QByteArray &bytes) {
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const int chunk = int(std::min<qsizetype>(left, 1 << 30));
        const int written = ::_write(fd, data, unsigned(chunk));
        if (written < 0)
            return QString::fromLocal8Bit(std::strerror(errno));
        if (written == 0)
            return QString::fromLocal8Bit(std::strerror(EIO));
        data += written;
        left -= written;
    }
    return {};
}

// Windows has no FIFOs or sockets in the file namespace: a folder is refused, anything else
// is replaced atomically (QSaveFile writes a temporary copy and renames it over the file).
QString writeDocumentFile(const QString &path, const QByteArray &bytes) {
    if (path.isEmpty())
        return u"no file name"_s;
    if (QFileInfo(path).isDir())
        return u"it is a folder"_s;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}
