import QtQuick
import Brothwell

// The corner label of a recipe card whose bowl contains alcohol: a warning icon and "Contains
// alcohol". Where the owner gives it less than one line's width (`maxWidth`), the label wraps
// onto two lines; only where not even "alcohol" fits does the icon stand alone, and then the
// tooltip and screen readers still give the full text.
Rectangle {
    id: root

    // The most the owner can give; the badge takes less when the label is shorter.
    property real maxWidth: Number.POSITIVE_INFINITY
    readonly property bool compact: maxWidth < padding + icon.width + row.spacing + longestWord.width + padding
    readonly property real padding: 6

    implicitWidth: compact ? implicitHeight
                           : 2 * padding + icon.width + row.spacing + Math.ceil(label.contentWidth)
    implicitHeight: compact ? 22 : Math.max(22, label.implicitHeight + 6)
    radius: Metrics.radiusSmall
    color: Theme.errorContainer

    Accessible.role: Accessible.StaticText
    Accessible.ignored: !visible
    Accessible.name: "Contains alcohol"

    TextMetrics { id: oneLine; font: Metrics.labelSmall; text: "Contains alcohol" }
    TextMetrics { id: longestWord; font: Metrics.labelSmall; text: "Contains" }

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
            objectName: "alcoholBadgeLabel"
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.compact
            width: Math.min(Math.ceil(oneLine.width) + 1,
                            root.maxWidth - 2 * root.padding - icon.width - row.spacing)
            text: "Contains alcohol"
            font: Metrics.labelSmall
            color: Theme.onErrorContainer
            wrapMode: Text.WordWrap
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
