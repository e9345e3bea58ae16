import QtQuick
import QtQuick.Controls
import Brothwell

// The second tab: a row of type chips and the grid of sauce tiles of the chosen type. The
// choice lives in the screen's state, which the shell keeps alive across tab switches.
FocusScope {
    id: root

    SaucesScreenState {
        id: screenState
        provider: CatalogState
    }

    AppBar {
        id: appBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: "Sauces"
        scrolled: catalogView.item !== null && !catalogView.item.atYBeginning
        SettingsButton {}
    }

    CatalogBuilder {
        id: catalogView
        anchors { left: parent.left; right: parent.right; top: appBar.bottom; bottom: parent.bottom; bottomMargin: MessageArea.room }
        focus: true
        content: GridView {
            id: grid
            objectName: "sauceGrid"

            readonly property real innerWidth: Math.max(0, width - 32)
            readonly property real tileWidth: screenState.tileWidth(innerWidth)

            // Cells are a tile plus the 8-pixel gap after it, over the inner width plus one
            // gap, so the columns sit flush with both insets.
            leftMargin: 16
            rightMargin: 16 - 8 - 0.01
            bottomMargin: 24 - 8
            cellWidth: tileWidth + 8
            cellHeight: 96 + 8
            boundsBehavior: Flickable.StopAtBounds
            activeFocusOnTab: false
            focus: true
            // No current item and no key navigation of its own (as the recipe grid): a view
            // gives focus to its current item when the model changes, which would take it
            // from the type chip just pressed.
            currentIndex: -1
            keyNavigationEnabled: false
            highlightFollowsCurrentItem: false
            onCurrentIndexChanged: if (currentIndex !== -1) currentIndex = -1
            model: screenState.tiles
            ScrollBar.vertical: AppScrollBar {}

            // One Tab stop into the tiles (the one last focused), arrows between them.
            property int focusedRow: -1
            readonly property int tabRow: focusedRow >= 0 && focusedRow < count ? focusedRow : 0
            readonly property int columns: Math.max(1, Math.floor((width - leftMargin - rightMargin + 0.01) / cellWidth))
            function moveFocus(row) {
                if (row < 0 || row >= count)
                    return
                positionViewAtIndex(row, GridView.Contain)
                forceLayout()
                const cell = itemAtIndex(row)
                if (cell) cell.focusTile()
            }

            header: Item {
                width: grid.innerWidth
                height: 48 + 16
                ChipRow {
                    id: chips
                    x: -16
                    y: 8
                    width: grid.width
                    height: 48
                    model: ["All"].concat(screenState.types)
                    delegate: FilterChip {
                        required property string modelData
                        required property int index
                        text: modelData
                        selected: index === 0 ? screenState.type === "" : screenState.type === modelData
                        onClicked: screenState.chooseType(index === 0 ? "" : modelData)
                        onActiveFocusChanged: if (activeFocus) { chips.positionViewAtIndex(index, ListView.Contain); grid.positionViewAtBeginning() }
                    }
                }
            }

            delegate: Item {
                id: cell
                required property int index
                required property string sauceId
                required property string name
                required property string subtitle
                required property string thumbAsset
                required property string alt
                width: grid.cellWidth
                height: grid.cellHeight
                z: tile.activeFocus ? 1 : 0
                function focusTile() { tile.forceActiveFocus(Qt.TabFocusReason) }
                Keys.onLeftPressed: grid.moveFocus(index - 1)
                Keys.onRightPressed: grid.moveFocus(index + 1)
                Keys.onUpPressed: grid.moveFocus(index - grid.columns)
                Keys.onDownPressed: grid.moveFocus(index + grid.columns)
                SauceTile {
                    id: tile
                    width: grid.tileWidth
                    height: 96
                    sauceId: cell.sauceId
                    name: cell.name
                    subtitle: cell.subtitle
                    thumbAsset: cell.thumbAsset
                    alt: cell.alt
                    focusPolicy: cell.index === grid.tabRow ? Qt.StrongFocus : Qt.ClickFocus
                    onActiveFocusChanged: if (activeFocus) { grid.focusedRow = cell.index; grid.positionViewAtIndex(cell.index, GridView.Contain) }
                }
            }

            Connections {
                target: Router
                function onTabReselected(index) { if (index === 1) grid.positionViewAtBeginning() }
            }
        }
    }
}
