/*
 * Wraps the engine's C interface in objects. The controller handle owns the work: creating it
 * yields the engine and view handles, which get their own wrappers, and destroying it ends them.
 * If creation fails, both wrappers stay null, which the caller has to check. Frame callbacks come
 * back through a static function that finds its Engine by the pointer given at registration.
 */
#include "engine_view_controller.h"

#include <iostream>
#include <vector>

namespace stand_in_engine {

void Engine::SetNextFrameCallback(std::function<void()> callback) {
    m_next_frame_callback = std::move(callback);
    // The engine keeps this pointer, so the Engine object must stay at its address until the
    // callback has run.
    StandInEngineSetNextFrameCallback(m_engine, &Engine::OnNextFrame, this);
}

void Engine::OnNextFrame(void *user_data) {
    auto *self = static_cast<Engine *>(user_data);
    // The callback may replace itself, so it is moved out before it runs.
    std::function<void()> callback = std::move(self->m_next_frame_callback);
    // A moved-from function has no defined content. It is cleared before the call, so a callback
    // set from inside is kept.
    self->m_next_frame_callback = nullptr;
    if (callback)
        callback();
}

EngineViewController::EngineViewController(int width, int height, const EngineProject &project) {
    // Holds pointers into the project's strings, so neither may change before the create call
    // below returns.
    std::vector<const char *> arguments;
    for (const std::string &argument : project.entrypoint_arguments())
        arguments.push_back(argument.c_str());
    StandInEngineProject description{};
    description.assets_path = project.assets_path().c_str();
    description.icu_data_path = project.icu_data_path().c_str();
    description.aot_library_path = project.aot_library_path().c_str();
    // An empty name is passed as null, which stands for the default entry.
    description.entrypoint = project.entrypoint().empty() ? nullptr : project.entrypoint().c_str();
    description.entrypoint_argc = static_cast<int>(arguments.size());
    description.entrypoint_argv = arguments.empty() ? nullptr : arguments.data();

    m_controller = StandInEngineViewControllerCreate(width, height, &description);
    if (m_controller == nullptr) {
        std::cerr << "Failed to create view controller." << std::endl;
        return;
    }
    if (StandInEngineRef engine = StandInEngineViewControllerGetEngine(m_controller))
        m_engine = std::make_unique<Engine>(engine);
    if (StandInEngineViewRef view = StandInEngineViewControllerGetView(m_controller))
        m_view = std::make_unique<EngineView>(view);
}

// The body runs before the members are destroyed, so both wrappers still exist while the
// controller shuts down.
EngineViewController::~EngineViewController() {
    if (m_controller != nullptr)
        StandInEngineViewControllerDestroy(m_controller);
}

std::optional<LRESULT> EngineViewController::HandleTopLevelWindowProc(HWND window, UINT message,
                                                                      WPARAM wparam,
                                                                      LPARAM lparam) {
    if (m_controller == nullptr)
        return std::nullopt;
    // A handled message may well have the result 0, so the optional, not the value, tells whether
    // the engine took it.
    LRESULT result = 0;
    if (StandInEngineViewControllerHandleTopLevelWindowProc(m_controller, window, message, wparam,
                                                            lparam, &result))
        return result;
    return std::nullopt;
}

} // namespace stand_in_engine
