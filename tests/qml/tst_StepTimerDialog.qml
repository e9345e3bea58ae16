import QtQuick
import QtTest
import Brothwell

Item {
    id: testRoot
    width: 800
    height: 600
    // Watching the input from the start, as the window does.
    readonly property bool keyboardInUse: InputMode.keyboard

    TestCase {
        name: "StepTimerDialog"
        when: windowShown

        function show() {
            const dialog = dialogComponent.createObject(testRoot, { seconds: 150, label: "2–3 minutes", visible: true })
            verify(dialog !== null)
            tryCompare(dialog, "opened", true)
            return dialog
        }

        function test_opens_running_from_the_full_time() {
            const dialog = show()
            compare(dialog.title, "Timer: 2–3 minutes")
            compare(dialog.header.text, "Timer: 2–3 minutes")
            verify(dialog.countdown.running)
            compare(dialog.countdown.durationSeconds, 150)
            verify(dialog.countdown.timeLeftSeconds > 140)
            compare(dialog.countdown.label, "Timer: 2–3 minutes")
            compare(dialog.contentItem.large, false)
            compare(findChild(dialog.contentItem, "countdownMain").text, "Pause")
            // Laid out: the title, the countdown with its room and the Close button stacked inside.
            verify(dialog.contentItem.height > 0)
            compare(dialog.contentItem.height, dialog.contentItem.implicitHeight)
            verify(dialog.height >= dialog.header.height + dialog.contentItem.height + dialog.footer.height)
            dialog.close()
        }

        function test_every_way_of_closing_stops_and_destroys_data() {
            return [ { tag: "Close" }, { tag: "Escape" }, { tag: "click outside" } ]
        }

        function test_every_way_of_closing_stops_and_destroys(data) {
            const dialog = show()
            const closed = signalSpy.createObject(testRoot, { target: dialog, signalName: "closed" })
            if (data.tag === "Close")
                mouseClick(findChild(dialog.footer, "stepTimerClose"))
            else if (data.tag === "Escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(testRoot, 5, 5)
            tryCompare(closed, "count", 1)
            // The countdown was stopped with the dialog, and the dialog is gone.
            tryVerify(function() { return findChild(testRoot.Window.contentItem, "stepTimerPanel") === null })
            closed.destroy()
        }

        // Opened by Space on its focused chip, as the step's Timer chip does: every way of
        // closing gives the focus back to the chip, with its ring.
        function test_focus_returns_to_the_opener_data() {
            return [ { tag: "Close by keys" }, { tag: "Close clicked" }, { tag: "Escape" }, { tag: "click outside" } ]
        }

        function test_focus_returns_to_the_opener(data) {
            const chip = createTemporaryObject(chipComponent, testRoot)
            chip.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            const dialog = chip.dialog
            verify(dialog !== null)
            tryCompare(dialog, "opened", true)
            verify(!chip.activeFocus)
            verify(dialog.contentItem.activeFocus)
            const close = findChild(dialog.footer, "stepTimerClose")
            if (data.tag === "Close by keys") {
                close.forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Return)
            } else if (data.tag === "Close clicked") {
                mouseClick(close)
            } else if (data.tag === "Escape") {
                keyClick(Qt.Key_Escape)
            } else {
                mouseClick(testRoot, 5, 5)
            }
            tryVerify(function() { return findChild(testRoot.Window.contentItem, "stepTimerPanel") === null })
            verify(chip.activeFocus)
            verify(chip.visualFocus)
        }

        function test_reopening_starts_a_new_countdown() {
            const first = show()
            first.countdown.pause()
            first.countdown.addMinute()
            first.close()
            tryVerify(function() { return findChild(testRoot.Window.contentItem, "stepTimerPanel") === null })
            const second = show()
            verify(second.countdown.running)
            compare(second.countdown.durationSeconds, 150)
            second.close()
        }
    }

    Component { id: signalSpy; SignalSpy {} }
    Component { id: dialogComponent; StepTimerDialog {} }
    Component {
        id: chipComponent
        AssistChip {
            property var dialog: null
            x: 300
            y: 300
            text: "Timer: 2–3 minutes"
            onClicked: dialog = dialogComponent.createObject(testRoot, { seconds: 150, label: "2–3 minutes", visible: true })
        }
    }
}
