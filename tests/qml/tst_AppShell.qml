import QtQuick
import QtTest
import Brothwell

Item {
    id: testRoot
    width: 1000
    height: 700

    Component {
        id: shellComponent
        AppShell { anchors.fill: parent }
    }

    TestCase {
        name: "AppShell"
        when: windowShown

        function findNamed(item, name) {
            if (item.objectName === name)
                return item
            for (var i = 0; i < item.children.length; ++i) {
                var found = findNamed(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        function shoppingItem(bar) {
            var stack = [bar]
            while (stack.length > 0) {
                var item = stack.pop()
                if (item.label === "Shopping" && item.badge !== undefined)
                    return item
                for (var i = 0; i < item.children.length; ++i)
                    stack.push(item.children[i])
            }
            return null
        }

        function tickEverything() {
            var items = ShoppingList.items
            for (var i = 0; i < items.length; ++i)
                if (!items[i].done)
                    ShoppingList.toggle(i)
        }

        function cleanup() {
            tickEverything()
            Router.go("/")
        }

        function test_layoutSwitchesAt700() {
            var shell = createTemporaryObject(shellComponent, testRoot)
            var rail = findNamed(shell, "navigationRail")
            verify(rail)
            compare(findNamed(shell, "navigationBar"), null, "the bar is built only once it is needed")
            var widths = [[1000, true], [700, true], [699, false], [360, false], [700, true]]
            for (var i = 0; i < widths.length; ++i) {
                testRoot.width = widths[i][0]
                compare(rail.visible, widths[i][1], "rail at " + widths[i][0])
                var bar = findNamed(shell, "navigationBar")
                if (widths[i][1])
                    verify(!bar || !bar.parent.visible, "no bar at " + widths[i][0])
                else
                    verify(bar && bar.visible && bar.parent.visible && bar.height > 0,
                           "bar at " + widths[i][0])
            }
            testRoot.width = 1000
        }

        function test_tabsAreBuiltOnFirstShowAndKept() {
            var shell = createTemporaryObject(shellComponent, testRoot)
            compare(Router.currentTab, 0)
            verify(!Router.tabBuilt(3))
            Router.selectTab(3)
            verify(Router.tabBuilt(3))
            testRoot.width = 600
            compare(Router.currentTab, 3, "resizing keeps the tab")
            Router.selectTab(0)
            verify(Router.tabBuilt(3), "a shown tab stays built")
            testRoot.width = 1000
        }

        function test_shoppingBadgeFollowsOpenItems() {
            var shell = createTemporaryObject(shellComponent, testRoot)
            var railItem = shoppingItem(findNamed(shell, "navigationRail"))
            testRoot.width = 600
            var barItem = shoppingItem(findNamed(shell, "navigationBar"))
            testRoot.width = 1000
            verify(railItem && barItem)
            compare(railItem.badge, 0)
            ShoppingList.addAll(["Nori"], "")
            compare(railItem.badge, 1)
            compare(barItem.badge, 1)
            ShoppingList.addAll(["2 eggs", "Scallions"], "")
            compare(railItem.badge, 3)
            tickEverything()
            compare(railItem.badge, 0, "ticking off every item removes the badge")
            compare(barItem.badge, 0)
        }
    }
}
