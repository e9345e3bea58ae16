// The store's file operations on Windows. Paths go to the wide-character calls; failures are
// told in the system's own words (FormatMessageW).
//
// - The lock is LockFileEx on a lock file beside the store, "{file name}.save-lock": a folder
//   cannot be locked that way. The system drops the lock when its holder's handle closes,
//   also when the process is killed. The lock file itself stays; it holds nothing.
// - Temporary copies are created with CREATE_NEW under a random name, shared with no one while
//   open, with a protected access list that lets only the current user in.
// - A copy takes the file's place with MoveFileExW (MOVEFILE_REPLACE_EXISTING |
//   MOVEFILE_WRITE_THROUGH): one rename, on the disk before the call returns. ReplaceFileW is
//   not used: some of its failures leave the file under neither name. Our own reads share
//   deletion, so that another instance's save can replace the file under them.
#ifdef _WIN32

#include "store_files.h"
#include "system_error.h"

#include <QDir>
#include <QRandomGenerator>

#include <atomic>
#include <memory>
#include <type_traits>
#include <utility>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>
#include <shlobj.h>

namespace store_files {

namespace {

// The header spells the calls' types without <windows.h>; they must be the very same.
static_assert(std::is_same_v<LockCall, decltype(&::LockFileEx)>);
static_assert(std::is_same_v<WriteCall, decltype(&::WriteFile)>);
static_assert(std::is_same_v<FlushCall, decltype(&::FlushFileBuffers)>);
static_assert(std::is_same_v<ReplaceCall, decltype(&::MoveFileExW)>);

std::atomic<LockCall> lockCall{&::LockFileEx};
std::atomic<WriteCall> writeCall{&::WriteFile};
std::atomic<FlushCall> flushCall{&::FlushFileBuffers};
std::atomic<ReplaceCall> replaceCall{&::MoveFileExW};

constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Closes a handle when it goes out of scope.
class Handle final {
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle() {
        if (isOpen())
            ::CloseHandle(m_handle);
    }
    Q_DISABLE_COPY_MOVE(Handle)
    [[nodiscard]] HANDLE get() const { return m_handle; }
    [[nodiscard]] bool isOpen() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

Stamp stampOf(const BY_HANDLE_FILE_INFORMATION &info) {
    const auto join = [](DWORD high, DWORD low) { return (quint64(high) << 32) | low; };
    return {info.dwVolumeSerialNumber, join(info.nFileIndexHigh, info.nFileIndexLow),
            qint64(join(info.nFileSizeHigh, info.nFileSizeLow)),
            // 100 ns steps since 1601.
            qint64(join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime)) *
                100};
}

bool isAbsent(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

std::pair<std::wstring, std::wstring> splitPath(const std::wstring &path) {
    const size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return {L".", path};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

// The current user, for the access list of new files and to know our own leftovers.
class CurrentUser final {
public:
    CurrentUser() {
        HANDLE token = nullptr;
        if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
            return;
        DWORD size = 0;
        ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        m_buffer = std::make_unique<char[]>(size);
        if (!::GetTokenInformation(token, TokenUser, m_buffer.get(), size, &size))
            m_buffer.reset();
        ::CloseHandle(token);
    }
    [[nodiscard]] PSID sid() const {
        return m_buffer ? reinterpret_cast<TOKEN_USER *>(m_buffer.get())->User.Sid : nullptr;
    }

private:
    std::unique_ptr<char[]> m_buffer;
};

const CurrentUser &currentUser() {
    static const CurrentUser user;
    return user;
}

// Security attributes that let only the current user in, and inherit nothing from the folder:
// the Windows form of mode 0600.
class PrivateAccess final {
public:
    PrivateAccess() {
        wchar_t *sid = nullptr;
        if (!currentUser().sid() || !::ConvertSidToStringSidW(currentUser().sid(), &sid))
            return;
        const std::wstring sddl = L"D:P(A;;FA;;;" + std::wstring(sid) + L")";
        ::LocalFree(sid);
        if (::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                                   &m_descriptor, nullptr)) {
            m_attributes.nLength = sizeof m_attributes;
            m_attributes.lpSecurityDescriptor = m_descriptor;
            m_attributes.bInheritHandle = FALSE;
        }
    }
    ~PrivateAccess() { ::LocalFree(m_descriptor); }
    Q_DISABLE_COPY_MOVE(PrivateAccess)
    // Null when the user cannot be told, which leaves the folder's own access list.
    [[nodiscard]] SECURITY_ATTRIBUTES *attributes() {
        return m_descriptor ? &m_attributes : nullptr;
    }

private:
    PSECURITY_DESCRIPTOR m_descriptor = nullptr;
    SECURITY_ATTRIBUTES m_attributes{};
};

bool ownedByCurrentUser(const std::wstring &path) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                                nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    const bool ours = owner && currentUser().sid() && ::EqualSid(owner, currentUser().sid());
    ::LocalFree(descriptor);
    return ours;
}

std::wstring lockPathOf(const std::wstring &target) {
    return target + L".save-lock";
}

HANDLE openLockFile(const std::wstring &target) {
    return ::CreateFileW(lockPathOf(target).c_str(), GENERIC_READ | GENERIC_WRITE, shareAll,
                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
}

bool lockAtOnce(HANDLE file, LockCall lock) {
    OVERLAPPED overlapped{};
    return lock(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &overlapped);
}

} // namespace

NativePath nativePath(const QString &path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

QString displayPath(const NativePath &path) {
    return QString::fromStdWString(path);
}

SystemCalls systemCalls() {
    return {lockCall.load(), writeCall.load(), flushCall.load(), replaceCall.load()};
}

void setSystemCalls(SystemCalls calls) {
    lockCall.store(calls.lockFileEx);
    writeCall.store(calls.writeFile);
    flushCall.store(calls.flushFileBuffers);
    replaceCall.store(calls.moveFileExW);
}

// The roaming application data folder, where QSettings keeps user-scope INI files.
ConfigFolder userConfigFolder() {
    wchar_t *folder = nullptr;
    const HRESULT result =
        ::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder);
    QString path = SUCCEEDED(result) ? QString::fromWCharArray(folder) : QString();
    ::CoTaskMemFree(folder);
    if (path.isEmpty())
        return {std::nullopt, QStringLiteral("Windows names no application data folder (%1)")
                                  .arg(systemErrorText(DWORD(result)))};
    return {QDir::cleanPath(QDir::fromNativeSeparators(path)), {}};
}

ReadResult readRegular(const NativePath &path, qint64 limit) {
    ReadResult result;
    auto openFailed = [&] {
        const DWORD error = ::GetLastError();
        if (isAbsent(error))
            result.status = ReadResult::Absent;
        else
            result.cause = systemErrorText(error);
        return result;
    };
    // A first look asks for no access at all, which reaches no device and opens folders too,
    // so that anything other than a file is told apart before it is opened for reading.
    {
        const Handle look(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, shareAll, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!look.isOpen())
            return openFailed();
        BY_HANDLE_FILE_INFORMATION info{};
        if (::GetFileType(look.get()) != FILE_TYPE_DISK ||
            (::GetFileInformationByHandle(look.get(), &info) &&
             (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))) {
            result.status = ReadResult::NotAFile;
            return result;
        }
    }
    // Others may read, write, rename or delete it meanwhile: another instance's save replaces
    // it under this handle.
    const Handle file(::CreateFileW(path.c_str(), GENERIC_READ, shareAll, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.isOpen())
        return openFailed();
    auto fail = [&](ReadResult::Status status, const QString &cause) {
        result.status = status;
        result.cause = cause;
        return result;
    };
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(file.get()) != FILE_TYPE_DISK)
        return fail(ReadResult::NotAFile, {});
    if (!::GetFileInformationByHandle(file.get(), &info))
        return fail(ReadResult::Failed, lastSystemErrorText());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return fail(ReadResult::NotAFile, {});
    if (stampOf(info).size > limit)
        return fail(ReadResult::TooLarge, {});
    QByteArray bytes;
    bytes.reserve(qsizetype(stampOf(info).size));
    char buffer[65536];
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr))
            return fail(ReadResult::Failed, lastSystemErrorText());
        if (n == 0)
            break;
        bytes.append(buffer, qsizetype(n));
        // It may have grown since the look at its size.
        if (bytes.size() > limit)
            return fail(ReadResult::TooLarge, {});
    }
    if (::GetFileInformationByHandle(file.get(), &info))
        result.stamp = stampOf(info);
    result.status = ReadResult::Ok;
    result.bytes = std::move(bytes);
    return result;
}

