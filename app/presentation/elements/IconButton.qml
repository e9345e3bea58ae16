import QtQuick
import QtQuick.Templates as T
import Brothwell

// A Material icon button: a 40 pixel round state layer in a 48 pixel target. `toolTip` is both
// the hover tooltip and the name read by screen readers. With `checkable`, `selectedIconName`
// is shown while checked.
T.AbstractButton {
    id: root

    property string iconName
    property string selectedIconName: iconName
    property color iconColor: Theme.onSurfaceVariant
    property color selectedIconColor: Theme.primary
    property real iconSize: Metrics.iconSize
    property color containerColor: "transparent"
    property string toolTip
    // The name read by screen readers, the tooltip unless given.
    property string accessibleName: toolTip
    // False while something covers where the tooltip would show (an open menu).
    property bool toolTipEnabled: true

    readonly property color currentIconColor: !enabled
        ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, Metrics.disabledContentOpacity)
        : checked ? selectedIconColor : iconColor

    implicitWidth: Metrics.touchTarget
    implicitHeight: Metrics.touchTarget
    padding: 0
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    text: toolTip

    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    Accessible.role: checkable ? Accessible.CheckBox : Accessible.Button
    Accessible.ignored: !visible
    Accessible.name: accessibleName
    Accessible.checkable: checkable
    Accessible.checked: checked

    background: Item {
        implicitWidth: Metrics.touchTarget
        implicitHeight: Metrics.touchTarget
        Rectangle {
            id: disc
            anchors.centerIn: parent
            width: 40
            height: 40
            radius: 20
            color: root.containerColor
            StateLayer {
                radius: 20
                color: root.currentIconColor
                enabled: root.enabled
                hovered: root.hovered
                pressed: root.down
                focused: root.visualFocus
            }
            FocusRing {
                control: root
                controlRadius: 20
            }
        }
    }

    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            name: root.checked ? root.selectedIconName : root.iconName
            size: root.iconSize
            color: root.currentIconColor
        }
    }

    ToolTipLoader {
        target: root
        text: root.toolTip
        hovered: root.hovered && root.toolTipEnabled
    }
}
