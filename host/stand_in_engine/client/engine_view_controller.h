// Thin C++ client of the stand-in engine's C interface: owns a view controller and gives
// access to its engine and view.
#pragma once

#include "engine_project.h"
#include "stand_in_engine.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace stand_in_engine {

class EngineView {
public:
    explicit EngineView(StandInEngineViewRef view) : m_view(view) {}
    [[nodiscard]] HWND GetNativeWindow() const { return StandInEngineViewGetHWND(m_view); }

private:
    StandInEngineViewRef m_view;
};

class Engine {
public:
    explicit Engine(StandInEngineRef engine) : m_engine(engine) {}
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    void ReloadSystemFonts() { StandInEngineReloadSystemFonts(m_engine); }
    // Runs once, after the next frame has been drawn.
    void SetNextFrameCallback(std::function<void()> callback);
    [[nodiscard]] StandInEnginePluginRegistrarRef GetRegistrarForPlugin(const std::string &name) {
        return StandInEngineGetPluginRegistrar(m_engine, name.c_str());
    }

private:
    static void OnNextFrame(void *user_data);

    StandInEngineRef m_engine;
    std::function<void()> m_next_frame_callback;
};

class EngineViewController {
public:
    // Creates the engine and its view of the given physical size. On failure engine() or view()
    // is null; when no controller could be made at all a line goes to standard error.
    EngineViewController(int width, int height, const EngineProject &project);
    ~EngineViewController();
    EngineViewController(const EngineViewController &) = delete;
    EngineViewController &operator=(const EngineViewController &) = delete;

    [[nodiscard]] Engine *engine() const { return m_engine.get(); }
    [[nodiscard]] EngineView *view() const { return m_view.get(); }

    void ForceRedraw() { StandInEngineViewControllerForceRedraw(m_controller); }
    // The engine's result when it handled the message, nothing otherwise.
    std::optional<LRESULT> HandleTopLevelWindowProc(HWND window, UINT message, WPARAM wparam,
                                                    LPARAM lparam);

private:
    StandInEngineViewControllerRef m_controller = nullptr;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<EngineView> m_view;
};

} // namespace stand_in_engine
