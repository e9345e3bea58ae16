/*
 * Drives a MessageHost through showing a message with or without an action, replacing it,
 * triggering it, dismissing it and letting it time out. Each case builds its own host on the
 * stack, so nothing carries over except the static instance, which the QML case sets and clears
 * again. timeoutRemaining() tells whether a hide is pending, with -1 for none, and a spy on
 * messageChanged counts announcements. Cases that wait for a timeout use the QTRY macros, because
 * the event loop has to run for the hide to happen.
 */
#include "core/message_host.h"

#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

class TestMessageHost final : public QObject {
    Q_OBJECT

private slots:
    void defaultTimeoutIsFourSeconds();
    void messageWithoutActionTimesOut();
    void messageWithActionStays();
    void actionNeedsLabelAndCallable_data();
    void actionNeedsLabelAndCallable();
    void triggerRunsActionOnce();
    void replacedMessageActionCannotRun_data();
    void replacedMessageActionCannotRun();
    void replacementRestartsTimeout();
    void oldTimeoutDoesNotHideMessageWithAction();
    void dismissDropsAction();
    void actionMayShowNextMessage();
    void serialChangesForSameText();
    void javaScriptAction();
    void qmlSeesSingleton();
};

void TestMessageHost::defaultTimeoutIsFourSeconds() {
    MessageHost host;
    QCOMPARE(host.timeoutInterval(), 4000);
}

void TestMessageHost::messageWithoutActionTimesOut() {
    MessageHost host;
    host.setTimeoutInterval(50);
    // Attached before show(), so it counts both announcements: one for the showing and one for the
    // hiding make the 2 checked at the end.
    QSignalSpy changed(&host, &MessageHost::messageChanged);

    host.show("Could not open the link.");
    QVERIFY(host.isVisible());
    QCOMPARE(host.text(), QStringLiteral("Could not open the link."));
    QVERIFY(!host.hasAction());
    QCOMPARE(host.serial(), 1);
    QTRY_VERIFY(!host.isVisible());
    QCOMPARE(changed.size(), 2);
}

void TestMessageHost::messageWithActionStays() {
    MessageHost host;
    host.setTimeoutInterval(20);
    int runs = 0;
    host.show("Added 1 item to your shopping list", "View list", [&] { ++runs; });
    QVERIFY(host.hasAction());
    QCOMPARE(host.actionLabel(), QStringLiteral("View list"));
    QVERIFY(host.isVisible());
    QCOMPARE(host.timeoutRemaining(), -1); // nothing will hide it
    // Showing alone does not run the action; it waits for trigger().
    QCOMPARE(runs, 0);
}

void TestMessageHost::actionNeedsLabelAndCallable_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("withCallback");
    QTest::addColumn<bool>("hasAction");

    QTest::newRow("label and callback") << "Undo" << true << true;
    QTest::newRow("label, no callback") << "Undo" << false << false;
    QTest::newRow("callback, no label") << "" << true << false;
    QTest::newRow("neither") << "" << false << false;
}

void TestMessageHost::actionNeedsLabelAndCallable() {
    QFETCH(QString, label);
    QFETCH(bool, withCallback);
    QFETCH(bool, hasAction);

    MessageHost host;
    host.setTimeoutInterval(30);
    int runs = 0;
    // Stays empty in the rows without a callback and is passed on all the same, so it is the host
    // that has to tell an empty function from a callable one.
    std::function<void()> callback;
    if (withCallback)
        callback = [&] { ++runs; };
    host.show("Item removed", label, callback);
    QCOMPARE(host.hasAction(), hasAction);
    // An unusable pair drops the label too: "Undo" without a callback reads back as an empty
    // label, not as "Undo".
    QCOMPARE(host.actionLabel(), hasAction ? label : QString());

    // Without an action the message must not linger.
    if (hasAction) {
        QVERIFY(host.isVisible());
        QCOMPARE(host.timeoutRemaining(), -1);
    } else {
        QTRY_VERIFY(!host.isVisible());
    }
    // In the rows without an action the message has already timed out here. "callback, no label"
    // is the telling one: a callable was handed over, and it still must not run.
    host.trigger();
    QCOMPARE(runs, hasAction ? 1 : 0);
}

