import QtQuick
import Brothwell

// The view of one countdown: the clock, then a centred row of buttons that wraps when narrow.
// It binds only to its controller, so a running countdown wakes nothing else. It does not own
// the controller.
Item {
    id: root

    property CountdownController controller: null
    // The clock's size: large in cook mode, small in the step timer dialog.
    property bool large: false
    // The clock's pixel size; a view that scales its text with the window sets it.
    property real clockPixelSize: (large ? Metrics.displayMedium : Metrics.displaySmall).pixelSize
    // Qt.TabFocus where a click must leave the keyboard focus where it is (cook mode).
    property int buttonFocusPolicy: Qt.StrongFocus

    readonly property bool finished: controller !== null && controller.finished
    readonly property bool running: controller !== null && controller.running
    readonly property bool started: controller !== null && controller.started
    // The buttons' width on one line.
    readonly property real rowWidth: mainButton.implicitWidth + minuteButton.implicitWidth + buttons.spacing
        + (resetButton.visible ? resetButton.implicitWidth + buttons.spacing : 0)

    // Where the clock (or "Time's up") is drawn, for a view that must keep clear of it.
    readonly property Item clockArea: clockBox

    implicitWidth: Math.max(clockBox.implicitWidth, rowWidth)
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: root.width
        spacing: Metrics.space4

        Item {
            id: clockBox
            anchors.horizontalCenter: parent.horizontalCenter
            implicitWidth: Math.max(clock.implicitWidth, timeUp.implicitWidth)
            implicitHeight: clock.implicitHeight

            // Roboto's figures are tabular, so the digits keep their places as they change.
            Text {
                id: clock
                objectName: "countdownClock"
                anchors.centerIn: parent
                visible: !root.finished
                text: root.controller !== null ? root.controller.clockText : ""
                font.pixelSize: root.clockPixelSize
                font.weight: Font.DemiBold
                color: Theme.onSurface
                Accessible.role: Accessible.StaticText
                Accessible.ignored: !visible
                Accessible.name: text
            }

            // Takes the clock's place when the time is up; as an alert, screen readers announce
            // it the moment it appears.
            Text {
                id: timeUp
                objectName: "countdownTimeUp"
                anchors.centerIn: parent
                visible: root.finished
                text: "Time's up"
                font: clock.font
                color: Theme.primary
                Accessible.role: Accessible.AlertMessage
                Accessible.ignored: !visible
                Accessible.name: text
            }
        }

        Flow {
            id: buttons
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(root.width, root.rowWidth)
            spacing: Metrics.space2

            FilledButton {
                id: mainButton
                objectName: "countdownMain"
                focusPolicy: root.buttonFocusPolicy
                iconName: root.running ? "pause" : "play_arrow"
                text: root.running ? "Pause" : (root.started && !root.finished ? "Resume" : "Start")
                onClicked: root.running ? root.controller.pause() : root.controller.start()
            }
            OutlinedButton {
                id: minuteButton
                objectName: "countdownAddMinute"
                focusPolicy: root.buttonFocusPolicy
                text: "+1 min"
                onClicked: root.controller.addMinute()
            }
            OutlinedButton {
                id: resetButton
                objectName: "countdownReset"
                focusPolicy: root.buttonFocusPolicy
                visible: root.started
                text: "Reset"
                onClicked: root.controller.reset()
            }
        }
    }
}