Created createPrivate(const NativePath &path, QString *cause) {
    PrivateAccess access;
    const Handle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, access.attributes(), CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.isOpen())
        return Created::Now;
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
        return Created::AlreadyThere;
    *cause = systemErrorText(error);
    return Created::Failed;
}

// Opening leaves the file's access list as it is: the user's profile folder is private
// already, and the first save puts a copy with its own private list in the file's place.
bool makePrivate(const NativePath &, const ReadResult &, QString *) {
    return true;
}

NativePath targetOf(const NativePath &path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return path;
    const Handle file(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, shareAll, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.isOpen())
        return path;
    std::wstring target(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD length = ::GetFinalPathNameByHandleW(file.get(), target.data(),
                                                         DWORD(target.size()), VOLUME_NAME_DOS);
        if (length == 0)
            return path;
        if (length < target.size()) {
            target.resize(length);
            // "\\?\C:\..." and "\\?\UNC\server\..." as a person writes them.
            if (target.rfind(L"\\\\?\\UNC\\", 0) == 0)
                return L"\\" + target.substr(7);
            if (target.rfind(L"\\\\?\\", 0) == 0 && target.size() > 6 && target[5] == L':')
                return target.substr(4);
            return target;
        }
        target.assign(length, L'\0');
    }
    return path;
}

