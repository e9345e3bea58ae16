#include "document_file.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// A Unix socket cannot be opened like a file: connect to it instead.
int connectToSocket(const QByteArray &native) {
    sockaddr_un address{};
    if (size_t(native.size()) >= sizeof(address.sun_path)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

QString replaceAtomically(const QString &path, const QByteArray &bytes) {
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

} // namespace

QString writeAllToDescriptor(int fd, const QByteArray &bytes) {
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return systemError(errno);
        }
        if (written == 0)
            return systemError(EIO);
        data += written;
        left -= written;
    }
    return {};
}

QString writeDocumentFile(const QString &path, const QByteArray &bytes) {
    if (path.isEmpty())
        return u"no file name"_s;
    const QByteArray native = QFile::encodeName(path);
    struct stat before {};
    if (::stat(native.constData(), &before) != 0 || S_ISREG(before.st_mode))
        return replaceAtomically(path, bytes);
    if (S_ISDIR(before.st_mode))
        return u"it is a folder"_s;

    // A pipe, device or socket: it stays what it is; the document goes through it. No O_CREAT:
    // if the name vanished meanwhile, that is an error rather than a new file. Opening a FIFO
    // waits for its reader, as the shell's redirection does.
    int fd = S_ISSOCK(before.st_mode) ? connectToSocket(native)
                                      : ::open(native.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return systemError(errno);
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)) {
        // Replaced by a regular file since the check: that one gets the atomic treatment.
        ::close(fd);
        return replaceAtomically(path, bytes);
    }
    QString error = writeAllToDescriptor(fd, bytes);
    if (::close(fd) != 0 && error.isEmpty() && errno != EINTR)
        error = systemError(errno);
    return error;
}
