/*
 * Ties the engine's lifetime to the window's: the controller is made in OnCreated(), once the
 * window exists, and released in OnDestroying() or the destructor. In between, the engine sees
 * each message before the base class does. Messages that arrive with no controller go straight to
 * the base class.
 */
#include "engine_window.h"

#include "native_plugins.h"

EngineWindow::EngineWindow(const stand_in_engine::EngineProject &project) : project(project) {}

EngineWindow::~EngineWindow() {
    // ~Win32Window() calls Destroy() too late to reach the OnDestroying() override, so the
    // controller is released here.
    view_controller.reset();
}

bool EngineWindow::OnCreated() {
    if (!Win32Window::OnCreated())
        return false;
    const RECT frame = ClientRect();
    view_controller = std::make_unique<stand_in_engine::EngineViewController>(
        frame.right - frame.left, frame.bottom - frame.top, project);
    if (view_controller->engine() == nullptr || view_controller->view() == nullptr)
        return false;
    RegisterNativePlugins(view_controller->engine());
    EmbedContent(view_controller->view()->GetNativeWindow());
    // Set before the redraw is forced, so the frame that shows the hidden window cannot be missed.
    view_controller->engine()->SetNextFrameCallback([this] { Show(); });
    view_controller->ForceRedraw();
    return true;
}

void EngineWindow::OnDestroying() {
    view_controller.reset();
    Win32Window::OnDestroying();
}

LRESULT EngineWindow::HandleMessage(HWND window, UINT message, WPARAM wparam,
                                    LPARAM lparam) noexcept {
    if (view_controller) {
        if (const auto result =
                view_controller->HandleTopLevelWindowProc(window, message, wparam, lparam))
            return *result;
    }
    if (message == WM_FONTCHANGE && view_controller && view_controller->engine())
        view_controller->engine()->ReloadSystemFonts();
    return Win32Window::HandleMessage(window, message, wparam, lparam);
}
