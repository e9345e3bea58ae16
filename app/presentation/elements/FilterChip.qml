import QtQuick
import QtQuick.Templates as T
import Brothwell

// A Material filter chip: a stadium with a thin outline-variant line, filled with the
// secondary container while `selected`. The owner decides what selection means: the chip
// only reports `clicked()`. A selected chip shows a check mark in front of its label when
// `showCheckmark`, in place of its leading icon. The chips of a row are one single choice (a
// style, a type): each is a radio button for screen readers, checked while selected. (Qt
// Quick's controls take their role from their type, whatever Accessible.role says.)
T.RadioButton {
    id: root

    property bool selected: false
    property string iconName
    property string trailingIconName
    property bool showCheckmark: true
    property string toolTip
    // False while something covers where the tooltip would show (an open menu).
    property bool toolTipEnabled: true

    readonly property bool checkShown: selected && showCheckmark
    readonly property bool leadingShown: checkShown || iconName !== ""
    readonly property color labelColor: !enabled
        ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, Metrics.disabledContentOpacity)
        : selected ? Theme.onSecondaryContainer : Theme.onSurfaceVariant
    readonly property color iconColor: !enabled ? labelColor
        : selected ? Theme.onSecondaryContainer : Theme.primary

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Metrics.touchTarget
    leftPadding: leadingShown ? 8 : 16
    rightPadding: trailingIconName !== "" ? 8 : 16
    topPadding: 0
    bottomPadding: 0
    spacing: 8
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    Behavior on leftPadding { NumberAnimation { duration: Motion.fast; easing.type: Easing.OutCubic } }

    // The control's own checked state carries the state to screen readers; it follows
    // `selected`, which the owner sets, and a click never flips it (so it never flickers).
    checkable: false
    autoExclusive: false
    checked: selected
    indicator: null

    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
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
            Item {
                id: leading
                anchors.verticalCenter: parent.verticalCenter
                width: root.leadingShown ? Metrics.smallIconSize : 0
                height: Metrics.smallIconSize
                visible: width > 0
                clip: true
                Behavior on width { NumberAnimation { duration: Motion.fast; easing.type: Easing.OutCubic } }
                Icon {
                    name: root.checkShown ? "check" : root.iconName
                    size: Metrics.smallIconSize
                    color: root.iconColor
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                font: Metrics.labelLarge
                color: root.labelColor
                Accessible.ignored: true
            }
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.trailingIconName !== ""
                name: root.trailingIconName
                size: Metrics.smallIconSize
                color: root.labelColor
            }
        }
    }

    background: Item {
        implicitHeight: Metrics.touchTarget
        Rectangle {
            id: shape
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            height: Metrics.chipHeight
            radius: height / 2
            color: root.selected ? Theme.secondaryContainer : "transparent"
            border.width: 1
            border.color: root.enabled ? Theme.outlineVariant
                : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, Metrics.disabledContainerOpacity)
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
