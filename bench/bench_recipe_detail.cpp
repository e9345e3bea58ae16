// Opening a recipe from the grid: from the router's open (what a card's click runs) to the
// first frame swapped with the detail screen and its photo decoded. Runs the whole application
// in a window; under Xvfb when a display is set, else on the offscreen platform.
#include "app_in_window.h"
#include "application/app_container.h"
#include "application/catalog_provider.h"
#include "core/router.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

BrothwellApp *s_app = nullptr;

// Items below `item` in the visual tree: pages are parented for drawing, not as QObject children
// of the window's content item, so QObject::findChildren does not reach them.
void collectNamed(QQuickItem *item, const QString &name, QList<QQuickItem *> &out) {
    if (item->objectName() == name)
        out.append(item);
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        collectNamed(child, name, out);
}

// The photo of the page on top, once its picture is decoded and in front.
bool photoReady(QQuickWindow *window) {
    QList<QQuickItem *> photos;
    collectNamed(window->contentItem(), QStringLiteral("recipePhoto"), photos);
    for (QQuickItem *photo : std::as_const(photos)) {
        if (photo->isVisible() && photo->property("ready").toBool())
            return true;
    }
    return false;
}

// Runs the event loop until a frame is swapped while `done` holds; false after 10 s.
template <typename Done> bool waitForFrame(QQuickWindow *window, Done done) {
    QEventLoop loop;
    bool reached = false;
    const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        if (done()) {
            reached = true;
            loop.quit();
        }
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    window->update();
    loop.exec();
    QObject::disconnect(connection);
    return reached;
}

void openRecipeDetail(benchmark::State &state) {
    QQuickWindow *window = s_app->window();
    Router &router = s_app->router();
    const QStringList recipes = {QStringLiteral("/recipe/1"), QStringLiteral("/recipe/14"),
                                 QStringLiteral("/recipe/25"), QStringLiteral("/recipe/8")};
    int next = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        router.open(recipes[next++ % recipes.size()]);
        if (!waitForFrame(window, [window] { return photoReady(window); })) {
            state.SkipWithError("the detail never showed its photo");
            break;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        // Back to the grid, settled, outside the timing.
        router.back();
        waitForFrame(window, [&router] { return router.depth() == 0; });
    }
}
BENCHMARK(openRecipeDetail)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

int main(int argc, char **argv) {
    QTemporaryDir home;
    prepareAppEnvironment(home);
    QGuiApplication qtApp(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    auto app = startAppInWindow(home);
    if (!app)
        return 1;
    s_app = app.get();
    QQuickWindow *window = app->window();
    // The grid with the loaded catalog on screen before anything is timed.
    CatalogProvider *catalog = app->container().catalogProvider();
    if (!waitForFrame(window,
                      [catalog] { return catalog->status() == CatalogProvider::Status::Loaded; })) {
        std::fprintf(stderr, "the catalog did not load\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    s_app = nullptr;
    return 0;
}
