/*
 * Turns a Windows error code into a phrase that fits inside a sentence, or into its number when
 * the system has no text for it.
 */
#include "system_error.h"

#include <windows.h>

QString systemErrorText(unsigned long code) {
    wchar_t *buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, DWORD(code), 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    QString text = length ? QString::fromWCharArray(buffer, int(length)).trimmed() : QString();
    // LocalFree accepts the null that a failed lookup leaves.
    LocalFree(buffer);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text.isEmpty() ? QStringLiteral("system error %1").arg(code) : text;
}

QString lastSystemErrorText() {
    return systemErrorText(GetLastError());
}
