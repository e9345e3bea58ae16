import QtQuick
import QtTest
import Brothwell

Item {
    id: testRoot
    width: 500
    height: 600

    Component {
        id: stack
        // The warning between two blocks, as a screen lays it out.
        Column {
            width: testRoot.width
            property alias warning: warning
            property alias below: below
            Rectangle { width: parent.width; height: 40; color: "grey" }
            AlcoholWarning { id: warning; width: parent.width }
            Rectangle { id: below; width: parent.width; height: 40; color: "grey" }
        }
    }

    TestCase {
        name: "AlcoholWarning"
        when: windowShown

        function test_no_words_take_no_space_data() {
            return [
                { tag: "empty list", words: [] },
                { tag: "undefined", words: undefined },
            ]
        }

        function test_no_words_take_no_space(data) {
            const column = createTemporaryObject(stack, testRoot)
            column.warning.words = data.words
            compare(column.warning.visible, false)
            compare(column.warning.height, 0)
            compare(column.warning.implicitHeight, 0)
            waitForItemPolished(column)
            compare(column.below.y, 40)
            compare(column.height, 80)
        }

        function test_title_lists_words_in_order_data() {
            return [
                { tag: "mirin, sake", words: ["mirin", "sake"], title: "Contains alcohol: mirin, sake" },
                { tag: "sake, mirin", words: ["sake", "mirin"], title: "Contains alcohol: sake, mirin" },
                { tag: "one word", words: ["shaoxing"], title: "Contains alcohol: shaoxing" },
            ]
        }

        function test_title_lists_words_in_order(data) {
            const column = createTemporaryObject(stack, testRoot)
            column.warning.words = data.words
            compare(column.warning.visible, true)
            compare(findChild(column.warning, "alcoholWarningTitle").text, data.title)
            verify(column.warning.height > 0)
            waitForItemPolished(column)
            compare(column.below.y, 40 + column.warning.height)
            const body = "Alcohol does not always cook off completely. If you avoid alcohol, are pregnant, or are cooking for children, leave it out or use a non-alcoholic substitute."
            compare(column.warning.body, body)
            // One unit for screen readers: the title and the body in one name.
            compare(column.warning.Accessible.name, data.title + ". " + body)
        }

        function test_words_removed_collapse_again() {
            const column = createTemporaryObject(stack, testRoot)
            column.warning.words = ["mirin"]
            waitForItemPolished(column)
            verify(column.below.y > 40)
            column.warning.words = []
            waitForItemPolished(column)
            compare(column.below.y, 40)
        }
    }
}
