import QtQuick
import Brothwell

// The navigation shell: the four tabs, each built the first time it is shown and then kept
// alive, with a navigation rail on windows 700 wide or more and a bottom bar below that (built
// the first time the window is that narrow).
// Switching layouts keeps every tab as it was.
FocusScope {
    id: root

    // The width from which the rail replaces the bottom bar.
    readonly property real wideFrom: 700
    readonly property bool wide: width >= wideFrom
    readonly property var destinations: [
        { label: "Recipes", icon: Icons.recipes, selectedIcon: Icons.recipesSelected },
        { label: "Sauces", icon: Icons.sauces, selectedIcon: Icons.saucesSelected },
        { label: "Favorites", icon: Icons.favorites, selectedIcon: Icons.favoritesSelected },
        { label: "Shopping", icon: Icons.shopping, selectedIcon: Icons.shoppingSelected }
    ]
    readonly property var badges: [0, 0, 0, ShoppingList.openCount]
    // Each tab is loaded by its file when first shown, so that the types of the others are not
    // even read before then.
    readonly property var tabScreens: [
        Qt.resolvedUrl("../screens/RecipesScreen.qml"),
        Qt.resolvedUrl("../screens/SaucesScreen.qml"),
        Qt.resolvedUrl("../screens/FavoritesScreen.qml"),
        Qt.resolvedUrl("../screens/ShoppingListScreen.qml")
    ]

    NavigationRail {
        id: rail
        objectName: "navigationRail"
        visible: root.wide
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        destinations: root.destinations
        badges: root.badges
        currentIndex: Router.currentTab
        onActivated: (index) => Router.selectTab(index)
        header: Card {
            anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
            width: 48
            height: 48
            radius: 12
            clipContent: true
            color: "transparent"
            backdrop: Theme.surface
            Accessible.role: Accessible.Graphic
            Accessible.ignored: !visible
            Accessible.name: "Brothwell"
            Image {
                anchors.fill: parent
                source: "qrc:/assets/branding/app_icon.png"
                sourceSize: Qt.size(96, 96)
                fillMode: Image.PreserveAspectCrop
                smooth: true
                Accessible.ignored: true
            }
        }
    }

    Rectangle {
        id: divider
        visible: root.wide
        anchors { left: rail.right; top: parent.top; bottom: parent.bottom }
        width: 1
        color: Theme.outlineVariant
    }

    // The tabs, one above the other; only the current one is shown.
    Item {
        id: tabs
        anchors {
            left: root.wide ? divider.right : parent.left
            right: parent.right
            top: parent.top
            bottom: root.wide ? parent.bottom : bar.top
        }

        Repeater {
            model: 4
            delegate: Loader {
                required property int index
                anchors.fill: parent
                visible: index === Router.currentTab
                // Built on first show, never before, then kept.
                active: Router.builtTabs[index] === true
                focus: index === Router.currentTab
                source: active ? root.tabScreens[index] : ""
                // The loader is a focus scope; the screen holds its focus.
                onLoaded: item.focus = true
            }
        }
    }

    // The bottom bar of narrow windows: built the first time the window is narrow, then kept.
    Loader {
        id: bar
        visible: !root.wide
        active: false
        height: visible && item ? item.implicitHeight : 0
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        sourceComponent: NavigationBar {
            objectName: "navigationBar"
            destinations: root.destinations
            badges: root.badges
            currentIndex: Router.currentTab
            onActivated: (index) => Router.selectTab(index)
        }
    }
    onWidthChanged: if (width > 0 && width < wideFrom) bar.active = true
}
