// Tab-switch benchmark: in a fresh application window (a new profile each run), switches to
// the Sauces, Favorites and Shopping tabs for the first time and times each switch from the
// request to the first frame presented with the tab built. As a baseline it times, in the same
// runs, switching back to the Recipes tab, which is built already. Prints the median, minimum
// and maximum of each, and each tab's median as a ratio of the baseline's. Run it under a real
// X server (scripts/bench uses xvfb-run).
//
//   bench_tab_switch [runs]
#include "application/app_container.h"
#include "application/catalog_provider.h"
#include "core/router.h"
#include "entry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Runs the event loop until `done` holds or `ms` pass; false on timeout.
bool waitUntil(const std::function<bool()> &done, int ms = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Milliseconds from `act` to the next frame the window presents.
double timeToFrame(QQuickWindow *window, const std::function<void()> &act) {
    bool swapped = false;
    const auto connection =
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { swapped = true; });
    QElapsedTimer timer;
    timer.start();
    act();
    window->update();
    const bool ok = waitUntil([&] { return swapped; });
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    QObject::disconnect(connection);
    return ok ? ms : -1;
}

struct Stats {
    double median = 0, min = 0, max = 0;
};

Stats stats(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    if (v.empty())
        return {};
    const size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {median, v.front(), v.back()};
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    const char *names[] = {"Recipes (built, baseline)", "Sauces", "Favorites", "Shopping"};
    std::vector<double> samples[4];

    for (int run = 0; run < runs; ++run) {
        QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        BrothwellApp::Options options;
        options.userDataFile = home.filePath(QStringLiteral("Brothwell.ini"));
        std::unique_ptr<BrothwellApp> brothwell = BrothwellApp::main(std::move(options), nullptr);
        if (!brothwell || !brothwell->window()) {
            std::fprintf(stderr, "the application did not start\n");
            return 1;
        }
        QQuickWindow *window = brothwell->window();
        CatalogProvider *catalog = brothwell->container().catalogProvider();
        // The recipes tab shown with its grid, and a frame presented since.
        if (!waitUntil([&] { return window->isExposed() && catalog->catalog() != nullptr; })) {
            std::fprintf(stderr, "no window or catalog\n");
            return 1;
        }
        timeToFrame(window, [] {});
        Router &router = brothwell->router();
        for (int tab = 1; tab < 4; ++tab) {
            samples[tab].push_back(timeToFrame(window, [&] { router.selectTab(tab); }));
            samples[0].push_back(timeToFrame(window, [&] { router.selectTab(0); }));
        }
    }

    const Stats base = stats(samples[0]);
    std::printf("%-28s %10s %10s %10s %8s\n", "first switch to", "median ms", "min ms", "max ms",
                "ratio");
    for (int tab = 0; tab < 4; ++tab) {
        const Stats s = stats(samples[tab]);
        std::printf("%-28s %10.2f %10.2f %10.2f %8.2f\n", names[tab], s.median, s.min, s.max,
                    base.median > 0 ? s.median / base.median : 0.0);
    }
    std::printf("(%d runs; each a new window and profile)\n", runs);
    return 0;
}
