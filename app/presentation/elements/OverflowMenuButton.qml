import QtQuick
import QtQuick.Controls
import Brothwell

// The app bar's overflow button ("more" dots) with its menu. `entries` lists the entries as
// objects { text, enabled }; `triggered(index)` reports the one chosen.
IconButton {
    id: root

    property var entries: []
    readonly property alias menuOpen: menu.opened

    signal triggered(int index)

    iconName: "more_vert"
    // No tooltip while the menu is open: it would be drawn over the entries and take their
    // clicks.
    toolTip: menu.opened ? "" : "More options"
    Accessible.role: Accessible.ButtonMenu
    Accessible.name: "More options"

    onClicked: menu.opened ? menu.close() : menu.open()
    Keys.onDownPressed: menu.open()

    PopupMenu {
        id: menu
        objectName: "overflowMenu"
        x: root.width - width

        Repeater {
            model: root.entries
            delegate: PopupMenuItem {
                required property var modelData
                required property int index
                text: modelData.text
                enabled: modelData.enabled !== false
                onTriggered: root.triggered(index)
            }
        }
    }
}
