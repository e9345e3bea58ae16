import QtQuick
import QtQuick.Controls.Basic as Basic
import Brothwell

// A filled one-line text field with a leading icon and a hint, for typing a short entry.
// `accessibleName` names it for screen readers (the hint by default).
Basic.TextField {
    id: root

    property string iconName
    property string accessibleName: placeholderText

    placeholderTextColor: Theme.onSurfaceVariant
    color: Theme.onSurface
    selectionColor: Theme.primaryContainer
    selectedTextColor: Theme.onPrimaryContainer
    font: Metrics.bodyLarge
    leftPadding: iconName !== "" ? 16 + Metrics.iconSize + 12 : 16
    rightPadding: 16
    topPadding: 12
    bottomPadding: 12
    implicitHeight: 56
    Accessible.role: Accessible.EditableText
    Accessible.ignored: !visible
    Accessible.name: accessibleName
    Accessible.description: placeholderText

    background: FieldBackground { input: root }

    Icon {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        visible: root.iconName !== ""
        name: root.iconName
        color: Theme.onSurfaceVariant
    }
}
