import QtQuick
import QtQuick.Templates as T
import Brothwell

// One line of the shopping list: a checkbox, the text (struck through once ticked) and where
// it came from. Clicking or Space ticks it; swiping it from the end side towards the start,
// or Delete, removes it.
T.SwipeDelegate {
    id: root

    property string itemText
    property string source
    property bool done: false

    signal toggleRequested()
    // byKey: Delete was pressed (the keyboard focus moves on to a neighbour).
    signal removeRequested(bool byKey)

    readonly property string subtitle: source !== "" ? source : "Added by you"

    implicitHeight: 72
    leftPadding: 16
    rightPadding: 24
    topPadding: 8
    bottomPadding: 8
    spacing: 16
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    text: itemText

    onClicked: root.toggleRequested()
    Keys.onDeletePressed: root.removeRequested(true)
    Keys.onReturnPressed: root.toggleRequested()
    Keys.onEnterPressed: root.toggleRequested()
    swipe.onCompleted: root.removeRequested(false)

    // Checked for screen readers once ticked: the control's own checked state carries it, and a
    // click never flips it (the owner does). Qt 6.4 reads a swipe delegate as a list item
    // whatever its Accessible.role, and sends no "checkable" state, so an unticked line says
    // so in its description.
    checkable: false
    checked: done
    Accessible.role: Accessible.CheckBox
    Accessible.ignored: !visible
    Accessible.name: itemText
    Accessible.description: (done ? "Ticked" : "Not ticked") + ", " + subtitle

    // Uncovered while the tile moves towards the start.
    swipe.right: Rectangle {
        objectName: "removeBehind"
        width: root.width
        height: root.height
        anchors.right: parent.right
        color: Theme.errorContainer
        Icon {
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            name: "delete"
            color: Theme.onErrorContainer
        }
    }

    background: Rectangle {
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

    contentItem: Item {
        implicitHeight: column.implicitHeight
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
