import QtQuick
import Brothwell

// A soft shadow under a rounded surface, for surfaces that float above the page (menus,
// raised sheets): stacked translucent outlines in the theme's shadow colour, denser near the
// surface and offset downward, so it draws the same on every renderer. Fill the surface's
// parent with it and put it before the surface.
Item {
    id: root

    property real radius: 0
    // Material elevation level, 1 to 3: how far the shadow reaches.
    property int level: 2

    readonly property int spread: 2 * level + 2
    readonly property real strength: Theme.dark ? 0.5 : 0.22

    Accessible.ignored: true

    Repeater {
        model: root.spread
        delegate: Rectangle {
            required property int index
            anchors.fill: parent
            anchors.margins: -(index + 1)
            anchors.topMargin: -(index + 1) + root.level
            anchors.bottomMargin: -(index + 1) - root.level
            radius: root.radius + index + 1
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(Theme.shadow.r, Theme.shadow.g, Theme.shadow.b,
                                  root.strength * (1 - index / root.spread) / 2)
            Accessible.ignored: true
        }
    }
}
