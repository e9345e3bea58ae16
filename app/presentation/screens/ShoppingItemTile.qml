import QtQuick
import QtQuick.Templates as T
import Brothwell

// One line of the shopping list: a checkbox, the text (struck through once ticked) and where
// it came from. Clicking or Space ticks it; swiping it from the end side towards the start,
// or Delete, removes it.
// A check delegate rather than Qt's swipe delegate, so that screen readers read a check box,
// checked once ticked (Qt 6.4 takes a control's role from its type and reads a swipe delegate
// as a list item); the swipe is the tile's own.
T.CheckDelegate {
    id: root

    property string itemText
    property string source
    property bool done: false

    signal toggleRequested()
    // byKey: Delete was pressed (the keyboard focus moves on to a neighbour).
    signal removeRequested(bool byKey)

    readonly property string subtitle: source !== "" ? source : "Added by you"
    // How far the tile has moved towards the start (0 or less): a swipe past half its width
    // removes the line.
    property real swipeOffset: 0

    implicitHeight: 72
    leftPadding: 16
    rightPadding: 24
    topPadding: 8
    bottomPadding: 8
    spacing: 16
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    text: itemText
    indicator: null
    // The checked state follows `done`; a click only asks for the change.
    checkable: false
    checked: done

    onClicked: root.toggleRequested()
    Keys.onDeletePressed: root.removeRequested(true)
    Keys.onReturnPressed: root.toggleRequested()
    Keys.onEnterPressed: root.toggleRequested()

    Accessible.ignored: !visible
    Accessible.name: itemText
    Accessible.description: subtitle

    DragHandler {
        id: swipe
        target: null
        yAxis.enabled: false
        onTranslationChanged: if (active) root.swipeOffset = Math.min(0, translation.x)
        onActiveChanged: {
            if (active)
                return
            if (root.swipeOffset < -root.width / 2) {
                away.restart()
            } else {
                back.restart()
            }
        }
    }
    NumberAnimation {
        id: away
        target: root
        property: "swipeOffset"
        to: -root.width
        duration: Motion.fast
        onFinished: root.removeRequested(false)
    }
    NumberAnimation {
        id: back
        target: root
        property: "swipeOffset"
        to: 0
        duration: Motion.fast
        easing.type: Easing.OutCubic
    }

    background: Item {
        clip: true
        // Uncovered while the tile moves towards the start.
        Rectangle {
            objectName: "removeBehind"
            anchors.fill: parent
            visible: root.swipeOffset < 0
            color: Theme.errorContainer
            Icon {
                anchors.right: parent.right
                anchors.rightMargin: 24
                anchors.verticalCenter: parent.verticalCenter
                name: "delete"
                color: Theme.onErrorContainer
            }
        }
        Rectangle {
            x: root.swipeOffset
            width: parent.width
            height: parent.height
            color: Theme.background
            StateLayer {
                hovered: root.hovered
                pressed: root.down
                focused: root.visualFocus
            }
            FocusRing {
                control: root
                anchors.margins: 2
            }
        }
    }

    contentItem: Item {
        implicitHeight: column.implicitHeight
        transform: Translate { x: root.swipeOffset }
        CheckBoxIndicator {
            id: box
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            checked: root.done
        }
        Column {
            id: column
            anchors.left: box.right
            anchors.leftMargin: root.spacing
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                objectName: "itemText"
                width: parent.width
                text: root.itemText
                font.pixelSize: Metrics.bodyLarge.pixelSize
                font.letterSpacing: Metrics.bodyLarge.letterSpacing
                font.strikeout: root.done
                color: root.done ? Theme.onSurfaceVariant : Theme.onSurface
                elide: Text.ElideRight
                maximumLineCount: 2
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
            Text {
                width: parent.width
                text: root.subtitle
                font: Metrics.bodyMedium
                color: Theme.onSurfaceVariant
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.ignored: true
            }
        }
    }
}
