import QtQuick
import Brothwell

// The Material state layer: the content colour laid over a control at a low opacity while it
// is hovered, focused by keyboard or pressed.
Rectangle {
    id: root

    property bool hovered: false
    property bool pressed: false
    property bool focused: false
    property bool enabled: true

    anchors.fill: parent
    color: Theme.onSurface
    opacity: !enabled ? 0 : pressed ? Metrics.pressedOpacity
                               : focused ? Metrics.focusOpacity
                               : hovered ? Metrics.hoverOpacity : 0
    Behavior on opacity { NumberAnimation { duration: Motion.stateLayer } }
    Accessible.ignored: true
}
