import QtQuick
import QtQuick.Controls
import Brothwell

// The screen of one bowl at "/recipe/:id": the photo, the header with its actions and the
// body. From 900 wide the photo and header sit left of the body in a centred page at most
// 1200 wide; below that everything is one column under a full-width photo.
FocusScope {
    id: root

    // The route's id as decimal text.
    property string recipeId

    readonly property bool wide: detailState.isWide(width)

    RecipeDetailState {
        id: detailState
        provider: CatalogState
        recipeId: root.recipeId
    }

    AppBar {
        id: appBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: catalogView.loaded && detailState.found ? detailState.name : ""
        showBack: true
        scrolled: catalogView.item !== null && catalogView.item.contentY > 0
        IconButton {
            objectName: "favoriteAction"
            visible: catalogView.loaded && detailState.found
            checked: detailState.favorite
            iconName: "favorite_border"
            selectedIconName: "favorite"
            toolTip: detailState.favorite ? "Remove from favorites" : "Save to favorites"
            // A toggle named for the recipe: checked while it is a favourite.
            accessibleName: detailState.favorite ? S.removeFromFavorites(detailState.name) : S.saveToFavorites(detailState.name)
            onClicked: detailState.toggleFavorite()
        }
    }

    CatalogBuilder {
        id: catalogView
        anchors { left: parent.left; right: parent.right; top: appBar.bottom; bottom: parent.bottom; bottomMargin: MessageArea.room }
        focus: true
        content: detailState.found ? recipeView : notFoundView
    }

    Component {
        id: notFoundView
        EmptyState {
            objectName: "recipeNotFound"
            iconName: Icons.noodleBowl
            title: "This recipe could not be found."
            message: ""
        }
    }

    Component {
        id: recipeView

        Flickable {
            id: flick
            objectName: "recipeDetail"
            // The page's content width: all of it when narrow, at most 1200 inside 24 of margin when wide.
            readonly property real pageWidth: root.wide ? Math.min(width - 48, 1200) : width
            readonly property real leftWidth: root.wide ? (pageWidth - 32) * 5 / 11 : width
            readonly property real rightWidth: root.wide ? (pageWidth - 32) * 6 / 11 : width - 32

            contentWidth: width
            contentHeight: page.height + (root.wide ? 48 : 32)
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            focus: true
            ScrollBar.vertical: AppScrollBar {}

            // Keyboard scrolling; Tab moves through the controls, which scroll into view.
            Keys.onUpPressed: flick.flick(0, 800)
            Keys.onDownPressed: flick.flick(0, -800)
            Keys.onPressed: (event) => {
                const bottom = Math.max(0, contentHeight - height)
                if (event.key === Qt.Key_PageDown) contentY = Math.min(bottom, contentY + height - 48)
                else if (event.key === Qt.Key_PageUp) contentY = Math.max(0, contentY - (height - 48))
                else if (event.key === Qt.Key_Home) contentY = 0
                else if (event.key === Qt.Key_End) contentY = bottom
                else return
                event.accepted = true
            }

            Item {
                id: page
                x: root.wide ? (flick.width - flick.pageWidth) / 2 : 0
                y: root.wide ? 24 : 0
                width: flick.pageWidth
                height: root.wide ? Math.max(leftColumn.height, details.height)
                                  : details.y + details.height

                // When wide, the photo and the actions under it, kept in view while the body
                // beside them scrolls: a column that fits the window stays at the top; a taller
                // one scrolls until its end (the actions) is in view and stays there.
                Item {
                    id: leftColumn
                    objectName: "recipeLeftColumn"
                    width: flick.leftWidth
                    height: header.y + header.height
                    y: root.wide ? Math.max(0, Math.min(flick.contentY + Math.min(0, flick.height - 48 - height),
                                                        page.height - height))
                                 : 0

                    Card {
                        id: photoBox
                        width: flick.leftWidth
                        height: root.wide ? width : width * 3 / 4
                        radius: root.wide ? Metrics.radiusLarge : 0
                        clipContent: true
                        color: "transparent"
                        RecipeImage {
                            objectName: "recipePhoto"
                            width: photoBox.width
                            height: photoBox.height
                            asset: detailState.imageAsset
                            label: detailState.alt
                            decodeWidth: detailState.photoDecodeWidth(root.width, Screen.devicePixelRatio)
                        }
                    }

                    RecipeHeader {
                        id: header
                        detail: detailState
                        x: root.wide ? 0 : 16
                        y: photoBox.height + 16
                        width: root.wide ? flick.leftWidth : flick.width - 32
                    }
                }

                RecipeDetails {
                    id: details
                    objectName: "recipeDetails"
                    detail: detailState
                    dialogContext: root
                    x: root.wide ? flick.leftWidth + 32 : 16
                    y: root.wide ? 0 : leftColumn.height
                    flushTop: root.wide
                    width: flick.rightWidth
                }
            }

            // Keeps the control that takes the keyboard focus in view.
            Connections {
                target: root.Window.window
                function onActiveFocusItemChanged() { flick.contentY = detailState.revealContentY(flick, root.Window.activeFocusItem) }
            }
        }
    }
}
