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

    // The control that opened the dialog has the focus again when it closes.
    readonly property FocusReturn focusReturn: FocusReturn {}
    onAboutToShow: { fraction = openFraction; focusReturn.remember(parent ? parent.Window.activeFocusItem : null) }
    onClosed: focusReturn.giveBack()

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

    // The sheet's dialog for screen readers. The popup's own item, a focus scope, would read
    // as focused together with the control inside that has the focus: it leaves the tree.
    contentItem: Item {
        Accessible.role: Accessible.Dialog
        Accessible.ignored: !visible
        Accessible.name: root.title
        onParentChanged: if (parent) parent.Accessible.ignored = true

        // Dragging anywhere on the sheet, the handle or the content, first moves the sheet
        // (up to `maxFraction`), then scrolls the content; dragging down scrolls the content
        // back to its top first, then lowers the sheet.
        DragHandler {
            id: drag
            property real last: 0
            target: null
            xAxis.enabled: false
            onActiveChanged: if (active) last = 0; else root.settle()
            onTranslationChanged: {
                if (!active)
                    return
                root.dragBy(translation.y - last)
                last = translation.y
            }
        }

        Item {
            id: handleArea
            objectName: "sheetHandle"
            width: parent.width
            height: 36
            // Only the pointer drags it (the keys scroll the content): nothing for a screen
            // reader, which would read its grip role as "unknown".
            Accessible.ignored: true

            Rectangle {
                anchors.centerIn: parent
                width: 32
                height: 4
                radius: 2
                color: Theme.onSurfaceVariant
                opacity: 0.4
            }
        }

        // The sheet's own keyboard: it takes the focus when the sheet opens and keeps it
        // there (nothing behind the sheet is reachable by Tab), and the arrow and page keys,
        // Home and End scroll the content.
        Flickable {
            id: flick
            objectName: "sheetContent"
            anchors { left: parent.left; right: parent.right; top: handleArea.bottom; bottom: parent.bottom }
            contentWidth: width
            contentHeight: column.implicitHeight + 24
            boundsBehavior: Flickable.StopAtBounds
            // The drag handler above moves sheet and content together.
            interactive: false
            clip: true
            focus: true
            activeFocusOnTab: true
            Accessible.role: Accessible.Pane
            Accessible.ignored: !visible
            Accessible.name: root.title

            readonly property real maxY: Math.max(0, contentHeight - height)
            function scrollTo(y) { contentY = Math.max(0, Math.min(maxY, y)) }

            Keys.onUpPressed: scrollTo(contentY - 40)
            Keys.onDownPressed: scrollTo(contentY + 40)
            Keys.onPressed: (event) => {
                if (event.key === Qt.Key_PageDown) scrollTo(contentY + height * 0.9)
                else if (event.key === Qt.Key_PageUp) scrollTo(contentY - height * 0.9)
                else if (event.key === Qt.Key_Home) scrollTo(0)
                else if (event.key === Qt.Key_End) scrollTo(maxY)
                else if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {}
                else return
                event.accepted = true
            }

            WheelHandler {
                acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                orientation: Qt.Vertical
                onWheel: (event) => flick.scrollTo(flick.contentY - (event.pixelDelta.y !== 0 ? event.pixelDelta.y : event.angleDelta.y / 120 * 48))
            }

            Column {
                id: column
                x: 24
                width: flick.width - 48
                spacing: 8
            }
        }
    }

    // A drag step of `dy` pixels (down positive) over sheet and content, as described above.
    function dragBy(dy) {
        let rest = dy
        if (rest < 0) {
            const room = (maxFraction - fraction) * windowHeight
            const grow = Math.min(room, -rest)
            if (grow > 0) fraction += grow / windowHeight
            rest += grow
            flick.scrollTo(flick.contentY - rest)
        } else if (rest > 0) {
            const back = Math.min(flick.contentY, rest)
            flick.scrollTo(flick.contentY - back)
            rest -= back
            fraction = Math.max(0, fraction - rest / windowHeight)
        }
    }

    // After a drag: closes when pulled low, else stays where it was let go.
    function settle() { if (fraction < closeFraction) close() }
}
