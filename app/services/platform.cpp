/*
 * Holds the one process-wide registry of platform facilities, and supplies the page filter and the
 * default route by which a document reaches layoutPdf.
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

bool DevicePrintJob::includes(int page) const {
    if (pages.isEmpty())
        return true;
    // Both ends count: with ranges 1-3 and 5-5, page 3 is included and page 4 is not.
    for (const auto &[first, last] : pages)
        if (page >= first && page <= last)
            return true;
    return false;
}

void PrintService::print(const PrintableDocument &document,
                         std::function<void(Outcome, const QString &)> done) {
    // The bytes are captured by value because the callback may run after `document` is gone.
    layoutPdf(
        document.name, [pdf = document.pdf](const QPageSize &) { return pdf; },
        [done = std::move(done)](Outcome outcome) { done(outcome, QString()); });
}
