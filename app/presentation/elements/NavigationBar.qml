import QtQuick
import Brothwell

// The bottom navigation bar of narrow windows. `destinations` lists { label, icon,
// selectedIcon }; `badges` gives a count per destination (a badge shows above 0). The owner
// keeps the selection: `currentIndex` shows it and `activated(index)` reports a choice.
// Keyboard: the bar is one Tab stop; Left/Right move between destinations; Enter or Space
// selects.
FocusScope {
    id: root

    property var destinations: []
    property int currentIndex: 0
    property var badges: []
    // The destination that takes the keyboard focus; back on the selected one when focus leaves.
    property int focusedIndex: currentIndex

    signal activated(int index)

    readonly property int count: destinations ? destinations.length : 0

    implicitWidth: 360
    implicitHeight: Metrics.navigationBarHeight
    activeFocusOnTab: true

    onCurrentIndexChanged: focusedIndex = currentIndex
    onActiveFocusChanged: if (!activeFocus) focusedIndex = currentIndex
    Keys.onLeftPressed: moveFocus(-1)
    Keys.onRightPressed: moveFocus(1)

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

    Row {
        anchors.fill: parent
        // The tab list for screen readers: not the focus scope above, which would read as
        // focused together with the destination that has the focus.
        Accessible.role: Accessible.PageTabList
        Accessible.ignored: !visible
        Accessible.name: "Navigation"

        Repeater {
            id: repeater
            model: root.destinations

            NavigationItem {
                objectName: "destination" + index
                required property var modelData
                required property int index

                width: root.count > 0 ? root.width / root.count : 0
                height: root.height
                focus: index === root.focusedIndex
                label: modelData.label
                toolTip: modelData.label + " (Ctrl+" + (index + 1) + ")"
                iconName: modelData.icon
                selectedIconName: modelData.selectedIcon
                selected: index === root.currentIndex
                badge: root.badges && root.badges.length > index ? root.badges[index] : 0
                indicatorWidth: 64
                indicatorTop: 12
                onClicked: root.activated(index)
            }
        }
    }
}
