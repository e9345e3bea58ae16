import QtQuick
import Brothwell

// The window's transient message, bound to the message host: a floating inverse-surface bar
// above the bottom edge with the text, the action (if any) and a close button. It slides and
// fades in with every new message and fades out when the host hides it; the host keeps the
// last text readable for the fade. Put it last in the window's root item.
// Keyboard: F6 (takeFocus / giveFocusBack) moves the focus to the message and back, Escape in
// it dismisses it; a click on its buttons leaves the focus where it was. When the message goes
// with the focus in it, the focus goes back to where it came from, else to `fallbackFocus()`.
Rectangle {
    id: root

    // The message host shown; the application's one by default.
    property QtObject host: Messages
    // Distance from the parent's bottom edge (above a bottom navigation bar, for instance).
    property real bottomMargin: 16
    property real maximumWidth: 600

    readonly property bool showing: host !== null && host.visible
    readonly property bool hasFocusInside: buttons.activeFocus
    // Called to place the focus when the control it came from is gone.
    property var fallbackFocus: null
    // The control that had the focus before it moved into the message.
    property Item returnFocusTo: null
    readonly property int serial: host ? host.serial : 0
    property real slide: 0

    width: Math.min(maximumWidth, parent ? parent.width - 32 : maximumWidth)
    implicitHeight: Math.max(48, message.implicitHeight + 28)
    height: implicitHeight
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height - bottomMargin + slide : 0
    z: 100
    radius: Metrics.radiusExtraSmall
    color: Theme.inverseSurface
    opacity: 0
    visible: opacity > 0

    Accessible.role: Accessible.AlertMessage
    Accessible.name: host ? host.text : ""
    // In the accessibility tree from the moment a message is due, before it fades in, so that
    // screen readers hear it appear; out of it as soon as it goes.
    Accessible.ignored: !showing

    onShowingChanged: {
        if (showing) {
            enter.restart()
            return
        }
        leave.restart()
        if (hasFocusInside)
            giveFocusBack()
    }

    function takeFocus() {
        if (!showing || hasFocusInside)
            return
        returnFocusTo = Window.activeFocusItem
        const target = actionButton.visible ? actionButton : closeButton
        target.forceActiveFocus(Qt.ShortcutFocusReason)
    }

    function giveFocusBack() {
        const back = returnFocusTo
        returnFocusTo = null
        if (back !== null && back.visible && back.enabled)
            back.forceActiveFocus(Qt.ShortcutFocusReason)
        else if (fallbackFocus)
            fallbackFocus()
    }
    onSerialChanged: if (showing) enter.restart()

    ParallelAnimation {
        id: enter
        NumberAnimation { target: root; property: "opacity"; from: 0; to: 1; duration: Motion.standard; easing.type: Easing.OutCubic }
        NumberAnimation { target: root; property: "slide"; from: 16; to: 0; duration: Motion.standard; easing.type: Easing.OutCubic }
    }
    NumberAnimation {
        id: leave
        target: root
        property: "opacity"
        to: 0
        duration: Motion.fast
    }

    // Elevation 3: a soft shadow under the bar.
    Rectangle {
        z: -1
        anchors.fill: parent
        anchors.topMargin: 2
        anchors.bottomMargin: -4
        anchors.leftMargin: -1
        anchors.rightMargin: -1
        radius: parent.radius + 2
        color: Qt.rgba(Theme.shadow.r, Theme.shadow.g, Theme.shadow.b, 0.18)
    }
    Rectangle {
        z: -1
        anchors.fill: parent
        anchors.topMargin: 1
        anchors.bottomMargin: -2
        radius: parent.radius + 1
        color: Qt.rgba(Theme.shadow.r, Theme.shadow.g, Theme.shadow.b, 0.22)
    }

    Text {
        id: message
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: buttons.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: root.host ? root.host.text : ""
        font: Metrics.bodyMedium
        color: Theme.inverseOnSurface
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
        Accessible.ignored: true
    }

    FocusScope {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: buttonRow.width
        height: buttonRow.height
        // Escape here dismisses the message rather than leaving the page: each button claims
        // it before the window's back shortcut.
        Keys.onEscapePressed: root.host.dismiss()

        Row {
            id: buttonRow
            spacing: 0

            TextButton {
                id: actionButton
                objectName: "snackbarAction"
                anchors.verticalCenter: parent.verticalCenter
                // A click leaves the focus where it was; Tab and F6 still reach it.
                focusPolicy: Qt.TabFocus
                Keys.onShortcutOverride: (event) => event.accepted = event.key === Qt.Key_Escape
                visible: root.host !== null && root.host.hasAction
                text: root.host ? root.host.actionLabel : ""
                toolTip: text === "Undo" ? "Undo (Ctrl+Z)" : ""
                contentColor: Theme.inversePrimary
                onClicked: root.host.trigger()
            }
            IconButton {
                id: closeButton
                objectName: "snackbarClose"
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.TabFocus
                Keys.onShortcutOverride: (event) => event.accepted = event.key === Qt.Key_Escape
                iconName: "close"
                iconColor: Theme.inverseOnSurface
                toolTip: "Dismiss"
                onClicked: root.host.dismiss()
            }
        }
    }
}
