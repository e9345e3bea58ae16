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
    // The label's width: one line when it fits, else the longest word's, so that the badge holds
    // exactly its icon and text at every width.
    readonly property real labelWidth: maxWidth - 2 * padding - icon.width - row.spacing >= Math.ceil(oneLine.width) + 1
                                       ? Math.ceil(oneLine.width) + 1 : Math.ceil(longestWord.width) + 1

    implicitWidth: compact ? implicitHeight : 2 * padding + icon.width + row.spacing + labelWidth
    implicitHeight: compact ? 22 : Math.max(22, label.implicitHeight + 6)
    width: implicitWidth
    height: implicitHeight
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
            objectName: "alcoholBadgeIcon"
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
            width: root.labelWidth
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
