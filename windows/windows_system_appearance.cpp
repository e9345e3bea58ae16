/*
 * Turns two Windows settings into the base class's dark and reduced-motion state, inverting both,
 * through one routine that serves construction and later changes alike.
 */
#include "windows_system_appearance.h"

#include <optional>

WindowsSystemAppearance::WindowsSystemAppearance(QObject *parent) : SystemAppearance(parent) {
    settingsChanged();
}

std::optional<bool> WindowsSystemAppearance::appsUseLightTheme() {
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegGetValueW(
            HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
            L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
        return std::nullopt;
    // A stored 0 gives false, which settingsChanged turns into setDark(true).
    return value != 0;
}

void WindowsSystemAppearance::settingsChanged() {
    // Absent: light, as on a desktop that cannot be asked.
    setDark(!appsUseLightTheme().value_or(true));
    BOOL animations = TRUE;
    // If the query fails, reduced motion keeps its previous state, whereas an unreadable theme is
    // reset to light.
    if (SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animations, 0))
        setReducedMotion(!animations);
}
