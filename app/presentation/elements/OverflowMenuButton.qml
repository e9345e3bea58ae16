import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic as Basic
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

    Basic.Menu {
        id: menu
        objectName: "overflowMenu"
        x: root.width - width
        y: root.height
        modal: false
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
            model: root.entries
            delegate: Basic.MenuItem {
                id: item
                required property var modelData
                required property int index
                text: modelData.text
                enabled: modelData.enabled !== false
                implicitHeight: 48
                Accessible.role: Accessible.MenuItem
                Accessible.name: text
                contentItem: Text {
                    leftPadding: 12
                    rightPadding: 12
                    verticalAlignment: Text.AlignVCenter
                    text: item.text
                    font: Metrics.labelLarge
                    color: item.enabled ? Theme.onSurface
                        : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, Metrics.disabledContentOpacity)
                }
                background: Rectangle {
                    color: item.enabled && (item.highlighted || item.hovered)
                           ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.08)
                           : "transparent"
                }
                onTriggered: root.triggered(index)
            }
        }
    }
}
