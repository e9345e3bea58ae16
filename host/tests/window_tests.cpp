// The top-level window and the engine window, run in this process against the stand-in engine,
// the three plug-in libraries and a recording dwmapi.dll.
#include "engine_window.h"
#include "host_test.h"
#include "stand_in_engine_testing.h"
#include "win32_window.h"

#include <string>

namespace {

// Must equal the name under which the window code registers its class; with any other name
// ClassRegistered would report false whatever the state.
constexpr wchar_t kClassName[] = L"ENGINE_RUNNER_WIN32_WINDOW";
constexpr DWORD kWaitMilliseconds = 30000;

// The shipped data folder beside the test folder.
stand_in_engine::EngineProject ShippedProject() {
    stand_in_engine::EngineProject project(host_test::ShippedFolder() + L"\\data");
    project.set_entrypoint_arguments({"--flag"});
    return project;
}

// Dispatches messages until the condition holds or the wait runs out.
template <class Condition> bool PumpUntil(Condition condition) {
    const ULONGLONG deadline = GetTickCount64() + kWaitMilliseconds;
    for (;;) {
        MSG message;
        // Empties the queue before the condition is tested, because the handlers run from here are
        // what can make it true.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (condition())
            return true;
        // Checked after the condition, so one that comes true in the last round still counts as
        // success.
        if (GetTickCount64() >= deadline)
            return false;
        // Sleeps for at most 20 ms, so a condition that changes without a message is still
        // noticed. MWMO_INPUTAVAILABLE also wakes the wait for input that is already in the queue.
        MsgWaitForMultipleObjectsEx(0, nullptr, 20, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

std::string Calls() {
    return StandInEngineTestCalls();
}

// Position of a line in the call record, or npos.
size_t CallAt(const std::string &line) {
    return host_test::FindLine(Calls(), line);
}

// Looks the class up by name and by this executable's module, the pair that identifies an
// application's window class. cbSize has to be filled in before the call.
bool ClassRegistered() {
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    return GetClassInfoExW(GetModuleHandleW(nullptr), kClassName, &info) != FALSE;
}

// GW_CHILD gives the child at the top of the Z order, or null if there is none, so this finds the
// view as long as it is the topmost child.
HWND View(HWND window) {
    return GetWindow(window, GW_CHILD);
}

SIZE ClientSize(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

void ResetEngine() {
    StandInEngineTestClearCalls();
    StandInEngineTestSetFailure(StandInEngineNoFailure);
    StandInEngineTestSetEarlyFirstFrame(false);
    StandInEngineTestHandleMessage(0, 0);
}

// An engine window created at (10, 10), 800 x 600 logical pixels, shown on its first frame.
struct ShownEngineWindow {
    // Built before the constructor body runs, so ResetEngine comes after the object exists but
    // ahead of Create, and the record holds all that Create does.
    EngineWindow window{ShippedProject()};
    bool created = false;
    bool shown = false;
    ShownEngineWindow() {
        ResetEngine();
        created = window.Create(L"Brothwell test", {10, 10}, {800, 600});
        // A failed Create skips the pump, so the test doesn't sit through the 30-second wait for a
        // window that can't appear.
        shown = created && PumpUntil([this] { return IsWindowVisible(window.GetHandle()) != 0; });
        if (!shown)
            host_test::Fail(__FILE__, __LINE__, "the engine window was not shown:\n" + Calls());
    }
};

template <class T> T DwmRecorder(const char *name) {
    HMODULE dwmapi = GetModuleHandleW(L"dwmapi.dll");
    // The export is looked up at run time, so the compiler can't check T: it has to be the
    // function's real return type. A dwmapi.dll without the recorder's exports yields null here
    // and is reported below.
    auto function =
        reinterpret_cast<T (*)()>(reinterpret_cast<void *>(GetProcAddress(dwmapi, name)));
    if (function == nullptr) {
        host_test::Fail(__FILE__, __LINE__, "the recording dwmapi.dll is not loaded");
        return T{};
    }
    return function();
}

// Sets up one of three registry states: a null type deletes the value, "dword" stores the number,
// and other types store the text 0. The number passed in matters only for "dword".
void SetLightThemeValue(const wchar_t *type, DWORD value) {
    constexpr wchar_t key[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
    if (type == nullptr) {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, key, L"AppsUseLightTheme");
    } else if (std::wstring(type) == L"dword") {
        RegSetKeyValueW(HKEY_CURRENT_USER, key, L"AppsUseLightTheme", REG_DWORD, &value,
                        sizeof value);
    } else {
        const wchar_t text[] = L"0";
        // sizeof text counts the terminating null, which the stored size of a REG_SZ value has to
        // include.
        RegSetKeyValueW(HKEY_CURRENT_USER, key, L"AppsUseLightTheme", REG_SZ, text, sizeof text);
    }
}

} // namespace

HOST_TEST(window_appears_only_after_a_frame_was_drawn) {
    struct Case {
        const char *name;
        bool early_first_frame;
    };
    const Case cases[] = {{"first frame after the callback was set", false},
                          {"first frame before the callback was set", true}};
    for (const Case &c : cases) {
        std::printf("  case: %s\n", c.name);
        ResetEngine();
        // Has to follow ResetEngine, which turns the early frame off again.
        StandInEngineTestSetEarlyFirstFrame(c.early_first_frame);
        // Created by hand instead of through ShownEngineWindow, whose constructor pumps until the
        // window is visible and would hide the state right after Create.
        EngineWindow window(ShippedProject());
        CHECK(window.Create(L"Brothwell test", {10, 10}, {800, 600}));
        HWND handle = window.GetHandle();
        CHECK(!IsWindowVisible(handle));
        const int frames_at_create = StandInEngineTestFrameCount();
        // In the early case one frame already exists while the window is still hidden, so a drawn
        // frame alone doesn't show it; the callback does.
        CHECK_EQ(frames_at_create, c.early_first_frame ? 1 : 0);

        CHECK(PumpUntil([&] { return IsWindowVisible(handle) != 0; }));
        // Shown by the callback of a frame drawn after the callback was set: in the early
        // case only the forced redraw yields that frame.
        const size_t set = CallAt("set_next_frame_callback");
        const size_t redraw = CallAt("force_redraw");
        const size_t later_frame = CallAt(c.early_first_frame ? "frame 2" : "frame 1");
        const size_t callback = CallAt("next_frame_callback");
        CHECK(set != std::string::npos && redraw != std::string::npos);
        CHECK(later_frame != std::string::npos && callback != std::string::npos);
        // Positions in the record stand for time. The npos checks above are needed because npos is
        // the largest size_t: a missing callback line would otherwise pass as the latest one.
        CHECK(set < redraw && redraw < later_frame && later_frame < callback);
        if (c.early_first_frame)
            CHECK(CallAt("frame 1") < set);
    }
}

HOST_TEST(creation_scales_embeds_the_view_and_registers_plugins_in_order) {
    ShownEngineWindow shown;
    CHECK(shown.created && shown.shown);
    HWND window = shown.window.GetHandle();

    UINT dpi = 0;
    const std::string calls = Calls();
    CHECK(std::sscanf(calls.c_str() + calls.find("monitor_dpi "), "monitor_dpi %u", &dpi) == 1);
    // 96 DPI is a scale of 1. At 144 DPI the scale is 1.5, so the origin 10 becomes 15 and 800 x
    // 600 becomes 1200 x 900.
    const double scale = dpi / 96.0;
    RECT frame{};
    GetWindowRect(window, &frame);
    // The cast drops the fraction, and the window must round the same way: at 120 DPI, 10 * 1.25
    // is 12.5 and the edge is expected at 12.
    CHECK_EQ(frame.left, static_cast<LONG>(10 * scale));
    CHECK_EQ(frame.top, static_cast<LONG>(10 * scale));
    CHECK_EQ(frame.right - frame.left, static_cast<LONG>(800 * scale));
    CHECK_EQ(frame.bottom - frame.top, static_cast<LONG>(600 * scale));
    // The style is a set of several bits, so the masked value is compared with the full mask; a
    // test for non-zero would accept a window with only some of them.
    CHECK_EQ(GetWindowLongW(window, GWL_STYLE) & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);

    // The controller is made at the client size in physical pixels.
    const SIZE client = ClientSize(window);
    CHECK(CallAt("create " + std::to_string(client.cx) + "x" + std::to_string(client.cy)) !=
          std::string::npos);

    const size_t print = CallAt("registrar PrintPlugin");
    const size_t share = CallAt("registrar SharePlugin");
    const size_t url = CallAt("registrar UrlLauncherPlugin");
    // Only the last position needs an npos check: a missing earlier line would be npos, which is
    // not less than anything.
    CHECK(print < share && share < url && url != std::string::npos);
    // Each plug-in finishes its setup before the next begins: the print channel is claimed ahead
    // of the registrar request for sharing. A missing claim fails too, as npos.
    CHECK(CallAt("claim PrintPlugin brothwell/print") < CallAt("registrar SharePlugin"));
    CHECK(CallAt("claim UrlLauncherPlugin brothwell/url_launcher") != std::string::npos);

    HWND view = View(window);
    CHECK(view != nullptr);
    CHECK(GetParent(view) == window);
    const SIZE view_size = ClientSize(view);
    // The view fills the whole client area, with no margin left for the parent to paint.
    CHECK_EQ(view_size.cx, client.cx);
    CHECK_EQ(view_size.cy, client.cy);
    CHECK(CallAt("view_focus") != std::string::npos);
}

HOST_TEST(dpi_change_moves_to_the_suggested_rectangle_and_the_view_follows) {
    ShownEngineWindow shown;
    CHECK(shown.shown);
    HWND window = shown.window.GetHandle();
    RECT suggested{40, 30, 40 + 1200, 30 + 900};
    // The low and high words of wParam carry the two DPI values, and lParam points to the local
    // rectangle. That works because SendMessageW returns only after the message was handled.
    CHECK_EQ(SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(144, 144),
                          reinterpret_cast<LPARAM>(&suggested)),
             0LL);
    RECT frame{};
    GetWindowRect(window, &frame);
    CHECK_EQ(frame.left, 40L);
    CHECK_EQ(frame.top, 30L);
    CHECK_EQ(frame.right - frame.left, 1200L);
    CHECK_EQ(frame.bottom - frame.top, 900L);
    const SIZE client = ClientSize(window);
    // The view gets no message from the test itself; its new size has to come from the parent's
    // handling of the move.
    const SIZE view = ClientSize(View(window));
    CHECK_EQ(view.cx, client.cx);
    CHECK_EQ(view.cy, client.cy);
    CHECK(CallAt("view_size " + std::to_string(client.cx) + "x" + std::to_string(client.cy)) !=
          std::string::npos);
}

HOST_TEST(font_change_reaches_the_engine) {
    ShownEngineWindow shown;
    // Drops the lines from creation, so what is found below comes from the font message.
    StandInEngineTestClearCalls();
    SendMessageW(shown.window.GetHandle(), WM_FONTCHANGE, 0, 0);
    // 0x1d is WM_FONTCHANGE. The engine sees the message first, and the fonts are reloaded only
    // after it has left the message unhandled.
    const size_t forwarded = CallAt("window_proc 0x1d");
    const size_t reload = CallAt("reload_system_fonts");
    CHECK(forwarded != std::string::npos && reload != std::string::npos && forwarded < reload);
}

HOST_TEST(engine_has_the_first_look_at_every_message) {
    struct Case {
        const char *name;
        UINT message;
        LRESULT engine_result;
    };
    // The results are non-zero so that they can't be mistaken for the usual 0 of a message the
    // window handled itself.
    const Case cases[] = {{"font change", WM_FONTCHANGE, 42},
                          {"colour change", WM_DWMCOLORIZATIONCOLORCHANGED, 7},
                          {"own message", WM_APP + 3, -1}};
    for (const Case &c : cases) {
        std::printf("  case: %s\n", c.name);
        ShownEngineWindow shown;
        // Taken after creation, which may set the title bar theme and so raise the count.
        const LONG themes_before = DwmRecorder<LONG>("DwmRecorderCallCount");
        // Set once the window is up, since the constructor of ShownEngineWindow resets this
        // setting.
        StandInEngineTestHandleMessage(c.message, c.engine_result);
        StandInEngineTestClearCalls();
        CHECK_EQ(SendMessageW(shown.window.GetHandle(), c.message, 0, 0),
                 static_cast<long long>(c.engine_result));
        // Handled by the engine: the window does nothing of its own.
        CHECK(CallAt("reload_system_fonts") == std::string::npos);
        CHECK_EQ(DwmRecorder<LONG>("DwmRecorderCallCount"), themes_before);
        // Lifted while the window still exists, so its destruction at the end of the round runs
        // without the forced answer.
        StandInEngineTestHandleMessage(0, 0);
    }
}

HOST_TEST(activation_gives_the_view_the_keyboard_focus) {
    ShownEngineWindow shown;
    HWND window = shown.window.GetHandle();
    // Takes the focus away from the view first. Otherwise the last check could pass on the focus
    // given at creation, without WM_ACTIVATE doing anything.
    SetFocus(window);
    CHECK(GetFocus() == window);
    SendMessageW(window, WM_ACTIVATE, WA_ACTIVE, 0);
    CHECK(GetFocus() == View(window));
}

HOST_TEST(title_bar_follows_the_apps_theme_in_the_registry) {
    struct Case {
        const char *name;
        const wchar_t *type; // null: value absent
        DWORD value;
        bool call_expected;
        BOOL dark;
    };
    // A value of 0 asks for dark and 1 for light. An absent value, or one that isn't a DWORD, must
    // leave the title bar alone: no call at all, not a call with FALSE.
    const Case cases[] = {
        {"dark apps", L"dword", 0, true, TRUE},
        {"light apps", L"dword", 1, true, FALSE},
        {"value absent", nullptr, 0, false, FALSE},
        {"value of another type", L"text", 0, false, FALSE},
    };
    for (const Case &c : cases) {
        std::printf("  case: %s\n", c.name);
        // Read when the window is created...
        SetLightThemeValue(c.type, c.value);
        // The recorder's count runs on through the process, so the cases compare differences, not
        // totals.
        LONG before = DwmRecorder<LONG>("DwmRecorderCallCount");
        ShownEngineWindow shown;
        CHECK_EQ(DwmRecorder<LONG>("DwmRecorderCallCount") - before, c.call_expected ? 1L : 0L);
        if (c.call_expected) {
            CHECK_EQ(DwmRecorder<DWORD>("DwmRecorderLastAttribute"), 20UL);
            // The attribute is passed as a BOOL, which is four bytes.
            CHECK_EQ(DwmRecorder<DWORD>("DwmRecorderLastSize"), 4UL);
            CHECK_EQ(DwmRecorder<BOOL>("DwmRecorderLastValue"), c.dark);
        }
        // ...and again on the colour-change message, after the user switched modes.
        SetLightThemeValue(L"dword", 1);
        // Puts the title bar in light mode first, so the dark case has to bring about a real
        // change and can't pass on the value left from creation.
        SendMessageW(shown.window.GetHandle(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
        SetLightThemeValue(c.type, c.value);
        // Read again here because the light-mode message above made a call of its own.
        before = DwmRecorder<LONG>("DwmRecorderCallCount");
        SendMessageW(shown.window.GetHandle(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
        CHECK_EQ(DwmRecorder<LONG>("DwmRecorderCallCount") - before, c.call_expected ? 1L : 0L);
        if (c.call_expected)
            CHECK_EQ(DwmRecorder<BOOL>("DwmRecorderLastValue"), c.dark);
    }
    // Leaves the value absent, so windows created by later tests don't pick up the last case.
    SetLightThemeValue(nullptr, 0);
}

HOST_TEST(closing_destroys_the_engine_and_posts_quit_when_asked) {
    for (const bool quit : {true, false}) {
        std::printf("  case: quit when closed %s\n", quit ? "on" : "off");
        ShownEngineWindow shown;
        shown.window.SetQuitWhenClosed(quit);
        HWND window = shown.window.GetHandle();
        StandInEngineTestClearCalls();
        // Sent, not posted: the window and the engine are already gone when the call returns, and
        // the checks can follow at once.
        SendMessageW(window, WM_CLOSE, 0, 0);
        CHECK(!IsWindow(window));
        CHECK(shown.window.GetHandle() == nullptr);
        CHECK(CallAt("destroy") != std::string::npos);
        MSG message;
        bool quit_posted = false;
        // Starts at a value other than 0, so the check below proves that the code came from the
        // quit message.
        WPARAM code = 99;
        // Runs until the queue is empty, because WM_QUIT is handed out only after the other posted
        // messages. Removing it also keeps it from reaching the next round.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit_posted = true;
                code = message.wParam;
            }
        }
        CHECK_EQ(quit_posted, quit);
        if (quit)
            CHECK_EQ(static_cast<long long>(code), 0LL);
    }
}

HOST_TEST(creation_fails_when_a_part_of_the_engine_is_missing) {
    struct Case {
        const char *name;
        StandInEngineFailure failure;
        bool plugins_registered;
    };
    const Case cases[] = {{"no controller", StandInEngineFailController, false},
                          {"no engine", StandInEngineFailEngine, false},
                          {"no view", StandInEngineFailView, false}};
    for (const Case &c : cases) {
        std::printf("  case: %s\n", c.name);
        ResetEngine();
        // Has to come after ResetEngine, which sets the failure back to none.
        StandInEngineTestSetFailure(c.failure);
        {
            // The inner block ends the window object's life before the class is checked, since the
            // class stays registered while an object exists.
            EngineWindow window(ShippedProject());
            CHECK(!window.Create(L"Brothwell test", {10, 10}, {800, 600}));
            CHECK(CallAt("registrar PrintPlugin") == std::string::npos);
            // A failed Create may or may not leave a handle behind; what counts is that the user
            // never sees the window.
            CHECK(window.GetHandle() == nullptr || !IsWindowVisible(window.GetHandle()));
        }
        // A failed creation still unregisters the class with the last window object.
        CHECK(!ClassRegistered());
    }
    // Clears the forced failure, so the next Create can fail only because of the project's folder.
    ResetEngine();

    // The engine refuses a project whose files are not there.
    stand_in_engine::EngineProject nowhere(host_test::TestFolder() + L"\\no-such-data");
    EngineWindow window(nowhere);
    CHECK(!window.Create(L"Brothwell test", {10, 10}, {800, 600}));
    CHECK(CallAt("create failed") != std::string::npos);
}

HOST_TEST(window_class_lives_as_long_as_a_window_object) {
    // Holds only if the tests before this one left no window object alive.
    CHECK(!ClassRegistered());
    {
        Win32Window first;
        CHECK(first.Create(L"first", {10, 10}, {300, 200}));
        CHECK(ClassRegistered());
        WNDCLASSEXW info{};
        info.cbSize = sizeof info;
        GetClassInfoExW(GetModuleHandleW(nullptr), kClassName, &info);
        CHECK_EQ(static_cast<long long>(info.style),
                 static_cast<long long>(CS_HREDRAW | CS_VREDRAW));
        // With a null instance LoadCursorW returns the shared system cursor, so the two handles
        // can be compared directly.
        CHECK(info.hCursor == LoadCursorW(nullptr, IDC_ARROW));
        CHECK(info.hbrBackground == nullptr);
        CHECK(info.hIcon != nullptr);
        {
            Win32Window second;
            CHECK(second.Create(L"second", {20, 20}, {300, 200}));
            // The count is of objects, not of open windows: it is still 1 further down, when first
            // has lost its window and second is gone.
            CHECK_EQ(Win32Window::ActiveWindowCount(), 2);
            first.Destroy();
            CHECK(!IsWindow(first.GetHandle()) || first.GetHandle() == nullptr);
            CHECK(ClassRegistered());
        }
        // One object left, without a window: the class stays for it.
        CHECK_EQ(Win32Window::ActiveWindowCount(), 1);
        CHECK(ClassRegistered());
        // It is registered again when needed.
        CHECK(first.Create(L"first again", {10, 10}, {300, 200}));
    }
    // The end of the last object, not the closing of the last window, takes the class away.
    CHECK_EQ(Win32Window::ActiveWindowCount(), 0);
    CHECK(!ClassRegistered());
}

HOST_TEST_MAIN
