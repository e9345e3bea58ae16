import QtQuick
import Brothwell

PlaceholderPage {
    property var sauceId: -1
    title: "Sauce"
    stacked: true
}
