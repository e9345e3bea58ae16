// The preferences store when the disk or the folder misbehaves: a full disk, short writes and
// failing syncs (injected at the system calls, and on a real full tmpfs where one can be
// mounted), permissions, copies left by a killed save, lines that do not parse, files too
// large to be ours, another copy of the program holding the lock, and where the store lives.
#include "data/ini_format.h"
#include "data/preferences_file.h"
#include "data/user_data_repository.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSemaphore>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A file that is missing or cannot be opened gives the same empty result as an empty file.
// Comparing with known content that is not empty therefore also proves that the file is there.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes in place and cuts off the old content, so an existing file keeps its permissions. True
// only when the file opened and the write took all the bytes.
bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Gives 0 when the file cannot be examined, which no test expects as a mode, so a missing file
// fails the comparison.
mode_t modeOf(const QString &path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    // Drops the file type, which st_mode carries next to the permissions.
    return st.st_mode & 07777;
}

// Hidden and system entries are listed too, so that a copy left behind by a save shows up whatever
// its name, and so do links whose target is gone.
QStringList entriesOf(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                  QDir::System);
}

// A store as a user's machine holds it: our keys among another tool's key, comments and a
// second section.
const QByteArray populatedStore =
    "; written by Brothwell\n"
    "[General]\n"
    "favorites=3, 12, 40\n"
    "notes=\"{\\\"3\\\":\\\"less soy\\\"}\"\n"
    "shopping_list=\"[{\\\"text\\\":\\\"Nori\\\",\\\"done\\\":false}]\"\n"
    "theme_mode=dark\n"
    "other_tool=keep me ; a comment\n"
    "\n"
    "[Window]\n"
    "size=@Size(900 700)\n";

// A 12 kB note for recipe 12, more than a nearly full disk takes.
void addLongNote(UserDataRepository &repo) {
    // setNotes takes the whole map, so the notes already stored are read first and kept beside the
    // new one.
    NoteMap notes = repo.getNotes();
    notes.insert(12, QString(12000, u'n'));
    repo.setNotes(notes);
}

// The system calls a save makes, with a failure at a chosen call.
enum class Fault { None, NoSpace, ShortThenNoSpace, FailingSync, WriteClaimsTooMuch };
// Shared by the replacement system calls below and the tests that steer them. A test sets fault
// and holdNextWrite; the calls report back through the other fields, some of them from the thread
// that saves.
struct Injected {
    Fault fault = Fault::None;
    // Counts the calls to write since SystemCallsInjected was made. The first call is special: it
    // records the mode, and it is the one that ShortThenNoSpace lets through in part.
    std::atomic<int> writes = 0;
    mode_t firstWriteMode = 0; // permissions of the copy when its first byte is written
    // When set, the next write waits for release (a save held in the middle).
    std::atomic<bool> holdNextWrite = false;
    // True only while a write is parked on release; tests wait for it before they look at the
    // half-done save.
    std::atomic<bool> holding = false;
    std::atomic<Qt::HANDLE> writerThread = nullptr;
    QSemaphore release;
    // Set when a lock was found taken by someone else.
    std::atomic<bool> lockWasBusy = false;
};
Injected injected;

// Records first, then holds if asked, and only then applies the fault. A held write therefore acts
// on the fault that is set when it is let go.
ssize_t injectedWrite(int fd, const void *data, size_t size) {
    if (++injected.writes == 1) {
        struct stat st {};
        ::fstat(fd, &st);
        // Read from the open descriptor, before any data has gone in, so it shows the permissions
        // the copy was created with and not those it may be given later.
        injected.firstWriteMode = st.st_mode & 07777;
    }
    injected.writerThread = QThread::currentThreadId();
    // Held only off the test's own thread, which is the one to release it.
    if (QThread::currentThread() != QCoreApplication::instance()->thread() &&
        injected.holdNextWrite.exchange(false)) {
        // The exchange in the condition has cleared the request, so one write is held and later
        // ones, such as those of a second repository, pass. On the test's own thread the request
        // is left in place, because the thread test comes first.
        injected.holding = true;
        // Sleeps until a test or the destructor of SystemCallsInjected releases the semaphore
        // once.
        injected.release.acquire();
        injected.holding = false;
    }
    switch (injected.fault) {
    case Fault::NoSpace:
        errno = ENOSPC;
        return -1;
    case Fault::ShortThenNoSpace:
        // A short count is a legal answer from write, so the saver is expected to come back with
        // the rest. That second call then meets the full disk.
        if (injected.writes == 1)
            return ::write(fd, data, size / 2);
        errno = ENOSPC;
        return -1;
    // No call reports an error here, so the loss can only be found by comparing what arrived with
    // what was meant.
    case Fault::WriteClaimsTooMuch:
        // The device took half and said it took all.
        return ::write(fd, data, size / 2) < 0 ? -1 : ssize_t(size);
    // FailingSync comes here too: its writes go through in full and the failure waits for
    // injectedSync.
    default:
        return ::write(fd, data, size);
    }
}

// Fails with the same error as a full disk, since a system may report missing space only when the
// data is forced out.
int injectedSync(int fd) {
    if (injected.fault == Fault::FailingSync) {
        errno = ENOSPC;
        return -1;
    }
    return ::fsync(fd);
}

