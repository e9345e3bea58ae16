import QtQuick
import Brothwell

// A non-interactive Material chip: a label in a thin outlined stadium, read as plain text.
Rectangle {
    id: root

    property string text

    implicitWidth: label.implicitWidth + 32
    implicitHeight: Metrics.chipHeight
    radius: Metrics.radiusSmall
    color: "transparent"
    border.width: 1
    border.color: Theme.outlineVariant
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Text {
        id: label
        anchors.centerIn: parent
        text: root.text
        font: Metrics.labelLarge
        color: Theme.onSurface
        Accessible.ignored: true
    }
}
