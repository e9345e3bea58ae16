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
            // The focus comes back to where it was when the pages above are closed.
            readonly property bool focusLayer: true
            anchors.fill: parent
            // Kept alive under stacked pages, which hide it.
            visible: Router.depth === 0
            enabled: visible
            onVisibleChanged: if (visible && !windowFocus.restore(shell, InputMode.focusReason())) shell.forceActiveFocus(InputMode.focusReason())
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
                focusStack: windowFocus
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

    // Closing the window while cook mode's countdowns run asks first, as leaving cook mode
    // does; "Keep cooking" keeps the window open. The end of a session or a signal quits
    // without closing the window, so it never asks.
    onClosing: (close) => { if (Router.holdClose()) close.accepted = false }
    Connections {
        target: Router
        function onCloseResumed() { Router.closeWindow(window) }
    }

    // Ctrl+Q quits, as closing the window does.
    Shortcut {
        sequence: "Ctrl+Q"
        onActivated: Router.closeWindow(window)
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

    // Built with the window, so that it knows from the first key press whether the keyboard is in use.
    readonly property bool keyboardInUse: InputMode.keyboard

    // Each layer remembers its last focused control, to give the focus back to it.
    FocusStack {
        id: windowFocus
        window: window
    }

    // Whatever receives keyboard focus is scrolled into view; the page bodies end above the
    // message, so it stays clear of it.
    FocusScroller {
        id: focusScroller
        window: window
        margin: 16
    }

    // Page bodies leave the message's band free: the bar with the gaps above and below it.
    Binding {
        target: MessageArea
        property: "room"
        value: snackbar.showing ? snackbar.height + 24 : 0
    }

    Snackbar {
        id: snackbar
        objectName: "snackbar"
        // The kind of the page shown, to keep cook mode's Previous and Next bar clear.
        readonly property int topKind: Router.location !== "" && Router.depth > 0 ? Router.pages.get(Router.depth - 1).kind : -1
        // Above the bottom navigation bar of narrow windows and cook mode's bottom bar.
        bottomMargin: shell.visible && !shell.wide ? Metrics.navigationBarHeight + 16
            : topKind === Router.Cook ? Metrics.cookBarHeight + 16 : 16
        fallbackFocus: () => Router.depth === 0 ? shell.forceActiveFocus() : pages.itemAt(Router.depth - 1).forceActiveFocus()
        // The page bodies make room for a message: the focused control stays in sight, once
        // they have.
        onShowingChanged: if (showing) Qt.callLater(() => { if (window.activeFocusItem) focusScroller.reveal(window.activeFocusItem) })
    }

    // Ctrl+1 to Ctrl+4: the four tabs, from anywhere.
    Repeater {
        model: Router.tabCount
        delegate: Item {
            required property int index
            Shortcut {
                sequence: "Ctrl+" + (index + 1)
                onActivated: Router.selectTab(index)
            }
        }
    }

    // F6 moves the focus to the message and back.
    Shortcut {
        sequence: "F6"
        enabled: snackbar.showing
        onActivated: snackbar.hasFocusInside ? snackbar.giveFocusBack() : snackbar.takeFocus()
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
