#include "preferences_file.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSignalBlocker>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace {

QString tooLarge() {
    return QStringLiteral("is too large to be a settings file (over %1 MB)")
        .arg(PreferencesFile::sizeLimit / (1024 * 1024));
}

// Why a read did not give the file's text.
QString readFailure(const store_files::ReadResult &read) {
    switch (read.status) {
    case store_files::ReadResult::TooLarge:
        return tooLarge();
    case store_files::ReadResult::Failed:
        return QStringLiteral("cannot be read (%1)").arg(read.cause);
    default:
        return QStringLiteral("is not a file");
    }
}

// Takes the lock that instances in other processes share. The system drops it when the folder
// closes, also when its holder is killed, so no stale lock is ever left. One that another
// program holds longer than `wait` (a stopped process, a stalled disk) is Busy: the caller
// writes nothing then. A file system without locks has no turns to take.
store_files::SaveFolder::Lock lockFolder(store_files::SaveFolder &folder,
                                         std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const store_files::SaveFolder::Lock lock = folder.tryLock();
        if (lock != store_files::SaveFolder::Lock::Busy ||
            std::chrono::steady_clock::now() >= deadline)
            return lock;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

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
    const store_files::NativePath native = store_files::nativePath(m_path);
    store_files::ReadResult read = store_files::readRegular(native, sizeLimit);
    if (access == Access::ReadOnly) {
        if (read.status == store_files::ReadResult::Absent)
            read = {store_files::ReadResult::Ok, {}, {}, 0, {}};
        if (read.status != store_files::ReadResult::Ok)
            return failure(readFailure(read));
        m_document =
            std::make_shared<const ini::Document>(ini::Document::parse(std::move(read.bytes)));
        m_stamp = read.stamp;
        m_readOnly = true;
        m_open = true;
        return {};
    }
    if (read.status == store_files::ReadResult::Absent) {
        // Created private before the first save, which keeps the owner's permissions.
        if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
            return failure(QStringLiteral("its folder cannot be created"));
        QString cause;
        // Created now, or by someone else meanwhile: read what is there.
        if (store_files::createPrivate(native, &cause) == store_files::Created::Failed)
            return failure(QStringLiteral("cannot be created (%1)").arg(cause));
        read = store_files::readRegular(native, sizeLimit);
        if (read.status == store_files::ReadResult::Absent)
            return failure(QStringLiteral("cannot be created"));
    }
    if (read.status != store_files::ReadResult::Ok)
        return failure(readFailure(read));
    // Notes are private: a file that others may read (an older copy, a restored backup) is
    // made private again. The owner's own rights stay: a file made read-only stays so.
    if (QString cause; !store_files::makePrivate(native, read, &cause))
        return failure(QStringLiteral("cannot be made private (%1)").arg(cause));
    store_files::removeLeftovers(native);
    m_document = std::make_shared<const ini::Document>(ini::Document::parse(std::move(read.bytes)));
    m_stamp = read.stamp;
    m_open = true;
    watchFolder();
    return {};
}

void PreferencesFile::watchFolder() {
    const QString target = QDir::fromNativeSeparators(
        store_files::displayPath(store_files::targetOf(store_files::nativePath(m_path))));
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
    const store_files::FileState state =
        store_files::stateOf(store_files::targetOf(store_files::nativePath(m_path)));
    if (state.status == store_files::FileState::Absent ||
        state.status == store_files::FileState::Failed || state.stamp == m_stamp)
        return;
    store_files::ReadResult read =
        store_files::readRegular(store_files::nativePath(m_path), sizeLimit);
    // A file removed or unreadable for now: what is in memory stays, and the next save
    // writes it.
    if (read.status != store_files::ReadResult::Ok || read.stamp == m_stamp)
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
    auto because = [](const QString &what, const QString &cause) {
        return QStringLiteral("%1 (%2)").arg(what, cause);
    };
    const store_files::NativePath target = store_files::targetOf(store_files::nativePath(job.path));
    store_files::SaveFolder folder(target);
    if (!folder.isOpen())
        return fail(because(QStringLiteral("its folder cannot be opened"), folder.cause()));
    // Held until the folder closes, when this function returns. Without it nothing is
    // written: the holder may be about to rename an older text over whatever goes in now.
    if (lockFolder(folder, lockWait) == store_files::SaveFolder::Lock::Busy) {
        outcome.busy = true;
        return fail(QStringLiteral("another program holds the data file"));
    }

    // Another instance may have saved since this one read the file: the changes go on top
    // of what it wrote.
    std::shared_ptr<const ini::Document> base = job.document;
    const store_files::FileState state = store_files::stateOf(target);
    switch (state.status) {
    case store_files::FileState::Failed:
        return fail(because(QStringLiteral("cannot be read"), state.cause));
    case store_files::FileState::NotAFile:
        return fail(QStringLiteral("is not a file"));
    case store_files::FileState::Regular:
        if (!state.writable)
            return fail(QStringLiteral("is read-only"));
        if (!(state.stamp == job.stamp)) {
            store_files::ReadResult current = store_files::readRegular(target, sizeLimit);
            if (current.status == store_files::ReadResult::Ok) {
                base = std::make_shared<const ini::Document>(
                    ini::Document::parse(std::move(current.bytes)));
                outcome.rebased = true;
            } else if (current.status != store_files::ReadResult::Absent) {
                return fail(readFailure(current));
            }
        }
        break;
    case store_files::FileState::Absent:
        break;
    }

    auto document = std::make_shared<const ini::Document>(base->with(job.changes));
    const QByteArray &text = document->bytes();
    if (text.size() > sizeLimit)
        return fail(QStringLiteral("would grow past %1 MB").arg(sizeLimit / (1024 * 1024)));

    // Private from its first byte; it takes the owner's permissions of the file it replaces.
    // A copy that fails any step is removed when it goes out of scope.
    store_files::TemporaryCopy copy(folder, target);
    if (!copy.create())
        return fail(because(QStringLiteral("a temporary copy cannot be created"), copy.cause()));
    if (!copy.takePermissions(state))
        return fail(because(QStringLiteral("cannot be made private"), copy.cause()));
    if (!copy.write(text))
        return fail(because(QStringLiteral("cannot be written"), copy.cause()));
    if (!copy.flush())
        return fail(because(QStringLiteral("cannot be written to the disk"), copy.cause()));
    const std::optional<store_files::Stamp> stamp = copy.stamp();
    if (!stamp)
        return fail(because(QStringLiteral("cannot be checked"), copy.cause()));
    if (stamp->size != text.size())
        return fail(QStringLiteral("was written incompletely (%1 of %2 bytes)")
                        .arg(stamp->size)
                        .arg(text.size()));
    if (!copy.close())
        return fail(because(QStringLiteral("cannot be written"), copy.cause()));
    if (!copy.replace())
        return fail(because(QStringLiteral("cannot be replaced"), copy.cause()));
    outcome.ok = true;
    outcome.document = std::move(document);
    outcome.stamp = *stamp;
    outcome.saved = job.changes;
    return outcome;
}
