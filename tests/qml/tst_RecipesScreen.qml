import QtQuick
import QtTest
import Brothwell

// The recipes screen driven by the keyboard over the shipped catalog: focus never falls out
// of the screen, runs through the cards in grid order, and what takes focus is scrolled into
// view.
Item {
    id: testRoot
    width: 1000
    height: 700

    FocusScroller {
        window: testRoot.Window.window
    }

    Component {
        id: screenComponent
        RecipesScreen {
            anchors.fill: parent
            focus: true
        }
    }

    Component {
        id: announcements
        SignalSpy { signalName: "announced" }
    }

    TestCase {
        id: test
        name: "RecipesScreen"
        when: windowShown

        property var screen: null
        property var grid: null

        function initTestCase() {
            CatalogState.ensureLoaded()
            tryCompare(CatalogState, "status", CatalogState.Loaded, 10000)
        }

        function init() {
            screen = createTemporaryObject(screenComponent, testRoot)
            verify(screen)
            grid = findChild(screen, "recipeGrid")
            verify(grid)
            tryVerify(() => cardAt(0) !== null)
        }

        function cleanup() {
            while (Router.back()) {}
        }

        function focused() { return testRoot.Window.activeFocusItem }

        // The card of result row `index`, if it is built.
        function cardAt(index) {
            const cell = grid.itemAtIndex(index)
            return cell ? cell.children[0] : null
        }

        function chipNamed(text) {
            const chips = findChild(screen, "styleChips")
            for (let i = 0; i < chips.count; ++i) {
                const chip = chips.itemAtIndex(i)
                if (chip && chip.text === text) return chip
            }
            return null
        }

        function within(item, ancestor) {
            for (let p = item; p; p = p.parent)
                if (p === ancestor) return true
            return false
        }

        // Tab from `from` reaches `to` in one step, or not.
        function tabFrom(from, backward) {
            from.forceActiveFocus(Qt.TabFocusReason)
            tryVerify(() => !grid.tabOrderPending)
            keyClick(Qt.Key_Tab, backward ? Qt.ShiftModifier : Qt.NoModifier)
            return focused()
        }

        function test_focus_stays_on_the_control_data() {
            return [
                { tag: "space on a style chip", step: "chip" },
                { tag: "enter on a protein in the menu", step: "menu" },
                { tag: "arrow keys on reset filters", step: "arrows" },
            ]
        }

        function test_focus_stays_on_the_control(data) {
            const proteinChip = findChild(screen, "proteinChip")
            const reset = findChild(screen, "resetFilters")
            let expected = null
            if (data.step === "chip") {
                expected = chipNamed("Herb & Fresh")
                expected.forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Space)
                compare(expected.selected, true)
            } else if (data.step === "menu") {
                expected = proteinChip
                expected.forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Space)
                const menu = findChild(proteinChip, "proteinMenu")
                tryCompare(menu, "opened", true)
                // No tooltip lies over the menu's first item.
                compare(proteinChip.toolTipEnabled, false)
                keyClick(Qt.Key_Down)
                keyClick(Qt.Key_Down)
                keyClick(Qt.Key_Return)
                tryCompare(menu, "visible", false)
                verify(proteinChip.current !== "")
            } else {
                chipNamed("Spicy & Bold").clicked()
                tryCompare(reset, "visible", true)
                expected = reset
                expected.forceActiveFocus(Qt.TabFocusReason)
                for (const key of [Qt.Key_Left, Qt.Key_Right, Qt.Key_Up, Qt.Key_Down])
                    keyClick(key)
            }
            tryCompare(expected, "activeFocus", true)
            compare(grid.currentIndex, -1)
        }

        // "No bowls match" fills the view below the filters without making it scroll.
        function test_empty_result_does_not_scroll() {
            const search = findChild(screen, "searchField")
            search.forceActiveFocus()
            for (const key of [Qt.Key_Z, Qt.Key_Q, Qt.Key_X, Qt.Key_Z])
                keyClick(key)
            tryCompare(grid, "count", 0)
            tryVerify(() => findChild(screen, "noResults") !== null && findChild(screen, "noResults").visible)
            waitForRendering(grid)
            verify(grid.contentHeight + grid.topMargin + grid.bottomMargin <= grid.height + 1,
                   grid.contentHeight + " + " + grid.bottomMargin + " in " + grid.height)
            search.text = ""
            tryVerify(() => grid.count > 0)
        }

        function test_reset_hands_focus_on_data() {
            return [
                { tag: "reset in the filter row", button: "resetFilters", next: "proteinChip" },
                { tag: "reset in the empty result", button: "emptyStateAction", next: "searchField" },
            ]
        }

        function test_reset_hands_focus_on(data) {
            const search = findChild(screen, "searchField")
            search.forceActiveFocus()
            for (const key of [Qt.Key_Z, Qt.Key_Q, Qt.Key_X, Qt.Key_Z])
                keyClick(key)
            tryCompare(grid, "count", 0)
            const button = findChild(data.button === "emptyStateAction" ? findChild(screen, "noResults") : screen, data.button)
            tryCompare(button, "visible", true)
            button.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            tryVerify(() => grid.count > 0)
            compare(search.text, "")
            compare(focused(), findChild(screen, data.next))
        }

        // Narrowing to one style and back builds the cards around the survivors again; the
        // arrows still visit every card in result order, Tab goes on from a card to its heart
        // and from the heart out of the grid: the grid is one Tab stop.
        function test_tab_walks_the_cards_in_order_after_a_filter_round_trip() {
            const total = grid.count
            for (const name of ["Spicy & Bold", "All styles"]) {
                chipNamed(name).forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Space)
                tryCompare(chipNamed(name), "selected", true)
            }
            tryCompare(grid, "count", total)
            tryVerify(() => !grid.tabOrderPending)
            cardAt(0).focusPart(false, Qt.TabFocusReason)
            // Items are compared by identity: compare() would walk their properties.
            for (let i = 0; i < 12; ++i) {
                tryVerify(() => cardAt(i) !== null && !grid.tabOrderPending)
                verify(focused() === findChild(cardAt(i), "cardFace"), "card " + i + " has the focus, not " + focused())
                keyClick(Qt.Key_Tab)
                verify(focused() === findChild(cardAt(i), "favoriteButton"), "heart " + i + " has the focus, not " + focused())
                keyClick(Qt.Key_Backtab)
                keyClick(Qt.Key_Right)
            }
            const face = findChild(cardAt(12), "cardFace")
            tryVerify(() => focused() === face)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            verify(focused().objectName !== "cardFace" && focused().objectName !== "favoriteButton", "Tab stayed in the grid: " + focused())
            // Down goes one row on, Up back, Home to the first card.
            keyClick(Qt.Key_Backtab)
            keyClick(Qt.Key_Backtab)
            tryVerify(() => focused() === face)
            keyClick(Qt.Key_Down)
            tryVerify(() => focused() === findChild(cardAt(12 + grid.columns), "cardFace"))
            keyClick(Qt.Key_Up)
            tryVerify(() => focused() === face)
            keyClick(Qt.Key_Home)
            tryVerify(() => focused() === findChild(cardAt(0), "cardFace"))
        }

        // Down and Enter in the search field go to the first result; typing stays in the field.
        function test_search_field_hands_on_to_the_first_result_data() {
            return [ { tag: "Down", key: Qt.Key_Down }, { tag: "Enter", key: Qt.Key_Return } ]
        }

        function test_search_field_hands_on_to_the_first_result(data) {
            const search = findChild(screen, "searchField")
            search.forceActiveFocus()
            for (const key of [Qt.Key_P, Qt.Key_O, Qt.Key_R])
                keyClick(key)
            verify(search.activeFocus)
            keyClick(data.key)
            tryVerify(() => focused() === findChild(cardAt(0), "cardFace"))
        }

        function test_style_chips_are_a_single_choice() {
            // The control's own check state is what Qt hands to screen readers; a click only
            // reports the choice.
            const chip = chipNamed("All styles")
            verify(!chip.checkable)
            compare(chip.checked, true)
            compare(chipNamed("Spicy & Bold").checked, false)
            chipNamed("Spicy & Bold").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            tryCompare(chipNamed("Spicy & Bold"), "checked", true)
            compare(chip.checked, false)
            // Pressed again, it shows what the screen chose, not a flip of its own.
            keyClick(Qt.Key_Space)
            compare(chipNamed("Spicy & Bold").checked, chipNamed("Spicy & Bold").selected)
            mouseClick(chip)
            tryCompare(chip, "checked", true)
            compare(findChild(screen, "proteinChip").Accessible.role, Accessible.ButtonMenu)
        }

        // Typing a word changes the count on every key; the count is announced once, settled.
        function test_count_is_announced_once_it_settles() {
            const region = findChild(screen, "resultCountRegion")
            verify(region)
            const spy = createTemporaryObject(announcements, testRoot, { target: region })
            // What a screen reader hears: the status's name changing.
            const count = findChild(screen, "resultCount")
            const heard = createTemporaryObject(announcements, testRoot, { target: count.Accessible, signalName: "nameChanged" })
            const search = findChild(screen, "searchField")
            search.forceActiveFocus()
            for (const key of [Qt.Key_P, Qt.Key_O, Qt.Key_R, Qt.Key_K])
                keyClick(key)
            spy.wait(5000)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], count.text)
            compare(heard.count, 1)
            compare(count.Accessible.name, count.text)
            compare(findChild(screen, "resultCount").Accessible.role, Accessible.StatusBar)
            wait(region.settleMs * 2)
            compare(spy.count, 1)
        }

        function test_focus_into_the_header_scrolls_it_into_view_data() {
            return [
                { tag: "shift+tab into the chips", how: "backtab" },
                { tag: "ctrl+f", how: "find" },
            ]
        }

        function test_focus_into_the_header_scrolls_it_into_view(data) {
            // The filter area is scrolled away under the app bar; the first row is still built.
            grid.contentY = grid.originY + grid.headerItem.height + 120
            verify(cardAt(0))
            let target = null
            if (data.how === "find") {
                keyClick(Qt.Key_F, Qt.ControlModifier)
                target = findChild(screen, "searchField")
            } else {
                const first = cardAt(0)
                verify(first)
                target = tabFrom(first, true)
            }
            verify(target)
            tryCompare(target, "activeFocus", true)
            const top = target.mapToItem(grid, 0, 0).y
            verify(top >= 0, "top " + top)
            verify(top + target.height <= grid.height, "bottom " + (top + target.height))
        }
    }
}
