import QtQuick
import QtQuick.Templates as T
import Brothwell

// A Material assist (action) chip: an outlined stadium with a leading icon in the primary
// colour and the label; pressing it runs an action.
T.AbstractButton {
    id: root

    property string iconName
    property string toolTip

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

    background: Item {
        implicitHeight: Metrics.touchTarget
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            height: Metrics.chipHeight
            radius: height / 2
            color: "transparent"
            border.width: 1
            border.color: Theme.outlineVariant
            StateLayer {
                radius: parent.radius
                color: Theme.onSurface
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
        hovered: root.hovered
    }
}
