import QtQuick
import Brothwell

// The keyboard focus indicator: a ring just outside the control's shape in the theme's focus
// colour, which stands at least 3:1 against the page and every surface. The gap between the
// control and the ring is filled with the page colour, so the ring stays clear of what lies
// behind it where that is not a surface (a photo under a card's heart). Put it last in the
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
    border.color: Theme.focusRing
    visible: shown
    z: 10
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        anchors.margins: Metrics.focusRingWidth
        radius: root.controlRadius + Metrics.focusRingOffset
        color: "transparent"
        border.width: Metrics.focusRingOffset
        border.color: Theme.background
        Accessible.ignored: true
    }
}
