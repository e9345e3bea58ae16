import QtQuick
import QtQuick.Controls
import Brothwell

// The fourth tab: the entry row for typed lines, the count still to buy and the list, with
// ticking, swiping away, Delete and the menu's clearings, each undoable from its message.
FocusScope {
    id: root

    ShoppingListScreenState {
        id: screenState
        list: ShoppingList
        messages: Messages
    }

    // Ctrl+Z takes back the last removal or clearing while its "Undo" is offered.
    readonly property bool undoOffered: Messages.visible && Messages.hasAction && Messages.actionLabel === "Undo"
    Shortcut {
        sequences: [StandardKey.Undo]
        enabled: root.visible && root.undoOffered
        onActivated: Messages.trigger()
    }

    AppBar {
        id: appBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: "Shopping list"
        scrolled: !list.atYBeginning
        OverflowMenuButton {
            objectName: "shoppingMenu"
            visible: screenState.count > 0
            entries: [{ text: "Clear checked items", enabled: screenState.hasDone },
                      { text: "Clear whole list", enabled: true }]
            onTriggered: (index) => {
                screenState.onMenu(index === 0 ? ShoppingListScreenState.ClearChecked : ShoppingListScreenState.ClearAll)
                // The whole list is gone, and the menu button with it: type the next list.
                if (index === 1)
                    entry.forceActiveFocus()
            }
        }
        SettingsButton {}
    }

    Item {
        id: body
        anchors { top: appBar.bottom; bottom: parent.bottom; bottomMargin: MessageArea.room; horizontalCenter: parent.horizontalCenter }
        width: Math.min(720, root.width)

        Row {
            id: entryRow
            x: 16
            y: 8
            width: body.width - 32
            spacing: 8

            EntryField {
                id: entry
                objectName: "shoppingEntry"
                width: entryRow.width - addButton.width - entryRow.spacing
                focus: true
                iconName: "add"
                placeholderText: "Add an item"
                inputMethodHints: Qt.ImhNoPredictiveText
                EnterKey.type: Qt.EnterKeyDone
                onAccepted: root.addTyped()
                // The field claims Ctrl+Z for its own typing; empty, it has none to undo, and
                // Ctrl+Z is the list's.
                Keys.onShortcutOverride: (event) => { if (text === "" && root.undoOffered && event.matches(StandardKey.Undo)) event.accepted = true }
                Keys.onPressed: (event) => {
                    if (text === "" && root.undoOffered && event.matches(StandardKey.Undo)) {
                        Messages.trigger()
                        event.accepted = true
                    }
                }
            }
            IconButton {
                id: addButton
                objectName: "shoppingAdd"
                anchors.verticalCenter: entry.verticalCenter
                iconName: "check"
                toolTip: "Add item"
                containerColor: Theme.secondaryContainer
                iconColor: Theme.onSecondaryContainer
                onClicked: root.addTyped()
            }
        }

        Text {
            id: remaining
            objectName: "remainingCount"
            anchors { left: parent.left; leftMargin: 16; top: entryRow.bottom; topMargin: 12 }
            visible: screenState.count > 0
            text: screenState.remainingText
            font: Metrics.labelLarge
            color: Theme.onSurfaceVariant
            Accessible.role: Accessible.StaticText
            Accessible.ignored: !visible
            Accessible.name: text
        }

        EmptyState {
            objectName: "shoppingEmpty"
            anchors { left: parent.left; right: parent.right; top: entryRow.bottom; bottom: parent.bottom }
            visible: screenState.count === 0
            iconName: Icons.shopping
            title: "Your list is empty"
            message: "Add ingredients from any recipe or sauce, or type your own."
        }

        ListView {
            id: list
            objectName: "shoppingItems"
            anchors { left: parent.left; right: parent.right; top: remaining.bottom; topMargin: 4; bottom: parent.bottom }
            visible: screenState.count > 0
            clip: true
            model: screenState.model
            boundsBehavior: Flickable.StopAtBounds
            activeFocusOnTab: false
            footer: Item { width: 1; height: 32 }
            ScrollBar.vertical: AppScrollBar {}

            delegate: ShoppingItemTile {
                required property int index
                required property int key
                required itemText
                required source
                required done
                width: ListView.view.width
                onToggleRequested: screenState.toggle(key)
                onRemoveRequested: (byKey) => list.removeRow(key, index, byKey)
                onActiveFocusChanged: if (activeFocus) list.positionViewAtIndex(index, ListView.Contain)
                Keys.onUpPressed: list.focusRow(index - 1)
                Keys.onDownPressed: list.focusRow(index + 1)
            }

            // Delete moves the focus to the next row (the previous one for the last row, the
            // entry field for the only one) before the row goes, so that the next press, however
            // soon it comes, finds a row with the focus.
            function removeRow(key, row, byKey) {
                if (byKey) {
                    if (count > 1) focusRow(row + 1 < count ? row + 1 : row - 1)
                    else entry.forceActiveFocus()
                }
                screenState.remove(key)
            }

            // Keyboard focus after an arrow key: the row at `row`, else the last one, else the
            // entry field.
            function focusRow(row) {
                const index = Math.max(0, Math.min(row, count - 1))
                if (count > 0) positionViewAtIndex(index, ListView.Contain)
                forceLayout()
                const target = count > 0 ? itemAtIndex(index) : null
                if (target) target.forceActiveFocus(Qt.TabFocusReason)
                else entry.forceActiveFocus()
            }
        }
    }

    function addTyped() {
        if (screenState.addTyped(entry.text)) entry.clear()
        entry.forceActiveFocus()
    }
}
