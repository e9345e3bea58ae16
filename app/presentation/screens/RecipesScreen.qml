import QtQuick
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
        SettingsButton {}
    }

    CatalogBuilder {
        id: catalogView
        anchors { left: parent.left; right: parent.right; top: appBar.bottom; bottom: parent.bottom; bottomMargin: MessageArea.room }
        focus: true
        content: RecipeGrid {
            id: grid
            objectName: "recipeGrid"
            model: screenState.results
            headerComponent: filterArea
            focus: true
            footer: Item {
                width: grid.width
                // The rest of the view, less the grid's own bottom margin: no scrolling when it fits.
                height: screenState.count === 0 ? Math.max(320, grid.height - grid.headerItem.height - grid.topMargin - grid.bottomMargin) : 0
                visible: screenState.count === 0
                // Built only while nothing matches.
                Loader {
                    anchors.fill: parent
                    active: screenState.count === 0
                    sourceComponent: EmptyState {
                        objectName: "noResults"
                        iconName: "search_off"
                        title: "No bowls match"
                        message: "Try a different word, or clear the style and protein filters."
                        actionLabel: "Reset filters"
                        action: function() { screenState.reset() }
                        focusAfterAction: root.searchField
                    }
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
            objectName: "filterArea"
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
                // Down or Enter goes to the first result; typing never moves the focus.
                Keys.onDownPressed: catalogView.item.moveFocus(0, false)
                onAccepted: catalogView.item.moveFocus(0, false)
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

            ChipRow {
                id: chips
                objectName: "styleChips"
                width: area.width
                model: ["All styles"].concat(screenState.styles)
                delegate: FilterChip {
                    required property string modelData
                    required property int index
                    text: modelData
                    selected: index === 0 ? screenState.style === "" : screenState.style === modelData
                    onClicked: index === 0 ? screenState.chooseStyle("") : screenState.chooseStyle(modelData)
                }
            }

            Flow {
                x: 16
                width: area.width - 32
                spacing: 12
                bottomPadding: 4

                ProteinMenu {
                    id: proteinMenu
                    objectName: "proteinChip"
                    proteins: screenState.proteins
                    current: screenState.protein
                    onChosen: (protein) => screenState.setProtein(protein)
                }

                TextButton {
                    objectName: "resetFilters"
                    visible: screenState.filtersActive
                    text: "Reset filters"
                    height: proteinMenu.height
                    // The button goes away once the filters are reset: focus stays in the row.
                    onClicked: {
                        if (activeFocus) proteinMenu.forceActiveFocus(visualFocus ? Qt.TabFocusReason : Qt.OtherFocusReason)
                        screenState.reset()
                    }
                }

                Text {
                    id: resultCount
                    objectName: "resultCount"
                    height: proteinMenu.height
                    verticalAlignment: Text.AlignVCenter
                    text: screenState.countText
                    font: Metrics.bodyMedium
                    color: Theme.onSurfaceVariant
                    // A status: screen readers hear the new count once it settles.
                    Accessible.role: Accessible.StatusBar
                    Accessible.ignored: !visible
                    Accessible.name: countRegion.announcedText
                    LiveRegion {
                        id: countRegion
                        objectName: "resultCountRegion"
                        target: resultCount
                        text: resultCount.text
                    }
                }
            }
        }
    }
}
