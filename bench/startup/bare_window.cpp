// The baseline of the start-up benchmark: the smallest Qt Quick window program, a window of
// the application's size filled with one colour. Reports its first presented frame the same
// way the application does.
#include "startup_probe.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

int main(int argc, char *argv[]) {
    startCountingObjects();
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(QByteArrayLiteral("import QtQuick\n"
                                      "Window { visible: true; width: 1280; height: 800;"
                                      " color: '#fffbf5'; title: 'bare' }\n"));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    probeFirstFrame(window, [](QQuickWindow *) { return true; });
    return QGuiApplication::exec();
}
