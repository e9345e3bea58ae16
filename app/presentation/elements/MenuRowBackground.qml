import QtQuick
import Brothwell

// Behind a menu row: the state layer while hovered or pressed, and on the keyboard's place in
// the menu (`current`) a ring in the focus colour, which stands 3:1 against the menu, where the
// state layer alone would be too faint to follow.
Item {
    id: root

    property color color: Theme.onSurface
    property bool hovered: false
    property bool pressed: false
    property bool current: false

    implicitWidth: 112
    implicitHeight: 48

    StateLayer {
        color: root.color
        enabled: root.enabled
        hovered: root.hovered || root.current
        pressed: root.pressed
    }
    Rectangle {
        objectName: "menuItemHighlight"
        anchors.fill: parent
        anchors.margins: 2
        radius: Metrics.radiusExtraSmall
        color: "transparent"
        border.width: 2
        border.color: Theme.focusRing
        visible: root.current && !root.hovered
        Accessible.ignored: true
    }
}
