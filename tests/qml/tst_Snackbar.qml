import QtQuick
import QtTest
import Brothwell

Item {
    id: testRoot
    width: 600
    height: 400

    Component {
        id: snackbar
        Snackbar {}
    }

    TextButton { id: elsewhere; objectName: "elsewhere"; text: "Elsewhere" }

    TestCase {
        name: "Snackbar"
        when: windowShown

        property int runs: 0
        function countRun() { runs += 1 }

        function init() {
            runs = 0
            Messages.dismiss()
        }

        function test_message_with_action() {
            const bar = createTemporaryObject(snackbar, testRoot)
            Messages.show("Added 2 items to your shopping list", "View list", countRun)
            tryCompare(bar, "opacity", 1)
            compare(bar.Accessible.name, "Added 2 items to your shopping list")
            const action = findChild(bar, "snackbarAction")
            compare(action.visible, true)
            compare(action.text, "View list")
            mouseClick(action)
            compare(runs, 1)
            compare(Messages.visible, false)
            tryCompare(bar, "visible", false)
        }

        // A click leaves the focus where it was; F6 brings it in and back; when the message goes
        // with the focus in it (action or Escape), the focus goes back where it came from.
        function test_focus_goes_in_and_back_data() {
            return [ { tag: "F6 back", end: "back" }, { tag: "action", end: "action" }, { tag: "Escape", end: "escape" } ]
        }

        function test_focus_goes_in_and_back(data) {
            const bar = createTemporaryObject(snackbar, testRoot)
            elsewhere.forceActiveFocus(Qt.TabFocusReason)
            Messages.show("1 item removed", "Undo", countRun)
            tryCompare(bar, "opacity", 1)
            bar.takeFocus()
            const action = findChild(bar, "snackbarAction")
            verify(action.activeFocus)
            verify(bar.hasFocusInside)
            if (data.end === "back")
                bar.giveFocusBack()
            else if (data.end === "action")
                keyClick(Qt.Key_Return)
            else
                keyClick(Qt.Key_Escape)
            verify(elsewhere.activeFocus)
            compare(runs, data.end === "action" ? 1 : 0)
            compare(Messages.visible, data.end === "back")
        }

        function test_click_leaves_the_focus_where_it_was() {
            const bar = createTemporaryObject(snackbar, testRoot)
            elsewhere.forceActiveFocus(Qt.TabFocusReason)
            Messages.show("1 item removed", "Undo", countRun)
            tryCompare(bar, "opacity", 1)
            mouseClick(findChild(bar, "snackbarAction"))
            compare(runs, 1)
            verify(elsewhere.activeFocus)
        }

        function test_message_without_action_can_be_closed() {
            const bar = createTemporaryObject(snackbar, testRoot)
            Messages.show("Could not open the link.")
            tryCompare(bar, "opacity", 1)
            compare(findChild(bar, "snackbarAction").visible, false)
            mouseClick(findChild(bar, "snackbarClose"))
            compare(Messages.visible, false)
            tryCompare(bar, "visible", false)
        }

        function test_floats_above_the_bottom_edge() {
            const bar = createTemporaryObject(snackbar, testRoot, { bottomMargin: 96 })
            Messages.show("Removed")
            // The slide-in ends on its own animation tick, not always with the fade.
            tryCompare(bar, "slide", 0)
            fuzzyCompare(bar.y + bar.height, testRoot.height - 96, 0.01)
            compare(bar.x, (testRoot.width - bar.width) / 2)
        }
    }
}
