import QtQuick
import Brothwell

// A Material large badge: the number in a small error-coloured pill. Hidden at 0 and below.
// Screen readers learn the number from the control that carries the badge.
Rectangle {
    id: root
    objectName: "badge"

    property int count: 0
    readonly property alias text: label.text

    visible: count > 0
    implicitWidth: Math.max(16, label.implicitWidth + 8)
    implicitHeight: 16
    radius: height / 2
    color: Theme.error
    Accessible.ignored: true

    Text {
        id: label
        anchors.centerIn: parent
        text: root.count
        font: Metrics.labelSmall
        color: Theme.onError
        Accessible.ignored: true
    }
}
