import QtQuick
import Brothwell

// The third tab: the hearted bowls in catalog order, as the recipes screen's grid, or an
// invitation to browse. A card leaves the grid as soon as its heart is pressed.
FocusScope {
    id: root

    FavoritesScreenState {
        id: screenState
        provider: CatalogState
        favorites: Favorites
    }

    AppBar {
        id: appBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: "Favorites"
        scrolled: catalogView.item !== null && screenState.count > 0 && !catalogView.item.atYBeginning
        // The button and, where documents cannot be made, the tooltip saying why.
        Item {
            visible: screenState.count > 0
            implicitWidth: cookbookButton.implicitWidth
            implicitHeight: cookbookButton.implicitHeight
            width: implicitWidth
            height: implicitHeight

            IconButton {
                id: cookbookButton
                objectName: "makeCookbook"
                visible: screenState.count > 0
                enabled: !screenState.cookbookBusy && screenState.documentsUnavailable === ""
                iconName: "menu_book"
                iconColor: Theme.onSurface
                toolTip: "Make a cookbook"
                Accessible.name: "Make a cookbook"
                Accessible.description: screenState.documentsUnavailable !== "" ? screenState.documentsUnavailable : screenState.cookbookBusy ? "Preparing the cookbook" : "One PDF of all your favorites"
                onClicked: screenState.makeCookbook()
            }

            DisabledReason {
                control: cookbookButton
                reason: screenState.documentsUnavailable
            }
        }
        SettingsButton {}
    }

    CatalogBuilder {
        id: catalogView
        anchors { left: parent.left; right: parent.right; top: appBar.bottom; bottom: parent.bottom; bottomMargin: MessageArea.room }
        focus: true
        content: RecipeGrid {
            id: grid
            objectName: "favoritesGrid"
            model: screenState.results
            focus: true
            // The last favourite was taken away from the keyboard: on to "Browse recipes".
            onFocusLeftEmpty: noFavorites.focusAction()

            EmptyState {
                id: noFavorites
                objectName: "noFavorites"
                parent: grid
                anchors.fill: parent
                visible: screenState.count === 0
                iconName: "favorite_border"
                title: "No favorites yet"
                message: "Tap the heart on any bowl to keep it here for next time."
                actionLabel: "Browse recipes"
                action: function() { Router.go("/") }
            }

            Connections {
                target: Router
                function onTabReselected(index) { if (index === 2) grid.positionViewAtBeginning() }
            }
        }
    }
}
