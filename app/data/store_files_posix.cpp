// The store's file operations on Linux and other POSIX systems.
#ifndef _WIN32

#include "store_files.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store_files {

namespace {

// Implements the store's file steps with POSIX calls: finding the configuration folder, reading
// and creating the file privately, and replacing it through a locked folder and a temporary copy.
// Failures travel through errno, which is turned into text before another call can overwrite it. A
// TemporaryCopy works on its descriptor from create() until close(), so permissions, writing,
// flushing and the stamp belong between these two; replace() then needs only the paths and the
// still open SaveFolder. The lock, write and sync calls of a save go through replaceable function
// pointers shared by the whole process.
constexpr mode_t ownerOnly = S_IRUSR | S_IWUSR;

// Atomic so that a save on another thread can load them. Each is stored on its own, so a change
// made during a save could mix old and new calls.
std::atomic<LockCall> lockCall{&::flock};
std::atomic<WriteCall> writeCall{&::write};
std::atomic<SyncCall> syncCall{&::fsync};

QString errnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Joins seconds and nanoseconds into one number: 2 s and 5 ns give 2000000005.
Stamp stampOf(const struct stat &st) {
    return {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// Closes a descriptor when it goes out of scope.
class Descriptor final {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Q_DISABLE_COPY_MOVE(Descriptor)
    [[nodiscard]] int get() const { return m_fd; }

private:
    int m_fd;
};

// Splits at the last slash into folder and name: "/a/b.ini" gives "/a" and "b.ini", "/b.ini" gives
// "/" and "b.ini", and a bare "b.ini" gives "." so that the folder can still be opened.
std::pair<QByteArray, QByteArray> splitPath(const QByteArray &path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {QByteArrayLiteral("."), path};
    return {slash == 0 ? QByteArrayLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

} // namespace

NativePath nativePath(const QString &path) {
    return QFile::encodeName(path);
}

QString displayPath(const NativePath &path) {
    return QFile::decodeName(path);
}

SystemCalls systemCalls() {
    return {lockCall.load(), writeCall.load(), syncCall.load()};
}

void setSystemCalls(SystemCalls calls) {
    lockCall.store(calls.flock);
    writeCall.store(calls.write);
    syncCall.store(calls.fsync);
}

// By the XDG rules: $XDG_CONFIG_HOME, else $HOME/.config, where a relative path counts as
// unset. None without a usable home: the filesystem root (the home of system users such as
// nobody) or the working folder is no place for the user's data.
ConfigFolder userConfigFolder() {
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.startsWith(u'/'))
        return {QDir::cleanPath(config), {}};
    const QString home = qEnvironmentVariable("HOME");
    if (home.startsWith(u'/') && QDir::cleanPath(home) != u"/") // "/", "//", "/." all alike
        return {QDir::cleanPath(home + QStringLiteral("/.config")), {}};
    return {
        std::nullopt,
        home.startsWith(u'/')
            ? QStringLiteral("HOME is the root folder, and XDG_CONFIG_HOME names no absolute path")
            : QStringLiteral("neither XDG_CONFIG_HOME nor HOME names an absolute path")};
}

ReadResult readRegular(const NativePath &path, qint64 limit) {
    ReadResult result;
    // O_NONBLOCK lets the open of a FIFO without a writer return at once, and O_NOCTTY keeps a
    // terminal from becoming the controlling one. The type is checked on the descriptor
    // afterwards, so what is checked is what gets read.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            result.status = ReadResult::Absent;
        else if (error == ENXIO || error == ENODEV) // a socket, a device without a driver
            result.status = ReadResult::NotAFile;
        else
            result.cause = errnoText(error);
        return result;
    }
    struct stat st {};
    auto fail = [&](ReadResult::Status status, const QString &cause) {
        result.status = status;
        result.cause = cause;
        ::close(fd);
        return result;
    };
    if (::fstat(fd, &st) != 0)
        return fail(ReadResult::Failed, errnoText(errno));
    if (!S_ISREG(st.st_mode))
        return fail(ReadResult::NotAFile, {});
    if (st.st_size > limit)
        return fail(ReadResult::TooLarge, {});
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
            return fail(ReadResult::Failed, errnoText(errno));
        }
        bytes.append(buffer, qsizetype(n));
        // It may have grown since the look at its size.
        if (bytes.size() > limit)
            return fail(ReadResult::TooLarge, {});
    }
    // A second look, after the last read, so the stamp covers growth during reading. If it fails,
    // the stamp keeps its default size of -1, which equals no real file's, and mode 0 makes
    // makePrivate() change nothing.
    if (::fstat(fd, &st) == 0) {
        result.stamp = stampOf(st);
        result.mode = st.st_mode;
    }
    ::close(fd);
    result.status = ReadResult::Ok;
    result.bytes = std::move(bytes);
    return result;
}

Created createPrivate(const NativePath &path, QString *cause) {
    // O_EXCL makes the check and the creation one step; a symbolic link at the path counts as
    // something there, even when it leads nowhere.
    const int fd =
        ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, ownerOnly);
    if (fd >= 0) {
        ::fchmod(fd, ownerOnly); // whatever the umask
        ::close(fd);
        return Created::Now;
    }
    if (errno == EEXIST)
        return Created::AlreadyThere;
    *cause = errnoText(errno);
    return Created::Failed;
}

bool makePrivate(const NativePath &path, const ReadResult &read, QString *cause) {
    // Mode 0644 becomes 0600 and 0440 becomes 0400; with 0600 no chmod is made at all.
    if ((read.mode & (S_IRWXG | S_IRWXO)) && ::chmod(path.constData(), read.mode & S_IRWXU) != 0) {
        *cause = errnoText(errno);
        return false;
    }
    return true;
}

