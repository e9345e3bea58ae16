#pragma once

#include "core/library_export.h"

#include <QString>

// A system error code in the system's own words ("Access is denied"), without the full stop
// Windows ends its messages with, so that it reads inside a sentence of ours.
[[nodiscard]] BROTHWELL_APP_API QString systemErrorText(unsigned long code);
// The calling thread's last error, as systemErrorText.
[[nodiscard]] BROTHWELL_APP_API QString lastSystemErrorText();
