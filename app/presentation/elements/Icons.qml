pragma Singleton
import QtQuick

// The icon font and the names of the icons drawn for this application (assets/icons), which
// the font lacks in the outlined and filled pairs the navigation needs.
QtObject {
    readonly property FontLoader font: FontLoader {
        source: "qrc:/assets/fonts/MaterialIcons-Regular.ttf"
    }
    readonly property string family: font.name

    readonly property var drawn: ["noodle_bowl", "noodle_bowl_outline", "stove_pot",
        "stove_pot_outline", "basket", "basket_outline", "settings_outline",
        "privacy_tip_outline", "description_outline", "share_outline", "print_outline"]

    function isDrawn(name) { return drawn.indexOf(name) >= 0 }
    function drawnSource(name) { return ":/assets/icons/" + name + ".svg" }

    // Icons of the four destinations, unselected / selected.
    readonly property string recipes: "noodle_bowl_outline"
    readonly property string recipesSelected: "noodle_bowl"
    readonly property string sauces: "stove_pot_outline"
    readonly property string saucesSelected: "stove_pot"
    readonly property string favorites: "favorite_border"
    readonly property string favoritesSelected: "favorite"
    readonly property string shopping: "basket_outline"
    readonly property string shoppingSelected: "basket"
    // The picture fallback and the not-found page.
    readonly property string noodleBowl: "noodle_bowl"
    // A master sauce wherever one is shown: the pot of the Sauces tab.
    readonly property string masterSauce: "stove_pot"
}