int injectedLock(int fd, int operation) {
    const int result = ::flock(fd, operation);
    // This error comes only from a request that does not wait, when another open file holds the
    // lock. errno is left as it was for the caller to read.
    if (result != 0 && errno == EWOULDBLOCK)
        injected.lockWasBusy = true;
    return result;
}

// Puts the replacement calls in place for a scope and the earlier ones back at its end. Declare it
// after the repository it watches: it is then destroyed first, and a held save is let go before
// the repository is taken down.
class SystemCallsInjected final {
public:
    // The counters and the fault are reset before the calls are installed, so nothing from an
    // earlier test shows. A test must set its fault after making this object, or the reset would
    // wipe it.
    SystemCallsInjected() : m_saved(PreferencesFile::systemCalls()) {
        injected.fault = Fault::None;
        injected.writes = 0;
        injected.firstWriteMode = 0;
        injected.lockWasBusy = false;
        PreferencesFile::setSystemCalls({&injectedLock, &injectedWrite, &injectedSync});
    }
    // Lets a save still held go on, so that a failed check does not leave it waiting for ever.
    ~SystemCallsInjected() {
        // Cleared first, so that a write that has not started yet is not caught after the release
        // below.
        injected.holdNextWrite = false;
        if (injected.holding)
            injected.release.release();
        PreferencesFile::setSystemCalls(m_saved);
    }
    Q_DISABLE_COPY_MOVE(SystemCallsInjected)

private:
    PreferencesFile::SystemCalls m_saved;
};

// Sets or unsets environment variables for the scope of a test.
class Environment final {
public:
    // The name is kept as a pointer, not copied, so it has to outlive this object; a string
    // literal does. No value means that the variable is unset, which differs from set but empty.
    void set(const char *name, const std::optional<QByteArray> &value) {
        // The old value is noted before the change, with unset and empty told apart so that each
        // can be put back as it was.
        m_saved.append({name, qEnvironmentVariableIsSet(name)
                                  ? std::optional<QByteArray>(qgetenv(name))
                                  : std::nullopt});
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~Environment() {
        // Goes backwards so that a name set twice ends at its first value. If A was 1 and was set
        // to 2 and then 3, the saved values are 1 and 2; putting back 2 and then 1 leaves 1.
        for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it) {
            if (it->second)
                qputenv(it->first, *it->second);
            else
                qunsetenv(it->first);
        }
    }

private:
    QList<std::pair<const char *, std::optional<QByteArray>>> m_saved;
};

} // namespace

// Lets these types be used as columns of the data tables, which pass their values through
// QVariant.
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

class TestStoreFaults final : public QObject {
    Q_OBJECT

private slots:
    void init();

    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void fullTmpfsKeepsTheOldFile();
    void storeIsPrivateFromItsFirstByte_data();
    void storeIsPrivateFromItsFirstByte();
    void onlyGroupAndOtherBitsAreTaken_data();
    void onlyGroupAndOtherBitsAreTaken();
    void leftoverCopiesAreRemovedAtStart();
    void malformedLinesAreReadPastAndKept_data();
    void malformedLinesAreReadPastAndKept();
    void incrementalSaveMatchesAFreshParse_data();
    void incrementalSaveMatchesAFreshParse();
    void oversizedFileIsRefusedUntouched_data();
    void oversizedFileIsRefusedUntouched();
    void saveThatWouldPassTheLimitFails();
    void writeRunsOffTheUiThread();
    void secondCopyWaitsForTheLockOffTheUiThread_data();
    void secondCopyWaitsForTheLockOffTheUiThread();
    void lockDiesWithAKilledSaver();
    void nothingIsWrittenWithoutTheLock();
    void saveBeforeExitGivesUpAfterItsWait();
    void storePathFollowsXdgRules_data();
    void storePathFollowsXdgRules();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

// Needs no cleanup to match: assigning a new folder destroys the one before, with all the files in
// it. The store itself does not exist yet; a test that needs content writes it first.
void TestStoreFaults::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath("Brothwell.ini");
}

void TestStoreFaults::failedWriteKeepsTheOldFile_data() {
    QTest::addColumn<Fault>("fault");
    // A part of the message that the failure handler must receive, not the whole of it.
    QTest::addColumn<QString>("reason");
    QTest::newRow("no space at the first write") << Fault::NoSpace << "No space left on device";
    QTest::newRow("a short write, then no space")
        << Fault::ShortThenNoSpace << "No space left on device";
    QTest::newRow("fsync fails") << Fault::FailingSync << "No space left on device";
    // With no error from the system there is no system text to show, so the store has to notice
    // the loss and word it itself.
    QTest::newRow("the device claims more than it took")
        << Fault::WriteClaimsTooMuch << "written incompletely";
}

