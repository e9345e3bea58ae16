import QtQuick
import Brothwell

// The navigation rail of wide windows: the destinations stacked at the top, every label shown,
// below an optional `header` (the application icon). `destinations` lists { label, icon,
// selectedIcon }; `badges` gives a count per destination (a badge shows above 0). The owner
// keeps the selection: `currentIndex` shows it and `activated(index)` reports a choice.
// Keyboard: the bar is one Tab stop; Up/Down move between destinations; Enter or Space
// selects.
FocusScope {
    id: root

    property var destinations: []
    property int currentIndex: 0
    property var badges: []
    // The destination that takes the keyboard focus; back on the selected one when focus leaves.
    property int focusedIndex: currentIndex
    // Shown above the destinations with 12 pixels above and below it.
    property alias header: headerHolder.data

    signal activated(int index)

    readonly property int count: destinations ? destinations.length : 0

    implicitWidth: Metrics.navigationRailWidth
    implicitHeight: column.implicitHeight
    activeFocusOnTab: true

    onCurrentIndexChanged: focusedIndex = currentIndex
    onActiveFocusChanged: if (!activeFocus) focusedIndex = currentIndex
    Keys.onUpPressed: moveFocus(-1)
    Keys.onDownPressed: moveFocus(1)

    function moveFocus(step) {
        if (count === 0)
            return
        focusedIndex = (focusedIndex + step + count) % count
        repeater.itemAt(focusedIndex).forceActiveFocus(Qt.TabFocusReason)
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
        Behavior on color { ColorAnimation { duration: Motion.themeFade; easing.type: Easing.Linear } }
    }

    Column {
        id: column
        width: parent.width
        spacing: 12
        // The tab list for screen readers: not the focus scope above, which would read as
        // focused together with the destination that has the focus.
        Accessible.role: Accessible.PageTabList
        Accessible.ignored: !visible
        Accessible.name: "Navigation"

        Item {
            width: parent.width
            height: headerHolder.childrenRect.height > 0 ? headerHolder.childrenRect.height + 12 : 0
            Item {
                id: headerHolder
                y: 12
                width: parent.width
                height: childrenRect.height
            }
        }

        Repeater {
            id: repeater
            model: root.destinations

            NavigationItem {
                objectName: "destination" + index
                required property var modelData
                required property int index

                width: root.width
                height: 56
                focus: index === root.focusedIndex
                label: modelData.label
                toolTip: modelData.label + " (Ctrl+" + (index + 1) + ")"
                iconName: modelData.icon
                selectedIconName: modelData.selectedIcon
                selected: index === root.currentIndex
                badge: root.badges && root.badges.length > index ? root.badges[index] : 0
                indicatorWidth: 56
                indicatorTop: 0
                onClicked: root.activated(index)
            }
        }
    }
}
