import QtQuick
import Brothwell

PlaceholderPage {
    property var recipeId: -1
    title: "Recipe"
    stacked: true
}
