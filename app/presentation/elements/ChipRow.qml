import QtQuick
import Brothwell

// A horizontally scrolling row of chips, 16 in from both sides. Where more chips lie beyond
// an edge, that edge fades out into `fadeColor` (the colour behind the row). A vertical mouse
// wheel over the row scrolls it sideways; once the row is at its end the wheel scrolls the
// page instead. Give it a model and a FilterChip delegate, as to a ListView.
ListView {
    id: root

    property color fadeColor: Theme.background
    readonly property bool scrollable: contentWidth > width - leftMargin - rightMargin

    implicitHeight: Metrics.touchTarget
    orientation: ListView.Horizontal
    spacing: 8
    leftMargin: 16
    rightMargin: 16
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    activeFocusOnTab: false

    // Scrolls sideways by `dx` within the row; false when it cannot move that way.
    function scrollBy(dx) { const before = contentX; contentX = Math.max(originX - leftMargin, Math.min(contentX + dx, originX + contentWidth + rightMargin - width)); return contentX !== before }

    MouseArea {
        anchors.fill: parent
        z: 2
        acceptedButtons: Qt.NoButton
        onWheel: (wheel) => wheel.accepted = root.scrollable && root.scrollBy(-(wheel.pixelDelta.y || wheel.angleDelta.y || wheel.pixelDelta.x || wheel.angleDelta.x))
    }

    Rectangle {
        objectName: "startFade"
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        width: 32
        z: 1
        visible: root.contentX > root.originX - root.leftMargin + 1
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: root.fadeColor }
            GradientStop { position: 1; color: Qt.rgba(root.fadeColor.r, root.fadeColor.g, root.fadeColor.b, 0) }
        }
        Accessible.ignored: true
    }

    Rectangle {
        objectName: "endFade"
        anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
        width: 32
        z: 1
        visible: root.contentX + root.width < root.originX + root.contentWidth + root.rightMargin - 1
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(root.fadeColor.r, root.fadeColor.g, root.fadeColor.b, 0) }
            GradientStop { position: 1; color: root.fadeColor }
        }
        Accessible.ignored: true
    }
}