void TestStoreFaults::failedWriteKeepsTheOldFile() {
    QFETCH(Fault, fault);
    QFETCH(QString, reason);
    // Known bytes on disk before the repository opens them, to compare with after the failed save.
    QVERIFY(writeFile(m_path, populatedStore));
    UserDataRepository repo(m_path);
    QVERIFY(repo.init().ok);
    QStringList reasons;
    repo.setSaveFailureHandler([&](const QString &why) { reasons.append(why); });

    const SystemCallsInjected calls;
    // Set after calls was made, since its constructor puts the fault back to None.
    injected.fault = fault;
    addLongNote(repo);
    QVERIFY(!repo.flush());
    QCOMPARE(readAll(m_path), populatedStore);
    // One failed save gives one report, however many calls it took to fail.
    QCOMPARE(reasons.size(), 1);
    QVERIFY2(reasons.constFirst().contains(reason), qPrintable(reasons.constFirst()));
    // The temporary copy must be gone as well; otherwise each failed save would take more of a
    // disk that is already full.
    QCOMPARE(entriesOf(m_dir->path()), QStringList{"Brothwell.ini"});
    // The change is kept in memory and saved once the disk takes it.
    QCOMPARE(repo.getNotes().value(12).size(), 12000);
    // No setter is called again: the flush alone must write the change that is still pending.
    injected.fault = Fault::None;
    QVERIFY(repo.flush());
    UserDataRepository reopened(m_path);
    QVERIFY(reopened.init().ok);
    QCOMPARE(reopened.getNotes().value(12).size(), 12000);
    QCOMPARE(reopened.getFavorites(), QList<qint64>({3, 12, 40}));
    // The section of another program has to come through both the failed and the successful save
    // unchanged.
    QVERIFY(readAll(m_path).contains("[Window]\nsize=@Size(900 700)\n"));
}

void TestStoreFaults::fullTmpfsKeepsTheOldFile() {
    if (::geteuid() != 0)
        QSKIP("mounting a tmpfs needs root");
    const QString mountPoint = m_dir->filePath("small");
    QVERIFY(QDir().mkpath(mountPoint));
    const QByteArray native = QFile::encodeName(mountPoint);
    // Small enough to fill in a moment, and apart from the real disk. Where mounting is not
    // allowed, even for root, the test is skipped and not failed.
    if (::mount("tmpfs", native.constData(), "tmpfs", 0, "size=64k,mode=0700") != 0)
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs here (%1)")
                             .arg(QString::fromLocal8Bit(std::strerror(errno)))));
    // Unmounts on every way out of the test, a failed check included, so that the temporary folder
    // can be removed. MNT_DETACH works even while files on the mount are still open.
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{native};

    const QString path = mountPoint + "/Brothwell.ini";
    QVERIFY(writeFile(path, populatedStore));
    // Filler up to about 8 KiB free, then to nothing free.
    auto freeBytes = [&] {
        struct statvfs vfs {};
        // The answer of -1 on an error ends the loop below, and the later comparison with 0 then
        // fails.
        return ::statvfs(native.constData(), &vfs) == 0 ? qint64(vfs.f_bavail) * vfs.f_frsize
                                                        : qint64(-1);
    };
    QFile filler(mountPoint + "/filler");
    QVERIFY(filler.open(QIODevice::WriteOnly));
    // Stops with at most 8 KiB free: enough to start a copy, but not enough for the note of 12000
    // characters. The flush in each round matters, because QFile keeps written data in a buffer
    // and the free space would not go down.
    while (freeBytes() > 8 * 1024) {
        QVERIFY(filler.write(QByteArray(4096, 'f')) == 4096);
        QVERIFY(filler.flush());
    }

    UserDataRepository repo(path);
    QVERIFY(repo.init().ok);
    QStringList reasons;
    repo.setSaveFailureHandler([&](const QString &why) { reasons.append(why); });
    addLongNote(repo);
    QVERIFY(!repo.flush());
    QCOMPARE(readAll(path), populatedStore);
    QCOMPARE(reasons.size(), 1);
    QVERIFY2(reasons.constFirst().contains("No space left on device"),
             qPrintable(reasons.constFirst()));

    // Wholly full: not a byte more fits.
    while (filler.write(QByteArray(512, 'f')) > 0 && filler.flush()) {
    }
    // Makes sure that the disk really is full, so that the next save fails at its first byte and
    // not halfway.
    QCOMPARE(freeBytes(), 0);
    // Even a change of a few bytes needs room for a whole new copy, so it fails too and joins the
    // note in what is pending.
    repo.setThemeMode(ThemeMode::Light);
    QVERIFY(!repo.flush());
    QCOMPARE(readAll(path), populatedStore);
    QCOMPARE(entriesOf(mountPoint), QStringList({"Brothwell.ini", "filler"}));
    filler.close();
    // Room again: everything pending goes in.
    QVERIFY(QFile::remove(mountPoint + "/filler"));
    // Writes both pending changes at once, the note from the first failure and the theme from the
    // second.
    QVERIFY(repo.flush());
    UserDataRepository reopened(path);
    QVERIFY(reopened.init().ok);
    QCOMPARE(reopened.getThemeMode(), ThemeMode::Light);
    QCOMPARE(reopened.getNotes().value(12).size(), 12000);
}

void TestStoreFaults::storeIsPrivateFromItsFirstByte_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("the file removed while running") << "remove";
    QTest::newRow("a readable copy moved over it") << "readable copy";
}

