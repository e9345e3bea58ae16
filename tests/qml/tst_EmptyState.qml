import QtQuick
import QtTest
import Brothwell

Item {
    id: testRoot
    width: 600
    height: 500

    Component {
        id: emptyState
        EmptyState {
            width: testRoot.width
            height: testRoot.height
            iconName: "search_off"
            title: "No bowls match"
        }
    }

    TestCase {
        name: "EmptyState"
        when: windowShown

        property int runs: 0
        function countRun() { runs += 1 }

        function init() { runs = 0 }

        function test_action_button_data() {
            return [
                { tag: "label without callback", label: "Try again", action: null, shown: false },
                { tag: "label with a non-function", label: "Try again", action: "Try again", shown: false },
                { tag: "callback without label", label: "", action: countRun, shown: false },
                { tag: "label and callback", label: "Try again", action: countRun, shown: true },
            ]
        }

        function test_action_button(data) {
            const view = createTemporaryObject(emptyState, testRoot,
                { message: "Something went wrong.", actionLabel: data.label, action: data.action })
            verify(view)
            const button = findChild(view, "emptyStateAction")
            verify(button)
            compare(button.visible, data.shown)
            if (!data.shown)
                return
            compare(button.text, data.label)
            mouseClick(button)
            compare(runs, 1)
            button.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            compare(runs, 2)
        }

        function test_empty_message_keeps_its_line() {
            const withText = createTemporaryObject(emptyState, testRoot, { message: "One short line" })
            const empty = createTemporaryObject(emptyState, testRoot, { message: "" })
            const line = findChild(withText, "emptyStateMessage")
            const blank = findChild(empty, "emptyStateMessage")
            verify(line.height > 0)
            compare(blank.visible, true)
            compare(blank.height, line.height)
            compare(empty.implicitHeight, withText.implicitHeight)
        }

        function test_centred_and_at_most_420_wide() {
            const view = createTemporaryObject(emptyState, testRoot, { message: "A message" })
            const message = findChild(view, "emptyStateMessage")
            compare(message.width, 420)
            const pos = message.mapToItem(view, 0, 0)
            compare(pos.x, (view.width - 420) / 2)
            view.width = 300
            compare(message.width, 300 - 64)
        }
    }
}
