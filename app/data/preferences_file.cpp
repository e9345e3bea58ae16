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

// Takes the lock that instances in other processes share. One that another instance holds for
// long (a stopped process) delays this save by ten seconds at most, on the worker thread; then
// the save goes ahead, still atomic.
bool lockFolder(store_files::SaveFolder &folder) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        switch (folder.tryLock()) {
        case store_files::SaveFolder::Lock::Held:
            return true;
        case store_files::SaveFolder::Lock::Unsupported:
            return false; // a file system without locks
        case store_files::SaveFolder::Lock::Busy:
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

PreferencesFile::PreferencesFile(QString path, QObject *parent)
    : QObject(parent), m_path(std::move(path)) {
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(0);
    connect(&m_saveTimer, &QTimer::timeout, this, &PreferencesFile::saveInBackground);
    m_worker.setMaxThreadCount(1);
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
    const store_files::NativePath native = store_files::nativePath(m_path);
    store_files::ReadResult read = store_files::readRegular(native, sizeLimit);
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
    return {};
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
    if (!m_open || m_pending.isEmpty())
        return;
    if (m_saving) {
        m_saveAgain = true;
        return;
    }
    m_saving = true;
    m_worker.start([this, job = nextJob()] {
        Outcome outcome = writeOut(job);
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
    finish(std::move(*outcome));
    if (std::exchange(m_saveAgain, false))
        m_saveTimer.start();
}

bool PreferencesFile::save() {
    m_saveTimer.stop();
    m_worker.waitForDone();
    collect();
    m_saveTimer.stop();
    m_saveAgain = false;
    if (!m_open || m_pending.isEmpty())
        return !m_failing;
    return finish(writeOut(nextJob()));
}

bool PreferencesFile::finish(Outcome outcome) {
    if (!outcome.ok) {
        qWarning("Could not save %s: %s", qPrintable(QDir::toNativeSeparators(m_path)),
                 qPrintable(outcome.error));
        if (!m_failing) {
            m_failing = true;
            emit saveFailed(outcome.error);
        }
        return false;
    }
    // The text replaced is freed on the worker thread: a large one takes a while.
    std::shared_ptr<const ini::Document> previous = std::exchange(m_document, outcome.document);
    if (previous.use_count() == 1)
        m_worker.start([previous = std::move(previous)] {});
    m_stamp = outcome.stamp;
    // Values set again while the save ran stay pending.
    for (const auto &entry : std::as_const(outcome.saved))
        m_pending.removeOne(entry);
    m_failing = false;
    return true;
}

PreferencesFile::Outcome PreferencesFile::writeOut(const Job &job) {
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
    // Held until the folder closes, when this function returns.
    lockFolder(folder);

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
            if (current.status == store_files::ReadResult::Ok)
                base = std::make_shared<const ini::Document>(
                    ini::Document::parse(std::move(current.bytes)));
            else if (current.status != store_files::ReadResult::Absent)
                return fail(readFailure(current));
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
