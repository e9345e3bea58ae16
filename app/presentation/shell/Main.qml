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

    // Everything the window shows but the message bar, on the page background.
    Rectangle {
        id: content
        anchors.fill: parent
        color: Theme.background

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
                required property string routeIdText
                required property string location
                anchors.fill: parent
                pageKind: kind
                pageId: routeId
                pageIdText: routeIdText
                pageLocation: location
                visible: index === Router.depth - 1
                enabled: visible
            }
        }
    }

    // The theme cross-fade: a still picture of the old look laid over the new one, fading out.
    ShaderEffectSource {
        id: oldLook
        objectName: "themeFade"
        anchors.fill: parent
        sourceItem: content
        live: false
        visible: false
        opacity: 0

        NumberAnimation on opacity {
            id: fade
            running: false
            from: 1
            to: 0
            duration: Theme.fadeMs
            easing.type: Easing.Linear
            onFinished: oldLook.visible = false
        }
    }

    Component.onCompleted: Theme.deferChanges = true
    Component.onDestruction: Theme.deferChanges = false

    Connections {
        target: Theme
        function onAboutToChange() {
            fade.stop()
            oldLook.scheduleUpdate()
            waitForPicture.enabled = true
            window.update()
        }
        function onChanged() {
            if (!waitForPicture.pictured)
                return
            waitForPicture.pictured = false
            oldLook.opacity = 1
            oldLook.visible = true
            fade.restart()
        }
    }

    Connections {
        id: waitForPicture
        property bool pictured: false
        target: window
        enabled: false
        function onFrameSwapped() {
            waitForPicture.enabled = false
            // Only a switch that happens now may use the picture: if the desktop switched
            // back meanwhile, nothing changes and the picture must not linger for later.
            waitForPicture.pictured = true
            Theme.applyPending()
            waitForPicture.pictured = false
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

    // Whatever receives keyboard focus is scrolled into view.
    FocusScroller {
        window: window
    }

    Snackbar {
        // Above the bottom navigation bar of narrow windows.
        bottomMargin: shell.visible && !shell.wide ? Metrics.navigationBarHeight + 16 : 16
    }

    // Built the first time a print is asked for, then kept.
    Loader {
        id: printDialog
        active: false
        source: Qt.resolvedUrl("../elements/PrintDialog.qml")
    }
    Connections {
        target: PrintDialogHost
        function onRequestChanged() { if (PrintDialogHost.open) printDialog.active = true }
    }
}
