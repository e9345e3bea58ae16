import QtQuick
import QtQuick.Templates as T
import Brothwell

// One recipe of a grid: a card that is one tap target (click, Enter or Space opens the
// recipe), with the thumbnail filling what the text leaves, the alcohol badge and the heart
// on the picture, and the name and summary below.
T.AbstractButton {
    id: root

    property var recipeId: -1
    property string name
    property string meta
    property string thumbAsset
    property string alt
    property bool hasAlcohol: false
    property int decodeWidth: 300
    // The colour behind the card, for its rounded picture corners.
    property color backdrop: Theme.background

    readonly property bool favorite: Favorites.ids.indexOf(recipeId) >= 0

    implicitWidth: 260
    implicitHeight: 260 / 0.74
    padding: 0
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    text: name

    onClicked: Router.open("/recipe/" + recipeId)
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.description: hasAlcohol ? meta + ", contains alcohol" : meta

    // The card is the content item, so that its rounded corner ring draws over the picture.
    contentItem: Card {
        clipContent: true
        backdrop: root.backdrop

        RecipeImage {
            id: image
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: textArea.top
            asset: root.thumbAsset
            label: root.alt
            decodeWidth: root.decodeWidth
        }

        Column {
            id: textArea
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            padding: 12
            spacing: 2
            Text {
                width: parent.width - 24
                text: root.name
                font: Metrics.titleMedium
                color: Theme.onSurface
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            Text {
                width: parent.width - 24
                text: root.meta
                font: Metrics.bodySmall
                color: Theme.onSurfaceVariant
                maximumLineCount: 1
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }

        // Hover and press tint the whole card, below the controls on the picture.
        StateLayer {
            radius: Metrics.radiusLarge
            hovered: root.hovered
            pressed: root.down
            focused: root.visualFocus
        }

        AlcoholBadge {
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.margins: 8
            visible: root.hasAlcohol
        }

        FavoriteButton {
            objectName: "favoriteButton"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 4
            recipeId: root.recipeId
            favorite: root.favorite
        }
    }

    // Over the card's corner ring, which reaches a few pixels outside the card.
    FocusRing {
        control: root
        controlRadius: Metrics.radiusLarge
    }
}
