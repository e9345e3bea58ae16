import QtQuick
import Brothwell

// A non-interactive chip: an optional leading icon and a label in a thin outlined stadium,
// read as plain text (an information label such as a sauce's type, not an action).
Rectangle {
    id: root

    property string text
    property string iconName

    implicitWidth: row.implicitWidth + (iconName !== "" ? 8 : 16) + 16
    implicitHeight: Metrics.chipHeight
    radius: height / 2
    color: "transparent"
    border.width: 1
    border.color: Theme.outlineVariant
    Accessible.role: Accessible.StaticText
    Accessible.ignored: !visible
    Accessible.name: text

    Row {
        id: row
        x: root.iconName !== "" ? 8 : 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Icon {
            visible: root.iconName !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: root.iconName
            size: Metrics.smallIconSize
            color: Theme.primary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font: Metrics.labelLarge
            color: Theme.onSurface
            Accessible.ignored: true
        }
    }
}
