import QtQuick
import QtQuick.Templates as T
import Brothwell

// The timer of one step: a modal dialog with a fresh countdown of the step's time, already
// running when it first shows. Closing it ("Close", Escape or a click outside) stops the
// countdown without a sound and destroys the dialog; opening another starts from the full time.
T.Dialog {
    id: root

    // The step time found in the step's text: whole seconds and the phrase as written.
    property int seconds
    property string label
    readonly property CountdownController countdown: countdown

    // The template sizes nothing by itself: without these the dialog would be as tall as its
    // background's implicit height (none), and the countdown would get no room at all.
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding, implicitHeaderWidth, implicitFooterWidth)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding + (implicitHeaderHeight > 0 ? implicitHeaderHeight + spacing : 0) + (implicitFooterHeight > 0 ? implicitFooterHeight + spacing : 0))
    anchors.centerIn: T.Overlay.overlay
    width: Math.min(Math.max(implicitWidth, 312), 560, T.Overlay.overlay ? T.Overlay.overlay.width - 2 * Metrics.space6 : 560)
    modal: true
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    padding: Metrics.space6
    topPadding: Metrics.space4
    title: S.timerFor(label)

    CountdownController {
        id: countdown
        label: root.title
    }

    // The length is taken once, when the dialog is built; the countdown starts at once.
    Component.onCompleted: { countdown.durationSeconds = root.seconds; countdown.start() }
    onOpened: panel.forceActiveFocus(InputMode.focusReason())
    // The control that opened the dialog has the focus again when it closes.
    readonly property FocusReturn focusReturn: FocusReturn {}
    onAboutToShow: focusReturn.remember(parent ? parent.Window.activeFocusItem : null)
    onClosed: { countdown.dispose(); focusReturn.giveBack(); root.destroy() }

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(Theme.scrim.r, Theme.scrim.g, Theme.scrim.b, 0.32)
    }

    background: Rectangle {
        radius: Metrics.radiusExtraLarge
        color: Theme.surfaceContainerHigh
    }

    header: Text {
        objectName: "stepTimerTitle"
        leftPadding: Metrics.space6
        rightPadding: Metrics.space6
        topPadding: Metrics.space6
        text: root.title
        font: Metrics.headlineSmall
        color: Theme.onSurface
        wrapMode: Text.Wrap
        Accessible.role: Accessible.Heading
        Accessible.ignored: !visible
        Accessible.name: text
    }

    contentItem: CountdownPanel {
        id: panel
        objectName: "stepTimerPanel"
        controller: countdown
        large: false
        focus: true
    }

    footer: Item {
        implicitHeight: closeButton.implicitHeight + Metrics.space6
        TextButton {
            id: closeButton
            objectName: "stepTimerClose"
            anchors.right: parent.right
            anchors.rightMargin: Metrics.space6
            anchors.top: parent.top
            text: "Close"
            onClicked: root.close()
        }
    }
}