void TestStoreFaults::storeIsPrivateFromItsFirstByte() {
    QFETCH(QString, change);
    UserDataRepository repo(m_path);
    QVERIFY(repo.init().ok);
    // Saves once in the normal way, so the file exists and the repository has seen it before it is
    // changed from outside.
    QVERIFY(repo.setFavorites({1}));
    QVERIFY(repo.flush());
    if (change == "remove") {
        QVERIFY(QFile::remove(m_path));
    } else {
        const QString copy = m_dir->filePath("copy.ini");
        QVERIFY(writeFile(copy, "[General]\nfavorites=1\n"));
        QCOMPARE(::chmod(QFile::encodeName(copy).constData(), 0644), 0);
        // The rename puts another file, with mode 0644, in the store's place. A save that copied
        // the permissions of the file it finds would make the new copy readable to others.
        QCOMPARE(
            ::rename(QFile::encodeName(copy).constData(), QFile::encodeName(m_path).constData()),
            0);
    }
    // With an empty mask the system takes no bits away, so the modes seen below are the ones the
    // program asked for. The mask belongs to the whole process, so it is put back before any check
    // can leave the test.
    const mode_t oldMask = ::umask(0);
    const SystemCallsInjected calls;
    QVERIFY(repo.setFavorites({1, 2}));
    const bool saved = repo.flush();
    ::umask(oldMask);
    QVERIFY(saved);
    // Without this the next check could pass for nothing, because firstWriteMode is 0 when no
    // write has taken place.
    QVERIFY(injected.writes > 0);
    // 077 picks the bits for group and others; none may be set even before the first byte is in.
    QCOMPARE(injected.firstWriteMode & 077, mode_t(0));
    QCOMPARE(modeOf(m_path), mode_t(0600));
    QVERIFY(readAll(m_path).contains("favorites=1, 2"));
}

void TestStoreFaults::onlyGroupAndOtherBitsAreTaken_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("modeAfterOpen");
    QTest::addColumn<bool>("saves");
    // Taking 077 away from 0444 leaves 0400. The owner's missing write bit is not added, and the
    // save is refused because of it.
    QTest::newRow("0444: read-only stays read-only") << 0444 << 0400 << false;
    QTest::newRow("0400") << 0400 << 0400 << false;
    QTest::newRow("0640") << 0640 << 0600 << true;
    // Write permission is what decides about saving, so this one saves, and its mode is not
    // widened to 0600 on the way.
    QTest::newRow("0200: write-only for its owner") << 0200 << 0200 << true;
}

void TestStoreFaults::onlyGroupAndOtherBitsAreTaken() {
    QFETCH(int, mode);
    QFETCH(int, modeAfterOpen);
    QFETCH(bool, saves);
    const QByteArray before = "[General]\nfavorites=3\n";
    QVERIFY(writeFile(m_path, before));
    QCOMPARE(::chmod(QFile::encodeName(m_path).constData(), mode_t(mode)), 0);
    // Only the 0200 row gets here. Root can read the file in spite of its mode; for another user
    // opening it would fail, and that is not what this test is about.
    if (!(mode & 0400) && ::geteuid() != 0)
        QSKIP("only root reads a file without read permission");
    UserDataRepository repo(m_path);
    QVERIFY(repo.init().ok);
    // The bits are taken when the store is opened, before there is anything to save.
    QCOMPARE(modeOf(m_path), mode_t(modeAfterOpen));
    QStringList reasons;
    repo.setSaveFailureHandler([&](const QString &why) { reasons.append(why); });
    repo.setFavorites({3, 4});
    QCOMPARE(repo.flush(), saves);
    // A save replaces the content but must leave the mode as it was after opening, whether it
    // succeeds or not.
    QCOMPARE(modeOf(m_path), mode_t(modeAfterOpen));
    if (saves) {
        QVERIFY(reasons.isEmpty());
    } else {
        // Compared in full, so it also shows that the failure was reported once. The refusal holds
        // for root too, whom the system itself would let write.
        QCOMPARE(reasons, QStringList{"is read-only"});
        QCOMPARE(readAll(m_path), before);
    }
}

void TestStoreFaults::leftoverCopiesAreRemovedAtStart() {
    QVERIFY(writeFile(m_path, populatedStore));
    // The form that is removed: the store's own name, ".saving-" and exactly six letters or
    // digits.
    const QStringList ours = {"Brothwell.ini.saving-Ab12Cd", "Brothwell.ini.saving-000000"};
    // Each differs from that form in one way: five characters, something after the six, an
    // underscore among them, another ending, or another store's name. All must stay.
    const QStringList others = {"Brothwell.ini.saving-Ab12C",  "Brothwell.ini.saving-Ab12Cd.old",
                                "Brothwell.ini.saving-Ab_2Cd", "Brothwell.ini.backup",
                                "Brothwell.ini.lock",          "Other.ini.saving-Ab12Cd"};
    for (const QString &name : ours + others)
        QVERIFY(writeFile(m_dir->filePath(name), populatedStore));
    // Matching names that are not files a save wrote.
    QVERIFY(QDir(m_dir->path()).mkdir("Brothwell.ini.saving-Folder"));
    QVERIFY(QFile::link(m_dir->filePath("Brothwell.ini.backup"),
                        m_dir->filePath("Brothwell.ini.saving-Linked")));

    UserDataRepository repo(m_path);
    QVERIFY(repo.init().ok);
    // The folder and the link have six letters after ".saving-" and so match by name; they stay
    // because they are not regular files.
    QStringList expected = others + QStringList{"Brothwell.ini", "Brothwell.ini.saving-Folder",
                                                "Brothwell.ini.saving-Linked"};
    expected.sort();
    QCOMPARE(entriesOf(m_dir->path()), expected);
    QCOMPARE(readAll(m_path), populatedStore);
}

