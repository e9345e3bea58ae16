pragma Singleton
import QtQuick

// The names of the icons the screens share. Icon draws a name from the Material Icons font, or
// from assets/icons where the font lacks it (the outlined and filled pairs of the navigation).
QtObject {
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
