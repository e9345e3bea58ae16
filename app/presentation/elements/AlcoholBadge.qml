import QtQuick
import Brothwell

// The corner label of a recipe card whose bowl contains alcohol.
Rectangle {
    id: root

    implicitWidth: row.implicitWidth + 12
    implicitHeight: Math.max(22, row.implicitHeight + 6)
    radius: Metrics.radiusSmall
    color: Theme.errorContainer

    Accessible.role: Accessible.StaticText
    Accessible.name: label.text

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "warning_amber"
            size: 14
            color: Theme.onErrorContainer
        }
        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            text: "Contains alcohol"
            font: Metrics.labelSmall
            color: Theme.onErrorContainer
            Accessible.ignored: true
        }
    }

    HoverHandler { id: hover }

    ToolTipLoader {
        target: root
        text: "Contains alcohol"
        hovered: hover.hovered
    }
}