void TestStoreFaults::malformedLinesAreReadPastAndKept_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::newRow("an unclosed section header")
        << QByteArray("[General]\nfavorites=1\n[Broken\nx=2\n");
    // The semicolon starts a comment, so the closing bracket after it does not count and the
    // header stays open.
    QTest::newRow("a header cut by a comment")
        << QByteArray("[General]\nfavorites=1\n[a;b]\nx=2\n");
    // The length is given because the bytes include a zero, at which a plain C string would end.
    QTest::newRow("random bytes after the data")
        << QByteArray("[General]\nfavorites=1\n") +
               QByteArray("\x00\xff\x13\x7f\x01\n[\xfe\x80[\x1b\n\x02", 13);
    // Here the broken header comes first, so the reader has to recover and still find the key in
    // the section after it.
    QTest::newRow("an unclosed header before the data")
        << QByteArray("[Broken\nx=2\n[General]\nfavorites=1\n");
}

void TestStoreFaults::malformedLinesAreReadPastAndKept() {
    QFETCH(QByteArray, ini);
    QVERIFY(writeFile(m_path, ini));
    {
        UserDataRepository repo(m_path);
        const UserDataRepository::InitResult opened = repo.init();
        QVERIFY2(opened.ok, qPrintable(opened.errorString));
        QCOMPARE(repo.getFavorites(), QList<qint64>{1});
        QVERIFY(repo.setThemeMode(ThemeMode::Dark));
        QVERIFY(repo.flush());
    }
    // Every byte of the old text stays, with the one new line after favorites.
    QByteArray saved = readAll(m_path);
    QVERIFY(saved.contains("favorites=1\ntheme_mode=dark\n"));
    // Taking out the one added line must give back the input byte for byte, so nothing was tidied
    // up, dropped or re-encoded.
    QCOMPARE(saved.replace("theme_mode=dark\n", ""), ini);
    UserDataRepository reopened(m_path);
    QVERIFY(reopened.init().ok);
    QCOMPARE(reopened.getThemeMode(), ThemeMode::Dark);
    QCOMPARE(reopened.getFavorites(), QList<qint64>{1});
}

void TestStoreFaults::incrementalSaveMatchesAFreshParse_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::newRow("populated") << populatedStore;
    QTest::newRow("empty") << QByteArray();
    // Starts with the UTF-8 byte order mark and has no place for our keys yet, so the first save
    // has to make one.
    QTest::newRow("no general section") << QByteArray("\xEF\xBB\xBF; c\n[Window]\nsize=1\n");
    // The open quote belongs to a key that the first save replaces, and the text ends inside it.
    QTest::newRow("open quote at the end") << QByteArray("[General]\nx=1\ntheme_mode=\"open");
    QTest::newRow("open quote after our key") << QByteArray("theme_mode=light\ny=\"open");
    QTest::newRow("trailing backslash") << QByteArray("[General]\nx=a\\");
    QTest::newRow("escaped line break at the end") << QByteArray("[General]\nx=a\\\n");
    QTest::newRow("no line break at the end") << QByteArray("[General]\nnotes=1");
    // Our keys stand before any header and again under a second general section spelled in lower
    // case, so the positions to carry over are spread across the text.
    QTest::newRow("general twice")
        << QByteArray("notes=a\n[Window]\ns=1\n[general]\nfavorites=2 ; c\n[W]\n");
}

void TestStoreFaults::incrementalSaveMatchesAFreshParse() {
    // Three saves in a row, each on the document the one before left, must write what the
    // same changes give on a freshly parsed text: the key positions carried over are right.
    QFETCH(QByteArray, ini);
    // The saves mix replacing and adding. The second has a value with a semicolon and quotes,
    // which needs encoding; the third makes "brand_new" longer, from "1" to "22", which moves
    // whatever stands behind it.
    const QList<ini::Changes> saves = {
        {{"theme_mode", "light"}, {"brand_new", "1"}},
        {{"favorites", "1, 2, 3"}, {"notes", ini::encodeText(u"a;b \"c\"")}},
        {{"brand_new", "22"}, {"theme_mode", "dark"}, {"another", "x"}}};
    ini::Document carried = ini::Document::parse(ini);
    for (const ini::Changes &changes : saves) {
        // The reference: it parses the text as it stands now and applies the same changes, so its
        // positions owe nothing to earlier saves. It must be taken before carried is replaced.
        const ini::Document fresh = ini::Document::parse(carried.bytes()).with(changes);
        carried = carried.with(changes);
        QCOMPARE(carried.bytes(), fresh.bytes());
        QVERIFY(ini::Document::holds(carried.bytes(), changes));
        for (const auto &[key, value] : changes)
            QCOMPARE(carried.rawValue(key), std::optional<QByteArrayView>(value));
        // The loop below asks only for the keys of the fresh parse, so a key left over in the
        // carried document would be missed without this count.
        QCOMPARE(carried.keys().size(), fresh.keys().size());
        for (const QByteArray &key : fresh.keys())
            QCOMPARE(carried.rawValue(key), fresh.rawValue(key));
    }
}

