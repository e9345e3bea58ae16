/*
 * Holds one pending print question as a callback in m_done, and that callback being set is what
 * "open" means. ask() stores the question and emits requestChanged; accept() or cancel() then goes
 * through finish(), which clears the state and calls the callback once. A static pointer lets C++
 * code and the QML singleton share one host.
 */
#include "print_dialog_host.h"

#include <QQmlEngine>

namespace {
PrintDialogHost *s_instance = nullptr;
}

PrintDialogHost::PrintDialogHost(QObject *parent) : QObject(parent) {}

PrintDialogHost::~PrintDialogHost() {
    if (s_instance == this)
        s_instance = nullptr;
    // Whoever waits hears "cancelled" rather than nothing.
    if (m_done) {
        auto done = std::move(m_done);
        done(std::nullopt);
    }
}

void PrintDialogHost::ask(const QString &documentName, const QList<PrintDestination> &destinations,
                          std::function<void(std::optional<PrintChoice>)> done) {
    if (m_done) {
        auto previous = std::move(m_done);
        m_done = nullptr;
        previous(std::nullopt);
    }
    m_documentName = documentName;
    m_destinations = destinations;
    m_done = std::move(done);
    emit requestChanged();
}

QStringList PrintDialogHost::destinationNames() const {
    QStringList names;
    // The order matches m_destinations, so accept() can use the chosen row directly as an index.
    for (const PrintDestination &d : m_destinations)
        names.append(d.description.isEmpty() ? d.name : d.description);
    names.append(QString::fromUtf8(kSaveAsPdf));
    return names;
}

bool PrintDialogHost::pagesValid(const QString &pages) const {
    return normalizePageRanges(pages).has_value();
}

bool PrintDialogHost::accept(int destination, int copies, const QString &pages) {
    // Tested before the range check, since this index is one past the last printer: with two
    // printers, 0 and 1 are printers and 2 saves as PDF.
    if (m_done && destination == saveAsPdfIndex()) {
        PrintChoice save;
        save.saveAsPdf = true;
        finish(save);
        return true;
    }
    const std::optional<QString> ranges = normalizePageRanges(pages);
    if (!m_done || destination < 0 || destination >= m_destinations.size() || copies < 1 ||
        copies > kMaxCopies || !ranges)
        return false;
    // The name is copied into the choice before finish() clears m_destinations.
    finish(PrintChoice{m_destinations.at(destination).name, copies, *ranges});
    return true;
}

void PrintDialogHost::cancel() {
    if (m_done)
        finish(std::nullopt);
}

void PrintDialogHost::finish(std::optional<PrintChoice> choice) {
    // Moved out and reset before the call, so that the dialog already reads as closed when the
    // callback runs, and the callback may ask a new question.
    auto done = std::move(m_done);
    m_done = nullptr;
    m_destinations.clear();
    emit requestChanged();
    done(std::move(choice));
}

void PrintDialogHost::setInstance(PrintDialogHost *host) {
    s_instance = host;
    // Otherwise the QML engine could take ownership of an object that C++ manages.
    if (host)
        QJSEngine::setObjectOwnership(host, QJSEngine::CppOwnership);
}

PrintDialogHost *PrintDialogHost::instance() {
    return s_instance;
}

PrintDialogHost *PrintDialogHost::create(QQmlEngine *qmlEngine, QJSEngine *) {
    if (s_instance)
        return s_instance;
    // No entry ran (a QML test): the engine owns a host of its own.
    auto *host = new PrintDialogHost(qmlEngine);
    s_instance = host;
    return host;
}
