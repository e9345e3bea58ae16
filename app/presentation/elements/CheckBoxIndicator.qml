import QtQuick
import Brothwell

// The Material checkbox square, drawn only: the control around it takes the clicks and carries
// the checked state for screen readers.
Item {
    id: root

    property bool checked: false

    implicitWidth: Metrics.iconSize
    implicitHeight: Metrics.iconSize
    Accessible.ignored: true

    Rectangle {
        anchors.centerIn: parent
        width: 18
        height: 18
        radius: 2
        color: root.checked ? Theme.primary : "transparent"
        border.width: root.checked ? 0 : 2
        border.color: Theme.onSurfaceVariant
        Behavior on color { ColorAnimation { duration: Motion.fast } }
        Icon {
            anchors.centerIn: parent
            visible: root.checked
            name: "check"
            size: 16
            color: Theme.onPrimary
        }
    }
}
