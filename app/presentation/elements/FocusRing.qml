import QtQuick
import Brothwell

// The keyboard focus indicator: a ring just outside the control's shape. Put it last in the
// control so that it draws above the control's own content.
Rectangle {
    id: root

    // The control whose keyboard focus is shown, and the radius of its shape.
    property Item control: parent
    property real controlRadius: 0
    property bool shown: control !== null && control.visualFocus === true

    anchors.fill: parent
    anchors.margins: -(Metrics.focusRingOffset + Metrics.focusRingWidth)
    radius: controlRadius + Metrics.focusRingOffset + Metrics.focusRingWidth
    color: "transparent"
    border.width: Metrics.focusRingWidth
    border.color: Theme.secondary
    visible: shown
    z: 10
    Accessible.ignored: true
}
