import QtQuick
import QtQuick.Templates as T
import Brothwell

// The kit's scroll bar: a slim rounded thumb in the outline-variant colour that shows while
// the view scrolls or the pointer is over it, widening on hover and darkening to the outline
// colour while dragged. Attach it as `ScrollBar.vertical: AppScrollBar {}`.
T.ScrollBar {
    id: root

    readonly property bool wide: hovered || pressed

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: 2
    hoverEnabled: true
    minimumSize: orientation === Qt.Vertical ? 32 / Math.max(1, height) : 32 / Math.max(1, width)
    visible: policy !== T.ScrollBar.AlwaysOff && size < 1.0
    Accessible.ignored: !visible

    contentItem: Rectangle {
        implicitWidth: root.wide ? 8 : 4
        implicitHeight: root.wide ? 8 : 4
        radius: Math.min(width, height) / 2
        color: root.pressed ? Theme.outline : Theme.outlineVariant
        opacity: root.policy === T.ScrollBar.AlwaysOn || root.active ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Motion.fast } }
        Behavior on implicitWidth { NumberAnimation { duration: Motion.fast } }
        Behavior on implicitHeight { NumberAnimation { duration: Motion.fast } }
    }

    background: Rectangle {
        implicitWidth: 12
        implicitHeight: 12
        radius: 6
        color: Qt.rgba(Theme.outlineVariant.r, Theme.outlineVariant.g, Theme.outlineVariant.b, 0.35)
        opacity: root.wide ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Motion.fast } }
    }
}
