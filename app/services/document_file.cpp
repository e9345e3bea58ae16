#include "document_file.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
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

// A regular file (or a new name) replaced atomically: the document goes into a new file beside
// it, which is synced to the disk and renamed over the name only once every byte is there. The
// new file takes the old one's permissions, or the umask's for a new name. A symbolic link
// stays a link: the file it names is replaced. Every failure names its cause in the system's
// words ("No space left on device"), and leaves no partial file behind.
QString replaceAtomically(const QString &path, const QByteArray &bytes) {
    QByteArray target = QFile::encodeName(path);
    if (char *resolved = ::realpath(target.constData(), nullptr)) {
        target = resolved;
        ::free(resolved);
    }
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0
                                  ? QByteArrayLiteral(".")
                                  : (slash == 0 ? QByteArrayLiteral("/") : target.left(slash));
    struct stat existing {};
    const bool replacing = ::stat(target.constData(), &existing) == 0;
    // Created with 0666 so that the umask applies, as to any new file; an existing file's
    // permissions are copied below.
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = target + ".writing-" + QByteArray::number(qint64(::getpid())) + '-' +
                    QByteArray::number(attempt);
        fd =
            ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno != EEXIST)
            return systemError(errno);
    }
    if (fd < 0)
        return systemError(EEXIST);
    auto discard = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        return systemError(error);
    };
    if (replacing && ::fchmod(fd, existing.st_mode & 07777) != 0)
        return discard(errno);
    if (QString error = writeAllToDescriptor(fd, bytes); !error.isEmpty()) {
        ::close(fd);
        ::unlink(temporary.constData());
        return error;
    }
    if (::fsync(fd) != 0)
        return discard(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return systemError(error);
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return systemError(error);
    }
    // The rename reaches the disk with its folder; a folder that cannot be synced changes
    // nothing about the document, which is whole.
    if (const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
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
