import QtQuick
import QtQuick.Templates as T
import Brothwell

// An item of a PopupMenu: its label in the label-large style. An item of a single-choice
// list (`choice`) has a check mark in front while it is the current one (`chosen`) and an
// empty space of the same size otherwise, so that labels line up; the owner sets `chosen`,
// choosing an item does not toggle it. Highlighted (arrow keys) and hovered items take the
// state layer.
T.MenuItem {
    id: root

    property bool choice: false
    property bool chosen: false

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 48
    leftPadding: 12
    rightPadding: 12
    spacing: 12
    hoverEnabled: true

    readonly property color contentColor: enabled ? Theme.onSurface
        : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, Metrics.disabledContentOpacity)

    // The item's own checked state tells screen readers which choice is current; it follows
    // `chosen`, and a click never flips it.
    checkable: false
    checked: chosen
    Accessible.name: text
    Accessible.ignored: !visible

    contentItem: Row {
        spacing: root.spacing
        Item {
            visible: root.choice
            width: Metrics.iconSize
            height: Metrics.iconSize
            anchors.verticalCenter: parent.verticalCenter
            Icon {
                anchors.centerIn: parent
                visible: root.chosen
                name: "check"
                color: root.contentColor
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font: Metrics.labelLarge
            color: root.contentColor
            Accessible.ignored: true
        }
    }

    background: Item {
        implicitWidth: 112
        implicitHeight: 48
        StateLayer {
            color: root.contentColor
            enabled: root.enabled
            hovered: root.hovered || root.highlighted
            pressed: root.down
        }
        // The keyboard's place in the menu: a ring in the focus colour, which stands 3:1 against
        // the menu, where the state layer alone would be too faint to follow.
        Rectangle {
            objectName: "menuItemHighlight"
            anchors.fill: parent
            anchors.margins: 2
            radius: Metrics.radiusExtraSmall
            color: "transparent"
            border.width: 2
            border.color: Theme.focusRing
            visible: root.highlighted && !root.hovered
            Accessible.ignored: true
        }
    }
}
