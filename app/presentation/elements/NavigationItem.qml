import QtQuick
import QtQuick.Templates as T
import Brothwell

// One destination of the navigation bar or rail: the icon on a primary-container pill while
// selected, an optional count badge, the label below. Focus is managed by the bar or rail.
// A tab button: a page tab for screen readers, selected (not checked) while selected.
T.TabButton {
    id: root

    property string label
    property string iconName
    property string selectedIconName: iconName
    property bool selected: false
    property int badge: 0
    property real indicatorWidth: 64
    property real indicatorTop: 12
    // The hover tooltip: the label and the tab's shortcut.
    property string toolTip

    // The owner keeps the selection; a click only reports it.
    checkable: false
    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    text: label
    padding: 0

    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    Accessible.name: label
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.ignored: !visible
    Accessible.description: badge > 0 ? String(badge) : ""

    background: Item {}

    contentItem: Item {
        Rectangle {
            id: indicator
            anchors.horizontalCenter: parent.horizontalCenter
            y: root.indicatorTop
            width: root.selected ? root.indicatorWidth : root.indicatorWidth / 2
            height: 32
            radius: 16
            color: Theme.primaryContainer
            opacity: root.selected ? 1 : 0
            Behavior on width { NumberAnimation { duration: Motion.standard; easing.type: Easing.OutCubic } }
            Behavior on opacity { NumberAnimation { duration: Motion.fast } }
        }
        Item {
            // The state layer and focus ring take the full indicator shape.
            anchors.horizontalCenter: parent.horizontalCenter
            y: root.indicatorTop
            width: root.indicatorWidth
            height: 32
            StateLayer {
                radius: 16
                color: root.selected ? Theme.onPrimaryContainer : Theme.onSurfaceVariant
                hovered: root.hovered
                pressed: root.down
                focused: root.visualFocus
            }
            FocusRing {
                control: root
                controlRadius: 16
            }
        }
        Icon {
            id: icon
            anchors.centerIn: indicator
            name: root.selected ? root.selectedIconName : root.iconName
            color: root.selected ? Theme.onPrimaryContainer : Theme.onSurfaceVariant
        }
        Badge {
            x: icon.x + 14
            y: icon.y - 4
            count: root.badge
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            y: root.indicatorTop + 36
            text: root.label
            font: Metrics.labelMedium
            color: root.selected ? Theme.onSurface : Theme.onSurfaceVariant
            Accessible.ignored: true
        }
    }

    ToolTipLoader {
        target: root
        text: root.toolTip
        hovered: root.hovered
    }
}