FileState stateOf(const NativePath &target) {
    FileState state;
    // Folders open too (FILE_FLAG_BACKUP_SEMANTICS), to be told apart.
    const Handle file(::CreateFileW(target.c_str(), FILE_READ_ATTRIBUTES, shareAll, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.isOpen() || !::GetFileInformationByHandle(file.get(), &info)) {
        const DWORD error = ::GetLastError();
        if (isAbsent(error))
            state.status = FileState::Absent;
        else
            state.cause = systemErrorText(error);
        return state;
    }
    const bool regular = ::GetFileType(file.get()) == FILE_TYPE_DISK &&
                         !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    state.status = regular ? FileState::Regular : FileState::NotAFile;
    state.writable = !(info.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
    state.stamp = stampOf(info);
    return state;
}

void removeLeftovers(const NativePath &path) {
    const std::wstring target = targetOf(path);
    const Handle lock(openLockFile(target));
    if (!lock.isOpen() || !lockAtOnce(lock.get(), &::LockFileEx))
        return;
    const auto [folder, name] = splitPath(target);
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = folder + L"\\" + name + L".saving-*";
    const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring entry(found.cFileName);
        const std::wstring entryPath = folder + L"\\" + entry;
        // The pattern also matches short names and letters in another case: the name is
        // checked again, exactly.
        if (isTemporaryCopy(entry, name) &&
            !(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
            ownedByCurrentUser(entryPath))
            ::DeleteFileW(entryPath.c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

SaveFolder::SaveFolder(const NativePath &target) : m_lockFile(openLockFile(target)) {
    if (m_lockFile == INVALID_HANDLE_VALUE)
        m_cause = lastSystemErrorText();
}

SaveFolder::~SaveFolder() {
    if (m_lockFile != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_lockFile);
}

bool SaveFolder::isOpen() const {
    return m_lockFile != INVALID_HANDLE_VALUE;
}

SaveFolder::Lock SaveFolder::tryLock() {
    if (lockAtOnce(m_lockFile, lockCall.load()))
        return Lock::Held;
    const DWORD error = ::GetLastError();
    return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? Lock::Busy
                                                                      : Lock::Unsupported;
}

TemporaryCopy::TemporaryCopy(SaveFolder &folder, NativePath target)
    : m_folder(folder), m_target(std::move(target)), m_handle(INVALID_HANDLE_VALUE) {}

TemporaryCopy::~TemporaryCopy() {
    if (m_handle != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_handle);
    if (!m_path.empty() && !m_replaced)
        ::DeleteFileW(m_path.c_str());
}

bool TemporaryCopy::failed() {
    m_cause = lastSystemErrorText();
    return false;
}

bool TemporaryCopy::create() {
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    PrivateAccess access;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring path = m_target + L".saving-";
        for (int i = 0; i < 6; ++i)
            path += wchar_t(letters[QRandomGenerator::system()->bounded(int(sizeof letters - 1))]);
        // Shared with no one while it is written.
        m_handle = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, access.attributes(),
                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (m_handle != INVALID_HANDLE_VALUE) {
            m_path = std::move(path);
            return true;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    return failed();
}

// Created private; the access list of the file it replaces is not copied.
bool TemporaryCopy::takePermissions(const FileState &) {
    return true;
}

bool TemporaryCopy::write(const QByteArray &bytes) {
    const WriteCall writeSome = writeCall.load();
    for (qsizetype done = 0; done < bytes.size();) {
        const DWORD size = DWORD(std::min<qsizetype>(bytes.size() - done, 1 << 20));
        DWORD written = 0;
        if (!writeSome(m_handle, bytes.constData() + done, size, &written, nullptr))
            return failed();
        if (written == 0) {
            m_cause = systemErrorText(ERROR_DISK_FULL);
            return false;
        }
        done += written;
    }
    return true;
}

bool TemporaryCopy::flush() {
    return flushCall.load()(m_handle) || failed();
}

std::optional<Stamp> TemporaryCopy::stamp() {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(m_handle, &info)) {
        failed();
        return std::nullopt;
    }
    return stampOf(info);
}

bool TemporaryCopy::close() {
    return ::CloseHandle(std::exchange(m_handle, INVALID_HANDLE_VALUE)) || failed();
}

bool TemporaryCopy::replace() {
    // A program that has the file open without sharing its deletion (most readers, a virus
    // scanner, an indexer) keeps it from being replaced while it reads: tried for a second.
    for (int attempt = 0;; ++attempt) {
        if (replaceCall.load()(m_path.c_str(), m_target.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            m_replaced = true;
            return true;
        }
        const DWORD error = ::GetLastError();
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || attempt == 20) {
            m_cause = systemErrorText(error);
            return false;
        }
        ::Sleep(50);
    }
}

} // namespace store_files

#endif
