import QtQuick
import Brothwell

PlaceholderPage {
    title: "Favorites"
}
