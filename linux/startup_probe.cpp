#include "startup_probe.h"

#include <QCoreApplication>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <ctime>
#include <atomic>
#include <functional>
#include <memory>
#include <unordered_set>
#include <unistd.h>

// Qt's hook table for debugging tools (qhooks_p.h): slot 3 is called from every QObject's
// constructor. Exported by QtCore; declared here since its header is private.
extern Q_CORE_EXPORT quintptr qtHookData[];

namespace {

constexpr int kAddQObjectHook = 3;
std::atomic<long> g_objectsCreated{0};
void countObject(QObject *) { g_objectsCreated.fetch_add(1, std::memory_order_relaxed); }

// The objects the QML engine made that are alive in the window: every item and every
// non-visual object (animations, behaviours, loaders' components, timers) declared in QML.
void collectQmlObjects(QObject *object, std::unordered_set<QObject *> &seen) {
    if (!object || !seen.insert(object).second)
        return;
    for (QObject *child : object->children())
        collectQmlObjects(child, seen);
    if (auto *item = qobject_cast<QQuickItem *>(object))
        for (QQuickItem *child : item->childItems())
            collectQmlObjects(child, seen);
}

long qmlObjectsInWindow(QQuickWindow *window) {
    std::unordered_set<QObject *> seen;
    collectQmlObjects(window, seen);
    long count = 0;
    for (QObject *object : seen)
        if (qmlContext(object) != nullptr)
            ++count;
    return count;
}

// Milliseconds since the process started, from the kernel's start time of this process.
double msSinceProcessStart() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble(); // field 22 of the whole line
    const double up = uptime.readAll().split(' ').value(0).toDouble();
    return (up - startTicks / double(sysconf(_SC_CLK_TCK))) * 1000.0;
}

long peakRssKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

void collectImages(QQuickItem *item, QList<QQuickItem *> &out) {
    if (!item || !item->isVisible())
        return;
    if (QByteArray(item->metaObject()->className()).startsWith("RecipeImage"))
        out.append(item);
    for (QQuickItem *child : item->childItems())
        collectImages(child, out);
}

bool gridShowsThumbnails(QQuickWindow *window) {
    QList<QQuickItem *> images;
    collectImages(window->contentItem(), images);
    int inView = 0;
    for (QQuickItem *image : images) {
        const QRectF r = image->mapRectToScene(QRectF(0, 0, image->width(), image->height()));
        if (r.bottom() <= 0 || r.top() >= window->height())
            continue;
        ++inView;
        if (!image->property("ready").toBool())
            return false;
    }
    return inView > 0;
}

} // namespace

void startCountingObjects() {
    if (qEnvironmentVariableIsEmpty("BROTHWELL_STARTUP_PROBE"))
        return;
    qtHookData[kAddQObjectHook] = reinterpret_cast<quintptr>(&countObject);
}

void probeFirstFrame(QQuickWindow *window, std::function<bool(QQuickWindow *)> complete) {
    if (!window)
        return;
    // Each frame's scene is looked at while it is synchronised, when the GUI thread is blocked:
    // what the items hold then is what the frame shows. The report follows that very frame's
    // swap. Both signals come on the render thread, in that order for each frame.
    struct State {
        std::atomic<bool> complete{false};
        std::atomic<bool> reported{false};
        long qmlObjects = 0;
        long createdAtSync = 0;
    };
    auto state = std::make_shared<State>();
    QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [window, state, complete = std::move(complete)] {
            if (state->complete || !complete(window))
                return;
            state->qmlObjects = qmlObjectsInWindow(window);
            state->createdAtSync = g_objectsCreated.load();
            state->complete = true;
        },
        Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [state] {
            if (!state->complete || state->reported.exchange(true))
                return;
            const double ms = msSinceProcessStart();
            const long rss = peakRssKb();
            // The memory map at this moment, for a breakdown by mapping.
            const QString smapsCopy = qEnvironmentVariable("BROTHWELL_STARTUP_SMAPS");
            if (!smapsCopy.isEmpty()) {
                QFile smaps(QStringLiteral("/proc/self/smaps"));
                QFile out(smapsCopy);
                if (smaps.open(QIODevice::ReadOnly) &&
                    out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    out.write(smaps.readAll());
            }
            std::printf("FIRST_FRAME ms=%.1f rss_kb=%ld qobjects=%ld qml_objects=%ld\n", ms, rss,
                        state->createdAtSync, state->qmlObjects);
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

void installStartupProbe(QQuickWindow *window) {
    if (!qEnvironmentVariableIsEmpty("BROTHWELL_STARTUP_PROBE"))
        probeFirstFrame(window, gridShowsThumbnails);
}
