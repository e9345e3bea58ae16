import QtQuick
import QtQuick.Templates as T
import Brothwell

// A Material basic dialog that asks before something is lost: a title, an optional message and
// two buttons. The safe answer (`cancelText`) is the default: it has the focus when the
// dialog opens, and Escape or a click outside gives it too. The dialog hands the focus back to
// whatever had it when it opened.
T.Dialog {
    id: root

    property string message
    property string cancelText: "Cancel"
    property string acceptText: "OK"

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding, implicitHeaderWidth, implicitFooterWidth)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding + (implicitHeaderHeight > 0 ? implicitHeaderHeight + spacing : 0) + (implicitFooterHeight > 0 ? implicitFooterHeight + spacing : 0))
    anchors.centerIn: T.Overlay.overlay
    width: Math.min(Math.max(implicitWidth, 312), 560, T.Overlay.overlay ? T.Overlay.overlay.width - 2 * Metrics.space6 : 560)
    modal: true
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    padding: Metrics.space6
    topPadding: Metrics.space4
    bottomPadding: message !== "" ? Metrics.space6 : 0

    onOpened: cancelButton.forceActiveFocus(InputMode.focusReason())
    // The control that opened the dialog has the focus again when it closes.
    readonly property FocusReturn focusReturn: FocusReturn {}
    onAboutToShow: focusReturn.remember(parent ? parent.Window.activeFocusItem : null)
    onClosed: focusReturn.giveBack()

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(Theme.scrim.r, Theme.scrim.g, Theme.scrim.b, 0.32)
    }

    background: Rectangle {
        radius: Metrics.radiusExtraLarge
        color: Theme.surfaceContainerHigh
    }

    header: Text {
        objectName: "confirmTitle"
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

    contentItem: Text {
        objectName: "confirmMessage"
        visible: root.message !== ""
        text: root.message
        font: Metrics.bodyMedium
        color: Theme.onSurfaceVariant
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.ignored: !visible
        Accessible.name: text
    }

    footer: Item {
        implicitWidth: buttons.implicitWidth + 2 * Metrics.space6
        implicitHeight: buttons.implicitHeight + Metrics.space6
        Row {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: Metrics.space6
            anchors.top: parent.top
            spacing: Metrics.space2
            // The default answer looks it: filled.
            FilledButton {
                id: cancelButton
                objectName: "confirmCancel"
                text: root.cancelText
                // As Escape and a click outside do: rejected().
                onClicked: root.reject()
            }
            TextButton {
                id: acceptButton
                objectName: "confirmAccept"
                text: root.acceptText
                onClicked: root.accept()
            }
        }
    }
}
