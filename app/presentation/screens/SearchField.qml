import QtQuick
import QtQuick.Controls.Basic as Basic
import Brothwell

// The filled search field: a leading magnifier, the hint, and a clear button while the field
// holds text. The owner follows `text`; `cleared()` follows the clear button.
Basic.TextField {
    id: root

    signal cleared()

    placeholderText: "Search bowls, sauces or ingredients"
    placeholderTextColor: Theme.onSurfaceVariant
    color: Theme.onSurface
    selectionColor: Theme.primaryContainer
    selectedTextColor: Theme.onPrimaryContainer
    font: Metrics.bodyLarge
    leftPadding: 16 + Metrics.iconSize + 12
    rightPadding: clearButton.visible ? 4 + clearButton.width : 16
    topPadding: 12
    bottomPadding: 12
    implicitHeight: 56
    inputMethodHints: Qt.ImhNoPredictiveText
    EnterKey.type: Qt.EnterKeySearch
    Accessible.role: Accessible.EditableText
    Accessible.name: "Search recipes"
    Accessible.description: placeholderText

    background: FieldBackground { input: root }

    Icon {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        name: "search"
        color: Theme.onSurfaceVariant
        Accessible.ignored: true
    }

    IconButton {
        id: clearButton
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        visible: root.text.trim() !== ""
        iconName: "close"
        toolTip: "Clear search"
        Accessible.name: "Clear search"
        onClicked: {
            root.clear()
            root.cleared()
            root.forceActiveFocus()
        }
    }
}
