#include "preferences_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSignalBlocker>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <utility>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t ownerOnly = S_IRUSR | S_IWUSR;

std::atomic<PreferencesFile::LockCall> lockCall{&::flock};
std::atomic<PreferencesFile::WriteCall> writeCall{&::write};
std::atomic<PreferencesFile::SyncCall> syncCall{&::fsync};

QString errnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString tooLarge() {
    return QStringLiteral("is too large to be a settings file (over %1 MB)")
        .arg(PreferencesFile::sizeLimit / (1024 * 1024));
}

PreferencesFile::Stamp stampOf(const struct stat &st) {
    return {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

struct ReadResult {
    enum Status { Ok, Absent, NotAFile, TooLarge, Failed };
    Status status = Failed;
    QByteArray bytes;
    PreferencesFile::Stamp stamp;
    mode_t mode = 0;
    QString error;
};

// Reads the file if it is a regular one no larger than the limit. The open never blocks: a
// FIFO or a device is seen for what it is before anything is read from it.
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
    if (st.st_size > PreferencesFile::sizeLimit)
        return fail(ReadResult::TooLarge, tooLarge());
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
        // It may have grown since the look at its size.
        if (bytes.size() > PreferencesFile::sizeLimit)
            return fail(ReadResult::TooLarge, tooLarge());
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
    // Closes now; false with errno set when the close reports an error.
    bool close() {
        const int fd = std::exchange(m_fd, -1);
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Temporary copies are named "{file name}.saving-XXXXXX".
QByteArray temporaryPrefix(const QByteArray &fileName) {
    return fileName + ".saving-";
}

bool isTemporaryCopy(const QByteArray &name, const QByteArray &prefix) {
    if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
        return false;
    return std::all_of(name.cbegin() + prefix.size(), name.cend(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// The file a save replaces: the one a symbolic link names, or the path itself.
QByteArray targetOf(const QString &path) {
    const QByteArray native = QFile::encodeName(path);
    if (char *resolved = ::realpath(native.constData(), nullptr)) {
        QByteArray target(resolved);
        ::free(resolved);
        return target;
    }
    return native;
}

std::pair<QByteArray, QByteArray> splitPath(const QByteArray &path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {QByteArrayLiteral("."), path};
    return {slash == 0 ? QByteArrayLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

enum class Lock { Held, Busy, Unsupported };

// Takes the lock on the folder that instances in other processes share. The system drops it
// when the descriptor closes, also when its holder is killed, so no stale lock is ever left.
// One that another program holds longer than `wait` (a stopped process, a stalled disk) is
// Busy: the caller writes nothing then. A file system without locks has no turns to take.
Lock lockFolder(int folder, std::chrono::milliseconds wait) {
    const PreferencesFile::LockCall lock = lockCall.load();
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (lock(folder, LOCK_EX | LOCK_NB) == 0)
            return Lock::Held;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return Lock::Unsupported;
        if (std::chrono::steady_clock::now() >= deadline)
            return Lock::Busy;
        const timespec pause{0, 10 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
}

// Removes the temporary copies that a save killed before its rename left beside the file:
// regular files of this user with exactly the temporary name pattern, nothing else. Only while
// the lock is free, so that no other instance is in the middle of its save.
void removeLeftovers(const QString &path) {
    const auto [folder, name] = splitPath(targetOf(path));
    const Descriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 || ::flock(dir.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    const int listFd = ::dup(dir.get());
    DIR *listing = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!listing) {
        if (listFd >= 0)
            ::close(listFd);
        return;
    }
    const QByteArray prefix = temporaryPrefix(name);
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray entryName(entry->d_name);
        struct stat st {};
        if (isTemporaryCopy(entryName, prefix) &&
            ::fstatat(dir.get(), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlinkat(dir.get(), entry->d_name, 0);
    }
    ::closedir(listing);
}

} // namespace

PreferencesFile::SystemCalls PreferencesFile::systemCalls() {
    return {lockCall.load(), writeCall.load(), syncCall.load()};
}

void PreferencesFile::setSystemCalls(SystemCalls calls) {
    lockCall.store(calls.flock);
    writeCall.store(calls.write);
    syncCall.store(calls.fsync);
}

PreferencesFile::PreferencesFile(QString path, QObject *parent)
    : QObject(parent), m_path(std::move(path)) {
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(0);
    connect(&m_saveTimer, &QTimer::timeout, this, &PreferencesFile::saveInBackground);
    m_retryTimer.setSingleShot(true);
    m_retryTimer.setInterval(retryInterval);
    connect(&m_retryTimer, &QTimer::timeout, this, &PreferencesFile::saveInBackground);
    m_changeTimer.setSingleShot(true);
    m_changeTimer.setInterval(100);
    connect(&m_changeTimer, &QTimer::timeout, this, &PreferencesFile::checkForChanges);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_changeTimer,
            qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_changeTimer,
            qOverload<>(&QTimer::start));
    m_worker.setMaxThreadCount(1);
}

PreferencesFile::~PreferencesFile() {
    // Whoever listens may be gone by now.
    const QSignalBlocker blocker(this);
    if (save() == SaveStatus::Busy)
        qWarning("Changes to %s were not saved: another program held the file's lock",
                 qPrintable(QDir::toNativeSeparators(m_path)));
}

PreferencesFile::OpenResult PreferencesFile::open(Access access) {
    if (m_open)
        return {};
    auto failure = [&](const QString &why) {
        return OpenResult{false,
                          QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_path), why)};
    };
    ReadResult read = readRegular(m_path);
    if (access == Access::ReadOnly) {
        if (read.status == ReadResult::Absent)
            read = {ReadResult::Ok, {}, {}, 0, {}};
        if (read.status != ReadResult::Ok)
            return failure(read.error.isEmpty() ? QStringLiteral("is not a file") : read.error);
        m_document =
            std::make_shared<const ini::Document>(ini::Document::parse(std::move(read.bytes)));
        m_stamp = read.stamp;
        m_readOnly = true;
        m_open = true;
        return {};
    }
    if (read.status == ReadResult::Absent) {
        // Created private before the first save, which keeps the owner's permissions.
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
    // Notes are private: a file that others may read (an older copy, a restored backup) is
    // made private again. The owner's own bits stay: a file made read-only stays so.
    if ((read.mode & (S_IRWXG | S_IRWXO)) &&
        ::chmod(QFile::encodeName(m_path).constData(), read.mode & S_IRWXU) != 0)
        return failure(QStringLiteral("cannot be made private (%1)").arg(errnoText(errno)));
    removeLeftovers(m_path);
    m_document = std::make_shared<const ini::Document>(ini::Document::parse(std::move(read.bytes)));
    m_stamp = read.stamp;
    m_open = true;
    watchFolder();
    return {};
}

void PreferencesFile::watchFolder() {
    const QString target = QFile::decodeName(targetOf(m_path));
    const QString folder = QFileInfo(target).absolutePath();
    if (!m_watcher.directories().contains(folder))
        m_watcher.addPath(folder);
    // Also the file itself, for a program that writes it in place; a replaced file is watched
    // anew.
    if (!m_watcher.files().contains(target) && QFileInfo::exists(target))
        m_watcher.addPath(target);
}

bool PreferencesFile::changedElsewhere(const ini::Document &before,
                                       const ini::Document &after) const {
    const QList<QByteArray> keys = before.keys() + after.keys();
    return std::any_of(keys.cbegin(), keys.cend(), [&](const QByteArray &key) {
        const bool pending = std::any_of(m_pending.cbegin(), m_pending.cend(),
                                         [&](const auto &entry) { return entry.first == key; });
        return !pending && before.rawValue(key) != after.rawValue(key);
    });
}

void PreferencesFile::checkForChanges() {
    // A save of ours that runs now looks again when it is collected.
    if (!m_open || m_readOnly || m_saving)
        return;
    watchFolder();
    // Most notices are of our own saves: a look at the file's stamp settles those.
    struct stat st {};
    if (::stat(targetOf(m_path).constData(), &st) != 0 || stampOf(st) == m_stamp)
        return;
    ReadResult read = readRegular(m_path);
    // A file removed or unreadable for now: what is in memory stays, and the next save
    // writes it.
    if (read.status != ReadResult::Ok || read.stamp == m_stamp)
        return;
    auto document =
        std::make_shared<const ini::Document>(ini::Document::parse(std::move(read.bytes)));
    const bool differs = changedElsewhere(*m_document, *document);
    m_document = std::move(document);
    m_stamp = read.stamp;
    if (differs)
        emit changedOnDisk();
}

std::optional<QByteArray> PreferencesFile::rawValue(const QByteArray &key) const {
    for (const auto &[pendingKey, raw] : m_pending) {
        if (pendingKey == key)
            return raw;
    }
    if (m_document) {
        if (const std::optional<QByteArrayView> raw = m_document->rawValue(key))
            return raw->toByteArray();
    }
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

PreferencesFile::Job PreferencesFile::nextJob() const {
    return {m_path, m_document, m_stamp, m_pending};
}

void PreferencesFile::saveInBackground() {
    if (!m_open || m_readOnly || m_pending.isEmpty())
        return;
    if (m_saving) {
        m_saveAgain = true;
        return;
    }
    m_saving = true;
    m_worker.start([this, job = nextJob()] {
        Outcome outcome = writeOut(job, workerLockWait);
        {
            const QMutexLocker locker(&m_outcomeMutex);
            m_outcome = std::move(outcome);
        }
        QMetaObject::invokeMethod(this, &PreferencesFile::collect, Qt::QueuedConnection);
    });
}

void PreferencesFile::collect() {
    std::optional<Outcome> outcome;
    {
        const QMutexLocker locker(&m_outcomeMutex);
        outcome.swap(m_outcome);
    }
    if (!outcome)
        return;
    m_saving = false;
    const SaveStatus status = finish(std::move(*outcome));
    if (std::exchange(m_saveAgain, false))
        m_saveTimer.start();
    else if (status == SaveStatus::Busy)
        m_retryTimer.start();
    checkForChanges();
}

PreferencesFile::SaveStatus PreferencesFile::save(std::chrono::milliseconds lockWait) {
    m_saveTimer.stop();
    m_retryTimer.stop();
    m_worker.waitForDone();
    collect();
    m_saveTimer.stop();
    m_retryTimer.stop();
    m_saveAgain = false;
    if (!m_open || m_readOnly || m_pending.isEmpty())
        return m_failing ? SaveStatus::Failed : SaveStatus::Saved;
    const SaveStatus status = finish(writeOut(nextJob(), lockWait));
    if (status == SaveStatus::Busy)
        m_retryTimer.start();
    return status;
}

void PreferencesFile::discardPendingChanges() {
    m_saveTimer.stop();
    m_retryTimer.stop();
    m_saveAgain = false;
    m_pending.clear();
}

PreferencesFile::SaveStatus PreferencesFile::finish(Outcome outcome) {
    if (outcome.busy) {
        // Another program's turn that lasts: the changes wait in memory, and the user hears of
        // it only when it goes on for long.
        const auto now = std::chrono::steady_clock::now();
        if (!m_busySince)
            m_busySince = now;
        if (now - *m_busySince >= busyReportAfter && !m_failing) {
            qWarning("Could not save %s: %s", qPrintable(QDir::toNativeSeparators(m_path)),
                     qPrintable(outcome.error));
            m_failing = true;
            emit saveFailed(outcome.error);
        }
        return SaveStatus::Busy;
    }
    m_busySince.reset();
    if (!outcome.ok) {
        qWarning("Could not save %s: %s", qPrintable(QDir::toNativeSeparators(m_path)),
                 qPrintable(outcome.error));
        if (!m_failing) {
            m_failing = true;
            emit saveFailed(outcome.error);
        }
        return SaveStatus::Failed;
    }
    // The text replaced is freed on the worker thread: a large one takes a while.
    std::shared_ptr<const ini::Document> previous = std::exchange(m_document, outcome.document);
    // The save went on top of another program's: what it changed is news here.
    const bool changed = outcome.rebased && changedElsewhere(*previous, *m_document);
    if (previous.use_count() == 1)
        m_worker.start([previous = std::move(previous)] {});
    m_stamp = outcome.stamp;
    // Values set again while the save ran stay pending.
    for (const auto &entry : std::as_const(outcome.saved))
        m_pending.removeOne(entry);
    m_failing = false;
    if (changed)
        emit changedOnDisk();
    return SaveStatus::Saved;
}

PreferencesFile::Outcome PreferencesFile::writeOut(const Job &job,
                                                   std::chrono::milliseconds lockWait) {
    Outcome outcome;
    auto fail = [&](const QString &why) {
        outcome.error = why;
        return outcome;
    };
    auto because = [](const QString &what, int error) {
        return QStringLiteral("%1 (%2)").arg(what, errnoText(error));
    };
    const QByteArray target = targetOf(job.path);
    const auto [folder, name] = splitPath(target);
    Descriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return fail(because(QStringLiteral("its folder cannot be opened"), errno));
    // Held until the descriptor closes, when this function returns. Without it nothing is
    // written: the holder may be about to rename an older text over whatever goes in now.
    if (lockFolder(dir.get(), lockWait) == Lock::Busy) {
        outcome.busy = true;
        return fail(QStringLiteral("another program holds the data file"));
    }

    // Another instance may have saved since this one read the file: the changes go on top
    // of what it wrote.
    std::shared_ptr<const ini::Document> base = job.document;
    mode_t mode = ownerOnly;
    struct stat st {};
    if (::stat(target.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return fail(QStringLiteral("is not a file"));
        if (!(st.st_mode & S_IWUSR))
            return fail(QStringLiteral("is read-only"));
        mode = st.st_mode & ownerOnly;
        if (!(stampOf(st) == job.stamp)) {
            ReadResult current = readRegular(QFile::decodeName(target));
            if (current.status == ReadResult::Ok) {
                base = std::make_shared<const ini::Document>(
                    ini::Document::parse(std::move(current.bytes)));
                outcome.rebased = true;
            } else if (current.status != ReadResult::Absent)
                return fail(current.error.isEmpty() ? QStringLiteral("is not a file")
                                                    : current.error);
        }
    } else if (errno != ENOENT) {
        return fail(because(QStringLiteral("cannot be read"), errno));
    }

    auto document = std::make_shared<const ini::Document>(base->with(job.changes));
    const QByteArray &text = document->bytes();
    if (text.size() > sizeLimit)
        return fail(QStringLiteral("would grow past %1 MB").arg(sizeLimit / (1024 * 1024)));

    // The copy is private from its first byte (mkostemp creates it 0600) and takes the
    // owner's permissions of the file it replaces.
    QByteArray temporary = folder + '/' + temporaryPrefix(name) + "XXXXXX";
    Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.get() < 0)
        return fail(because(QStringLiteral("a temporary copy cannot be created"), errno));
    auto discard = [&](const QString &why) {
        ::unlink(temporary.constData());
        return fail(why);
    };
    if (::fchmod(file.get(), mode) != 0)
        return discard(because(QStringLiteral("cannot be made private"), errno));
    const WriteCall writeSome = writeCall.load();
    for (qsizetype done = 0; done < text.size();) {
        const ssize_t n =
            writeSome(file.get(), text.constData() + done, size_t(text.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return discard(because(QStringLiteral("cannot be written"), n == 0 ? ENOSPC : errno));
        done += n;
    }
    if (syncCall.load()(file.get()) != 0)
        return discard(because(QStringLiteral("cannot be written to the disk"), errno));
    // What the disk holds, whatever the calls above claimed.
    if (::fstat(file.get(), &st) != 0)
        return discard(because(QStringLiteral("cannot be checked"), errno));
    if (st.st_size != text.size())
        return discard(QStringLiteral("was written incompletely (%1 of %2 bytes)")
                           .arg(st.st_size)
                           .arg(text.size()));
    const Stamp stamp = stampOf(st);
    if (!file.close())
        return discard(because(QStringLiteral("cannot be written"), errno));
    if (::rename(temporary.constData(), target.constData()) != 0)
        return discard(because(QStringLiteral("cannot be replaced"), errno));
    // The rename itself reaches the disk only with its folder.
    if (::fsync(dir.get()) != 0 && errno != EINVAL)
        qWarning("Could not sync the folder of %s: %s", target.constData(),
                 qPrintable(errnoText(errno)));
    outcome.ok = true;
    outcome.document = std::move(document);
    outcome.stamp = stamp;
    outcome.saved = job.changes;
    return outcome;
}
