import QtQuick
import QtQuick.Templates as T
import Brothwell

// A modal Material bottom sheet with a drag handle. It opens at `openFraction` of the window's
// height and can be dragged up to `maxFraction`, never further; dragged down far enough, or
// clicked outside, or Escape, it closes. The content (this item's children) scrolls inside,
// with 24 pixels of space left, right and below. At most 640 wide, centred.
T.Popup {
    id: root

    property string title
    property real openFraction: 0.6
    property real maxFraction: 0.95
    // Below this share of the window, letting go of the handle closes the sheet.
    property real closeFraction: 0.25
    // The share of the window the sheet takes now.
    property real fraction: openFraction
    // 0 closed, 1 fully in: the opening and closing movement.
    property real reveal: 0
    readonly property real windowHeight: parent ? parent.height : 0

    default property alias content: column.data
    readonly property Flickable flickable: flick

    parent: T.Overlay.overlay
    modal: true
    dim: true
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    padding: 0
    width: parent ? Math.min(parent.width, 640) : 0
    height: windowHeight * fraction
    x: parent ? (parent.width - width) / 2 : 0
    y: windowHeight - height * reveal

    onAboutToShow: fraction = openFraction

    enter: Transition {
        NumberAnimation { property: "reveal"; from: 0; to: 1; duration: Motion.standard; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "reveal"; to: 0; duration: Motion.fast; easing.type: Easing.InCubic }
    }

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(Theme.scrim.r, Theme.scrim.g, Theme.scrim.b, 0.32)
    }

    background: Rectangle {
        color: Theme.surfaceContainerLow
        radius: Metrics.radiusExtraLarge
        // Only the top corners are round: the bottom ones are below the window's edge.
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: parent.radius
            color: parent.color
        }
    }

    contentItem: Item {
        Accessible.role: Accessible.Dialog
        Accessible.name: root.title

        Item {
            id: handleArea
            objectName: "sheetHandle"
            width: parent.width
            height: 36
            Accessible.role: Accessible.Grip
            Accessible.name: "Drag to resize"

            Rectangle {
                anchors.centerIn: parent
                width: 32
                height: 4
                radius: 2
                color: Theme.onSurfaceVariant
                opacity: 0.4
            }

            DragHandler {
                id: drag
                property real startFraction: root.fraction
                target: null
                xAxis.enabled: false
                onActiveChanged: active ? startFraction = root.fraction : root.settle()
                onTranslationChanged: if (active) root.fraction = Math.max(0, Math.min(root.maxFraction, startFraction - translation.y / root.windowHeight))
            }
        }

        Flickable {
            id: flick
            anchors { left: parent.left; right: parent.right; top: handleArea.bottom; bottom: parent.bottom }
            contentWidth: width
            contentHeight: column.implicitHeight + 24
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: column
                x: 24
                width: flick.width - 48
                spacing: 8
            }
        }
    }

    // After a drag: closes when pulled low, else stays where it was let go.
    function settle() { if (fraction < closeFraction) close() }
}
