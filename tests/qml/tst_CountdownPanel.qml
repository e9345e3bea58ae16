import QtQuick
import QtTest
import Brothwell

Item {
    id: testRoot
    width: 600
    height: 400

    Component {
        id: panelWithCountdown
        CountdownPanel {
            property alias countdown: countdown
            controller: CountdownController { id: countdown; durationSeconds: 600 }
        }
    }

    TestCase {
        name: "CountdownPanel"
        when: windowShown

        // The named button, once the row has laid out (a button appearing re-centres it).
        function button(panel, name) { waitForItemPolished(findChild(panel, "countdownMain").parent); return findChild(panel, name) }

        function test_ready_countdown_shows_full_time_and_start() {
            const panel = createTemporaryObject(panelWithCountdown, testRoot)
            compare(findChild(panel, "countdownClock").text, "10:00")
            compare(button(panel, "countdownMain").text, "Start")
            compare(button(panel, "countdownReset").visible, false)
            mouseClick(button(panel, "countdownAddMinute"))
            compare(findChild(panel, "countdownClock").text, "11:00")
            compare(button(panel, "countdownMain").text, "Start")
            compare(button(panel, "countdownReset").visible, false)
        }

        function test_buttons_follow_the_state() {
            const panel = createTemporaryObject(panelWithCountdown, testRoot)
            mouseClick(button(panel, "countdownMain"))
            compare(panel.countdown.running, true)
            compare(button(panel, "countdownMain").text, "Pause")
            compare(button(panel, "countdownReset").visible, true)
            mouseClick(button(panel, "countdownMain"))
            compare(panel.countdown.running, false)
            compare(button(panel, "countdownMain").text, "Resume")
            compare(button(panel, "countdownReset").visible, true)
            mouseClick(button(panel, "countdownReset"))
            compare(findChild(panel, "countdownClock").text, "10:00")
            compare(button(panel, "countdownMain").text, "Start")
            compare(button(panel, "countdownReset").visible, false)
        }

        function test_keyboard_runs_the_buttons() {
            const panel = createTemporaryObject(panelWithCountdown, testRoot)
            button(panel, "countdownMain").forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(panel.countdown.running, true)
            keyClick(Qt.Key_Tab)
            verify(button(panel, "countdownAddMinute").activeFocus)
            keyClick(Qt.Key_Return)
            compare(panel.countdown.durationSeconds, 660)
        }

        function test_time_up_is_an_alert_in_the_primary_colour() {
            const panel = createTemporaryObject(panelWithCountdown, testRoot)
            panel.countdown.durationSeconds = 1
            panel.countdown.start()
            tryCompare(panel.countdown, "finished", true, 10000)
            const clock = findChild(panel, "countdownClock")
            const timeUp = findChild(panel, "countdownTimeUp")
            compare(clock.visible, false)
            compare(timeUp.visible, true)
            compare(timeUp.text, "Time's up")
            compare(timeUp.color, Theme.primary)
            compare(timeUp.Accessible.role, Accessible.AlertMessage)
            compare(timeUp.Accessible.name, "Time's up")
            compare(button(panel, "countdownMain").text, "Start")
            compare(button(panel, "countdownReset").visible, true)
        }

        function test_figures_are_tabular_data() {
            return [
                { tag: "small", large: false },
                { tag: "large", large: true },
            ]
        }

        function test_figures_are_tabular(data) {
            const narrow = createTemporaryObject(panelWithCountdown, testRoot, { large: data.large })
            const wide = createTemporaryObject(panelWithCountdown, testRoot, { large: data.large })
            narrow.countdown.durationSeconds = 71    // 1:11
            wide.countdown.durationSeconds = 488     // 8:08
            const a = findChild(narrow, "countdownClock")
            const b = findChild(wide, "countdownClock")
            compare(a.text, "1:11")
            compare(b.text, "8:08")
            verify(a.font.pixelSize === (data.large ? 45 : 36))
            compare(a.implicitWidth, b.implicitWidth)
        }

        function test_buttons_wrap_when_narrow() {
            const panel = createTemporaryObject(panelWithCountdown, testRoot, { width: 150 })
            panel.countdown.start()
            const main = button(panel, "countdownMain")
            const reset = button(panel, "countdownReset")
            tryVerify(function() { return reset.y > main.y })
            verify(panel.implicitHeight > main.height * 2)
        }
    }
}
