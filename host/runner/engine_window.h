// The top-level window that hosts the engine: creates its view controller, registers the native
// plug-ins, embeds the engine's view and shows itself once the first frame is drawn.
#pragma once

#include "engine_project.h"
#include "engine_view_controller.h"
#include "win32_window.h"

#include <memory>

class EngineWindow final : public Win32Window {
public:
    explicit EngineWindow(const stand_in_engine::EngineProject &project);
    ~EngineWindow() override;

protected:
    bool OnCreated() override;
    void OnDestroying() override;
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam,
                          LPARAM lparam) noexcept override;

private:
    stand_in_engine::EngineProject project;
    std::unique_ptr<stand_in_engine::EngineViewController> view_controller;
};
