// Runs Brothwell.exe built with the stand-in engine (beside this folder, in ..\stand-in)
// and checks it from outside: its arguments and project as the engine received them, its
// window, its exit codes and standard error, its resources and the shipped layout.
// Usage: program_tests [test name part] [expected width] [expected height] [system DPI]
#include "host_test.h"

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Starts the program as a separate process in most tests and judges it by what can be seen from
// outside; two tests only inspect its files. ProgramRun passes the log path and the wanted failure
// through environment variables, starts the process, then polls for its window, its log lines or
// its end. Those variables belong to the whole test process, so runs must follow one another, each
// destroyed before the next starts. The main function sets DPI awareness and keeps the command
// line before the tests run.
constexpr DWORD kWaitMilliseconds = 60000;
// Compared together with the process id, so other windows of the program aren't mistaken for the
// main one.
constexpr wchar_t kClassName[] = L"ENGINE_RUNNER_WIN32_WINDOW";

// Test bodies take no parameters, so the size test reads its expected values from here.
int g_argc = 0;
char **g_argv = nullptr;

std::wstring TestFolder() {
    return host_test::TestFolder();
}

std::wstring ShippedFolder() {
    return host_test::ShippedFolder();
}

// A file that doesn't exist reads as an empty string, so a log not yet written looks like a run
// without calls. Binary mode leaves line ends as the program wrote them.
std::string ReadFile(const std::wstring &path) {
    std::ifstream file(path.c_str(), std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

// Matches a line only once its line end is there, so a half-written last line doesn't count yet.
bool HasLine(const std::string &text, const std::string &line) {
    return host_test::FindLine(text, line) != std::string::npos;
}

// The tests fill this by position, as in {L" --flag", c.failure}, so the order of the fields
// matters.
struct RunOptions {
    std::wstring arguments;                  // after the program path, with a leading space
    const wchar_t *engine_failure = nullptr; // STAND_IN_ENGINE_FAIL
    std::wstring folder = ShippedFolder();   // where Brothwell.exe is
    std::wstring working_folder = TestFolder();
    bool debugged = false; // started under this process as its debugger
};

// One run of the program with the stand-in engine's record in a file of its own.
class ProgramRun {
public:
    // Starts the program at once. A failed start is reported as a test failure here, and the tests
    // can ask started() or go on to waits for window and exit that return immediately.
    ProgramRun(const std::wstring &name, const RunOptions &options) : m_debugged(options.debugged) {
        m_log = TestFolder() + L"\\" + name + L".calls.log";
        m_stderr_path = TestFolder() + L"\\" + name + L".stderr.log";
        // The engine appends to its log, so lines of an earlier run would otherwise pass for calls
        // of this one.
        DeleteFileW(m_log.c_str());
        SetEnvironmentVariableW(L"STAND_IN_ENGINE_LOG", m_log.c_str());
        // The child inherits these variables when it is created, so they must be set before that.
        // A null value removes the variable, which means no simulated failure.
        SetEnvironmentVariableW(L"STAND_IN_ENGINE_FAIL", options.engine_failure);

        // Makes the file handle inheritable; without this the child couldn't write to it.
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        // Truncates the output of an earlier run, and sharing for reading lets the test open the
        // file while this handle is still held.
        m_stderr = CreateFileW(m_stderr_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = nullptr;
        // Ordinary output goes into the same file, so StandardError() returns both.
        startup.hStdOutput = m_stderr;
        startup.hStdError = m_stderr;
        const std::wstring program = options.folder + L"\\Brothwell.exe";
        // A string that can be written to, because CreateProcessW may change the command line in
        // place. The quotes keep a path with spaces together as the first argument.
        std::wstring command_line = L"\"" + program + L"\"" + options.arguments;
        // Detached, the program doesn't inherit the console of the tests. The debug flag makes
        // this thread its debugger, which then has to answer its debug events.
        const DWORD flags = DETACHED_PROCESS | (m_debugged ? DEBUG_ONLY_THIS_PROCESS : 0);
        // The program finds "data" beside itself, whatever the working folder is.
        m_started =
            CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, flags,
                           nullptr, options.working_folder.c_str(), &startup, &m_process) != FALSE;
        if (!m_started)
            host_test::Fail(__FILE__, __LINE__, "Brothwell.exe did not start");
    }

    ~ProgramRun() {
        if (m_started) {
            // A program still running after a failed test is ended here, so it doesn't stay open
            // or go on writing to its files.
            if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(m_process.hProcess, 99);
            CloseHandle(m_process.hThread);
            CloseHandle(m_process.hProcess);
        }
        if (m_stderr != INVALID_HANDLE_VALUE)
            CloseHandle(m_stderr);
        // Keeps this run's log path and failure from reaching programs started later.
        SetEnvironmentVariableW(L"STAND_IN_ENGINE_LOG", nullptr);
        SetEnvironmentVariableW(L"STAND_IN_ENGINE_FAIL", nullptr);
    }

    [[nodiscard]] bool started() const { return m_started; }

    // The program's top-level window once it is visible, or null.
    HWND WaitForVisibleWindow() {
        const ULONGLONG deadline = GetTickCount64() + kWaitMilliseconds;
        while (m_started && GetTickCount64() < deadline) {
            // Forgets the window of the previous round, which may have been destroyed since.
            m_found = nullptr;
            EnumWindows(&ProgramRun::FindWindowOfProcess, reinterpret_cast<LPARAM>(this));
            // The window exists before it is shown, so a hidden one means another round.
            if (m_found != nullptr && IsWindowVisible(m_found))
                return m_found;
            // Sets the pace of the loop, serves debug events, and gives up early when the program
            // has ended.
            if (Wait(50))
                return nullptr;
        }
        return nullptr;
    }

    bool WaitForCall(const std::string &line) {
        const ULONGLONG deadline = GetTickCount64() + kWaitMilliseconds;
        while (GetTickCount64() < deadline) {
            // Reads the whole log anew each round. Sleep is used here and not Wait, so debug
            // events aren't answered meanwhile; a debugged program would stay stopped at its next
            // one.
            if (HasLine(Calls(), line))
                return true;
            Sleep(20);
        }
        return false;
    }

    // Exit code once the process ended, or -1 when it did not end in time.
    long long WaitForExit() {
        const ULONGLONG deadline = GetTickCount64() + kWaitMilliseconds;
        bool ended = false;
        while (m_started && !ended && GetTickCount64() < deadline)
            ended = Wait(50);
        // The result is wider than an exit code, so -1 can't be confused with one: 0xC0000135
        // comes back as the positive number 3221225781.
        if (!ended)
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(m_process.hProcess, &code);
        return code;
    }

    [[nodiscard]] std::string Calls() const { return ReadFile(m_log); }

    // What the run left behind, for a failure message.
    [[nodiscard]] std::string Describe() {
        DWORD code = 0;
        // A program that is still running shows up as 0x103, the code for a process that is still
        // active.
        GetExitCodeProcess(m_process.hProcess, &code);
        char status[64];
        std::snprintf(status, sizeof status, "exit status 0x%lx", static_cast<unsigned long>(code));
        return std::string(status) + "\ncalls:\n" + Calls() + "standard error:\n" + StandardError();
    }
    [[nodiscard]] std::string StandardError() const { return ReadFile(m_stderr_path); }

private:
    // Waits up to the given time for the process to end; as its debugger, lets it run on.
    bool Wait(DWORD milliseconds) {
        // Without a debugger the wait takes the full time unless the process ends. With one, it
        // returns after a single debug event, so callers have to loop.
        if (!m_debugged)
            return WaitForSingleObject(m_process.hProcess, milliseconds) == WAIT_OBJECT_0;
        DEBUG_EVENT event{};
        // Events arrive only on the thread that started the program, so the waits must run on that
        // thread.
        if (WaitForDebugEvent(&event, milliseconds)) {
            DWORD status = DBG_CONTINUE;
            // The loader raises a breakpoint when a debugged program starts, and that one is
            // swallowed. Other exceptions go back to the program's own handlers, as they would
            // without a debugger.
            if (event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT &&
                event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
                status = DBG_EXCEPTION_NOT_HANDLED;
            // The debugger receives its own file handle with this event and with each library
            // load, and has to close it.
            if (event.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT)
                CloseHandle(event.u.CreateProcessInfo.hFile);
            if (event.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT)
                CloseHandle(event.u.LoadDll.hFile);
            // The program stands still from the event until this call. That includes the event of
            // its exit, so the process can't finish without it.
            ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
        }
        return WaitForSingleObject(m_process.hProcess, 0) == WAIT_OBJECT_0;
    }

    static BOOL CALLBACK FindWindowOfProcess(HWND window, LPARAM context) {
        auto *self = reinterpret_cast<ProgramRun *>(context);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        // Returning FALSE ends the enumeration, so the first match is the one kept.
        if (process == self->m_process.dwProcessId && std::wstring(name) == kClassName) {
            self->m_found = window;
            return FALSE;
        }
        return TRUE;
    }

    std::wstring m_log;
    std::wstring m_stderr_path;
    // The value CreateFileW returns on failure, so the destructor skips a file that was never
    // opened.
    HANDLE m_stderr = INVALID_HANDLE_VALUE;
    PROCESS_INFORMATION m_process{};
    bool m_started = false;
    bool m_debugged = false;
    HWND m_found = nullptr;
};

std::wstring VersionString(const std::vector<char> &block, const wchar_t *name) {
    void *value = nullptr;
    UINT length = 0;
    // Strings are looked up under this one language and code page block; a value stored under
    // another counts as absent.
    const std::wstring query = std::wstring(L"\\StringFileInfo\\040904e4\\") + name;
    if (!VerQueryValueW(block.data(), query.c_str(), &value, &length) || length == 0)
        return {};
    // The length includes the terminator: "Brothwell" is reported as 10 characters and 9 are kept.
    return std::wstring(static_cast<const wchar_t *>(value), length - 1);
}

// For messages and comparisons of plain text only: each character outside ASCII becomes a question
// mark.
std::string Narrow(const std::wstring &text) {
    std::string out;
    for (wchar_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

} // namespace

HOST_TEST(program_passes_its_arguments_and_project_and_closes_with_code_0) {
    // The quotes group two words into one, so the engine should see three arguments.
    ProgramRun run(L"arguments", {L" --flag \"two words\" Gr\u00fc\u00dfe"});
    HWND window = run.WaitForVisibleWindow();
    if (window == nullptr)
        host_test::Fail(__FILE__, __LINE__, "no visible window; " + run.Describe());
    const std::string calls = run.Calls();
    CHECK(HasLine(calls, "project assets=data\\engine_assets icu=data\\icudtl.dat "
                         "aot=data\\app.so entrypoint="));
    CHECK(HasLine(calls, "arguments 3"));
    const size_t flag = host_test::FindLine(calls, "argument --flag");
    const size_t words = host_test::FindLine(calls, "argument two words");
    // The literal is split because the e is a hexadecimal digit and would otherwise be read as
    // part of the escape \x9f.
    const size_t letters = host_test::FindLine(calls, "argument Gr\xc3\xbc\xc3\x9f"
                                                      "e");
    // Checked apart from the order below, since npos is the largest position and would satisfy a
    // comparison as its right side.
    CHECK(flag != std::string::npos && words != std::string::npos && letters != std::string::npos);
    CHECK(flag < words && words < letters);
    // The program's own path must not be passed on as an argument.
    CHECK(calls.find("Brothwell.exe") == std::string::npos);
    CHECK(calls.find("registrar PrintPlugin") < calls.find("registrar SharePlugin"));
    CHECK(calls.find("registrar SharePlugin") < calls.find("registrar UrlLauncherPlugin"));
    CHECK(HasLine(calls, "next_frame_callback"));

    wchar_t title[32] = {};
    GetWindowTextW(window, title, 32);
    CHECK(std::wstring(title) == L"Brothwell");

    // A font installed while the program runs.
    SendMessageW(window, WM_FONTCHANGE, 0, 0);
    // Looks for the line in the log, the only place where the engine's reaction shows from
    // outside.
    CHECK(run.WaitForCall("reload_system_fonts"));

    // Posted and not sent, so the test doesn't block inside the program while it closes.
    PostMessageW(window, WM_CLOSE, 0, 0);
    CHECK_EQ(run.WaitForExit(), 0LL);
    // Read again after the exit, because the earlier copy was taken before the window closed.
    CHECK(HasLine(run.Calls(), "destroy"));
}

HOST_TEST(program_window_size_follows_work_area_and_system_dpi) {
    // Five counts the program name, the test filter, width, height and DPI, so a filter must be
    // given even if it is empty.
    if (g_argc < 5) {
        host_test::Fail(__FILE__, __LINE__, "expected width, height and DPI are arguments");
        return;
    }
    const long expected_width = std::atol(g_argv[2]);
    const long expected_height = std::atol(g_argv[3]);
    // A DPI of 120 gives a scale of 1.25. The expected offset of 10 * 1.25 = 12.5 is cut to 12 by
    // the conversion to long.
    const double scale = std::atoi(g_argv[4]) / 96.0;
    ProgramRun run(L"size", {});
    HWND window = run.WaitForVisibleWindow();
    if (window == nullptr)
        host_test::Fail(__FILE__, __LINE__, "no visible window; " + run.Describe());
    RECT work_area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work_area, 0);
    // Printed only to help explain a failure; the checks use the values from the command line.
    std::printf("  work area %ldx%ld, system DPI %u\n", work_area.right - work_area.left,
                work_area.bottom - work_area.top, GetDpiForSystem());
    RECT frame{};
    GetWindowRect(window, &frame);
    CHECK_EQ(frame.left, static_cast<long>(10 * scale));
    CHECK_EQ(frame.top, static_cast<long>(10 * scale));
    CHECK_EQ(frame.right - frame.left, expected_width);
    CHECK_EQ(frame.bottom - frame.top, expected_height);
    PostMessageW(window, WM_CLOSE, 0, 0);
    CHECK_EQ(run.WaitForExit(), 0LL);
}

HOST_TEST(program_ends_with_code_1_when_the_engine_cannot_start) {
    struct Case {
        const wchar_t *failure;
        bool message_expected;
    };
    // All three cases must end with code 1, but only a missing controller is expected to print the
    // message.
    const Case cases[] = {{L"controller", true}, {L"engine", false}, {L"view", false}};
    for (const Case &c : cases) {
        std::printf("  case: no %s\n", Narrow(c.failure).c_str());
        // The name gives each case its own log and output file, such as failure-view.calls.log.
        ProgramRun run(std::wstring(L"failure-") + c.failure, {L" --flag", c.failure});
        CHECK_EQ(run.WaitForExit(), 1LL);
        const std::string error = run.StandardError();
        // Accepts either line end, as the file is read without translation.
        const bool message =
            error.find("Failed to create view controller.\r\n") != std::string::npos ||
            error.find("Failed to create view controller.\n") != std::string::npos;
        CHECK_EQ(message, c.message_expected);
        // Start-up has to stop before a frame callback runs and before a plugin is registered.
        CHECK(!HasLine(run.Calls(), "next_frame_callback"));
        CHECK(run.Calls().find("registrar ") == std::string::npos);
    }
}

HOST_TEST(program_opens_a_console_of_its_own_only_under_a_debugger) {
    // Without a console to attach to: this process gives its own up first.
    FreeConsole();
    for (const bool debugged : {false, true}) {
        std::printf("  case: %s\n", debugged ? "under a debugger" : "no debugger");
        RunOptions options;
        options.debugged = debugged;
        ProgramRun run(debugged ? L"console-debugged" : L"console-plain", options);
        // This wait also answers the debug events, without which the debugged program would never
        // get as far as showing its window.
        HWND window = run.WaitForVisibleWindow();
        CHECK(window != nullptr);
        // The console is new when the engine is asked to resynchronise its output streams.
        CHECK_EQ(HasLine(run.Calls(), "resync_output_streams"), debugged);
        PostMessageW(window, WM_CLOSE, 0, 0);
        CHECK_EQ(run.WaitForExit(), 0LL);
    }
}

HOST_TEST(program_does_not_start_without_a_plugin_library) {
    const std::wstring folder = TestFolder() + L"\\without-share-plugin";
    // The result isn't checked, since the folder may remain from an earlier run.
    CreateDirectoryW(folder.c_str(), nullptr);
    // Copies everything but share_plugin.dll, replacing files from an earlier run.
    for (const wchar_t *file : {L"Brothwell.exe", L"stand_in_engine.dll", L"print_plugin.dll",
                                L"url_launcher_plugin.dll"})
        CHECK(CopyFileW((ShippedFolder() + L"\\" + file).c_str(), (folder + L"\\" + file).c_str(),
                        FALSE));
    // A leftover copy of the library would let the program start; usually there is none, so a
    // failure doesn't matter.
    DeleteFileW((folder + L"\\share_plugin.dll").c_str());
    RunOptions options;
    options.folder = folder;
    // Not the test folder, which holds copies of every library.
    options.working_folder = folder;
    ProgramRun run(L"without-share-plugin", options);
    // The loader refuses the program before any of its code runs.
    const long long code = run.WaitForExit();
    CHECK_EQ(code, 0xC0000135LL /* STATUS_DLL_NOT_FOUND */);
    // The engine never ran, so it wrote no log, and the missing file reads as empty.
    CHECK(run.Calls().empty());
}

HOST_TEST(shipped_folder_holds_the_program_its_libraries_and_data) {
    const wchar_t *files[] = {L"Brothwell.exe",    L"stand_in_engine.dll",     L"print_plugin.dll",
                              L"share_plugin.dll", L"url_launcher_plugin.dll", L"data\\icudtl.dat",
                              L"data\\app.so"};
    for (const wchar_t *file : files) {
        const DWORD attributes = GetFileAttributesW((ShippedFolder() + L"\\" + file).c_str());
        // A folder with the name of an expected file counts as missing too.
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
            host_test::Fail(__FILE__, __LINE__, "missing " + Narrow(file));
    }
    const DWORD assets = GetFileAttributesW((ShippedFolder() + L"\\data\\engine_assets").c_str());
    CHECK(assets != INVALID_FILE_ATTRIBUTES && (assets & FILE_ATTRIBUTE_DIRECTORY));
}

HOST_TEST(program_carries_its_icon_manifest_and_version) {
    const std::wstring program = ShippedFolder() + L"\\Brothwell.exe";
    // Maps the program as data only, so its resources can be read without running its code or
    // loading its libraries.
    HMODULE image = LoadLibraryExW(program.c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    CHECK(image != nullptr);
    if (image == nullptr)
        return;
    CHECK(FindResourceW(image, MAKEINTRESOURCEW(101), RT_GROUP_ICON) != nullptr);
    HRSRC manifest_resource = FindResourceW(image, MAKEINTRESOURCEW(1), RT_MANIFEST);
    CHECK(manifest_resource != nullptr);
    if (manifest_resource != nullptr) {
        const char *data =
            static_cast<const char *>(LockResource(LoadResource(image, manifest_resource)));
        // Resource data has no terminator, so its size must be given. The string is a copy and
        // doesn't depend on the loaded image.
        const std::string manifest(data, SizeofResource(image, manifest_resource));
        CHECK(manifest.find("level=\"asInvoker\" uiAccess=\"false\"") != std::string::npos);
        CHECK(manifest.find(">PerMonitorV2<") != std::string::npos);
        CHECK(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}") != std::string::npos);
    }
    FreeLibrary(image);

    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &handle);
    // Also holds what VerQueryValueW returns: the pointers lead into this block, so it must
    // outlive them.
    std::vector<char> block(size);
    CHECK(size > 0 && GetFileVersionInfoW(program.c_str(), 0, size, block.data()));
    if (size == 0)
        return;
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT fixed_length = 0;
    CHECK(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void **>(&fixed), &fixed_length));
    if (fixed != nullptr) {
        CHECK_EQ(static_cast<long long>(fixed->dwFileVersionMS), 0x00010000LL);
        CHECK_EQ(static_cast<long long>(fixed->dwFileVersionLS), 0x00000001LL);
        CHECK_EQ(static_cast<long long>(fixed->dwProductVersionMS), 0x00010000LL);
        CHECK_EQ(static_cast<long long>(fixed->dwProductVersionLS), 0x00000001LL);
    }
    const struct {
        const wchar_t *name;
        const wchar_t *value;
    } strings[] = {{L"FileVersion", L"1.0.0+1"},           {L"ProductVersion", L"1.0.0+1"},
                   {L"CompanyName", L"Quillfern"},         {L"FileDescription", L"Brothwell"},
                   {L"ProductName", L"Brothwell"},         {L"InternalName", L"Brothwell"},
                   {L"OriginalFilename", L"Brothwell.exe"}};
    // Narrowed because CHECK_EQ can only print narrow strings and integers.
    for (const auto &entry : strings)
        CHECK_EQ(Narrow(VersionString(block, entry.name)), Narrow(entry.value));
}

int main(int argc, char **argv) {
    g_argc = argc;
    g_argv = argv;
    // Window positions are compared in physical pixels.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    // The shipped folder has its engine only where Qt for Windows was built.
    const wchar_t *folder = _wgetenv(L"BROTHWELL_PROGRAM_FOLDER");
    if (folder && *folder &&
        GetFileAttributesW((ShippedFolder() + L"\\brothwell_engine.dll").c_str()) ==
            INVALID_FILE_ATTRIBUTES) {
        std::printf("skipped: %ls has no engine library (scripts/windows-qt builds Qt for "
                    "Windows)\n",
                    ShippedFolder().c_str());
        // Neither 0 nor a number of failed tests that these seven could reach, so a caller can
        // tell a skipped run from both.
        return 77;
    }
    // Only the first argument selects tests; the others are read by the size test alone.
    return host_test::RunAll(argc > 1 ? argv[1] : nullptr);
}
