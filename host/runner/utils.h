// Process helpers of the host program: the debug console, the UTF-8 argument list and the
// initial window size.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Gives the process a console of its own and routes standard output and error to it.
void OpenDebugConsole();

// The command-line arguments without the program path, in UTF-8. An argument that is not valid
// UTF-16 becomes an empty string in its place.
std::vector<std::string> CommandLineArgumentsUtf8();

// Same, for a given command line instead of the process's own.
std::vector<std::string> ArgumentsUtf8FromCommandLine(const wchar_t *command_line);

// UTF-8 of a zero-terminated UTF-16 string of at most 32767 units (longer text is cut there).
// Empty for a null input or text that is not valid UTF-16.
std::string Utf8FromWide(const wchar_t *text);

struct WindowSize {
    int width;
    int height;
};

// Logical size of the first window: the work area in logical pixels less a 40-pixel margin,
// at most 1280 x 800.
WindowSize InitialWindowSize(const RECT &work_area, UINT system_dpi);