NativePath targetOf(const NativePath &path) {
    // Resolving the link first makes the later rename replace the file behind it, not the link
    // itself. When nothing can be resolved, as with an absent file, the path is used as given.
    if (char *resolved = ::realpath(path.constData(), nullptr)) {
        QByteArray target(resolved);
        ::free(resolved);
        return target;
    }
    return path;
}

FileState stateOf(const NativePath &target) {
    FileState state;
    struct stat st {};
    if (::stat(target.constData(), &st) != 0) {
        if (errno == ENOENT)
            state.status = FileState::Absent;
        else
            state.cause = errnoText(errno);
        return state;
    }
    state.status = S_ISREG(st.st_mode) ? FileState::Regular : FileState::NotAFile;
    state.writable = st.st_mode & S_IWUSR;
    // Execute bits are dropped as well as those of group and others: 0755 gives 0600, 0500 gives
    // 0400.
    state.mode = st.st_mode & ownerOnly;
    state.stamp = stampOf(st);
    return state;
}

void removeLeftovers(const NativePath &path) {
    const auto [folder, name] = splitPath(targetOf(path));
    const Descriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 || ::flock(dir.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    // closedir() closes the descriptor it was given, so the listing gets a duplicate. Both share
    // one flock, which therefore lasts until dir closes too, after the last removal.
    const int listFd = ::dup(dir.get());
    DIR *listing = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!listing) {
        if (listFd >= 0)
            ::close(listFd);
        return;
    }
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray entryName(entry->d_name);
        struct stat st {};
        // Without following links, a link bearing such a name is judged as a link and left alone.
        if (isTemporaryCopy(entryName, name) &&
            ::fstatat(dir.get(), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlinkat(dir.get(), entry->d_name, 0);
    }
    ::closedir(listing);
}

// The lock is flock on the folder itself: every instance opens the same folder.
SaveFolder::SaveFolder(const NativePath &target)
    : m_fd(::open(splitPath(target).first.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (m_fd < 0)
        m_cause = errnoText(errno);
}

SaveFolder::~SaveFolder() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SaveFolder::isOpen() const {
    return m_fd >= 0;
}

SaveFolder::Lock SaveFolder::tryLock() {
    if (lockCall.load()(m_fd, LOCK_EX | LOCK_NB) == 0)
        return Lock::Held;
    // An interrupted attempt counts as Busy, so that the caller tries again instead of taking the
    // file system for one without locks.
    return errno == EWOULDBLOCK || errno == EINTR ? Lock::Busy : Lock::Unsupported;
}

TemporaryCopy::TemporaryCopy(SaveFolder &folder, NativePath target)
    : m_folder(folder), m_target(std::move(target)) {}

TemporaryCopy::~TemporaryCopy() {
    if (m_fd >= 0)
        ::close(m_fd);
    // After a successful rename the temporary name is no longer this object's, so it must not be
    // unlinked.
    if (!m_path.isEmpty() && !m_replaced)
        ::unlink(m_path.constData());
}

bool TemporaryCopy::failed() {
    m_cause = errnoText(errno);
    return false;
}

bool TemporaryCopy::create() {
    // Private from its first byte: mkostemp creates it 0600.
    const auto [folder, name] = splitPath(m_target);
    QByteArray path = folder + '/' + name + ".saving-XXXXXX";
    m_fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (m_fd < 0)
        return failed();
    // Set only once the copy exists, so the destructor never unlinks a name that was not created
    // here. mkostemp has by now put the real characters in place of the six X.
    m_path = std::move(path);
    return true;
}

bool TemporaryCopy::takePermissions(const FileState &replaced) {
    // Changing the mode does not affect the descriptor already open, so a copy made read-only
    // (0400) can still be written through it.
    const mode_t mode = replaced.status == FileState::Regular ? mode_t(replaced.mode) : ownerOnly;
    return ::fchmod(m_fd, mode) == 0 || failed();
}

bool TemporaryCopy::write(const QByteArray &bytes) {
    const WriteCall writeSome = writeCall.load();
    for (qsizetype done = 0; done < bytes.size();) {
        // A call may take only part: if 4 of 10 bytes are taken, the next call starts at offset 4
        // with 6 left.
        const ssize_t n = writeSome(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A return of 0 sets no errno, so without this failed() would report a stale reason;
        // stopping here also avoids looping without progress.
        if (n == 0)
            errno = ENOSPC;
        if (n <= 0)
            return failed();
        done += n;
    }
    return true;
}

bool TemporaryCopy::flush() {
    return syncCall.load()(m_fd) == 0 || failed();
}

std::optional<Stamp> TemporaryCopy::stamp() {
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        failed();
        return std::nullopt;
    }
    return stampOf(st);
}

bool TemporaryCopy::close() {
    // The descriptor is forgotten before the result is known, so the destructor cannot close the
    // same number again, even after a failure.
    return ::close(std::exchange(m_fd, -1)) == 0 || failed();
}

bool TemporaryCopy::replace() {
    if (::rename(m_path.constData(), m_target.constData()) != 0)
        return failed();
    // From here the new content is in place, so a failed folder sync is only logged and the result
    // stays true. EINVAL, from file systems that cannot sync a folder, is not even logged.
    m_replaced = true;
    // The rename itself reaches the disk only with its folder.
    if (::fsync(m_folder.m_fd) != 0 && errno != EINVAL)
        qWarning("Could not sync the folder of %s: %s", m_target.constData(),
                 qPrintable(errnoText(errno)));
    return true;
}

} // namespace store_files

#endif