void TestStoreFaults::oversizedFileIsRefusedUntouched_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("opens");
    // Takes almost no room on disk, but a reader that loaded the file before looking at its size
    // would run out of memory.
    QTest::newRow("64 GiB, sparse") << qint64(64) * 1024 * 1024 * 1024 << false;
    QTest::newRow("one byte past the limit") << PreferencesFile::sizeLimit + 1 << false;
    // The limit itself is still allowed; only a size above it is refused.
    QTest::newRow("at the limit") << PreferencesFile::sizeLimit << true;
}

void TestStoreFaults::oversizedFileIsRefusedUntouched() {
    QFETCH(qint64, size);
    QFETCH(bool, opens);
    QVERIFY(writeFile(m_path, "[General]\nfavorites=1\n"));
    // Lengthens the file with zero bytes and leaves its first lines alone. In the row that opens,
    // favorites must still be read although everything after it is zeros.
    QCOMPARE(::truncate(QFile::encodeName(m_path).constData(), size), 0);
    const QFileInfo before(m_path);
    UserDataRepository repo(m_path);
    const UserDataRepository::InitResult opened = repo.init();
    QCOMPARE(opened.ok, opens);
    if (opens) {
        QCOMPARE(repo.getFavorites(), QList<qint64>{1});
        return;
    }
    // The refusal has to name its cause, so that it can be told from a file that is damaged or
    // cannot be read.
    QVERIFY2(opened.errorString.contains("too large"), qPrintable(opened.errorString));
    const QFileInfo after(m_path);
    QCOMPARE(after.size(), size);
    QCOMPARE(after.lastModified(), before.lastModified());
    QCOMPARE(entriesOf(m_dir->path()), QStringList{"Brothwell.ini"});
}

// The note has one character more than a third of the limit, at three bytes each: with a limit of
// 10 that would be 4 characters and 12 bytes. It alone passes the limit, whatever else the file
// holds.
void TestStoreFaults::saveThatWouldPassTheLimitFails() {
    // A file the next start would refuse is never written.
    QVERIFY(writeFile(m_path, populatedStore));
    UserDataRepository repo(m_path);
    QVERIFY(repo.init().ok);
    QStringList reasons;
    repo.setSaveFailureHandler([&](const QString &why) { reasons.append(why); });
    // Three bytes a character in the file.
    repo.setNotes(NoteMap({{1, QString(PreferencesFile::sizeLimit / 3 + 1, QChar(0x4E2D))}}));
    QVERIFY(!repo.flush());
    QCOMPARE(reasons.size(), 1);
    QVERIFY2(reasons.constFirst().contains("would grow past"), qPrintable(reasons.constFirst()));
    QCOMPARE(readAll(m_path), populatedStore);
}

void TestStoreFaults::writeRunsOffTheUiThread() {
    QVERIFY(writeFile(m_path, populatedStore));
    UserDataRepository repo(m_path);
    QVERIFY(repo.init().ok);
    const SystemCallsInjected calls;
    // Asked for before the change is made, since the save may start as soon as the repository has
    // the new value.
    injected.holdNextWrite = true;
    QVERIFY(repo.setFavorites({7}));
    // The save is held inside its write while this thread goes on running the event loop.
    QTRY_VERIFY(injected.holding);
    QVERIFY(injected.writerThread != QThread::currentThreadId());
    // The write is in progress, yet the store still shows its old text: the new bytes go to a copy
    // that has not taken its place.
    QCOMPARE(readAll(m_path), populatedStore);
    // Reading is served from memory, so the new value is there at once and does not wait for the
    // disk.
    QCOMPARE(repo.getFavorites(), QList<qint64>{7});
    injected.release.release();
    // Keeps running the event loop until the save is through, without a flush that would force it.
    QTRY_VERIFY(readAll(m_path).contains("favorites=7\n"));
    QVERIFY(repo.flush());
}

void TestStoreFaults::secondCopyWaitsForTheLockOffTheUiThread_data() {
    QTest::addColumn<QString>("leftover");
    QTest::newRow("no lock left over") << "";
    QTest::newRow("an empty lock file from a killed copy") << "empty";
    QTest::newRow("a lock folder") << "folder";
    QTest::newRow("a lock file naming a dead process") << "dead";
}

void TestStoreFaults::secondCopyWaitsForTheLockOffTheUiThread() {
    QFETCH(QString, leftover);
    // Something may lie at this path from an earlier run. Whatever it is, file or folder, it must
    // not count as a held lock.
    const QString lockPath = m_path + ".lock";
    if (leftover == "empty")
        QVERIFY(writeFile(lockPath, ""));
    else if (leftover == "folder")
        QVERIFY(QDir().mkdir(lockPath));
    else if (leftover == "dead")
        QVERIFY(writeFile(lockPath,
                          "999999999\nbrothwell\n" + QSysInfo::machineHostName().toUtf8() + "\n"));
    QVERIFY(writeFile(m_path, populatedStore));
    // Both copies open the store before either saves, so the second one's view of favorites is out
    // of date by the time it writes.
    UserDataRepository first(m_path);
    UserDataRepository second(m_path);
    QVERIFY(first.init().ok);
    QVERIFY(second.init().ok);

    // The first copy is held in the middle of its save, holding the lock.
    const SystemCallsInjected calls;
    injected.holdNextWrite = true;
    QVERIFY(first.setFavorites({1, 2}));
    QTRY_VERIFY(injected.holding);
    // The second copy's save finds the lock taken and waits for it, while the event loop runs.
    QVERIFY(second.setThemeMode(ThemeMode::Light));
    // Proves that the two saves really overlapped; without it the second could have run after the
    // first and never met the lock.
    QTRY_VERIFY(injected.lockWasBusy);
    // One release is enough: only the first copy's write was held, and the second copy's passes
    // once it has the lock.
    injected.release.release();
    // It then saves on top of the first copy's save: both values are kept.
    QTRY_VERIFY(readAll(m_path).contains("theme_mode=light"));
    QVERIFY(first.flush());
    QVERIFY(second.flush());
    UserDataRepository reopened(m_path);
    QVERIFY(reopened.init().ok);
    // The value of the first copy survives only if the second reads the file again under the lock,
    // and does not write out the text it had loaded.
    QCOMPARE(reopened.getFavorites(), QList<qint64>({1, 2}));
    QCOMPARE(reopened.getThemeMode(), ThemeMode::Light);
}

