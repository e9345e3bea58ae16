import QtQuick
import QtQuick.Controls
import Brothwell

// The first tab: search, style chips, the protein menu, the result count and the grid of the
// matching bowls. The search text and the filters live in the screen's state, which the shell
// keeps alive across tab switches.
FocusScope {
    id: root

    property Item searchField: null

    RecipesScreenState {
        id: screenState
        provider: CatalogState
    }

    AppBar {
        id: appBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: "Brothwell"
        scrolled: catalogView.item !== null && !catalogView.item.atYBeginning
        IconButton {
            iconName: "settings"
            toolTip: "Settings"
            Accessible.name: "Settings"
            onClicked: Router.open("/settings")
        }
    }

    CatalogBuilder {
        id: catalogView
        anchors { left: parent.left; right: parent.right; top: appBar.bottom; bottom: parent.bottom }
        focus: true
        content: RecipeGrid {
            id: grid
            objectName: "recipeGrid"
            model: screenState.results
            headerComponent: filterArea
            focus: true
            footer: Item {
                width: grid.width
                height: screenState.count === 0 ? Math.max(320, grid.height - grid.headerItem.height) : 0
                visible: screenState.count === 0
                EmptyState {
                    objectName: "noResults"
                    anchors.fill: parent
                    iconName: "search_off"
                    title: "No bowls match"
                    message: "Try a different word, or clear the style and protein filters."
                    actionLabel: "Reset filters"
                    action: function() { screenState.reset() }
                }
            }
            Connections {
                target: Router
                function onTabReselected(index) { if (index === 0) grid.positionViewAtBeginning() }
            }
        }
    }

    Shortcut {
        sequence: StandardKey.Find
        enabled: root.visible && Router.depth === 0
        onActivated: if (root.searchField) root.searchField.forceActiveFocus()
    }

    Component {
        id: filterArea

        Column {
            id: area
            topPadding: 8
            spacing: 8
            width: parent ? parent.width : 0

            SearchField {
                id: search
                objectName: "searchField"
                x: 16
                width: area.width - 32
                onTextChanged: screenState.query = text
                onCleared: screenState.clearSearch()
                Component.onCompleted: {
                    text = screenState.query
                    root.searchField = search
                }
                // Clearing and resetting in the state empty the field too.
                Connections {
                    target: screenState
                    function onSearchCleared() { search.clear() }
                }
            }

            ListView {
                id: chips
                width: area.width
                height: 48
                orientation: ListView.Horizontal
                spacing: 8
                leftMargin: 16
                rightMargin: 16
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                activeFocusOnTab: false
                model: ["All styles"].concat(screenState.styles)
                delegate: FilterChip {
                    required property string modelData
                    required property int index
                    text: modelData
                    selected: index === 0 ? screenState.style === "" : screenState.style === modelData
                    onClicked: index === 0 ? screenState.chooseStyle("") : screenState.chooseStyle(modelData)
                    onActiveFocusChanged: if (activeFocus) chips.positionViewAtIndex(index, ListView.Contain)
                }
            }

            Flow {
                x: 16
                width: area.width - 32
                spacing: 12
                bottomPadding: 4

                ProteinMenu {
                    id: proteinMenu
                    proteins: screenState.proteins
                    current: screenState.protein
                    onChosen: (protein) => screenState.setProtein(protein)
                }

                TextButton {
                    visible: screenState.filtersActive
                    text: "Reset filters"
                    height: proteinMenu.height
                    onClicked: screenState.reset()
                }

                Text {
                    objectName: "resultCount"
                    height: proteinMenu.height
                    verticalAlignment: Text.AlignVCenter
                    text: screenState.countText
                    font: Metrics.bodyMedium
                    color: Theme.onSurfaceVariant
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }
}