void TestMessageHost::triggerRunsActionOnce() {
    MessageHost host;
    int runs = 0;
    host.show("2 items cleared", "Undo", [&] { ++runs; });
    host.trigger();
    QCOMPARE(runs, 1);
    QVERIFY(!host.isVisible());
    // The first trigger() used the action up and hid the message, so a second press, such as a
    // double click, finds nothing to run.
    host.trigger();
    QCOMPARE(runs, 1);
}

void TestMessageHost::replacedMessageActionCannotRun_data() {
    QTest::addColumn<bool>("nextHasAction");
    QTest::newRow("replaced by message with action") << true;
    QTest::newRow("replaced by message without action") << false;
}

void TestMessageHost::replacedMessageActionCannotRun() {
    QFETCH(bool, nextHasAction);

    MessageHost host;
    int first = 0;
    int second = 0;
    host.show("1 item cleared", "Undo", [&] { ++first; });
    if (nextHasAction)
        host.show("2 items cleared", "Undo", [&] { ++second; });
    else
        host.show("Could not open the link.");

    QVERIFY(host.isVisible());
    // The serial counts messages shown, not hidden ones: the first show() gives 1 and its
    // replacement 2, with no hide in between.
    QCOMPARE(host.serial(), 2);
    QCOMPARE(host.hasAction(), nextHasAction);
    // Reaches the current message only. With a second action the counts end at 0 and 1, without
    // one at 0 and 0; the first callback is lost in both rows.
    host.trigger();
    QCOMPARE(first, 0);
    QCOMPARE(second, nextHasAction ? 1 : 0);
}

void TestMessageHost::replacementRestartsTimeout() {
    MessageHost host;
    host.setTimeoutInterval(3000);
    host.show("first");
    // Two of the first message's three seconds go by (the timer may be up to 5% coarse).
    QTRY_VERIFY_WITH_TIMEOUT(host.timeoutRemaining() < 1000, 10000);
    QVERIFY(host.isVisible());
    // Less than 1000 ms were left just before this call. A countdown carried over would stay below
    // that, while a fresh one starts near 3000, so the bound of 2000 below tells the two apart
    // with room for a slow machine.
    host.show("second");
    // The second message has the whole interval of its own.
    QVERIFY2(host.timeoutRemaining() > 2000, qPrintable(QString::number(host.timeoutRemaining())));
    QVERIFY(host.isVisible());
    QCOMPARE(host.text(), QStringLiteral("second"));
    QTRY_VERIFY_WITH_TIMEOUT(!host.isVisible(), 10000);
}

void TestMessageHost::oldTimeoutDoesNotHideMessageWithAction() {
    MessageHost host;
    host.setTimeoutInterval(100);
    host.show("Could not open the link.");
    // Shows that a timeout was really pending, so the -1 after the replacement means it was
    // stopped and not that it had never started.
    QVERIFY(host.timeoutRemaining() >= 0);
    host.show("Added 3 items to your shopping list", "View list", [] {});
    // The first message's timeout is gone with it.
    QCOMPARE(host.timeoutRemaining(), -1);
    QVERIFY(host.isVisible());
    QCOMPARE(host.text(), QStringLiteral("Added 3 items to your shopping list"));
}

void TestMessageHost::dismissDropsAction() {
    MessageHost host;
    int runs = 0;
    // Expects 2 in the end: one for show(), one for the first dismiss(), none for the second.
    QSignalSpy changed(&host, &MessageHost::messageChanged);
    host.show("1 item cleared", "Undo", [&] { ++runs; });
    host.dismiss();
    QVERIFY(!host.isVisible());
    host.trigger();
    QCOMPARE(runs, 0);
    // Dismissing with nothing shown announces nothing.
    host.dismiss();
    QCOMPARE(changed.size(), 2);
}

