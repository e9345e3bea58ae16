/*
 * Holds the one process-wide registry, copied in by value and empty at first.
 */
#include "platform.h"

namespace {
Platform s_platform;
}

void Platform::set(const Platform &platform) {
    s_platform = platform;
}

const Platform &Platform::get() {
    return s_platform;
}
