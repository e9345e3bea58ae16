// The preferences store on its Windows file layer, run under Wine: a save that fails at the
// write, the flush or the replace leaves the old file byte for byte and no copy; copies a
// killed save left are removed at start and nothing else is; the size limit, read-only files,
// things that are not files, the lock held by another handle or by a killed process, and where
// the store lives.
//
//   tst_store_windows.exe [name filter]
#include "data/ini_format.h"
#include "data/preferences_file.h"
#include "data/user_data_repository.h"

#include "host_test.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <aclapi.h>
#include <sddl.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

// Takes pointer and length, so zero bytes and bytes that are not UTF-8 reach a comparison
// unchanged.
std::string bytes(const QByteArray &data) {
    return std::string(data.constData(), size_t(data.size()));
}

std::string text(const QString &s) {
    return s.toStdString();
}

// Reads sharing everything, as the store's own reads do: QFile does not share deletion, and
// a test that reads with it while a save runs would keep the save from replacing the file.
QByteArray readAll(const QString &path) {
    const HANDLE file = ::CreateFileW(
        QDir::toNativeSeparators(path).toStdWString().c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    // The placeholder differs from an empty result, so a test that expects an empty store does not
    // pass on a file that could not be opened.
    if (file == INVALID_HANDLE_VALUE)
        return "<cannot be read>";
    QByteArray data;
    char buffer[65536];
    DWORD n = 0;
    // ReadFile reports the end of a file as success with zero bytes, so the loop needs both
    // conditions: one ends it on an error, the other at the end.
    while (::ReadFile(file, buffer, sizeof buffer, &n, nullptr) && n > 0)
        data.append(buffer, qsizetype(n));
    ::CloseHandle(file);
    return data;
}

// The file is closed when the function returns, so a store can be opened on it right away.
bool writeFile(const QString &path, const QByteArray &data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

QStringList entriesOf(const QString &folder) {
    // Hidden and system entries are asked for by name, because QDir leaves them out otherwise and
    // a leftover with such an attribute would go unnoticed.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                               QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

// The names in order, as one text to compare.
std::string listed(QStringList names) {
    // Expected lists go through here too, so a test may name its files in whatever order reads
    // best.
    names.sort();
    return text(names.join(u", "));
}

// Runs the event loop until the condition holds or the time is up.
bool waitFor(const std::function<bool()> &condition, int milliseconds = 5000) {
    const ULONGLONG until = ::GetTickCount64() + ULONGLONG(milliseconds);
    // The condition is tested ahead of the clock: one that already holds returns without running
    // the event loop, and one that came true during the last sleep still counts.
    while (!condition()) {
        if (::GetTickCount64() > until)
            return false;
        // Work queued for this thread runs only here, so a test that waits for a background save
        // has to wait through this function and not with a plain Sleep.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ::Sleep(5);
    }
    return true;
}

// Takes the same steps as systemErrorText but returns an empty text when the system has no
// message. The failure rows check for the "()" that would result.
QString systemText(DWORD error) {
    wchar_t *buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    QString message = QString::fromWCharArray(buffer, int(length)).trimmed();
    ::LocalFree(buffer);
    if (message.endsWith(u'.'))
        message.chop(1);
    return message;
}

// A store as a user's machine holds it: our keys among another tool's key, a comment, a line
// that parses as nothing, bytes that are not UTF-8, and a second section.
const QByteArray populatedStore = "; written by Brothwell\r\n"
                                  "[General]\n"
                                  "favorites=3, 12, 40\n"
                                  "other_tool=keep me ; a comment\n"
                                  "\x01\xff not a key at all\n"
                                  "theme_mode=dark\n"
                                  "\n"
                                  "[Broken\n"
                                  "x=2\n"
                                  "[Window]\n"
                                  "size=@Size(900 700)\n";

// The lock file lies beside the store and stays there after a save, so the expected listings name
// it along with the store.
const QByteArray lockName = "Brothwell.ini.save-lock";

// A folder of its own for each test, with the store's path in it.
struct Fixture {
    // Must come before path, whose initializer uses it. The folder is removed when the fixture
    // goes, so tests declare the fixture ahead of their stores: the stores are then destroyed
    // first and let go of their files.
    QTemporaryDir dir;
    QString path = dir.filePath("Brothwell.ini");
    [[nodiscard]] QStringList entries() const { return entriesOf(dir.path()); }
};

// The calls a save makes, with a failure at a chosen one.
enum class Fault {
    None,
    DiskFull,
    ShortThenDiskFull,
    WritesNothing,
    WriteClaimsTooMuch,
    FlushFails,
    ReplaceFails
};
struct Injected {
    // The fields are atomic because a background save makes its calls on a worker thread while the
    // test sets and reads them on its own.
    std::atomic<Fault> fault = Fault::None;
    // Calls of injectedWrite since the last SystemCallsInjected was made. Zero shows that a save
    // gave up before it wrote anything.
    std::atomic<int> writes = 0;
    // Stays set once a lock attempt has been turned away, even if a later attempt gets the lock.
    std::atomic<bool> lockWasBusy = false;
    // What another opener met while the copy was being written, and the copy's access list.
    std::atomic<DWORD> otherOpenError = 0;
    // Starts as false, so the privacy test fails if no write ever looked at the copy.
    std::atomic<bool> copyIsPrivate = false;
};
// The injected functions have the signatures of plain calls, with no argument for a context, so
// what they share with the tests has to be global.
Injected injected;

// Whether the file's access list lets in the current user and no one else but the system
// itself. (Wine keeps access lists as Unix permissions, and always shows the system's entry.)
bool onlyForCurrentUser(HANDLE file) {
    // Points into the descriptor's memory, so it is not freed by itself, and the descriptor is
    // released only after the last look at the list.
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(file, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                          nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    HANDLE token = nullptr;
    // Holds a TOKEN_USER and, behind it, the SID its pointer leads to. It is therefore larger than
    // the structure and has to live as long as the comparisons below.
    char user[256];
    DWORD size = 0;
    char system[SECURITY_MAX_SID_SIZE];
    DWORD systemSize = sizeof system;
    // A null list lets everyone in on Windows, so it counts as not private. The chain stops at the
    // first failure, and ok being false then keeps the loop from touching the list.
    bool ok = dacl && ::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token) &&
              ::GetTokenInformation(token, TokenUser, user, sizeof user, &size) &&
              ::CreateWellKnownSid(WinLocalSystemSid, nullptr, system, &systemSize);
    if (token)
        ::CloseHandle(token);
    bool userLetIn = false;
    for (DWORD i = 0; ok && i < dacl->AceCount; ++i) {
        void *ace = nullptr;
        ok = ::GetAce(dacl, i, &ace);
        // Only plain allow entries are compared. If GetAce fails, ok is already false and the loop
        // ends at its next test.
        if (!ok || static_cast<ACE_HEADER *>(ace)->AceType != ACCESS_ALLOWED_ACE_TYPE)
            continue;
        // The SID lies inside the entry itself, starting at SidStart, so the address of that field
        // is the address of the SID.
        PSID sid = &static_cast<ACCESS_ALLOWED_ACE *>(ace)->SidStart;
        const bool isUser = ::EqualSid(sid, reinterpret_cast<TOKEN_USER *>(user)->User.Sid);
        userLetIn = userLetIn || isUser;
        // One allow entry for any other account makes ok false, which ends the loop and settles
        // the answer.
        ok = isUser || ::EqualSid(sid, system);
    }
    // Prints the list in its text form for a failing run. When the conversion fails, sddl stays
    // null and a question mark is printed.
    if (qEnvironmentVariableIsSet("STORE_TEST_DEBUG")) {
        wchar_t *sddl = nullptr;
        ::ConvertSecurityDescriptorToStringSecurityDescriptorW(
            descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &sddl, nullptr);
        std::printf("     access list: %ls\n", sddl ? sddl : L"?");
        ::LocalFree(sddl);
    }
    ::LocalFree(descriptor);
    // ok alone is not enough: an empty list, or one with just the system's entry, leaves it true
    // although the user is shut out.
    return ok && userLetIn;
}

// Set by SystemCallsInjected, because injectedWrite gets a handle and no path.
QString heldCopyFolder; // where the copy being written lies, to try to open it

BOOL injectedWrite(HANDLE file, const void *data, DWORD size, DWORD *written, OVERLAPPED *ov) {
    // Only the first write inspects the copy. The save has its handle open at this moment, so the
    // access list and the sharing are those the copy is really written under.
    if (++injected.writes == 1) {
        injected.copyIsPrivate = onlyForCurrentUser(file);
        // The copy's last six characters differ from save to save, so it is found by the fixed
        // part of its name.
        for (const QString &name : entriesOf(heldCopyFolder)) {
            if (!name.contains(".saving-"))
                continue;
            const std::wstring copy =
                QDir::toNativeSeparators(heldCopyFolder + '/' + name).toStdWString();
            // This attempt shares everything itself, so a sharing violation here comes from what
            // the save's own handle refuses to share.
            const HANDLE other = ::CreateFileW(
                copy.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                nullptr, OPEN_EXISTING, 0, nullptr);
            // Zero stands for an opener that got in and is also the starting value, so a test that
            // expects ERROR_SHARING_VIOLATION fails in both cases.
            injected.otherOpenError = other == INVALID_HANDLE_VALUE ? ::GetLastError() : 0;
            if (other != INVALID_HANDLE_VALUE)
                ::CloseHandle(other);
        }
    }
    switch (injected.fault.load()) {
    case Fault::DiskFull:
        ::SetLastError(ERROR_DISK_FULL);
        // The save words its reason from the last error, so nothing that might change that may
        // come between setting it and returning.
        return FALSE;
    case Fault::ShortThenDiskFull:
        // The counter was raised on entry, so 1 means the first write. It takes half of the bytes
        // and reports that honestly, and the next call, for the rest, meets the full disk.
        if (injected.writes == 1)
            return ::WriteFile(file, data, size / 2, written, ov);
        ::SetLastError(ERROR_DISK_FULL);
        return FALSE;
    case Fault::WritesNothing:
        // Success, and not a byte taken.
        *written = 0;
        // No error is set here, yet the row for this fault expects the disk-full text: the save
        // has to read zero bytes taken as a full disk by itself.
        return TRUE;
    case Fault::WriteClaimsTooMuch: {
        // The device took half and said it took all.
        const BOOL ok = ::WriteFile(file, data, size / 2, written, ov);
        *written = size;
        // For a write of 1000 bytes, 500 reach the file and 1000 are reported. The count gives
        // nothing away, so the save has to find the shortfall by looking at the copy.
        return ok;
    }
    // FlushFails and ReplaceFails also come here. Their writes must succeed, or the save would
    // never get as far as the step that is meant to fail.
    default:
        return ::WriteFile(file, data, size, written, ov);
    }
}

BOOL injectedFlush(HANDLE file) {
    if (injected.fault == Fault::FlushFails) {
        ::SetLastError(ERROR_WRITE_FAULT);
        // By now the copy has been written in full, so this checks that a complete copy is also
        // cleared away when it cannot be brought to the disk.
        return FALSE;
    }
    return ::FlushFileBuffers(file);
}

BOOL injectedReplace(const wchar_t *from, const wchar_t *to, DWORD flags) {
    // MoveFileExW is not reached, so the old file is still in place and a finished copy is left
    // for the save to remove.
    if (injected.fault == Fault::ReplaceFails) {
        ::SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    return ::MoveFileExW(from, to, flags);
}

BOOL injectedLock(HANDLE file, DWORD flags, DWORD reserved, DWORD low, DWORD high, OVERLAPPED *ov) {
    const BOOL ok = ::LockFileEx(file, flags, reserved, low, high, ov);
    // The error is read only after a failed attempt, since a successful call need not reset it.
    // Other failures of the lock do not count as busy.
    if (!ok && ::GetLastError() == ERROR_LOCK_VIOLATION)
        injected.lockWasBusy = true;
    return ok;
}

// Puts the injected calls in place for one scope and the former ones back at its end. The calls
// belong to PreferencesFile as a whole and not to one store, so they also reach a store that was
// opened earlier.
class SystemCallsInjected final {
public:
    explicit SystemCallsInjected(const QString &folder) : m_saved(PreferencesFile::systemCalls()) {
        // The state left by the test before is cleared, and the folder set, before the calls are
        // switched, so that the first injected call finds everything ready. A test picks its fault
        // after this constructor, which would otherwise reset it to None.
        injected.fault = Fault::None;
        injected.writes = 0;
        injected.lockWasBusy = false;
        injected.otherOpenError = 0;
        injected.copyIsPrivate = false;
        heldCopyFolder = folder;
        PreferencesFile::setSystemCalls(
            {&injectedLock, &injectedWrite, &injectedFlush, &injectedReplace});
    }
    ~SystemCallsInjected() { PreferencesFile::setSystemCalls(m_saved); }
    Q_DISABLE_COPY_MOVE(SystemCallsInjected)

private:
    PreferencesFile::SystemCalls m_saved;
};

// The outcome of opening a store. A null file means that the store refused to open, and error then
// says why.
struct Opened {
    std::unique_ptr<PreferencesFile> file;
    QString error;
    QStringList reasons; // of the save failures signalled
};

std::unique_ptr<Opened> openStore(const QString &path) {
    // Made on the heap because the lambda below keeps a pointer to it: returning the result moves
    // the owner and leaves the object where it is.
    auto opened = std::make_unique<Opened>();
    opened->file = std::make_unique<PreferencesFile>(path);
    const PreferencesFile::OpenResult result = opened->file->open();
    opened->error = result.errorString;
    // Tests tell a refused open by the null pointer. Failures are recorded only from a successful
    // open onwards, as the signal is connected after it.
    if (!result.ok)
        opened->file.reset();
    else
        QObject::connect(opened->file.get(), &PreferencesFile::saveFailed,
                         [raw = opened.get()](const QString &why) { raw->reasons.append(why); });
    return opened;
}

// Works on its own copy, so populatedStore stays as it is. If the line to replace is not there,
// the content comes back unchanged and the comparison with the saved file shows it.
QByteArray withLine(QByteArray store, const QByteArray &from, const QByteArray &to) {
    return store.replace(from, to);
}

} // namespace

HOST_TEST(save_and_reload_keep_every_other_byte) {
    Fixture fx;
    CHECK(writeFile(fx.path, populatedStore));
    {
        // The block ends the first store before the file is opened again, so the values checked at
        // the end come from the disk and not from its memory.
        const auto store = openStore(fx.path);
        CHECK_EQ(text(store->error), "");
        if (!store->file)
            return;
        CHECK_EQ(bytes(store->file->rawValue("favorites").value_or("<none>")), "3, 12, 40");
        store->file->setRawValue("favorites", "7, 8");
        // A semicolon would start a comment and quotes would be taken as quoting, so this text
        // survives only if it is encoded on the way in and decoded on the way out.
        store->file->setRawValue("notes", ini::encodeText(u"Grüße; \"quoted\""));
        // Saved in the background, from the event loop.
        CHECK(waitFor([&] { return readAll(fx.path).contains("favorites=7, 8\n"); }));
        // An explicit save reports Saved as well when the background save has left it nothing to
        // write.
        CHECK(store->file->save() == PreferencesFile::SaveStatus::Saved);
    }
    QByteArray expected = withLine(populatedStore, "favorites=3, 12, 40\n", "favorites=7, 8\n");
    // The file had no notes, so the new key goes in after theme_mode, ahead of the blank line and
    // of the broken section header.
    expected.replace("theme_mode=dark\n",
                     "theme_mode=dark\nnotes=" + ini::encodeText(u"Grüße; \"quoted\"") + "\n");
    const QByteArray saved = readAll(fx.path);
    CHECK_EQ(bytes(saved), bytes(expected));
    CHECK_EQ(listed(fx.entries()), listed({"Brothwell.ini", lockName}));

    const auto reopened = openStore(fx.path);
    CHECK(reopened->file != nullptr);
    if (!reopened->file)
        return;
    CHECK_EQ(bytes(reopened->file->rawValue("favorites").value_or("<none>")), "7, 8");
    // The value ends at the semicolon, while the comparison above shows that the comment itself is
    // still in the file.
    CHECK_EQ(bytes(reopened->file->rawValue("other_tool").value_or("<none>")), "keep me");
    CHECK_EQ(text(ini::plainText(ini::decode(*reopened->file->rawValue("notes")).items.constFirst())
                      .value_or("<none>")),
             text(QString::fromUtf8("Grüße; \"quoted\"")));
}

HOST_TEST(paths_beyond_ascii_reach_the_file_system_whole) {
    // The wide-character calls take the path as it is; a narrow one would lose these letters.
    QTemporaryDir dir;
    // The folder does not exist yet: opening the store has to create it, under exactly this name.
    const QString folder = dir.filePath(QString::fromUtf8("Zoë 料理 ✓"));
    const QString path = folder + "/Brothwell.ini";
    {
        const auto store = openStore(path);
        CHECK_EQ(text(store->error), "");
        if (!store->file)
            return;
        // Put there with the store already open. It survives the save and goes at the next open,
        // which shows that leftovers are cleared at the start only.
        CHECK(writeFile(folder + "/Brothwell.ini.saving-Ab12Cd", "left over"));
        store->file->setRawValue("favorites", "2");
        CHECK(store->file->save() == PreferencesFile::SaveStatus::Saved);
    }
    CHECK_EQ(listed(entriesOf(folder)),
             listed({"Brothwell.ini", "Brothwell.ini.saving-Ab12Cd", lockName}));
    const auto reopened = openStore(path);
    CHECK(reopened->file != nullptr);
    CHECK_EQ(listed(entriesOf(folder)), listed({"Brothwell.ini", lockName}));
    CHECK_EQ(bytes(readAll(path)), "[General]\nfavorites=2\n");
    // A path narrowed on the way would have made a second folder with a mangled name beside this
    // one.
    CHECK_EQ(listed(entriesOf(dir.path())), text(QString::fromUtf8("Zoë 料理 ✓")));
}

HOST_TEST(a_new_store_and_each_copy_are_private) {
    Fixture fx;
    // In place before the store is opened, so that opening it runs on the injected calls too.
    const SystemCallsInjected calls(fx.dir.path());
    const auto store = openStore(fx.path);
    CHECK(store->file != nullptr);
    if (!store->file)
        return;
    // Opening a store that does not exist creates it as an empty file, whose access list is
    // checked next.
    CHECK_EQ(bytes(readAll(fx.path)), "");
    auto isPrivate = [&] {
        const HANDLE file =
            ::CreateFileW(QDir::toNativeSeparators(fx.path).toStdWString().c_str(), READ_CONTROL,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        // The handle was opened with READ_CONTROL, which is the right needed to read an access
        // list. The test for an invalid handle comes first, so the list is asked for only from a
        // file that opened.
        const bool ok = file != INVALID_HANDLE_VALUE && onlyForCurrentUser(file);
        ::CloseHandle(file);
        return ok;
    };
    CHECK(isPrivate());
    store->file->setRawValue("favorites", "1");
    CHECK(store->file->save() == PreferencesFile::SaveStatus::Saved);
    // Without a write through injectedWrite, the two results below would still hold their starting
    // values.
    CHECK(injected.writes > 0);
    // The copy lets only this user in, and no one else may open it while it is written.
    CHECK(injected.copyIsPrivate);
    CHECK_EQ((long long)injected.otherOpenError, (long long)ERROR_SHARING_VIOLATION);
    // Checked again because the file is now another one: the copy took the old file's place and
    // brought its own access list.
    CHECK(isPrivate());
    CHECK_EQ(bytes(readAll(fx.path)), "[General]\nfavorites=1\n");
}

HOST_TEST(a_failed_save_leaves_the_old_file_and_no_copy) {
    // reason is the part of the signalled text that a row expects, with the system's words in
    // brackets where a system error caused the failure.
    struct Row {
        const char *name;
        Fault fault;
        QString reason;
    };
    const Row rows[] = {
        {"the disk is full at the first write", Fault::DiskFull,
         "cannot be written (" + systemText(ERROR_DISK_FULL) + ")"},
        {"a short write, then a full disk", Fault::ShortThenDiskFull,
         "cannot be written (" + systemText(ERROR_DISK_FULL) + ")"},
        {"a write that takes nothing", Fault::WritesNothing,
         "cannot be written (" + systemText(ERROR_DISK_FULL) + ")"},
        {"the device claims more than it took", Fault::WriteClaimsTooMuch,
         "was written incompletely"},
        {"the flush fails", Fault::FlushFails,
         "cannot be written to the disk (" + systemText(ERROR_WRITE_FAULT) + ")"},
        {"the replace fails", Fault::ReplaceFails,
         "cannot be replaced (" + systemText(ERROR_SHARING_VIOLATION) + ")"},
    };
    for (const Row &row : rows) {
        std::printf("     row: %s\n", row.name);
        Fixture fx;
        CHECK(writeFile(fx.path, populatedStore));
        const auto store = openStore(fx.path);
        CHECK(store->file != nullptr);
        if (!store->file)
            continue;
        // Comes after the open, so the fault strikes the save alone.
        const SystemCallsInjected calls(fx.dir.path());
        injected.fault = row.fault;
        // More than one write's worth, so that a short write leaves a part to go.
        store->file->setRawValue("notes", ini::encodeText(QString(3 << 20, u'n')));
        // The text has 3 << 20 = 3145728 letters. That is far below the store's size limit, so the
        // save is not refused for its size before it reaches the fault.
        CHECK(store->file->save() == PreferencesFile::SaveStatus::Failed);
        CHECK(store->file->isFailing());
        CHECK_EQ(bytes(readAll(fx.path)), bytes(populatedStore));
        CHECK_EQ(listed(fx.entries()), listed({"Brothwell.ini", lockName}));
        // A failed save signals once, however many writes it took to fail.
        CHECK_EQ(store->reasons.size(), 1);
        const QString reason = store->reasons.value(0);
        std::printf("     reason: %s\n", qPrintable(reason));
        CHECK(reason.contains(row.reason));
        // An empty pair of brackets would mean that the system had no text for the code, and the
        // check above would then compare less than it seems to.
        CHECK(!row.reason.endsWith(QStringLiteral("()")));
        // The change is kept and saved once the disk takes it.
        injected.fault = Fault::None;
        // The injected calls are still in place, but with no fault they pass everything on to the
        // system.
        CHECK(store->file->save() == PreferencesFile::SaveStatus::Saved);
        CHECK(readAll(fx.path).contains("\nnotes=nnnn"));
        CHECK(readAll(fx.path).contains("\n\x01\xff not a key at all\n"));
        CHECK(readAll(fx.path).contains("\n[Broken\nx=2\n"));
        CHECK_EQ(listed(fx.entries()), listed({"Brothwell.ini", lockName}));
    }
}

HOST_TEST(a_reader_that_does_not_share_deletion_only_delays_a_save) {
    Fixture fx;
    CHECK(writeFile(fx.path, populatedStore));
    const auto store = openStore(fx.path);
    if (!store->file)
        return;
    // Opened as most programs (QFile among them) open a file to read it: while it is open, the
    // file cannot be renamed over.
    const HANDLE reader =
        ::CreateFileW(QDir::toNativeSeparators(fx.path).toStdWString().c_str(), GENERIC_READ,
                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    CHECK(reader != INVALID_HANDLE_VALUE);
    store->file->setRawValue("favorites", "4");
    // The condition never holds, so this simply runs the event loop for 300 ms and gives the
    // background save time to meet the open reader.
    waitFor([] { return false; }, 300);
    ::CloseHandle(reader);
    CHECK(waitFor([&] { return readAll(fx.path).contains("favorites=4\n"); }));
    CHECK(store->file->save() == PreferencesFile::SaveStatus::Saved);
    // No failure may have been signalled: the save has to wait for the reader to go and not give
    // up at the first refusal.
    CHECK_EQ(text(store->reasons.join(u"|")), "");
    CHECK_EQ(bytes(readAll(fx.path)),
             bytes(withLine(populatedStore, "favorites=3, 12, 40\n", "favorites=4\n")));
    CHECK_EQ(listed(fx.entries()), listed({"Brothwell.ini", lockName}));
}

HOST_TEST(leftover_copies_of_our_pattern_are_removed_at_open) {
    Fixture fx;
    CHECK(writeFile(fx.path, populatedStore));
    // A save's copy ends in exactly six letters or digits, as in Ab12Cd or 000000. Among the names
    // that must stay, Ab12C has five, Ab12Cde has seven and Ab_2Cd has an underscore. Folder fits
    // the pattern and stays because it is a directory.
    const QStringList ours = {"Brothwell.ini.saving-Ab12Cd", "Brothwell.ini.saving-000000"};
    const QStringList others = {"Brothwell.ini.saving-Ab12C",  "Brothwell.ini.saving-Ab12Cd.old",
                                "Brothwell.ini.saving-Ab_2Cd", "Brothwell.ini.backup",
                                "Brothwell.ini.lock",          "Other.ini.saving-Ab12Cd",
                                "Brothwell.ini.saving-Ab12Cde"};
    for (const QString &name : ours + others)
        CHECK(writeFile(fx.dir.filePath(name), populatedStore));
    // A matching name that is not a file a save wrote.
    CHECK(QDir(fx.dir.path()).mkdir("Brothwell.ini.saving-Folder"));
    const auto store = openStore(fx.path);
    CHECK(store->file != nullptr);
    // The lock file was not among the files written above: opening the store adds it.
    QStringList expected = others + QStringList{"Brothwell.ini", "Brothwell.ini.saving-Folder",
                                                QString::fromLatin1(lockName)};
    expected.sort();
    CHECK_EQ(listed(fx.entries()), listed(expected));
    CHECK_EQ(bytes(readAll(fx.path)), bytes(populatedStore));
}

HOST_TEST(leftovers_stay_while_another_instance_holds_the_lock) {
    Fixture fx;
    CHECK(writeFile(fx.path, populatedStore));
    const QString copy = fx.dir.filePath("Brothwell.ini.saving-Ab12Cd");
    CHECK(writeFile(copy, "half"));
    // Another instance in the middle of its save: its copy is not a leftover.
    const HANDLE lock = ::CreateFileW(
        QDir::toNativeSeparators(fx.dir.filePath(lockName)).toStdWString().c_str(),
        GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_ALWAYS, 0, nullptr);
    // Zeroed, it sets the start of the locked range to offset 0, and the call below locks one byte
    // from there. The range has to overlap the one the store locks, or the two would not get in
    // each other's way.
    OVERLAPPED ov{};
    CHECK(::LockFileEx(lock, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov));
    {
        const auto store = openStore(fx.path);
        // A lock that is taken does not keep the store from opening. It only puts off the clearing
        // of leftovers.
        CHECK(store->file != nullptr);
        CHECK(QFile::exists(copy));
    }
    ::CloseHandle(lock);
    // With the lock free, the same copy now counts as a leftover.
    const auto store = openStore(fx.path);
    CHECK(!QFile::exists(copy));
}

HOST_TEST(the_size_limit_holds_both_ways) {
    struct Row {
        const char *name;
        qint64 size;
        bool opens;
    };
    // The second size, 4294967301 bytes, would be 5 if cut to 32 bits, so it catches a check that
    // looks at the low half only. The cast is needed because 4 << 30 does not fit an int.
    const Row rows[] = {{"one byte past the limit", PreferencesFile::sizeLimit + 1, false},
                        {"4 GiB and more", (qint64(4) << 30) + 5, false},
                        {"at the limit", PreferencesFile::sizeLimit, true}};
    for (const Row &row : rows) {
        std::printf("     row: %s\n", row.name);
        Fixture fx;
        CHECK(writeFile(fx.path, "[General]\nfavorites=1\n"));
        {
            QFile f(fx.path);
            // Growing the file fills it with zero bytes behind the two lines, so the row at the
            // limit also shows that favorites is still read with such a tail after it.
            CHECK(f.open(QIODevice::ReadWrite) && f.resize(row.size));
        }
        const auto store = openStore(fx.path);
        CHECK_EQ(store->file != nullptr, row.opens);
        if (!row.opens) {
            CHECK(store->error.contains("too large to be a settings file"));
            CHECK_EQ(QFileInfo(fx.path).size(), row.size);
            // A refused open leaves no lock file behind.
            CHECK_EQ(listed(fx.entries()), "Brothwell.ini");
        } else if (store->file) {
            CHECK_EQ(bytes(store->file->rawValue("favorites").value_or("<none>")), "1");
        }
    }
    // A save that would make a file the next start refuses is not written.
    Fixture fx;
    CHECK(writeFile(fx.path, populatedStore));
    const auto store = openStore(fx.path);
    if (!store->file)
        return;
    // The value alone has as many letters as the limit has bytes, so together with its key and the
    // rest of the store the file must exceed it.
    store->file->setRawValue("notes", ini::encodeText(QString(PreferencesFile::sizeLimit, u'n')));
    CHECK(store->file->save() == PreferencesFile::SaveStatus::Failed);
    CHECK(store->reasons.value(0).contains("would grow past 32 MB"));
    CHECK_EQ(bytes(readAll(fx.path)), bytes(populatedStore));
}

HOST_TEST(a_read_only_file_stays_so_and_saves_are_refused) {
    Fixture fx;
    CHECK(writeFile(fx.path, populatedStore));
    // The attribute is taken off again at the end of the test, because Windows refuses to delete a
    // read-only file and the fixture removes its folder.
    const std::wstring native = QDir::toNativeSeparators(fx.path).toStdWString();
    CHECK(::SetFileAttributesW(native.c_str(), FILE_ATTRIBUTE_READONLY));
    const auto store = openStore(fx.path);
    CHECK(store->file != nullptr);
    if (!store->file)
        return;
    CHECK_EQ(bytes(store->file->rawValue("theme_mode").value_or("<none>")), "dark");
    store->file->setRawValue("theme_mode", "light");
    CHECK(store->file->save() == PreferencesFile::SaveStatus::Failed);
    // Comparing the joined list with one reason also shows that the failure was signalled just
    // once.
    CHECK_EQ(text(store->reasons.join(u"|")), "is read-only");
    CHECK_EQ(bytes(readAll(fx.path)), bytes(populatedStore));
    CHECK(::GetFileAttributesW(native.c_str()) & FILE_ATTRIBUTE_READONLY);
    CHECK_EQ(listed(fx.entries()), listed({"Brothwell.ini", lockName}));
    ::SetFileAttributesW(native.c_str(), FILE_ATTRIBUTE_NORMAL);
}

HOST_TEST(what_is_not_a_file_is_refused_untouched) {
    Fixture fx;
    CHECK(QDir(fx.dir.path()).mkdir("Brothwell.ini"));
    // Gives the folder some content, so that the listing below would show both a loss and a file
    // added by the store.
    CHECK(writeFile(fx.path + "/inside", "x"));
    const auto folder = openStore(fx.path);
    CHECK(folder->file == nullptr);
    CHECK_EQ(text(folder->error), text(QDir::toNativeSeparators(fx.path) + ": is not a file"));
    CHECK_EQ(listed(entriesOf(fx.path)), "inside");

    // The name of the null device. It can be opened like a file, so a successful open does not yet
    // prove that there is a file behind the path.
    const auto device = openStore(QStringLiteral("//./NUL"));
    CHECK(device->file == nullptr);
    std::printf("     %s\n", qPrintable(device->error));
    CHECK(device->error.endsWith(": is not a file"));
}

HOST_TEST(a_save_waits_while_another_handle_holds_the_lock) {
    Fixture fx;
    CHECK(writeFile(fx.path, populatedStore));
    const auto store = openStore(fx.path);
    if (!store->file)
        return;
    // Made after the open, so lockWasBusy can only come from the save.
    const SystemCallsInjected calls(fx.dir.path());
    // Another instance holds the lock: LockFileEx locks per handle, as in another process.
    const HANDLE lock = ::CreateFileW(
        QDir::toNativeSeparators(fx.dir.filePath(lockName)).toStdWString().c_str(),
        GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, 0, nullptr);
    // Opening the store has already created the lock file, which OPEN_EXISTING relies on.
    CHECK(lock != INVALID_HANDLE_VALUE);
    OVERLAPPED ov{};
    CHECK(::LockFileEx(lock, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov));
    store->file->setRawValue("favorites", "5");
    // The save meets the lock on the worker thread while this one runs the event loop.
    CHECK(waitFor([] { return injected.lockWasBusy.load(); }));
    // Keeps the lock for another 300 ms, so that a save which writes after a few refused attempts
    // would be caught by the checks below.
    waitFor([] { return false; }, 300);
    CHECK_EQ(bytes(readAll(fx.path)), bytes(populatedStore));
    CHECK_EQ(injected.writes.load(), 0);
    // Released, the save goes through at once.
    const ULONGLONG released = ::GetTickCount64();
    ::CloseHandle(lock);
    CHECK(waitFor([&] { return readAll(fx.path).contains("favorites=5\n"); }));
    const ULONGLONG took = ::GetTickCount64() - released;
    std::printf("     saved %llu ms after the lock was released\n", took);
    // Limits how long a waiting save may sleep before it tries the lock again. The time includes
    // the polling of waitFor, which adds a few milliseconds.
    CHECK(took < 2000);
    CHECK(store->file->save() == PreferencesFile::SaveStatus::Saved);
    CHECK_EQ(bytes(readAll(fx.path)),
             bytes(withLine(populatedStore, "favorites=3, 12, 40\n", "favorites=5\n")));
}

HOST_TEST(a_save_never_writes_without_the_lock) {
    Fixture fx;
    CHECK(writeFile(fx.path, populatedStore));
    const auto store = openStore(fx.path);
    if (!store->file)
        return;
    const HANDLE lock = ::CreateFileW(
        QDir::toNativeSeparators(fx.dir.filePath(lockName)).toStdWString().c_str(),
        GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, 0, nullptr);
    OVERLAPPED ov{};
    CHECK(::LockFileEx(lock, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov));
    const SystemCallsInjected calls(fx.dir.path());
    store->file->setRawValue("favorites", "6");
    // The lock stays taken for longer than the save waits: it gives up and writes nothing.
    CHECK(store->file->save(std::chrono::milliseconds(300)) == PreferencesFile::SaveStatus::Busy);
    // Shows that Busy was the answer to the lock and not to something else that went wrong.
    CHECK(injected.lockWasBusy);
    CHECK_EQ(injected.writes.load(), 0);
    CHECK_EQ(bytes(readAll(fx.path)), bytes(populatedStore));
    CHECK_EQ(listed(fx.entries()), listed({"Brothwell.ini", lockName}));
    // Giving up does not drop the change: it stays pending, the store already answers with the new
    // value, and the next save writes it.
    CHECK(store->file->hasPendingChanges());
    CHECK_EQ(bytes(store->file->rawValue("favorites").value_or("<none>")), "6");
    ::CloseHandle(lock);
    CHECK(store->file->save() == PreferencesFile::SaveStatus::Saved);
    CHECK_EQ(bytes(readAll(fx.path)),
             bytes(withLine(populatedStore, "favorites=3, 12, 40\n", "favorites=6\n")));
}

HOST_TEST(the_lock_dies_with_a_killed_saver) {
    Fixture fx;
    CHECK(writeFile(fx.path, populatedStore));
    // A second copy of the program, killed in the middle of its save: it holds the lock and
    // has written part of its temporary copy.
    QProcess child;
    // Starts this same program. main sees the first argument and goes to killedSaver instead of
    // the tests.
    child.start(QCoreApplication::applicationFilePath(), {"--killed-saver", fx.path});
    CHECK(child.waitForStarted(10000));
    // Also ends when the child does, so a child that could not open the store fails the next check
    // at once and does not use up the 20 seconds.
    CHECK(
        waitFor([&] { return child.canReadLine() || child.state() != QProcess::Running; }, 20000));
    // The child prints this line from inside its write, so at this moment it holds the lock and
    // its copy lies half written.
    CHECK_EQ(bytes(child.readLine().trimmed()), "in its write");
    // On Windows this ends the process without running its destructors. Nothing in the child can
    // tidy up, and the lock goes only because the system closes its handles.
    child.kill();
    CHECK(child.waitForFinished(10000));
    const QStringList left = fx.entries();
    // The store, the lock file and the half-written copy.
    CHECK_EQ(left.size(), 3);
    CHECK(left.filter(".saving-").size() == 1);

    const SystemCallsInjected calls(fx.dir.path());
    const auto store = openStore(fx.path);
    CHECK(store->file != nullptr);
    if (!store->file)
        return;
    // The copy is gone, so the open got the lock that the child had held.
    CHECK_EQ(listed(fx.entries()), listed({"Brothwell.ini", lockName}));
    // The child's value, 99, never got beyond its copy.
    CHECK_EQ(bytes(store->file->rawValue("favorites").value_or("<none>")), "3, 12, 40");
    store->file->setRawValue("favorites", "3");
    CHECK(store->file->save() == PreferencesFile::SaveStatus::Saved);
    CHECK(!injected.lockWasBusy);
    CHECK_EQ(bytes(readAll(fx.path)),
             bytes(withLine(populatedStore, "favorites=3, 12, 40\n", "favorites=3\n")));
}

HOST_TEST(two_instances_keep_each_others_keys) {
    Fixture fx;
    CHECK(writeFile(fx.path, populatedStore));
    // Both stores are opened before either saves, so they start from the same content.
    const auto first = openStore(fx.path);
    const auto second = openStore(fx.path);
    if (!first->file || !second->file)
        return;
    first->file->setRawValue("favorites", "1");
    CHECK(first->file->save() == PreferencesFile::SaveStatus::Saved);
    // The second instance read the file before that save: its save goes on top of it.
    second->file->setRawValue("theme_mode", "light");
    CHECK(second->file->save() == PreferencesFile::SaveStatus::Saved);
    // Holds both changes: the second save must not put back the favorites that its store read at
    // the start.
    QByteArray expected = withLine(populatedStore, "favorites=3, 12, 40\n", "favorites=1\n");
    expected.replace("theme_mode=dark\n", "theme_mode=light\n");
    CHECK_EQ(bytes(readAll(fx.path)), bytes(expected));
}

HOST_TEST(the_store_lives_where_qsettings_keeps_it) {
    // QSettings is asked only for the path it would use. Nothing is read or written through it.
    const QString expected =
        QSettings(QSettings::IniFormat, QSettings::UserScope, "Quillfern", "Brothwell").fileName();
    std::printf("     %s\n", qPrintable(expected));
    CHECK(expected.endsWith("/AppData/Roaming/Quillfern/Brothwell.ini"));
    // Unlike the other tests, this one has no folder of its own: init opens the store in the
    // user's real settings folder, where the file must exist afterwards.
    UserDataRepository repo;
    const UserDataRepository::InitResult opened = repo.init();
    CHECK_EQ(text(opened.errorString), "");
    CHECK_EQ(text(repo.fileName()), text(expected));
    CHECK(QFileInfo(expected).isFile());
}

namespace {

// The child of the_lock_dies_with_a_killed_saver: writes half of its copy, says so, waits.
int killedSaver(const QString &path) {
    // Starts from the calls in use and replaces one of them, so the lock is taken for real.
    PreferencesFile::SystemCalls calls = PreferencesFile::systemCalls();
    calls.writeFile = [](HANDLE file, const void *data, DWORD size, DWORD *written,
                         OVERLAPPED *ov) -> BOOL {
        const BOOL ok = ::WriteFile(file, data, size / 2, written, ov);
        std::printf("in its write\n");
        // Output to a pipe is buffered. Without the flush the line would stay in this process,
        // which then sleeps until it is killed, and the parent would wait in vain.
        std::fflush(stdout);
        ::Sleep(INFINITE);
        return ok;
    };
    PreferencesFile::setSystemCalls(calls);
    PreferencesFile file(path);
    // Ends without printing the line, which the parent notices.
    if (!file.open().ok)
        return 1;
    file.setRawValue("favorites", "99");
    file.save();
    // Reached only if the save returns, which it does not while the write sleeps.
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // A name filter gives two arguments, so it is not mistaken for the child's call, which has
    // three.
    if (arguments.size() == 3 && arguments.at(1) == "--killed-saver")
        return killedSaver(arguments.at(2));
    return host_test::RunAll(argc > 1 ? argv[1] : nullptr);
}
