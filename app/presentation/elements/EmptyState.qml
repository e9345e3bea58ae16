import QtQuick
import QtQuick.Templates as T
import Brothwell

// The centred message of an empty list, a not-found page or a load error: icon, title,
// message and, only when both `actionLabel` and `action` are given, a tonal button running
// `action`. At most 420 wide with a 32 margin; scrolls when the space is too short.
Flickable {
    id: root

    property string iconName
    property string title
    property string message
    property string actionLabel
    property var action: null
    // Where keyboard focus goes when the action hides this view (a reset that brings results
    // back), so that it does not fall out of the screen.
    property Item focusAfterAction: null

    readonly property bool hasAction: actionLabel !== "" && typeof action === "function"

    implicitWidth: column.implicitWidth + 64
    implicitHeight: column.implicitHeight + 64
    contentWidth: width
    contentHeight: Math.max(height, column.height + 64)
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    T.ScrollBar.vertical: AppScrollBar {}

    // Gives the keyboard focus to the action button, when there is one.
    function focusAction() { if (hasAction) actionButton.forceActiveFocus(Qt.TabFocusReason) }

    function runAction(hadFocus, visual) {
        root.action()
        if (hadFocus && !root.visible && root.focusAfterAction)
            root.focusAfterAction.forceActiveFocus(visual ? Qt.TabFocusReason : Qt.OtherFocusReason)
    }

    Column {
        id: column
        x: (root.width - width) / 2
        y: Math.max(32, (root.height - height) / 2)
        width: Math.min(420, Math.max(0, root.width - 64))
        spacing: 0

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: root.iconName
            size: 56
            color: Theme.primary
        }
        Item { width: 1; height: 16 }
        Text {
            width: parent.width
            text: root.title
            font: Metrics.titleLarge
            color: Theme.onSurface
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.ignored: !visible
            Accessible.name: text
        }
        Item { width: 1; height: 8 }
        Text {
            objectName: "emptyStateMessage"
            width: parent.width
            text: root.message
            font: Metrics.bodyMedium
            color: Theme.onSurfaceVariant
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 24; visible: root.hasAction }
        TonalButton {
            id: actionButton
            objectName: "emptyStateAction"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.hasAction
            text: root.actionLabel
            onClicked: root.runAction(activeFocus, visualFocus)
        }
    }
}
