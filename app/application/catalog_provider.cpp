/*
 * Runs the catalog load on a worker thread and publishes its result on the provider's own thread.
 * start() numbers each load and keeps its future in m_running; the result reaches finish() either
 * through the watcher or through waitForLoad(), whichever removes the entry first. finish()
 * publishes only the newest generation, so overlapping loads cannot overwrite a newer result with
 * an older one.
 */
#include "catalog_provider.h"

#include "app_container.h"

#include <QFutureWatcher>
#include <QJSEngine>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

CatalogProvider::CatalogProvider(LoadFunction load, QObject *parent)
    : QObject(parent), m_load(std::move(load)) {}

CatalogProvider::~CatalogProvider() {
    for (QFuture<CatalogLoadResult> &future : m_running)
        future.waitForFinished();
}

CatalogProvider *CatalogProvider::create(QQmlEngine *, QJSEngine *) {
    AppContainer *container = AppContainer::instance();
    if (!container)
        return nullptr;
    CatalogProvider *provider = container->catalogProvider();
    // The container owns the provider; without this the QML engine would take ownership of the
    // singleton and delete it too.
    QJSEngine::setObjectOwnership(provider, QJSEngine::CppOwnership);
    return provider;
}

CatalogProvider::Status CatalogProvider::status() {
    ensureLoaded();
    return m_status;
}

std::shared_ptr<const Catalog> CatalogProvider::catalog() {
    ensureLoaded();
    return m_catalog;
}

void CatalogProvider::ensureLoaded() {
    if (m_started)
        return;
    // Set before start(), so a slot that reads status() on busyChanged() does not start a second
    // load.
    m_started = true;
    start();
}

void CatalogProvider::invalidate() {
    if (!m_started) {
        ensureLoaded();
        return;
    }
    start();
}

void CatalogProvider::start() {
    const quint64 generation = ++m_generation;
    // Taken before the new future is inserted: a retry during a running load leaves busy true and
    // emits nothing.
    const bool wasBusy = busy();
    auto done = std::make_shared<QSemaphore>();
    m_newestDone = done;
    QFuture<CatalogLoadResult> future = QtConcurrent::run([load = m_load, done]() -> CatalogLoadResult {
        // Releases on return and on exception alike, so waitForLoad() is woken in both cases.
        struct Release {
            QSemaphore *semaphore;
            ~Release() { semaphore->release(); }
        } release{done.get()};
        try {
            return load();
        } catch (const std::exception &e) {
            return CatalogLoadResult::failure(QString::fromLocal8Bit(e.what()));
        }
    });
    m_running.insert(generation, future);
    auto *watcher = new QFutureWatcher<CatalogLoadResult>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        // waitForLoad() may have taken this result already.
        if (m_running.remove(generation) == 0)
            return;
        finish(generation, watcher->result());
    });
    watcher->setFuture(future);
    if (!wasBusy)
        emit busyChanged();
}

bool CatalogProvider::waitForLoad(int timeoutMs) {
    const auto newest = m_running.find(m_generation);
    // The newest result is already taken, or nothing was started; older loads may still be
    // running.
    if (newest == m_running.end())
        return m_running.isEmpty();
    if (!m_newestDone || !m_newestDone->tryAcquire(1, timeoutMs))
        return false;
    // The function has returned; the result follows at once.
    QFuture<CatalogLoadResult> future = newest.value();
    future.waitForFinished();
    // Removing the entry makes the watcher's later finished signal a no-op, so the result is not
    // published twice.
    m_running.erase(newest);
    finish(m_generation, future.result());
    return m_running.isEmpty();
}

void CatalogProvider::finish(quint64 generation, const CatalogLoadResult &result) {
    // If load 2 ends before load 1, its result is published while busy stays true; load 1 then
    // ends here and only clears busy.
    if (generation != m_generation) {
        // Superseded by a newer load.
        if (!busy())
            emit busyChanged();
        return;
    }
    const Status oldStatus = m_status;
    const QString oldError = m_error;
    m_status = result.ok() ? Status::Loaded : Status::Failed;
    m_error = result.ok() ? QString() : result.error;
    // Compares pointers, not contents: a successful reload that returns a new object counts as
    // replaced.
    const bool catalogReplaced = m_catalog != result.catalog;
    m_catalog = result.catalog;

    if (m_status != oldStatus)
        emit statusChanged();
    if (m_error != oldError)
        emit errorStringChanged();
    if (catalogReplaced)
        emit catalogChanged();
    if (!busy())
        emit busyChanged();
}
