// A top-level Win32 window with DPI-scaled creation, one content child filling its client area,
// DPI-change handling and a title bar that follows the system's app theme.
#pragma once

#include <windows.h>

#include <string>

class Win32Window {
public:
    struct Point {
        int x;
        int y;
    };
    struct Size {
        int width;
        int height;
    };

    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window &) = delete;
    Win32Window &operator=(const Win32Window &) = delete;

    // Creates the window hidden, at origin and size in logical pixels scaled to the DPI of the
    // monitor nearest to origin. True when the window exists and OnCreated() succeeded.
    bool Create(const std::wstring &title, const Point &origin, const Size &size);
    // Shows the window normally; whether it was visible before.
    bool Show();
    void Destroy();
    // Makes content the child filling the client area and gives it the keyboard focus.
    void EmbedContent(HWND content);
    [[nodiscard]] RECT ClientRect() const;
    [[nodiscard]] HWND GetHandle() const { return window_handle; }
    // Whether destroying the window posts the quit message.
    void SetQuitWhenClosed(bool quit);

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam) noexcept;
    // Number of Win32Window objects alive in the process.
    [[nodiscard]] static int ActiveWindowCount();

protected:
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    virtual bool OnCreated();
    virtual void OnDestroying();

private:
    bool quit_when_closed = false;
    HWND window_handle = nullptr;
    HWND content_handle = nullptr;
};

// Title bar dark when the user's app mode is dark ("AppsUseLightTheme" is 0), light otherwise;
// untouched when the value cannot be read.
void ApplySystemTheme(HWND window);
// Lets the system scale the non-client area with the DPI where it can.
void EnableNonClientScaling(HWND window);
