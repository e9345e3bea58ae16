import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic as Basic
import Brothwell

// The protein filter: a chip showing the choice ("Any protein" or the protein) that opens a
// menu of "Any protein" and the proteins given, the current choice checked. `chosen(protein)`
// reports the choice, "" for any protein.
FilterChip {
    id: root

    property var proteins: []
    property string current: ""

    signal chosen(string protein)

    text: current === "" ? "Any protein" : current
    iconName: "restaurant"
    selected: current !== ""
    showCheckmark: false
    toolTip: "Protein"
    Accessible.role: Accessible.ButtonMenu
    Accessible.name: "Protein: " + text

    onClicked: menu.opened ? menu.close() : menu.open()
    Keys.onDownPressed: menu.open()

    Basic.Menu {
        id: menu
        y: root.height
        modal: false
        // A press on the chip itself must not close the menu first: the chip's click does.
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        padding: 4
        focus: true

        background: Rectangle {
            implicitWidth: 220
            radius: Metrics.radiusExtraSmall
            color: Theme.surfaceContainer
            border.color: Theme.outlineVariant
        }

        Repeater {
            model: [""].concat(root.proteins)
            delegate: Basic.MenuItem {
                id: item
                required property string modelData
                readonly property bool isCurrent: modelData === root.current
                text: modelData === "" ? "Any protein" : modelData
                implicitHeight: 48
                Accessible.role: Accessible.MenuItem
                Accessible.name: text
                Accessible.checkable: true
                Accessible.checked: isCurrent
                contentItem: Row {
                    spacing: 12
                    leftPadding: 4
                    Item {
                        width: Metrics.iconSize
                        height: Metrics.iconSize
                        anchors.verticalCenter: parent.verticalCenter
                        Icon {
                            anchors.centerIn: parent
                            visible: item.isCurrent
                            name: "check"
                            color: Theme.onSurface
                        }
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: item.text
                        font: Metrics.labelLarge
                        color: Theme.onSurface
                    }
                }
                background: Rectangle {
                    color: item.highlighted || item.hovered
                           ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.08)
                           : "transparent"
                }
                onTriggered: root.chosen(modelData)
            }
        }
    }
}
