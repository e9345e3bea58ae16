// CPU use of the idle application in cook mode with 0, 1 and 3 kitchen timers running: the
// process's own CPU time (user + system) over a quiet window of the event loop, as a share of
// one core. Runs the whole application in a window; under Xvfb when a display is set, else on
// the offscreen platform.
//
//   idle_timers [seconds per sample, default 10] [samples, default 3]
#include "app_in_window.h"
#include "application/app_container.h"
#include "application/catalog_provider.h"
#include "core/router.h"
#include "domain/catalog.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void spin(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The cook screen's state object, searched through the visual tree where the pages are.
QObject *findCookState(QQuickItem *item) {
    if (QObject *state =
            item->findChild<QObject *>(QStringLiteral("cookModeState"), Qt::FindDirectChildrenOnly))
        return state;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QObject *state = findCookState(child))
            return state;
    }
    return nullptr;
}

// The countdowns of the steps that have one, made through the state as the pages make them.
std::vector<QObject *> countdownsOf(QObject *state) {
    std::vector<QObject *> countdowns;
    const int steps = state->property("stepCount").toInt();
    for (int i = 0; i < steps; ++i) {
        QObject *countdown = nullptr;
        QMetaObject::invokeMethod(state, "timerFor", Q_RETURN_ARG(QObject *, countdown),
                                  Q_ARG(int, i));
        if (countdown)
            countdowns.push_back(countdown);
    }
    return countdowns;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv) {
    QTemporaryDir home;
    prepareAppEnvironment(home);
    QGuiApplication qtApp(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const int samples = argc > 2 ? std::max(1, atoi(argv[2])) : 3;

    auto app = startAppInWindow(home);
    if (!app)
        return 1;
    QQuickWindow *window = app->window();
    CatalogProvider *catalogProvider = app->container().catalogProvider();
    for (int waited = 0; catalogProvider->status() != CatalogProvider::Status::Loaded;
         waited += 50) {
        if (waited > 20000) {
            std::fprintf(stderr, "the catalog did not load\n");
            return 1;
        }
        spin(50);
    }

    // The first bowl with at least three timed steps.
    QObject *state = nullptr;
    std::vector<QObject *> countdowns;
    for (const Recipe &recipe : catalogProvider->catalog()->recipes()) {
        app->router().go(QStringLiteral("/"));
        app->router().open(QStringLiteral("/recipe/%1/cook").arg(recipe.id));
        spin(300);
        state = findCookState(window->contentItem());
        if (!state)
            continue;
        countdowns = countdownsOf(state);
        if (countdowns.size() >= 3) {
            std::printf("cook mode for \"%s\", %d steps with a timer\n", qPrintable(recipe.name),
                        int(countdowns.size()));
            break;
        }
    }
    if (!state || countdowns.size() < 3) {
        std::fprintf(stderr, "no bowl with three timed steps reached cook mode\n");
        return 1;
    }

    std::printf("timers running   CPU %% of one core: median (min, max) over %d x %d s\n", samples,
                seconds);
    int running = 0;
    for (const int wanted : {0, 1, 3}) {
        for (; running < wanted; ++running)
            QMetaObject::invokeMethod(countdowns[std::size_t(running)], "start");
        spin(1000); // settle after starting
        std::vector<double> shares;
        for (int s = 0; s < samples; ++s) {
            const double before = cpuSeconds();
            spin(seconds * 1000);
            shares.push_back(100.0 * (cpuSeconds() - before) / seconds);
        }
        std::printf("%-16d %6.2f (%.2f, %.2f)\n", wanted, median(shares),
                    *std::min_element(shares.begin(), shares.end()),
                    *std::max_element(shares.begin(), shares.end()));
    }
    return 0;
}
