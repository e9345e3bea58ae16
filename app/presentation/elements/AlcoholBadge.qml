import QtQuick
import Brothwell

// The corner label of a recipe card whose bowl contains alcohol: a warning icon and "Contains
// alcohol". Where space is short (`compact`), only the icon shows; screen readers and the
// tooltip still give the full text.
Rectangle {
    id: root

    property bool compact: false
    // The width of the full label, for an owner that decides when to go compact.
    readonly property real fullWidth: icon.width + row.spacing + label.implicitWidth + 12

    implicitWidth: compact ? implicitHeight : fullWidth
    implicitHeight: Math.max(22, label.implicitHeight + 6)
    radius: Metrics.radiusSmall
    color: Theme.errorContainer

    Accessible.role: Accessible.StaticText
    Accessible.name: "Contains alcohol"

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Icon {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            name: "warning_amber"
            size: 14
            color: Theme.onErrorContainer
        }
        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.compact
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
