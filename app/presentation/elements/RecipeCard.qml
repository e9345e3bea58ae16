import QtQuick
import QtQuick.Templates as T
import Brothwell

// One recipe of a grid: the card face, one tap target (click, Enter or Space opens the
// recipe) with the thumbnail, the alcohol badge on it and the name and summary below; and the
// heart on the picture's top-right corner. Face and heart are sibling controls, so a screen
// reader meets two objects (the recipe, and its favourite toggle) and Tab visits the card and
// then its heart. Every card of a size has the same picture height: the text area keeps room
// for a two-line name.
FocusScope {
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
    // False in a grid for every card but the one Tab enters by: arrows move between them.
    property bool tabStop: true

    // Follows only this recipe's membership in the favourites.
    readonly property bool favorite: favoriteFlag.favorite
    // The face's state, as when the card was the button itself.
    readonly property alias text: face.text
    readonly property alias hovered: face.hovered
    readonly property alias down: face.down
    readonly property alias pressed: face.pressed
    readonly property alias visualFocus: face.visualFocus
    // Where the picture ends, the same on every card of this size.
    readonly property real pictureHeight: height - textArea.height

    // Whether keyboard focus is on the heart rather than on the card face.
    readonly property bool heartFocused: heart.activeFocus

    signal clicked()

    // Gives keyboard focus to the heart or to the card face.
    function focusPart(onHeart, reason) { (onHeart ? heart : face).forceActiveFocus(reason) }

    implicitWidth: 260
    implicitHeight: 260 / 0.74

    onClicked: Router.open("/recipe/" + recipeId)

    FavoriteFlag {
        id: favoriteFlag
        recipeId: root.recipeId
    }

    FontMetrics { id: titleMetrics; font: Metrics.titleMedium }
    FontMetrics { id: metaMetrics; font: Metrics.bodySmall }

    T.AbstractButton {
        id: face
        objectName: "cardFace"
        anchors.fill: parent
        padding: 0
        focus: true
        focusPolicy: root.tabStop ? Qt.StrongFocus : Qt.ClickFocus
        hoverEnabled: true
        text: root.name

        onClicked: root.clicked()
        Keys.onReturnPressed: face.clicked()
        Keys.onEnterPressed: face.clicked()
        Accessible.role: Accessible.Button
        Accessible.ignored: !visible
        Accessible.name: root.name
        // The badge is not read on its own: the alcohol note is said once, here.
        Accessible.description: root.hasAlcohol ? root.meta + ", contains alcohol" : root.meta

        // The card is the content item, so that its rounded corner ring draws over the picture.
        contentItem: Card {
            clipContent: true
            backdrop: root.backdrop

            RecipeImage {
                id: image
                objectName: "cardImage"
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                height: root.pictureHeight
                asset: root.thumbAsset
                label: root.alt
                decodeWidth: root.decodeWidth
            }

            Column {
                id: textArea
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 12 + 2 * titleMetrics.height + spacing + metaMetrics.height + 12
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

            // Hover and press tint the whole card, below the badge and the heart.
            StateLayer {
                radius: Metrics.radiusLarge
                hovered: face.hovered
                pressed: face.down
                focused: face.visualFocus
            }

            AlcoholBadge {
                id: badge
                objectName: "alcoholBadge"
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.margins: 8
                visible: root.hasAlcohol
                // Up to the heart, with a gap of 8 before it.
                maxWidth: root.width - 8 - 8 - heart.width - heart.anchors.rightMargin
                Accessible.ignored: true
            }
        }

        // Over the card's corner ring, which reaches a few pixels outside the card.
        FocusRing {
            control: face
            controlRadius: Metrics.radiusLarge
        }
    }

    FavoriteButton {
        id: heart
        objectName: "favoriteButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 4
        anchors.rightMargin: 4
        focusPolicy: root.tabStop ? Qt.StrongFocus : Qt.ClickFocus
        recipeId: root.recipeId
        recipeName: root.name
        favorite: root.favorite
    }
}
