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
    Accessible.ignored: !visible
    Accessible.name: "More options"

    onClicked: menu.opened ? menu.close() : menu.open()
    Keys.onDownPressed: menu.open()

    PopupMenu {
        id: menu
        objectName: "overflowMenu"
        x: root.width - width

        // One item per entry, kept while the entries' texts and states change (as they do
        // when an entry's action runs), so that the menu's own close is never lost with them.
        Repeater {
            model: root.entries.length
            delegate: PopupMenuItem {
                required property int index
                text: root.entries[index].text
                enabled: root.entries[index].enabled !== false
                // Closed first: the entry's action may change the entries.
                onTriggered: { menu.close(); root.triggered(index) }
            }
        }
    }
}
