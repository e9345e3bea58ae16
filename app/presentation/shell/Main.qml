import QtQuick
import QtQuick.Window
import Brothwell

// The window: the navigation shell, the pages the router stacks above it, and the one
// transient-message view. Desktop back (Escape, Alt+Left, the mouse's back button) goes back
// on a stacked page.
Window {
    id: window

    width: 1280
    height: 800
    minimumWidth: 360
    minimumHeight: 480
    visible: true
    title: "Brothwell"
    color: Theme.background

    Behavior on color { ColorAnimation { duration: Theme.fadeMs; easing.type: Easing.Linear } }

    AppShell {
        id: shell
        anchors.fill: parent
        // Kept alive under stacked pages, which hide it.
        visible: Router.depth === 0
        enabled: visible
    }

    Repeater {
        id: pages
        model: Router.pages
        delegate: PageHost {
            required property int index
            required property int kind
            required property var routeId
            anchors.fill: parent
            pageKind: kind
            pageId: routeId
            visible: index === Router.depth - 1
            enabled: visible
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.BackButton
        enabled: Router.canGoBack
        onClicked: Router.back()
    }

    Shortcut {
        // StandardKey.Back is Alt+Left here; naming Alt+Left as well would make it ambiguous.
        sequences: [StandardKey.Back, "Escape"]
        enabled: Router.canGoBack
        onActivated: Router.back()
    }

    Snackbar {
        // Above the bottom navigation bar of narrow windows.
        bottomMargin: shell.visible && !shell.wide ? Metrics.navigationBarHeight + 16 : 16
    }
}
