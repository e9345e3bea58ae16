import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brothwell

// One master sauce: its type, "Add to shopping list", the alcohol warning, ingredients,
// method, tip and the bowls made with it; or "This sauce could not be found." Everything,
// the app bar included, waits for the catalog.
FocusScope {
    id: root

    // The page's location, "/sauce/{id}"; the id is read from it in C++.
    property string location

    SauceDetailScreenState {
        id: screenState
        provider: CatalogState
        location: root.location
    }

    CatalogBuilder {
        id: catalogView
        anchors.fill: parent
        focus: true
        content: FocusScope {
            // The loader hands its focus to this scope only if it asks for it: without it the
            // page body would never have the keys until a Tab put focus on a control.
            focus: true

            AppBar {
                id: appBar
                anchors { left: parent.left; right: parent.right; top: parent.top }
                showBack: true
                title: screenState.found ? screenState.name : ""
                scrolled: screenState.found && !page.atYBeginning
            }

            EmptyState {
                objectName: "sauceNotFound"
                anchors { left: parent.left; right: parent.right; top: appBar.bottom; bottom: parent.bottom; bottomMargin: MessageArea.room }
                visible: !screenState.found
                iconName: Icons.masterSauce
                title: "This sauce could not be found."
                message: ""
            }

            ScrollPage {
                id: page
                objectName: "sauceDetail"
                anchors { left: parent.left; right: parent.right; top: appBar.bottom; bottom: parent.bottom; bottomMargin: MessageArea.room }
                visible: screenState.found
                focus: true
                topInset: 8
                bottomInset: 32

                ColumnLayout {
                    width: parent.width
                    spacing: 0

                    Text {
                        Layout.fillWidth: true
                        text: screenState.name
                        font: Metrics.headlineSmall
                        color: Theme.onSurface
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.Heading
                        Accessible.ignored: !visible
                        Accessible.name: text
                    }
                    InfoChip {
                        objectName: "sauceTypeChip"
                        Layout.topMargin: 8
                        text: screenState.typeLabel
                    }
                    OutlinedButton {
                        objectName: "sauceAddToShopping"
                        Layout.topMargin: 16
                        Layout.fillWidth: true
                        iconName: "add_shopping_cart"
                        text: "Add to shopping list"
                        onClicked: Actions.addToShoppingList(screenState.ingredients, screenState.name)
                        onActiveFocusChanged: if (activeFocus) page.reveal(this)
                    }
                    AlcoholWarning {
                        Layout.topMargin: shown ? 16 : 0
                        words: screenState.alcoholWords
                    }
                    SectionTitle { title: "Ingredients" }
                    IngredientList { lines: screenState.ingredients }
                    SectionTitle { title: "Method" }
                    Repeater {
                        model: screenState.instructions
                        Text {
                            required property string modelData
                            required property int index
                            Layout.fillWidth: true
                            Layout.topMargin: index > 0 ? 8 : 0
                            text: modelData
                            font: Metrics.bodyLarge
                            color: Theme.onSurface
                            wrapMode: Text.Wrap
                        }
                    }
                    TipCard {
                        Layout.topMargin: 16
                        visible: screenState.tip !== ""
                        tip: screenState.tip
                    }
                    SectionTitle { title: "Bowls made with this sauce" }
                    Flow {
                        objectName: "sauceBowls"
                        Layout.fillWidth: true
                        spacing: 12
                        Repeater {
                            model: screenState.bowls
                            RecipeCard {
                                required recipeId
                                required name
                                required meta
                                required thumbAsset
                                required alt
                                required hasAlcohol
                                width: 220
                                height: 290
                                onActiveFocusChanged: if (activeFocus) page.reveal(this)
                            }
                        }
                    }
                }
            }
        }
    }
}
