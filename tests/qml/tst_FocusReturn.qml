import QtQuick
import QtTest
import Brothwell

// Where the keyboard focus goes when something closes: a layer shown again (a page after the
// one above it went), a confirmation, a menu whose entry changes the entries; and the notes
// field that must let Tab go on.
Item {
    id: testRoot
    width: 800
    height: 600
    // Watching the input from the start, as the window does.
    readonly property bool keyboardInUse: InputMode.keyboard

    FocusStack {
        id: focusStack
        window: testRoot.Window.window
    }

    // Two layers, as the shell and a page above it.
    FocusScope {
        id: below
        readonly property bool focusLayer: true
        anchors.fill: parent
        Column {
            TextButton { id: first; objectName: "first"; text: "First" }
            TextButton { id: opener; objectName: "opener"; text: "Opener" }
        }
    }
    FocusScope {
        id: above
        readonly property bool focusLayer: true
        anchors.fill: parent
        visible: false
        TextButton { id: onTop; text: "On top" }
    }

    Component {
        id: confirmComponent
        ConfirmDialog {
            title: "Stop 1 running timer?"
            cancelText: "Keep cooking"
            acceptText: "Stop and leave"
        }
    }

    Component {
        id: menuComponent
        OverflowMenuButton {
            id: menuButton
            property bool hasDone: true
            property int chosen: -1
            entries: [{ text: "Clear checked items", enabled: hasDone }, { text: "Clear whole list", enabled: true }]
            // As the shopping list does: the entries change while the click is handled.
            onTriggered: (index) => { chosen = index; hasDone = false }
        }
    }

    Component {
        id: notesComponent
        Column {
            property alias editor: editor
            width: 400
            NotesEditor { id: editor; width: 400; recipeId: "1" }
            TextButton { objectName: "afterNotes"; text: "After" }
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    Component {
        id: sheetComponent
        BottomSheet {
            title: "Ingredients"
            Text { text: "2 leeks" }
        }
    }

    // A button that opens `popup` when pressed, as the screens' openers do.
    Component {
        id: openerComponent
        TextButton {
            property var popup: null
            text: "Open"
            onClicked: popup.open()
        }
    }

    TestCase {
        name: "FocusReturn"
        when: windowShown

        function cleanup() {
            above.visible = false
            below.visible = true
        }

        function cover() { below.visible = false; above.visible = true; onTop.forceActiveFocus(Qt.TabFocusReason) }
        function uncover() { above.visible = false; below.visible = true }

        function test_layer_gets_its_control_back() {
            opener.forceActiveFocus(Qt.TabFocusReason)
            cover()
            verify(onTop.activeFocus)
            uncover()
            verify(focusStack.restore(below))
            verify(opener.activeFocus)
        }

        function test_control_that_went_is_not_given_focus() {
            opener.forceActiveFocus(Qt.TabFocusReason)
            cover()
            opener.visible = false
            uncover()
            compare(focusStack.remembered(below), null)
            verify(!focusStack.restore(below))
            verify(!opener.activeFocus)
            opener.visible = true
        }

        function test_confirmation_gives_focus_back_to_its_opener_data() {
            return [ { tag: "Escape", how: "escape", signal: "rejected" }, { tag: "Keep cooking", how: "confirmCancel", signal: "rejected" },
                     { tag: "Stop and leave", how: "confirmAccept", signal: "accepted" } ]
        }

        function test_confirmation_gives_focus_back_to_its_opener(data) {
            opener.forceActiveFocus(Qt.TabFocusReason)
            const dialog = createTemporaryObject(confirmComponent, testRoot)
            const answered = createTemporaryObject(spyComponent, testRoot, { target: dialog, signalName: data.signal })
            dialog.open()
            tryCompare(dialog, "opened", true)
            // The safe answer has the focus.
            verify(findChild(dialog.footer, "confirmCancel").activeFocus)
            if (data.how === "escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(findChild(dialog.footer, data.how))
            tryCompare(dialog, "visible", false)
            compare(answered.count, 1)
            verify(opener.activeFocus)
        }

        // Opened from the keyboard: the default answer shows its focus and looks the default
        // (filled); every way of closing gives the focus back to the opener, shown.
        function test_keyboard_opened_confirmation_shows_its_focus_data() {
            return [ { tag: "Escape", how: "escape" }, { tag: "Enter on Keep cooking", how: "enter" },
                     { tag: "Space on Stop and leave", how: "accept" }, { tag: "click outside", how: "outside" } ]
        }

        function test_keyboard_opened_confirmation_shows_its_focus(data) {
            const dialog = createTemporaryObject(confirmComponent, testRoot)
            const button = createTemporaryObject(openerComponent, testRoot, { x: 300, y: 300, popup: dialog })
            button.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            tryCompare(dialog, "opened", true)
            const cancel = findChild(dialog.footer, "confirmCancel")
            const accept = findChild(dialog.footer, "confirmAccept")
            verify(cancel.activeFocus)
            verify(cancel.visualFocus)
            compare(cancel.containerColor, Theme.primary)
            compare(accept.containerColor.a, 0)
            if (data.how === "escape") {
                keyClick(Qt.Key_Escape)
            } else if (data.how === "enter") {
                keyClick(Qt.Key_Return)
            } else if (data.how === "accept") {
                keyClick(Qt.Key_Tab)
                verify(accept.activeFocus)
                keyClick(Qt.Key_Space)
            } else {
                mouseClick(testRoot, 5, 5)
            }
            tryCompare(dialog, "visible", false)
            verify(button.activeFocus)
            // Opened and closed by keys, or opened by keys from a control that showed its focus.
            verify(button.visualFocus)
        }

        // The ingredients sheet, opened by Enter on its button: every way of closing gives the
        // focus back to the button, shown.
        function test_sheet_gives_focus_back_data() {
            return [ { tag: "Escape", how: "escape" }, { tag: "click outside", how: "outside" } ]
        }

        function test_sheet_gives_focus_back(data) {
            const sheet = createTemporaryObject(sheetComponent, testRoot)
            const button = createTemporaryObject(openerComponent, testRoot, { x: 300, y: 10, popup: sheet })
            button.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            tryCompare(sheet, "opened", true)
            verify(!button.activeFocus)
            if (data.how === "escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(testRoot, 5, 5)
            tryCompare(sheet, "visible", false)
            verify(button.activeFocus)
            verify(button.visualFocus)
        }

        function test_menu_closes_when_its_entries_change_data() {
            return [ { tag: "mouse", keys: false }, { tag: "keyboard", keys: true } ]
        }

        function test_menu_closes_when_its_entries_change(data) {
            const button = createTemporaryObject(menuComponent, testRoot, { x: 400, y: 10 })
            button.forceActiveFocus(Qt.TabFocusReason)
            const menu = findChild(button, "overflowMenu")
            if (data.keys) {
                keyClick(Qt.Key_Down)
                tryCompare(menu, "opened", true)
                // Opened from the keyboard, the menu's first entry has the focus.
                tryVerify(() => menu.itemAt(0).activeFocus)
                keyClick(Qt.Key_Return)
            } else {
                mouseClick(button)
                tryCompare(menu, "opened", true)
                mouseClick(menu.itemAt(0))
            }
            compare(button.chosen, 0)
            tryCompare(menu, "visible", false)
            // Opened again: the entry is disabled now.
            mouseClick(button)
            tryCompare(menu, "opened", true)
            compare(menu.itemAt(0).enabled, false)
            menu.close()
        }

        function test_tab_leaves_an_unchanged_note() {
            const column = createTemporaryObject(notesComponent, testRoot)
            const field = findChild(column, "noteField")
            field.forceActiveFocus(Qt.TabFocusReason)
            compare(findChild(column, "saveNote").enabled, false)
            keyClick(Qt.Key_Tab)
            verify(!field.activeFocus, "Tab was swallowed by the note")
            compare(testRoot.Window.activeFocusItem.objectName, "afterNotes")
            compare(field.text, "")
            keyClick(Qt.Key_Backtab)
            verify(field.activeFocus)

            // Changed: Tab goes to "Save note"; saving gives the focus back to the note.
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_Tab)
            const save = findChild(column, "saveNote")
            verify(save.activeFocus)
            keyClick(Qt.Key_Space)
            verify(field.activeFocus)
            verify(!save.enabled)
        }
    }
}
