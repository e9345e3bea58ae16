#include "startup_probe.h"

#include <QCoreApplication>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <atomic>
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

void reportFirstFrameAndQuit(QQuickWindow *window) {
    const double ms = msSinceProcessStart();
    const long rss = peakRssKb();
    // The memory map at this moment, for a breakdown by mapping (scripts/bench prints one).
    const QString smapsCopy = qEnvironmentVariable("BROTHWELL_STARTUP_SMAPS");
    if (!smapsCopy.isEmpty()) {
        QFile smaps(QStringLiteral("/proc/self/smaps"));
        QFile out(smapsCopy);
        if (smaps.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(smaps.readAll());
    }
    const long created = g_objectsCreated.load();
    std::printf("FIRST_FRAME ms=%.1f rss_kb=%ld qobjects=%ld qml_objects=%ld\n", ms, rss, created,
                window ? qmlObjectsInWindow(window) : 0L);
    std::fflush(stdout);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void installStartupProbe(QQuickWindow *window) {
    if (!window || qEnvironmentVariableIsEmpty("BROTHWELL_STARTUP_PROBE"))
        return;
    enum class Stage { Waiting, Armed, Reported };
    auto stage = std::make_shared<Stage>(Stage::Waiting);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [window, stage] {
            switch (*stage) {
            case Stage::Waiting:
                if (gridShowsThumbnails(window)) {
                    *stage = Stage::Armed;
                    window->update();
                    // Should no further frame come, the one just shown already holds them.
                    QTimer::singleShot(100, window, [window, stage] {
                        if (*stage == Stage::Armed) {
                            *stage = Stage::Reported;
                            reportFirstFrameAndQuit(window);
                        }
                    });
                }
                break;
            case Stage::Armed:
                // The frame after the one in which everything was ready is certainly shown.
                *stage = Stage::Reported;
                reportFirstFrameAndQuit(window);
                break;
            case Stage::Reported:
                break;
            }
        },
        Qt::DirectConnection);
}
