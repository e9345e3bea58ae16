import QtQuick
import QtTest
import Brothwell

// The shared grid keeps keyboard focus where the user put it: typing into a field of its
// header that filters the grid never loses a key, whatever the grid's current index was.
Item {
    id: testRoot
    width: 900
    height: 700

    // Each row is one card; its "keep" text is what the field must be a prefix of for the row
    // to stay. Typing "miso" removes the first card on every key.
    ListModel {
        id: rows
        function fill() {
            clear()
            const keeps = ["x", "m", "mi", "mis", "miso", "miso", "miso", "miso"]
            for (let i = 0; i < keeps.length; ++i)
                append({ recipeId: i + 1, name: "Bowl " + (i + 1), meta: "Style · Protein",
                         thumbAsset: "", alt: "", hasAlcohol: false, keep: keeps[i] })
        }
        function filter(text) {
            for (let i = count - 1; i >= 0; --i)
                if (!get(i).keep.startsWith(text)) remove(i)
        }
    }

    Component {
        id: gridWithField
        RecipeGrid {
            id: grid
            anchors.fill: parent
            model: rows
            focus: true
            headerComponent: Component {
                TextInput {
                    objectName: "field"
                    width: 300
                    height: 40
                    onTextChanged: rows.filter(text)
                }
            }
        }
    }

    TestCase {
        name: "RecipeGrid"
        when: windowShown

        function init() { rows.fill() }

        function test_typing_into_the_header_keeps_every_key_data() {
            return [
                { tag: "current index set", how: "set" },
                { tag: "current index from the model", how: "model" },
                { tag: "arrow keys in the grid", how: "keys" },
            ]
        }

        function test_typing_into_the_header_keeps_every_key(data) {
            // The rows are there before the grid is built.
            const grid = createTemporaryObject(gridWithField, testRoot)
            verify(grid)
            tryVerify(() => grid.count === rows.count)
            const field = findChild(grid, "field")
            verify(field)
            if (data.how === "set") {
                grid.currentIndex = 0
            } else if (data.how === "keys") {
                grid.forceActiveFocus()
                keyClick(Qt.Key_Right)
                keyClick(Qt.Key_Left)
            }
            field.forceActiveFocus()
            verify(field.activeFocus)

            for (const key of [Qt.Key_M, Qt.Key_I, Qt.Key_S, Qt.Key_O]) {
                const before = rows.count
                keyClick(key)
                compare(rows.count, before - 1, "the key removes the first card")
                verify(field.activeFocus, "focus stays in the field after " + field.text)
            }
            compare(field.text, "miso")
            compare(grid.currentIndex, -1)
        }

        function test_focus_moves_on_when_its_card_leaves_data() {
            return [
                { tag: "card face, middle row", row: 2, heart: false, nextId: 4 },
                { tag: "heart, middle row", row: 2, heart: true, nextId: 4 },
                { tag: "heart, last row", row: 7, heart: true, nextId: 7 },
                { tag: "card face, first row", row: 0, heart: false, nextId: 2 },
            ]
        }

        function test_focus_moves_on_when_its_card_leaves(data) {
            const grid = createTemporaryObject(gridWithField, testRoot)
            tryVerify(() => grid.count === rows.count)
            const card = grid.itemAtIndex(data.row)
            verify(card)
            card.focusCard(data.heart)
            tryVerify(() => grid.Window.activeFocusItem && grid.Window.activeFocusItem.objectName === (data.heart ? "favoriteButton" : "cardFace"))
            rows.remove(data.row)
            // The card that follows takes the focus (the last card when none follows), on the
            // same part.
            const recipeOf = (item) => { while (item && item.recipeId === undefined) item = item.parent; return item ? item.recipeId : -1 }
            tryVerify(() => {
                const focused = grid.Window.activeFocusItem
                return focused !== null && focused.objectName === (data.heart ? "favoriteButton" : "cardFace")
                       && focused.visualFocus === true && recipeOf(focused) === data.nextId
            }, 5000, "focus lands on the next card")
        }

        function test_arrow_keys_do_not_move_focus_into_the_grid() {
            const grid = createTemporaryObject(gridWithField, testRoot)
            tryVerify(() => grid.count === rows.count)
            grid.forceActiveFocus()
            const focused = grid.Window.activeFocusItem
            for (const key of [Qt.Key_Down, Qt.Key_Right, Qt.Key_Up, Qt.Key_Left])
                keyClick(key)
            compare(grid.Window.activeFocusItem, focused)
            compare(grid.currentIndex, -1)
        }
    }
}
