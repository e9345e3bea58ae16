#include "preferences_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSignalBlocker>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t ownerOnly = S_IRUSR | S_IWUSR;

QString errnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

PreferencesFile::Stamp stampOf(const struct stat &st) {
    return {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

struct ReadResult {
    enum Status { Ok, Absent, NotAFile, Failed };
    Status status = Failed;
    QByteArray bytes;
    PreferencesFile::Stamp stamp;
    mode_t mode = 0;
    QString error;
};

// Reads the file if it is a regular one. The open never blocks: a FIFO or a device is seen
// for what it is before anything is read from it.
ReadResult readRegular(const QString &path) {
    ReadResult result;
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            result.status = ReadResult::Absent;
        else if (error == ENXIO || error == ENODEV) // a socket, a device without a driver
            result.status = ReadResult::NotAFile;
        else
            result.error = QStringLiteral("cannot be read (%1)").arg(errnoText(error));
        return result;
    }
    struct stat st {};
    auto fail = [&](ReadResult::Status status, const QString &why) {
        result.status = status;
        result.error = why;
        ::close(fd);
        return result;
    };
    if (::fstat(fd, &st) != 0)
        return fail(ReadResult::Failed,
                    QStringLiteral("cannot be read (%1)").arg(errnoText(errno)));
    if (!S_ISREG(st.st_mode))
        return fail(ReadResult::NotAFile, QStringLiteral("is not a file"));
    QByteArray bytes;
    bytes.reserve(qsizetype(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(ReadResult::Failed,
                        QStringLiteral("cannot be read (%1)").arg(errnoText(errno)));
        }
        bytes.append(buffer, qsizetype(n));
    }
    if (::fstat(fd, &st) == 0) {
        result.stamp = stampOf(st);
        result.mode = st.st_mode;
    }
    ::close(fd);
    result.status = ReadResult::Ok;
    result.bytes = std::move(bytes);
    return result;
}

PreferencesFile::Stamp stampOfPath(const QString &path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return stampOf(st);
}

} // namespace

PreferencesFile::PreferencesFile(QString path, QObject *parent)
    : QObject(parent), m_path(std::move(path)) {
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(0);
    connect(&m_saveTimer, &QTimer::timeout, this, &PreferencesFile::save);
}

PreferencesFile::~PreferencesFile() {
    // Whoever listens may be gone by now.
    const QSignalBlocker blocker(this);
    save();
}

PreferencesFile::OpenResult PreferencesFile::open() {
    if (m_open)
        return {};
    auto failure = [&](const QString &why) {
        return OpenResult{false,
                          QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_path), why)};
    };
    ReadResult read = readRegular(m_path);
    if (read.status == ReadResult::Absent) {
        // Created private before the first save: the save's temporary file takes over the
        // permissions of the file it replaces.
        if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
            return failure(QStringLiteral("its folder cannot be created"));
        const QByteArray native = QFile::encodeName(m_path);
        const int fd = ::open(native.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, ownerOnly);
        if (fd >= 0) {
            ::fchmod(fd, ownerOnly); // whatever the umask
            ::close(fd);
        } else if (errno != EEXIST) {
            return failure(QStringLiteral("cannot be created (%1)").arg(errnoText(errno)));
        }
        // Created now, or by someone else meanwhile: read what is there.
        read = readRegular(m_path);
        if (read.status == ReadResult::Absent)
            return failure(QStringLiteral("cannot be created"));
    }
    if (read.status != ReadResult::Ok)
        return failure(read.error.isEmpty() ? QStringLiteral("is not a file") : read.error);
    std::optional<ini::Document> document = ini::Document::parse(std::move(read.bytes));
    if (!document)
        return failure(QStringLiteral("is not a valid settings file"));
    // Notes are private: a file that others may read (an older copy, a restored backup) is
    // made private again, and every later save keeps that.
    if ((read.mode & (S_IRWXG | S_IRWXO)) &&
        ::chmod(QFile::encodeName(m_path).constData(), ownerOnly) != 0)
        return failure(QStringLiteral("cannot be made private (%1)").arg(errnoText(errno)));
    m_document = std::move(*document);
    m_stamp = read.stamp;
    m_open = true;
    return {};
}

std::optional<QByteArray> PreferencesFile::rawValue(const QByteArray &key) const {
    for (const auto &[pendingKey, raw] : m_pending) {
        if (pendingKey == key)
            return raw;
    }
    if (const std::optional<QByteArrayView> raw = m_document.rawValue(key))
        return raw->toByteArray();
    return std::nullopt;
}

void PreferencesFile::setRawValue(const QByteArray &key, QByteArray raw) {
    auto it = std::find_if(m_pending.begin(), m_pending.end(),
                           [&](const auto &entry) { return entry.first == key; });
    if (it != m_pending.end())
        it->second = std::move(raw);
    else
        m_pending.append({key, std::move(raw)});
    m_saveTimer.start();
}

bool PreferencesFile::save() {
    m_saveTimer.stop();
    if (!m_open || m_pending.isEmpty())
        return !m_failing;
    QString error;
    if (writeOut(error)) {
        m_failing = false;
        return true;
    }
    qWarning("Could not save %s: %s", qPrintable(QDir::toNativeSeparators(m_path)),
             qPrintable(error));
    if (!m_failing) {
        m_failing = true;
        emit saveFailed(error);
    }
    return false;
}

bool PreferencesFile::writeOut(QString &error) {
    // Another instance saving at the same moment waits here; one that holds the lock for
    // long (or a folder that allows no lock file) does not stop this save.
    QLockFile lock(m_path + QLatin1String(".lock"));
    lock.tryLock(2000);

    // Another instance may have saved since this one read the file: the changes go on top
    // of what it wrote.
    const ReadResult current = readRegular(m_path);
    if (current.status == ReadResult::NotAFile) {
        error = QStringLiteral("is not a file");
        return false;
    }
    if (current.status == ReadResult::Ok && !(current.stamp == m_stamp)) {
        if (std::optional<ini::Document> document = ini::Document::parse(current.bytes))
            m_document = std::move(*document);
    }

    const QByteArray text = m_document.with(m_pending);
    std::optional<ini::Document> written = ini::Document::parse(text);
    if (!written || !ini::Document::holds(text, m_pending)) {
        error = QStringLiteral("the change cannot be written into the file's text");
        return false;
    }
    QSaveFile file(m_path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        error = file.errorString();
        return false;
    }
    m_document = std::move(*written);
    m_stamp = stampOfPath(m_path);
    m_pending.clear();
    return true;
}
