/*
 * Start-up helpers that do not depend on each other, apart from the argument list, which passes
 * each argument through Utf8FromWide(). Failures are not reported: they show up as an empty result
 * or a console that was not opened.
 */
#include "utils.h"

#include "stand_in_engine.h"

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <iostream>

namespace {
constexpr size_t kMaxConvertedUnits = 0x7FFF;
}

void OpenDebugConsole() {
    if (!AllocConsole())
        return;
    if (std::freopen("CONOUT$", "w", stdout) == nullptr)
        _dup2(_fileno(stdout), 1);
    if (std::freopen("CONOUT$", "w", stderr) == nullptr)
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
    StandInEngineResyncOutputStreams();
}

std::vector<std::string> ArgumentsUtf8FromCommandLine(const wchar_t *command_line) {
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(command_line, &count);
    if (arguments == nullptr)
        return {};
    std::vector<std::string> out;
    // Starts at 1 because the first entry is the program path.
    for (int i = 1; i < count; ++i)
        out.push_back(Utf8FromWide(arguments[i]));
    // The pointer array and its strings are one block, so a single call frees both, after the last
    // conversion.
    LocalFree(arguments);
    return out;
}

std::vector<std::string> CommandLineArgumentsUtf8() {
    return ArgumentsUtf8FromCommandLine(GetCommandLineW());
}

std::string Utf8FromWide(const wchar_t *text) {
    if (text == nullptr)
        return {};
    const int units = static_cast<int>(wcsnlen(text, kMaxConvertedUnits));
    // The first call only measures. As the unit count is passed, the length has no terminating
    // zero; empty text also gives 0.
    const int length = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, units, nullptr, 0,
                                           nullptr, nullptr);
    if (length == 0)
        return {};
    std::string out(static_cast<size_t>(length), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, units, out.data(), length, nullptr,
                            nullptr) == 0)
        return {};
    return out;
}

WindowSize InitialWindowSize(const RECT &work_area, UINT system_dpi) {
    // A 1920 x 1040 work area at 144 DPI has scale 1.5, so 1280 x 693 logical pixels and a 1240 x
    // 653 window. At 96 DPI both limits apply and it is 1280 x 800.
    const double scale = system_dpi / 96.0;
    const int logical_width = static_cast<int>((work_area.right - work_area.left) / scale);
    const int logical_height = static_cast<int>((work_area.bottom - work_area.top) / scale);
    return {std::min(1280, logical_width - 40), std::min(800, logical_height - 40)};
}
