#pragma once

// The file operations under the preferences store, one implementation per system
// (store_files_posix.cpp, store_files_windows.cpp). The store's logic (what is read, rebased,
// written and when) lives once, in preferences_file.cpp; this layer only knows how to do each
// step safely on its system and why a step failed, in the system's own words.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <optional>
#include <string>

#ifdef _WIN32
struct _OVERLAPPED;
#else
#include <sys/types.h>
#endif

namespace store_files {

#ifdef _WIN32
// Paths as the wide-character calls take them.
using NativePath = std::wstring;
#else
// Paths as bytes, exactly as the file system holds them.
using NativePath = QByteArray;
#endif
[[nodiscard]] NativePath nativePath(const QString &path);
[[nodiscard]] QString displayPath(const NativePath &path);

// Identity and version of a file on disk, to notice another program's save.
struct Stamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    bool operator==(const Stamp &) const = default;
};

// The calls a save makes to take the lock, fill its temporary copy, get it to the disk and,
// on Windows, put it in place. Tests replace them to make the disk fail or to watch the lock;
// set them only while no save runs.
#ifdef _WIN32
// The types of LockFileEx, WriteFile, FlushFileBuffers and MoveFileExW, spelt without
// <windows.h> so that this header does not pull it into every user of the store.
using LockCall = int (*)(void *file, unsigned long flags, unsigned long reserved,
                         unsigned long bytesLow, unsigned long bytesHigh, _OVERLAPPED *overlapped);
using WriteCall = int (*)(void *file, const void *data, unsigned long size, unsigned long *written,
                          _OVERLAPPED *overlapped);
using FlushCall = int (*)(void *file);
using ReplaceCall = int (*)(const wchar_t *from, const wchar_t *to, unsigned long flags);
struct SystemCalls {
    LockCall lockFileEx;
    WriteCall writeFile;
    FlushCall flushFileBuffers;
    ReplaceCall moveFileExW;
};
#else
using LockCall = int (*)(int fd, int operation);
using WriteCall = ssize_t (*)(int fd, const void *data, size_t size);
using SyncCall = int (*)(int fd);
struct SystemCalls {
    LockCall flock;
    WriteCall write;
    SyncCall fsync;
};
#endif
[[nodiscard]] SystemCalls systemCalls();
void setSystemCalls(SystemCalls calls);

// The folder that holds the user's configuration, where the store's folder goes; none, with
// the reason, when the system names none that is usable.
struct ConfigFolder {
    std::optional<QString> path;
    QString whyNone;
};
[[nodiscard]] ConfigFolder userConfigFolder();

struct ReadResult {
    enum Status { Ok, Absent, NotAFile, TooLarge, Failed };
    Status status = Failed;
    QByteArray bytes;
    Stamp stamp;
    quint32 mode = 0; // the permission bits, where the system has them
    QString cause;    // why it failed, when Failed
};
// Reads the file if it is a regular one no larger than limit, or a link to one. The open never
// blocks: a FIFO or a device is seen for what it is before anything is read from it.
[[nodiscard]] ReadResult readRegular(const NativePath &path, qint64 limit);

enum class Created { Now, AlreadyThere, Failed };
// Creates an empty file that only its owner may read and write, unless something is there.
[[nodiscard]] Created createPrivate(const NativePath &path, QString *cause);

// Takes away what others may do with a file that was just read, keeping what its owner may:
// a file made read-only stays so.
[[nodiscard]] bool makePrivate(const NativePath &path, const ReadResult &read, QString *cause);

// The file a save replaces: the one a symbolic link names, or the path itself.
[[nodiscard]] NativePath targetOf(const NativePath &path);

// What is at the file a save replaces.
struct FileState {
    enum Status { Absent, Regular, NotAFile, Failed };
    Status status = Failed;
    bool writable = false;
    quint32 mode = 0; // the owner's permission bits, where the system has them
    Stamp stamp;
    QString cause; // why it could not be looked at, when Failed
};
[[nodiscard]] FileState stateOf(const NativePath &target);

// Temporary copies are named "{file name}.saving-XXXXXX", six letters or digits.
template <typename Name>
[[nodiscard]] bool isTemporaryCopy(const Name &name, const Name &fileName) {
    static constexpr char infix[] = ".saving-";
    const qsizetype prefixSize = qsizetype(fileName.size()) + qsizetype(sizeof infix) - 1;
    if (qsizetype(name.size()) != prefixSize + 6 ||
        !std::equal(fileName.begin(), fileName.end(), name.begin()) ||
        !std::equal(infix, infix + sizeof infix - 1, name.begin() + fileName.size()))
        return false;
    return std::all_of(name.begin() + prefixSize, name.end(), [](auto c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// Removes the temporary copies that a save killed before it replaced the file left beside it:
// files of this user with exactly the temporary name pattern, nothing else. Only while the
// lock is free, so that no other instance is in the middle of its save.
void removeLeftovers(const NativePath &path);

// The folder of the file a save replaces, open for one save, with the lock that instances in
// other processes take turns through. The system drops the lock when the folder closes (when
// this object goes), also when its holder is killed, so no stale lock is ever left.
class SaveFolder final {
public:
    explicit SaveFolder(const NativePath &target);
    ~SaveFolder();
    Q_DISABLE_COPY_MOVE(SaveFolder)

    // False, with the cause, when the folder cannot be opened.
    [[nodiscard]] bool isOpen() const;
    [[nodiscard]] const QString &cause() const { return m_cause; }

    enum class Lock { Held, Busy, Unsupported };
    // One attempt, never waiting: Busy while another instance holds it, Unsupported on a file
    // system without locks.
    [[nodiscard]] Lock tryLock();

private:
    friend class TemporaryCopy;
#ifdef _WIN32
    void *m_lockFile;
#else
    int m_fd;
#endif
    QString m_cause;
};

// A private temporary copy beside the file a save replaces. Each step returns false and leaves
// the system's reason in cause() when it fails; a copy that did not replace the file is removed
// when this object goes.
class TemporaryCopy final {
public:
    TemporaryCopy(SaveFolder &folder, NativePath target);
    ~TemporaryCopy();
    Q_DISABLE_COPY_MOVE(TemporaryCopy)

    // Creates the copy, exclusively and under a new name, readable by its owner only.
    bool create();
    // Gives the copy the owner's permissions of the file it replaces.
    bool takePermissions(const FileState &replaced);
    bool write(const QByteArray &bytes);
    // Gets what was written to the disk.
    bool flush();
    // What the disk holds, whatever the calls above claimed.
    [[nodiscard]] std::optional<Stamp> stamp();
    bool close();
    // Puts the copy in the file's place in one step, and makes that step itself durable.
    bool replace();

    [[nodiscard]] const QString &cause() const { return m_cause; }

private:
    bool failed();

    SaveFolder &m_folder;
    NativePath m_target;
    NativePath m_path;
#ifdef _WIN32
    void *m_handle;
#else
    int m_fd = -1;
#endif
    bool m_replaced = false;
    QString m_cause;
};

} // namespace store_files
