import QtQuick
import Brothwell

// The filled search field: a leading magnifier, the hint, and a clear button while the field
// holds text. The owner follows `text`; `cleared()` follows the clear button. Built on the
// plain text input, so that the first screen needs no control style.
TextInput {
    id: root

    property string placeholderText: "Search bowls, sauces or ingredients"
    property color placeholderTextColor: Theme.onSurfaceVariant

    signal cleared()

    color: Theme.onSurface
    selectionColor: Theme.primaryContainer
    selectedTextColor: Theme.onPrimaryContainer
    font: Metrics.bodyLarge
    leftPadding: 16 + Metrics.iconSize + 12
    rightPadding: clearButton.visible ? 4 + clearButton.width : 16
    topPadding: 12
    bottomPadding: 12
    height: 56
    verticalAlignment: TextInput.AlignVCenter
    selectByMouse: true
    activeFocusOnTab: true
    activeFocusOnPress: true
    inputMethodHints: Qt.ImhNoPredictiveText
    EnterKey.type: Qt.EnterKeySearch
    Accessible.role: Accessible.EditableText
    Accessible.ignored: !visible
    Accessible.name: "Search recipes"
    Accessible.description: placeholderText

    FieldBackground {
        z: -1
        anchors.fill: parent
        input: root
    }

    Text {
        x: root.leftPadding
        width: root.width - root.leftPadding - root.rightPadding
        anchors.verticalCenter: parent.verticalCenter
        visible: root.text === "" && root.preeditText === ""
        text: root.placeholderText
        color: root.placeholderTextColor
        font: root.font
        elide: Text.ElideRight
        Accessible.ignored: true
    }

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
