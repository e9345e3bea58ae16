import QtQuick
import Brothwell

// One numbered step: the number in a primary-container disc, the text, and, when the text
// names a time, a chip that opens that step's timer.
Item {
    id: root

    property int number
    property string text
    // The time found in the text (0 when none) and its phrase as written.
    property int timerSeconds: 0
    property string timerLabel
    // Where the timer dialog opens: an item that outlives the tile.
    property Item dialogContext: root

    // Opens the timer dialog for this step's time over the screen and returns it; the dialog
    // goes away by itself when closed. Nothing waits for it.
    function showStepTimerDialog() { return timerDialog.createObject(root.dialogContext, { seconds: root.timerSeconds, label: root.timerLabel, visible: true }) }

    Component {
        id: timerDialog
        StepTimerDialog {}
    }

    implicitHeight: Math.max(disc.height, column.implicitHeight) + 16
    Accessible.role: Accessible.ListItem
    Accessible.ignored: !visible
    Accessible.name: S.stepNumber(number) + " " + text

    Rectangle {
        id: disc
        y: 8
        width: 30
        height: 30
        radius: 15
        color: Theme.primaryContainer
        Text {
            anchors.centerIn: parent
            text: root.number
            font: Metrics.labelLarge
            color: Theme.onPrimaryContainer
            Accessible.ignored: true
        }
    }

    Column {
        id: column
        x: disc.width + 12
        y: 8
        width: root.width - x
        spacing: 4

        Text {
            objectName: "stepText"
            width: parent.width
            topPadding: 4
            text: root.text
            font: Metrics.bodyLarge
            color: Theme.onSurface
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }

        AssistChip {
            objectName: "stepTimerChip"
            visible: root.timerSeconds > 0
            iconName: "timer"
            text: S.timerFor(root.timerLabel)
            toolTip: "Start a countdown for this step"
            onClicked: root.showStepTimerDialog()
        }
    }
}
