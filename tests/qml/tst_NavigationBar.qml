import QtQuick
import QtTest
import Brothwell

Item {
    id: testRoot
    width: 600
    height: 400

    property var destinations: [
        { label: "Recipes", icon: Icons.recipes, selectedIcon: Icons.recipesSelected },
        { label: "Sauces", icon: Icons.sauces, selectedIcon: Icons.saucesSelected },
        { label: "Favorites", icon: Icons.favorites, selectedIcon: Icons.favoritesSelected },
        { label: "Shopping", icon: Icons.shopping, selectedIcon: Icons.shoppingSelected }
    ]

    Component {
        id: bar
        NavigationBar {
            width: 400
            destinations: testRoot.destinations
            currentIndex: 1
        }
    }

    Component {
        id: rail
        NavigationRail {
            height: 400
            destinations: testRoot.destinations
            currentIndex: 1
        }
    }

    // Something to Tab from, before the navigation.
    Component {
        id: before
        IconButton { iconName: "search"; toolTip: "Search" }
    }

    SignalSpy { id: activated; signalName: "activated" }

    TestCase {
        name: "Navigation"
        when: windowShown

        function init() { activated.clear() }

        function focusedItem(nav) {
            for (let i = 0; i < nav.count; ++i) {
                const item = findChild(nav, "destination" + i)
                if (item.activeFocus)
                    return i
            }
            return -1
        }

        function test_keyboard_data() {
            return [
                { tag: "bar", component: bar, next: Qt.Key_Right, previous: Qt.Key_Left },
                { tag: "rail", component: rail, next: Qt.Key_Down, previous: Qt.Key_Up },
            ]
        }

        // One Tab stop on the selected destination, arrows move focus only, Enter and Space
        // report the focused destination.
        function test_keyboard(data) {
            const start = createTemporaryObject(before, testRoot)
            const nav = createTemporaryObject(data.component, testRoot, { x: 100 })
            activated.target = nav
            start.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            compare(focusedItem(nav), 1)
            compare(findChild(nav, "destination1").visualFocus, true)
            // One stop: the next Tab leaves the navigation instead of walking its destinations.
            keyClick(Qt.Key_Tab)
            compare(focusedItem(nav), -1)

            start.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            compare(focusedItem(nav), 1)
            keyClick(data.next)
            compare(focusedItem(nav), 2)
            compare(activated.count, 0)
            compare(nav.currentIndex, 1)
            keyClick(Qt.Key_Return)
            compare(activated.count, 1)
            compare(activated.signalArguments[0][0], 2)

            keyClick(data.next)
            keyClick(data.next)
            compare(focusedItem(nav), 0)
            keyClick(data.previous)
            compare(focusedItem(nav), 3)
            keyClick(Qt.Key_Space)
            compare(activated.count, 2)
            compare(activated.signalArguments[1][0], 3)

            // Leaving puts the keyboard focus back on the selected destination for next time.
            start.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            compare(focusedItem(nav), 1)
        }

        function test_click_reports_destination() {
            const nav = createTemporaryObject(bar, testRoot)
            activated.target = nav
            mouseClick(findChild(nav, "destination3"))
            compare(activated.count, 1)
            compare(activated.signalArguments[0][0], 3)
        }

        function test_badge_data() {
            return [
                { tag: "none", count: 0, shown: false },
                { tag: "one", count: 1, shown: true },
                { tag: "many", count: 1234, shown: true },
            ]
        }

        function test_badge(data) {
            for (const component of [bar, rail]) {
                const nav = createTemporaryObject(component, testRoot, { badges: [0, 0, 0, data.count] })
                const badge = findChild(findChild(nav, "destination3"), "badge")
                compare(badge.visible, data.shown)
                if (data.shown)
                    compare(badge.text, String(data.count))
                compare(findChild(findChild(nav, "destination0"), "badge").visible, false)
            }
        }
    }
}
