#include "engine_project.h"
#include "engine_window.h"
#include "utils.h"

#include <objbase.h>
#include <windows.h>

#include <cstdlib>

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t *, int) {
    // Write into the console the program was started from, or into a new one under a debugger.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent())
        OpenDebugConsole();

    // Plug-ins and the engine may use COM on this thread.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    stand_in_engine::EngineProject project(L"data");
    project.set_entrypoint_arguments(CommandLineArgumentsUtf8());

    EngineWindow window(project);
    RECT work_area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work_area, 0);
    const WindowSize size = InitialWindowSize(work_area, GetDpiForSystem());
    if (!window.Create(L"Brothwell", {10, 10}, {size.width, size.height}))
        return EXIT_FAILURE;
    window.SetQuitWhenClosed(true);

    MSG message;
    // GetMessageW returns -1 on failure; that must end the loop rather than spin.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }

    CoUninitialize();
    return EXIT_SUCCESS;
}
