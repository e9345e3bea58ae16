import QtQuick
import QtQuick.Templates as T
import Brothwell

// The heart on a recipe card: a dark translucent disc that keeps the heart readable on any
// photo. Pressing it toggles the recipe in the favorites and does nothing else. The tooltip
// says what pressing does; screen readers also hear which bowl (`recipeName`) it is for.
T.AbstractButton {
    id: root

    property var recipeId: -1
    property bool favorite: false
    property string recipeName

    implicitWidth: Metrics.touchTarget
    implicitHeight: Metrics.touchTarget
    padding: 0
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    text: favorite ? "Remove from favorites" : "Save to favorites"

    // The id goes over as text, exact for ids beyond 2^53.
    onClicked: Favorites.toggleText(String(recipeId))
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    // A toggle: a button checked while the recipe is a favourite. The control's own checked
    // state carries it to screen readers; the click toggles the favourite, which sets it.
    checked: favorite
    Accessible.role: Accessible.Button
    Accessible.ignored: !visible
    Accessible.name: recipeName === "" ? text : favorite ? S.removeFromFavorites(recipeName) : S.saveToFavorites(recipeName)

    background: Item {
        Rectangle {
            anchors.centerIn: parent
            width: 40
            height: 40
            radius: 20
            color: Qt.rgba(0, 0, 0, 0.45)
            StateLayer {
                radius: 20
                color: "#ffffff"
                hovered: root.hovered
                pressed: root.down
                focused: root.visualFocus
            }
            FocusRing {
                control: root
                controlRadius: 20
            }
        }
    }

    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            name: root.favorite ? "favorite" : "favorite_border"
            size: Metrics.iconSize
            // The coral heart is fixed: it sits on the dark disc in both themes.
            color: root.favorite ? "#fff0806f" : "#ffffff"
            scale: root.down ? 0.86 : 1
            Behavior on scale { NumberAnimation { duration: Motion.fast; easing.type: Easing.OutBack } }
        }
    }

    ToolTipLoader {
        target: root
        text: root.text
        hovered: root.hovered
    }
}