void TestMessageHost::actionMayShowNextMessage() {
    MessageHost host;
    // The action calls show() on the host that is running it. The host must therefore be done with
    // the old message before the action runs; hiding or clearing afterwards would wipe out
    // "Restored" and its new action.
    host.show("1 item cleared", "Undo", [&] { host.show("Restored", "Undo", [] {}); });
    host.trigger();
    QVERIFY(host.isVisible());
    QCOMPARE(host.text(), QStringLiteral("Restored"));
    QVERIFY(host.hasAction());
}

void TestMessageHost::serialChangesForSameText() {
    MessageHost host;
    QSignalSpy changed(&host, &MessageHost::messageChanged);
    host.show("Could not open the link.");
    const int serial = host.serial();
    host.show("Could not open the link.");
    // The text is the same both times, so the serial is what tells a repeated message from the one
    // already on view. The repeat is announced as well, hence 2 changes.
    QVERIFY(host.serial() != serial);
    QCOMPARE(changed.size(), 2);
}

void TestMessageHost::javaScriptAction() {
    // Declared before the host so that it is destroyed after it: the function given to show()
    // belongs to this engine.
    QJSEngine engine;
    MessageHost host;
    // The script's value is its last expression, the function. The top-level var becomes a
    // property of the global object, which is where the count is read back.
    const QJSValue action = engine.evaluate("var runs = 0; (function () { runs++; })");
    host.show("1 item cleared", "Undo", action);
    QVERIFY(host.hasAction());
    host.trigger();
    host.trigger();
    QCOMPARE(engine.globalObject().property("runs").toInt(), 1);

    // A value that is not a function offers no action.
    host.show("1 item cleared", "Undo", QJSValue(42));
    QVERIFY(!host.hasAction());

    // A throwing action is contained.
    host.show("x", "Undo", engine.evaluate("(function () { throw new Error('boom'); })"));
    // Has to be set up before trigger(), and fails the test if no such warning comes. The pattern
    // asks for the thrown text too, so the script's own error must reach the log.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Message action failed.*boom"));
    host.trigger();
    QVERIFY(!host.isVisible());
}

void TestMessageHost::qmlSeesSingleton() {
    MessageHost host;
    MessageHost::setInstance(&host);
    // Runs on an early return from a failed check as well, and before the host is destroyed, so
    // the static instance does not keep pointing at a dead stack object.
    auto restore = qScopeGuard([] { MessageHost::setInstance(nullptr); });
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            import Brothwell
            QtObject {
                property int runs: 0
                property string text: Messages.text
                property bool visible: Messages.visible
                function offerUndo() { Messages.show("1 item cleared", "Undo", () => runs++) }
                function plain() { Messages.show("Could not open the link.") }
            }
        )",
                          QUrl());
        // The root object has no parent, so the test owns it. It goes before the component and the
        // engine, which were declared earlier.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QVERIFY(QMetaObject::invokeMethod(object.get(), "offerUndo"));
        QCOMPARE(object->property("text").toString(), QStringLiteral("1 item cleared"));
        QVERIFY(host.hasAction());
        host.trigger();
        QCOMPARE(object->property("runs").toInt(), 1);
        // Called with the text alone, show() must also clear the action left by offerUndo().
        QVERIFY(QMetaObject::invokeMethod(object.get(), "plain"));
        QVERIFY(object->property("visible").toBool());
        QVERIFY(!host.hasAction());
    }
    // The engine and the QML object are gone by now; the host keeps its message without them.
    QCOMPARE(host.text(), QStringLiteral("Could not open the link."));
}

QTEST_MAIN(TestMessageHost)
#include "tst_message_host.moc"
