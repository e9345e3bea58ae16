// A running countdown wakes only its own panel: every tick changes the clock's text and
// nothing else in the scene is touched or rebuilt.
#include "change_recorder.h"
#include "fakes/manual_clock.h"
#include "presentation/elements/countdown_clock.h"
#include "presentation/elements/countdown_controller.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

// A screen-like scene: a header, a list and the panel between other blocks.
const char *kScene = R"(
import QtQuick
import Brothwell
Window {
    width: 640; height: 480; visible: true
    property alias panel: panel
    Column {
        width: parent.width
        Text { text: "Spicy miso ramen"; font: Metrics.headlineSmall; color: Theme.onSurface }
        IngredientList { width: parent.width; lines: ["2 tbsp miso", "1 egg", "nori"] }
        CountdownPanel { id: panel; objectName: "panel"; width: parent.width }
        FilledButton { text: "Start Cook Mode"; iconName: "play_arrow" }
        Rectangle { width: 100; height: 40; color: Theme.primaryContainer }
    }
}
)";

} // namespace

class TestCountdownRepaint final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Basic")); }
    void tickChangesOnlyTheClock();
    void finishingChangesOnlyThePanel();
};

namespace {

struct Scene {
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *panel = nullptr;

    bool load(CountdownController *countdown) {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(kScene, QUrl(QStringLiteral("qrc:/scene.qml")));
        window.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!window) {
            qWarning() << component.errors();
            return false;
        }
        panel = window->findChild<QQuickItem *>(QStringLiteral("panel"));
        panel->setProperty("controller", QVariant::fromValue(countdown));
        return QTest::qWaitForWindowExposed(window.get());
    }

    // Waits until what has happened so far has all taken effect, so that none of it lands
    // among the changes a test records next: the window has become active (the controls'
    // palettes follow that), the layout passes it asked for have run, and a frame is drawn.
    bool settle() {
        if (!QTest::qWaitForWindowActive(window.get()))
            return false;
        QSignalSpy drawn(window.get(), &QQuickWindow::frameSwapped);
        window->update();
        return drawn.wait() && QQuickTest::qWaitForPolish(window.get());
    }
};

} // namespace

void TestCountdownRepaint::tickChangesOnlyTheClock() {
    ManualClock clock;
    CountdownController countdown(10min, clock);
    Scene scene;
    QVERIFY(scene.load(&countdown));
    countdown.start();
    QVERIFY(scene.settle());

    ChangeRecorder recorder;
    recorder.watch(scene.window->contentItem());
    const int items = ChangeRecorder::countItems(scene.window->contentItem());
    QVERIFY(items > 20);

    auto *clockText = scene.panel->findChild<QQuickItem *>(QStringLiteral("countdownClock"));
    QVERIFY(clockText != nullptr);
    for (int i = 0; i < 8; ++i) {
        clock.advance(CountdownController::kTickInterval);
        countdown.tick();
        QCoreApplication::processEvents();
    }
    // What the ticks set off is laid out and drawn too before anything is compared.
    QVERIFY(scene.settle());
    QCOMPARE(clockText->property("text").toString(), QStringLiteral("9:58"));
    QCOMPARE(recorder.changed(), QSet<QObject *>{clockText});
    QVERIFY(recorder.destroyed().isEmpty());
    QCOMPARE(ChangeRecorder::countItems(scene.window->contentItem()), items);
}

void TestCountdownRepaint::finishingChangesOnlyThePanel() {
    ManualClock clock;
    CountdownController countdown(1min, clock);
    Scene scene;
    QVERIFY(scene.load(&countdown));
    countdown.start();
    QVERIFY(scene.settle());

    ChangeRecorder recorder;
    recorder.watch(scene.window->contentItem());
    clock.advance(1min);
    countdown.tick();
    QVERIFY(scene.settle());
    QVERIFY(countdown.finished());
    QVERIFY(!recorder.changed().isEmpty());
    for (QObject *changed : recorder.changed())
        QVERIFY2(ChangeRecorder::isWithin(changed, scene.panel),
                 qPrintable(QStringLiteral("woke %1 outside the panel")
                                .arg(QString::fromLatin1(changed->metaObject()->className()))));
    QVERIFY(recorder.destroyed().isEmpty());
}

QTEST_MAIN(TestCountdownRepaint)
#include "tst_countdown_repaint.moc"
