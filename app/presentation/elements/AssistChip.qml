import QtQuick
import QtQuick.Templates as T
import Brothwell

// A Material assist (action) chip: an outlined stadium with a leading icon in the primary
// colour and the label; pressing it runs an action. While `selected` (a menu chip whose menu
// has a choice made) it is filled with the secondary container, as a selected filter chip.
// A button for screen readers.
T.AbstractButton {
    id: root

    property string iconName
    property string toolTip
    property bool selected: false
    property color labelColor: selected ? Theme.onSecondaryContainer : Theme.onSurface
    // False while something covers where the tooltip would show (an open menu).
    property bool toolTipEnabled: true

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Metrics.touchTarget
    leftPadding: iconName !== "" ? 8 : 16
    rightPadding: 16
    topPadding: 0
    bottomPadding: 0
    spacing: 8
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    Accessible.role: Accessible.Button
    Accessible.ignored: !visible
    Accessible.name: text
    Accessible.description: toolTip

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: Metrics.chipHeight
        Row {
            id: row
            anchors.verticalCenter: parent.verticalCenter
            spacing: root.spacing
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.iconName !== ""
                name: root.iconName
                size: Metrics.smallIconSize
                color: root.selected ? Theme.onSecondaryContainer : Theme.primary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                font: Metrics.labelLarge
                color: root.labelColor
                Accessible.ignored: true
            }
        }
    }

    background: Item {
        implicitHeight: Metrics.touchTarget
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            height: Metrics.chipHeight
            radius: height / 2
            color: root.selected ? Theme.secondaryContainer : "transparent"
            border.width: 1
            border.color: Theme.outlineVariant
            Behavior on color { ColorAnimation { duration: Motion.fast } }
            StateLayer {
                radius: parent.radius
                color: root.labelColor
                enabled: root.enabled
                hovered: root.hovered
                pressed: root.down
                focused: root.visualFocus
            }
            FocusRing {
                control: root
                controlRadius: parent.radius
            }
        }
    }

    ToolTipLoader {
        target: root
        text: root.toolTip
        hovered: root.hovered && root.toolTipEnabled
    }
}
