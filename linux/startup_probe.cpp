#include "startup_probe.h"

#include <QCoreApplication>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <memory>
#include <unistd.h>

namespace {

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

void reportFirstFrameAndQuit() {
    std::printf("FIRST_FRAME ms=%.1f rss_kb=%ld\n", msSinceProcessStart(), peakRssKb());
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
                    QTimer::singleShot(100, window, [stage] {
                        if (*stage == Stage::Armed) {
                            *stage = Stage::Reported;
                            reportFirstFrameAndQuit();
                        }
                    });
                }
                break;
            case Stage::Armed:
                // The frame after the one in which everything was ready is certainly shown.
                *stage = Stage::Reported;
                reportFirstFrameAndQuit();
                break;
            case Stage::Reported:
                break;
            }
        },
        Qt::DirectConnection);
}
