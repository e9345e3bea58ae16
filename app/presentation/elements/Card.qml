import QtQuick
import Brothwell

// A Material card: surface-container-low, radius 16, no elevation. Children go inside the
// padding; the first child gives the card its implicit size.
//
// With `clipContent`, content that reaches the edges (a picture) looks clipped to the rounded
// shape: the corners outside the shape are painted over in `backdrop`, the colour behind the
// card, by an anti-aliased ring. Scene-graph clipping is rectangular and masking needs shader
// effects that the software renderer lacks, so this is what draws smooth corners everywhere.
Item {
    id: root

    property color color: Theme.surfaceContainerLow
    property real radius: Metrics.radiusLarge
    property real padding: 0
    property bool clipContent: false
    property color backdrop: Theme.background

    default property alias contentData: content.data
    readonly property Item contentItem: content

    implicitWidth: (content.children.length > 0 ? content.children[0].implicitWidth : 0) + 2 * padding
    implicitHeight: (content.children.length > 0 ? content.children[0].implicitHeight : 0) + 2 * padding

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: root.color
        Behavior on color { ColorAnimation { duration: Motion.themeFade; easing.type: Easing.Linear } }
    }

    Item {
        id: content
        anchors.fill: parent
        anchors.margins: root.padding
    }

    Rectangle {
        // The ring's inner edge is the card's rounded outline (radius - border = card radius);
        // it reaches far enough outward to cover each corner's square.
        readonly property real band: Math.ceil(root.radius * (Math.SQRT2 - 1)) + 1

        visible: root.clipContent && root.radius > 0
        anchors.fill: parent
        anchors.margins: -band
        radius: root.radius + band
        color: "transparent"
        border.width: band
        border.color: root.backdrop
        antialiasing: true
        Accessible.ignored: true
        Behavior on border.color { ColorAnimation { duration: Motion.themeFade; easing.type: Easing.Linear } }
    }
}
