#pragma once

#include "data/catalog_repository.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QSemaphore>
#include <QString>
#include <qqmlregistration.h>

#include <functional>
#include <memory>

class QQmlEngine;
class QJSEngine;

// The catalog entry of the state container: loads the catalog once, off the UI thread, on
// the first read, and keeps the result for the rest of the run. invalidate() (the "Try
// again" action) runs the load again; until its result arrives the previous state stays
// visible, so a retry after a failure goes from Failed straight to Failed or Loaded.
class CatalogProvider final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(CatalogState)
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(CatalogProvider)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(QString errorString READ errorString NOTIFY errorStringChanged FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged FINAL)

public:
    enum class Status { Loading, Failed, Loaded };
    Q_ENUM(Status)

    // Runs on a worker thread; must not touch the caller's objects.
    using LoadFunction = std::function<CatalogLoadResult()>;

    explicit CatalogProvider(LoadFunction load, QObject *parent = nullptr);
    // Waits for a load still running.
    ~CatalogProvider() override;

    // The container's instance, for QML.
    static CatalogProvider *create(QQmlEngine *, QJSEngine *);

    // Reading the status or the catalog starts the first load.
    [[nodiscard]] Status status();
    // The loaded catalog; null while loading or after a failure.
    [[nodiscard]] std::shared_ptr<const Catalog> catalog();
    // The message of the last failure; empty once loaded.
    [[nodiscard]] QString errorString() const { return m_error; }
    // True while a load runs (the first one or a retry).
    [[nodiscard]] bool busy() const { return !m_running.isEmpty(); }

    // Starts the first load; later calls do nothing.
    Q_INVOKABLE void ensureLoaded();
    // Discards the current result and loads again; the current state stays until the new
    // result is there. Before the first load it just starts it.
    Q_INVOKABLE void invalidate();
    Q_INVOKABLE void retry() { invalidate(); }

    // Waits up to `timeoutMs` for the newest load and, if it ends in time, takes its result
    // now instead of on the next turn of the event loop. Lets the window start with the
    // catalog it needs. Returns whether no load is running any more.
    bool waitForLoad(int timeoutMs);

signals:
    void statusChanged();
    void errorStringChanged();
    void catalogChanged();
    void busyChanged();

private:
    void start();
    void finish(quint64 generation, const CatalogLoadResult &result);

    LoadFunction m_load;
    bool m_started = false;
    quint64 m_generation = 0; // of the newest load; older results are dropped
    Status m_status = Status::Loading;
    QString m_error;
    std::shared_ptr<const Catalog> m_catalog;
    QHash<quint64, QFuture<CatalogLoadResult>> m_running; // by generation
    // Released by the newest load when its function has returned.
    std::shared_ptr<QSemaphore> m_newestDone;
};
