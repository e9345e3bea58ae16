import QtQuick
import Brothwell

// A Material linear progress indicator: a 4 pixel track in the secondary container colour with
// the primary indicator over `value` (0 to 1) of it. `text` is what screen readers read.
Item {
    id: root

    property real value: 0
    property string text

    implicitWidth: 240
    implicitHeight: 4

    Accessible.role: Accessible.ProgressBar
    Accessible.ignored: !visible
    Accessible.name: text

    Rectangle {
        anchors.fill: parent
        color: Theme.secondaryContainer
    }
    Rectangle {
        objectName: "progressIndicator"
        width: root.width * Math.max(0, Math.min(1, root.value))
        height: parent.height
        color: Theme.primary
        Behavior on width { NumberAnimation { duration: Motion.standard; easing.type: Easing.OutCubic } }
    }
}
