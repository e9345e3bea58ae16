import QtQuick
import QtTest
import Brothwell

// The recipe's amounts control: a group of radio buttons with one Tab stop, the chosen factor
// ("Amounts: ×2"); arrows, Home and End choose and take the focus along, a click chooses.
Item {
    id: testRoot
    width: 600
    height: 200

    property int halves: 2
    // The names the recipe detail gives the control, by factor in halves.
    readonly property var names: {
        const byHalves = {}
        for (const choice of detail.scaleChoices)
            byHalves[choice.halves] = choice.name
        return byHalves
    }

    RecipeDetailState { id: detail }

    Column {
        spacing: 8
        TextInput { id: before; width: 100; height: 20; text: "before"; activeFocusOnTab: true }
        AmountsControl {
            id: control
            choices: detail.scaleChoices
            halves: testRoot.halves
            accessibleName: testRoot.names[testRoot.halves]
            onChosen: (h) => testRoot.halves = h
        }
        TextInput { id: after; width: 100; height: 20; text: "after"; activeFocusOnTab: true }
    }

    TestCase {
        name: "AmountsControl"
        when: windowShown

        function segment(h) {
            return findChild(control, "amounts_" + h)
        }

        function focused() {
            return testRoot.Window.activeFocusItem
        }

        function init() {
            testRoot.halves = 2
            before.forceActiveFocus()
        }

        function test_six_factors_named_for_screen_readers() {
            const names = []
            const texts = []
            for (const h of [1, 2, 3, 4, 6, 8]) {
                verify(segment(h), "segment " + h)
                names.push(segment(h).Accessible.name)
                texts.push(segment(h).text)
            }
            compare(names, ["Amounts: \u00D7\u00BD", "Amounts: \u00D71", "Amounts: \u00D71\u00BD",
                            "Amounts: \u00D72", "Amounts: \u00D73", "Amounts: \u00D74"])
            compare(texts, ["\u00BD", "1", "1\u00BD", "2", "3", "4"])
            compare(segment(2).checked, true)
            compare(segment(4).checked, false)
            compare(findChild(control, "amountsSegments").Accessible.name, "Amounts")
        }

        function test_one_tab_stop_on_the_chosen_factor() {
            keyClick(Qt.Key_Tab)
            compare(focused(), segment(2))
            compare(focused().Accessible.name, "Amounts: \u00D71")
            keyClick(Qt.Key_Tab)
            compare(focused(), after)
            keyClick(Qt.Key_Backtab)
            compare(focused(), segment(2))
        }

        function test_arrows_home_and_end_choose() {
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Right)
            compare(testRoot.halves, 3)
            tryCompare(testRoot.Window, "activeFocusItem", segment(3))
            compare(focused().Accessible.name, "Amounts: \u00D71\u00BD")
            keyClick(Qt.Key_Down)
            compare(testRoot.halves, 4)
            tryCompare(testRoot.Window, "activeFocusItem", segment(4))
            verify(segment(4).checked)
            verify(!segment(3).checked)
            // The factor left behind is no Tab stop any more.
            keyClick(Qt.Key_Tab)
            compare(focused(), after)
            keyClick(Qt.Key_Backtab)
            compare(focused(), segment(4))
            keyClick(Qt.Key_End)
            compare(testRoot.halves, 8)
            keyClick(Qt.Key_Right)
            compare(testRoot.halves, 8)
            keyClick(Qt.Key_Home)
            compare(testRoot.halves, 1)
            tryCompare(testRoot.Window, "activeFocusItem", segment(1))
            compare(focused().Accessible.name, "Amounts: \u00D7\u00BD")
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Up)
            compare(testRoot.halves, 1)
            compare(focused(), segment(1))
        }

        function test_click_chooses() {
            mouseClick(segment(6))
            compare(testRoot.halves, 6)
            verify(segment(6).checked)
            verify(!segment(2).checked)
        }
    }
}