void TestStoreFaults::lockDiesWithAKilledSaver() {
    QVERIFY(writeFile(m_path, populatedStore));
    // The child uses this pipe to tell when it is inside its write, so the parent need not guess
    // with a delay.
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    // This branch never returns to the test runner. The child is killed while it pauses or leaves
    // through _exit, which runs no destructors and so does not remove the folder that the parent
    // still needs.
    if (child == 0) {
        // A second copy of the program, killed in the middle of its save: it holds the lock
        // and has written part of its temporary copy.
        ::close(ready[0]);
        const int signalFd = ready[1];
        // Static because the function below captures nothing and must still reach the descriptor.
        static int toParent;
        toParent = signalFd;
        PreferencesFile::setSystemCalls({&::flock,
                                         [](int fd, const void *data, size_t size) -> ssize_t {
                                             // Half of the data is really written, then the parent
                                             // is told and the child sleeps with the lock held
                                             // until it is killed.
                                             const ssize_t n = ::write(fd, data, size / 2);
                                             (void)::write(toParent, "w", 1);
                                             ::pause();
                                             return n;
                                         },
                                         &::fsync});
        UserDataRepository repo(m_path);
        if (repo.init().ok) {
            repo.setFavorites({99});
            repo.flush();
        }
        ::_exit(1);
    }
    ::close(ready[1]);
    char byte = 0;
    // If the child ends before its write, the pipe closes and the read gives 0 rather than waiting
    // for ever. For that the parent has to close its own writing end first.
    const bool inSave = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Checked only after the child was killed and waited for, so a failure leaves no process
    // behind.
    QVERIFY2(inSave, "the child never reached its write");
    QCOMPARE(entriesOf(m_dir->path()).size(), 2); // the store and the half-written copy

    UserDataRepository repo(m_path);
    QVERIFY(repo.init().ok);
    // Opening the store removes the half-written copy, as for any copy left by a killed save.
    QCOMPARE(entriesOf(m_dir->path()), QStringList{"Brothwell.ini"});
    QCOMPARE(repo.getFavorites(), QList<qint64>({3, 12, 40}));
    const SystemCallsInjected calls;
    QVERIFY(repo.setFavorites({3}));
    QVERIFY(repo.flush());
    // The system drops the lock when the dead process's files are closed, so the next save gets it
    // at the first try.
    QVERIFY(!injected.lockWasBusy);
    QCOMPARE(readAll(m_path),
             QByteArray(populatedStore).replace("favorites=3, 12, 40", "favorites=3"));
}

// Another program holds the folder's lock far longer than any save takes (a stopped copy, a
// sync tool). The change stays in memory and the window goes on, the file is never written
// while the lock is held, the user hears of it once after a while, and the change reaches the
// disk as soon as the lock is given up.
void TestStoreFaults::nothingIsWrittenWithoutTheLock() {
    QVERIFY(writeFile(m_path, populatedStore));
    UserDataRepository repo(m_path);
    QVERIFY(repo.init().ok);
    QStringList reasons;
    repo.setSaveFailureHandler([&](const QString &why) { reasons.append(why); });
    const int folder = ::open(QFile::encodeName(m_dir->path()).constData(), O_RDONLY | O_DIRECTORY);
    QVERIFY(folder >= 0);
    QCOMPARE(::flock(folder, LOCK_EX | LOCK_NB), 0);

    QElapsedTimer timer;
    timer.start();
    QVERIFY(repo.setFavorites({7}));
    QCOMPARE(repo.getFavorites(), QList<qint64>{7});
    // Past the moment an older build gave up waiting and wrote anyway.
    // The event loop runs all along (qWait), so the window would too. The user hears of it
    // once the lock has been held for busyReportAfter, which is past the moment an older build
    // gave up waiting and wrote anyway; a while more, and still nothing is written.
    const auto deadline = PreferencesFile::busyReportAfter + std::chrono::seconds(20);
    std::optional<qint64> reportedAt;
    while (timer.elapsed() < deadline.count() &&
           (!reportedAt || timer.elapsed() < *reportedAt + 2000)) {
        QTest::qWait(200);
        QCOMPARE(readAll(m_path), populatedStore);
        if (!reportedAt && !reasons.isEmpty())
            reportedAt = timer.elapsed();
    }
    QVERIFY(reportedAt);
    QVERIFY(*reportedAt >= PreferencesFile::busyReportAfter.count());
    QCOMPARE(reasons.size(), 1);
    QVERIFY2(reasons.constFirst().contains("another program"), qPrintable(reasons.constFirst()));
    QCOMPARE(entriesOf(m_dir->path()), QStringList{"Brothwell.ini"});

    ::close(folder);
    QTRY_VERIFY_WITH_TIMEOUT(readAll(m_path).contains("favorites=7\n"), 10000);
    QCOMPARE(readAll(m_path),
             QByteArray(populatedStore).replace("favorites=3, 12, 40", "favorites=7"));
}

