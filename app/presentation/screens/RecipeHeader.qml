import QtQuick
import QtQuick.Templates as T
import Brothwell

// The recipe's name, style and protein, and the ways on: cook mode, the shopping list and the
// master sauce.
Column {
    id: root

    required property RecipeDetailState detail

    spacing: 0

    Text {
        objectName: "recipeName"
        width: root.width
        text: root.detail.name
        font: Metrics.headlineSmall
        color: Theme.onSurface
        wrapMode: Text.Wrap
        Accessible.role: Accessible.Heading
        Accessible.ignored: !visible
        Accessible.name: text
    }

    Item { width: 1; height: Metrics.space2 }

    Flow {
        width: root.width
        spacing: Metrics.space2
        InfoChip { objectName: "categoryChip"; text: root.detail.category }
        InfoChip { objectName: "proteinChip"; text: root.detail.protein; iconName: "restaurant" }
    }

    Item { width: 1; height: Metrics.space4 }

    FilledButton {
        objectName: "startCookMode"
        width: root.width
        iconName: "play_arrow"
        text: "Start Cook Mode"
        onClicked: Router.open(root.detail.cookLocation)
    }

    Item { width: 1; height: Metrics.space2 }

    OutlinedButton {
        objectName: "addToShoppingList"
        width: root.width
        iconName: "add_shopping_cart"
        text: "Add to shopping list"
        onClicked: Actions.addToShoppingList(root.detail.shoppingLines, root.detail.name)
    }

    Item { width: 1; height: Metrics.space4; visible: root.detail.hasSauce }

    Card {
        width: root.width
        visible: root.detail.hasSauce

        T.AbstractButton {
            id: sauceRow
            objectName: "sauceRow"
            width: parent.width
            implicitHeight: Math.max(72, sauceText.implicitHeight + 24)
            focusPolicy: Qt.StrongFocus
            hoverEnabled: true
            Accessible.role: Accessible.Link
            Accessible.ignored: !visible
            Accessible.name: root.detail.sauceName + ". Master sauce · View sauce recipe"
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: Router.open(root.detail.sauceLocation)

            background: Item {
                StateLayer {
                    radius: Metrics.radiusLarge
                    color: Theme.onSurface
                    hovered: sauceRow.hovered
                    pressed: sauceRow.down
                    focused: sauceRow.visualFocus
                }
                FocusRing {
                    control: sauceRow
                    controlRadius: Metrics.radiusLarge
                }
            }

            contentItem: Item {
                Icon {
                    id: sauceIcon
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    name: Icons.masterSauce
                    color: Theme.primary
                }
                Column {
                    id: sauceText
                    anchors.left: sauceIcon.right
                    anchors.leftMargin: 16
                    anchors.right: chevron.left
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        width: parent.width
                        text: root.detail.sauceName
                        font: Metrics.bodyLarge
                        color: Theme.onSurface
                        wrapMode: Text.Wrap
                        Accessible.ignored: true
                    }
                    Text {
                        width: parent.width
                        text: "Master sauce · View sauce recipe"
                        font: Metrics.bodyMedium
                        color: Theme.onSurfaceVariant
                        wrapMode: Text.Wrap
                        Accessible.ignored: true
                    }
                }
                Icon {
                    id: chevron
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron_right"
                    color: Theme.onSurfaceVariant
                }
            }
        }
    }
}
