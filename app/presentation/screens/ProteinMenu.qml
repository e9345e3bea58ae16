import QtQuick
import Brothwell

// The protein filter: a chip showing the choice ("Any protein" or the protein) that opens a
// menu of "Any protein" and the proteins given, the current choice checked. `chosen(protein)`
// reports the choice, "" for any protein.
AssistChip {
    id: root

    property var proteins: []
    property string current: ""

    signal chosen(string protein)

    text: current === "" ? "Any protein" : current
    iconName: "restaurant"
    selected: current !== ""
    labelColor: selected ? Theme.onSecondaryContainer : Theme.onSurfaceVariant
    toolTip: "Protein"
    // The tooltip would lie over the menu's first item.
    toolTipEnabled: !(menuLoader.item && menuLoader.item.visible)
    Accessible.role: Accessible.ButtonMenu
    Accessible.name: "Protein: " + text

    // The menu, built the first time it opens.
    function menu() {
        menuLoader.active = true
        return menuLoader.item
    }

    onClicked: menu().opened ? menu().close() : menu().open()
    Keys.onDownPressed: menu().open()

    Loader {
        id: menuLoader
        active: false
        sourceComponent: menuComponent
    }

    Component {
        id: menuComponent
        PopupMenu {
            parent: root
            objectName: "proteinMenu"

            Repeater {
                model: [""].concat(root.proteins)
                delegate: PopupMenuChoice {
                    required property string modelData
                    text: modelData === "" ? "Any protein" : modelData
                    chosen: modelData === root.current
                    onTriggered: { root.chosen(modelData); root.menu().close() }
                }
            }
        }
    }
}