// At the end of a run the wait for the lock is bounded: a store that cannot have it reports
// Busy with the file untouched and the change still pending, which the caller may then give
// up, after which nothing is saved (not even by the destructor).
void TestStoreFaults::saveBeforeExitGivesUpAfterItsWait() {
    QVERIFY(writeFile(m_path, populatedStore));
    const int folder = ::open(QFile::encodeName(m_dir->path()).constData(), O_RDONLY | O_DIRECTORY);
    QVERIFY(folder >= 0);
    {
        UserDataRepository repo(m_path);
        QVERIFY(repo.init().ok);
        QCOMPARE(::flock(folder, LOCK_EX | LOCK_NB), 0);
        repo.setThemeMode(ThemeMode::Light);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(repo.flush(std::chrono::milliseconds(500)), UserDataRepository::SaveStatus::Busy);
        QVERIFY(timer.elapsed() >= 500);
        QVERIFY(repo.hasUnsavedChanges());
        QCOMPARE(repo.getThemeMode(), ThemeMode::Light);
        QCOMPARE(readAll(m_path), populatedStore);
        repo.discardUnsavedChanges();
        QVERIFY(!repo.hasUnsavedChanges());
        ::close(folder);
    }
    QCOMPARE(readAll(m_path), populatedStore);
}

void TestStoreFaults::storePathFollowsXdgRules_data() {
    QTest::addColumn<std::optional<QByteArray>>("configHome");
    QTest::addColumn<std::optional<QByteArray>>("home");
    QTest::addColumn<QString>("expected"); // under the test's folder; empty: refused
    QTest::newRow("XDG_CONFIG_HOME")
        << std::optional<QByteArray>("/xdg") << std::optional<QByteArray>("/home") << "/xdg";
    QTest::newRow("relative XDG_CONFIG_HOME is ignored")
        << std::optional<QByteArray>("xdg") << std::optional<QByteArray>("/home")
        << "/home/.config";
    QTest::newRow("empty XDG_CONFIG_HOME")
        << std::optional<QByteArray>("") << std::optional<QByteArray>("/home") << "/home/.config";
    QTest::newRow("no XDG_CONFIG_HOME")
        << std::optional<QByteArray>() << std::optional<QByteArray>("/home") << "/home/.config";
    QTest::newRow("neither") << std::optional<QByteArray>() << std::optional<QByteArray>()
                             << QString();
    QTest::newRow("relative HOME")
        << std::optional<QByteArray>() << std::optional<QByteArray>("home") << QString();
    QTest::newRow("empty HOME") << std::optional<QByteArray>("") << std::optional<QByteArray>("")
                                << QString();
    // The home of system users such as nobody: the store would be /.config/Quillfern.
    QTest::newRow("HOME is the root")
        << std::optional<QByteArray>() << std::optional<QByteArray>("=/") << QString();
    QTest::newRow("HOME is the root, spelt //.")
        << std::optional<QByteArray>("") << std::optional<QByteArray>("=//.") << QString();
}

void TestStoreFaults::storePathFollowsXdgRules() {
    QFETCH(std::optional<QByteArray>, configHome);
    QFETCH(std::optional<QByteArray>, home);
    QFETCH(QString, expected);
    // Absolute paths point into the test's folder; relative ones are taken from it, which is
    // the working folder here; "=" takes the rest as it is.
    const QByteArray root = QFile::encodeName(m_dir->path());
    auto inTest = [&](const std::optional<QByteArray> &value) -> std::optional<QByteArray> {
        if (value && value->startsWith('='))
            return value->mid(1);
        return value && value->startsWith('/') ? std::optional(root + *value) : value;
    };
    Environment environment;
    environment.set("XDG_CONFIG_HOME", inTest(configHome));
    environment.set("HOME", inTest(home));
    const QString workingFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    UserDataRepository repo;
    const UserDataRepository::InitResult opened = repo.init();
    QDir::setCurrent(workingFolder);
    if (expected.isEmpty()) {
        QVERIFY(!opened.ok);
        QVERIFY2(opened.errorString.contains("HOME"), qPrintable(opened.errorString));
        QVERIFY(entriesOf(m_dir->path()).isEmpty());
    } else {
        QVERIFY2(opened.ok, qPrintable(opened.errorString));
        QCOMPARE(repo.fileName(), m_dir->path() + expected + "/Quillfern/Brothwell.ini");
        QVERIFY(QFile::exists(repo.fileName()));
    }
}

// The QCoreApplication made here lives on the thread that runs the tests; injectedWrite relies on
// that to tell this thread from the one that saves.
QTEST_GUILESS_MAIN(TestStoreFaults)
#include "tst_store_faults.moc"
