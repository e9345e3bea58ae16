#pragma once

#include "ini_format.h"
#include "store_files.h"

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

// The preferences file: an INI text read into memory when opened. Values are set in memory at
// once and saved on a worker thread, started from the event loop after each change, and at
// the latest on destruction. A save rewrites only the lines of the keys set since the last
// successful save, on top of what another instance may have saved meanwhile; every other
// byte stays. It writes a private temporary copy beside the file, checks every write, syncs
// it to the disk and renames it over the file only when all of that succeeded, so a full disk
// or a failing device leaves the old file as it was. A failed save keeps its changes for the
// next one. Instances in other processes take turns through a lock on the file's folder (on
// Windows, on a lock file beside it), which the system drops when its holder dies. Nothing is
// ever written without that lock: a save that cannot have it keeps its changes and tries again
// a moment later, on the worker. When another program replaces the file, the keys not changed
// here are read again from it.
class PreferencesFile final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreferencesFile)

public:
    struct OpenResult {
        bool ok = true;
        QString errorString; // "{path}: {why}"
    };

    // Larger files are refused: our own data for hundreds of thousands of favourites and
    // notes takes a few megabytes.
    static constexpr qint64 sizeLimit = 32 * 1024 * 1024;

    // The calls a save makes to take the lock, fill its temporary copy and get it to the disk
    // (store_files.h). Tests replace them to make the disk fail or to watch the lock; set them
    // only while no save runs.
    using SystemCalls = store_files::SystemCalls;
    [[nodiscard]] static SystemCalls systemCalls() { return store_files::systemCalls(); }
    static void setSystemCalls(SystemCalls calls) { store_files::setSystemCalls(calls); }

    // How long one save on the worker waits for the folder's lock before it gives the turn
    // back and tries again after retryInterval; and how long a lock held by another program
    // may keep the changes from the disk before saveFailed() says so.
    static constexpr std::chrono::milliseconds workerLockWait{1000};
    static constexpr std::chrono::milliseconds retryInterval{1000};
    static constexpr std::chrono::milliseconds busyReportAfter{10000};
    // How long save() and the destructor wait for the lock unless told otherwise.
    static constexpr std::chrono::milliseconds defaultLockWait{3000};

    // ReadWrite opens the store for the application; ReadOnly only reads it (the command
    // line): nothing is created, changed or removed, and an absent file reads as empty.
    enum class Access { ReadWrite, ReadOnly };

    explicit PreferencesFile(QString path, QObject *parent = nullptr);
    // Saves what is pending, waiting defaultLockWait at most for the lock; changes that could
    // not be saved by then are lost (and logged).
    ~PreferencesFile() override;

    // Reads the file, or creates it empty and private (mode 0600) when absent. The path must
    // name a regular file no larger than sizeLimit, a symbolic link to one, or nothing:
    // anything else (a folder, a FIFO, a device) fails at once, without opening it for more
    // than a look. Group and other permissions are taken away; the owner's stay, so a
    // read-only file stays read-only. Temporary copies that an interrupted save left beside
    // the file are removed. Nothing else is written when opening fails, nor ever with
    // Access::ReadOnly.
    OpenResult open(Access access = Access::ReadWrite);
    [[nodiscard]] const QString &path() const { return m_path; }

    // The raw INI text of the key's value: the latest one set, else the one in the file.
    [[nodiscard]] std::optional<QByteArray> rawValue(const QByteArray &key) const;
    // Sets the key's raw INI value (ini::encodeText or ini::encodeList) and starts a save.
    void setRawValue(const QByteArray &key, QByteArray raw);

    // Starts saving the pending changes on the worker thread and returns at once; a save
    // already running is followed by another one.
    void saveInBackground();
    enum class SaveStatus {
        Saved,  // the file holds every change
        Failed, // the save failed (saveFailed() names why); the changes stay pending
        Busy,   // another program held the lock all along; nothing was written
    };
    // Saves the pending changes now, after any save still running, waiting at most lockWait
    // for the lock.
    SaveStatus save(std::chrono::milliseconds lockWait = defaultLockWait);
    // The last save failed and its changes are still pending.
    [[nodiscard]] bool isFailing() const { return m_failing; }
    [[nodiscard]] bool hasPendingChanges() const { return !m_pending.isEmpty(); }
    // Forgets the changes not saved yet; the values read from the file count again.
    void discardPendingChanges();

    // Looks at the file now, as a change notice from the system would; tests call it.
    void checkForChanges();

    // Identity and version of the file on disk, to notice another program's save.
    using Stamp = store_files::Stamp;

signals:
    // A save failed after the last one succeeded (or was the first); failures that follow
    // are not signalled again until a save succeeds. The reason names the cause, such as
    // "No space left on device".
    void saveFailed(const QString &reason);
    // Another program replaced the file: the keys not changed here may read differently now.
    void changedOnDisk();

private:
    struct Job {
        QString path;
        std::shared_ptr<const ini::Document> document;
        Stamp stamp;
        ini::Changes changes;
    };
    struct Outcome {
        bool ok = false;
        bool busy = false;    // the lock was not had: nothing was written
        bool rebased = false; // another program had saved: the changes went on top of it
        QString error;
        std::shared_ptr<const ini::Document> document;
        Stamp stamp;
        ini::Changes saved;
    };

    [[nodiscard]] static Outcome writeOut(const Job &job, std::chrono::milliseconds lockWait);
    [[nodiscard]] Job nextJob() const;
    // Takes the worker's outcome, if one has arrived.
    void collect();
    SaveStatus finish(Outcome outcome);
    void watchFolder();
    // Whether a key not pending here reads differently in `after`.
    [[nodiscard]] bool changedElsewhere(const ini::Document &before,
                                        const ini::Document &after) const;

    QString m_path;
    std::shared_ptr<const ini::Document> m_document;
    Stamp m_stamp;
    ini::Changes m_pending;
    QTimer m_saveTimer;
    QTimer m_retryTimer;
    QTimer m_changeTimer; // gathers the system's notices of one replacement
    QFileSystemWatcher m_watcher;
    std::optional<std::chrono::steady_clock::time_point> m_busySince;
    bool m_open = false;
    bool m_readOnly = false;
    bool m_failing = false;
    bool m_saving = false;    // a job runs on the worker
    bool m_saveAgain = false; // changes arrived while it ran
    QMutex m_outcomeMutex;
    std::optional<Outcome> m_outcome; // guarded by m_outcomeMutex
    QThreadPool m_worker;             // last: its destruction waits for the job
};
