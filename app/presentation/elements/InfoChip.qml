import QtQuick
import Brothwell

// A non-interactive chip: a label in a thin outlined rounded box, read as plain text (an
// information label such as a sauce's type, not an action).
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
